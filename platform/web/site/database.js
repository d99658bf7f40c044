// Fetches the database's files for the page, off its main thread: given
// [[name, size], ...], it answers with {got, total} as the bytes come
// (about every 2 %), with the file too ({got, total, file: [name,
// ArrayBuffer]}) as each is whole, its buffer handed over rather than
// copied; or with {error}.
'use strict';
self.onmessage = (e) => {
    const files = e.data;
    const total = files.reduce((n, f) => n + f[1], 0);
    let got = 0, told = 0;
    const step = Math.max(1, Math.floor(total / 50));
    const read = async ([name, size]) => {
        const r = await fetch(name);
        if (!r.ok) throw new Error(`${name}: HTTP ${r.status}`);
        let bytes = new Uint8Array(size), at = 0;
        const reader = r.body.getReader();
        for (;;) {
            const {done, value} = await reader.read();
            if (done) break;
            if (at + value.length > bytes.length) { // larger than the page said
                const more = new Uint8Array(Math.max(2 * bytes.length, at + value.length));
                more.set(bytes.subarray(0, at));
                bytes = more;
            }
            bytes.set(value, at);
            at += value.length;
            got += value.length;
            if (got - told >= step) {
                told = got;
                self.postMessage({got, total});
            }
        }
        const whole = at === bytes.length ? bytes.buffer : bytes.slice(0, at).buffer;
        told = got;
        self.postMessage({got, total, file: [name, whole]}, [whole]);
    };
    Promise.all(files.map(read)).catch((err) => self.postMessage({error: String(err.message || err)}));
};
