// The blinking text field in the page, beside its floor in the same run: the
// CPU time of the page's renderer process (its main thread, compositor and
// thread pool together) while the program waits in the text field of
// Search / Element, whose cursor turns every 3 ticks, against a page that
// only turns an 8 x 16 patch of its canvas at the same rate. A second floor
// draws its patch as the program's page draws (an opaque canvas shown
// without the page's compositor), so that what the program itself adds
// shows apart from how the canvas is shown.
//
// Each round opens the pages at once, each in a browser of its own, and
// measures them over the same seconds: a busy machine slows them alike (one
// after the other, the floor alone went from 0.6 to 0.9 % between rounds).
// All live the same schedule from their first frame (the keys' pauses, 4.5
// s, then WINDOWS windows of IDLE_S seconds in a row), since a page's life
// has events at fixed ages: V8's memory reducer collects about 30 s after
// the load, in the floors' pages too. The field's early windows also hold V8
// compiling the program's busiest functions again in the background (the
// optimising tier of WebAssembly), which its later ones no longer do.
//
//   node bench/web_blink.js SITE_DIR [ROUNDS]     (tools/web.sh builds the site)
// PLAYWRIGHT_CORE names the playwright-core module; CHROMIUM the browser.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, QUIET_CHROMIUM} = require('../tests/web/serve.js');
const {chromium} = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');

const site = path.resolve(process.argv[2]);
const ROUNDS = Number(process.argv[3] || 3);
const IDLE_S = 20;
const WINDOWS = 3;
const ORDINAL = ['first', 'second', 'third', 'fourth', 'fifth'];
const TURN_MS = 3 * 65536 / 1193.182; // three ticks of the PC's clock

// The floor: the program's canvas at its size on the page, one frame, then
// an 8 x 16 patch turned on and off at the field's rate; `options` are the
// canvas's.
const floorPage = (options) => `<!DOCTYPE html><html><body>
<canvas id="screen" width="640" height="480" style="width:1280px;height:960px"></canvas>
<script>
const c = document.getElementById('screen').getContext('2d', ${options});
const img = c.createImageData(640, 480);
for (let i = 0; i < img.data.length; i += 4) img.data[i + 3] = 255;
c.putImageData(img, 0, 0);
const on = c.createImageData(8, 16), off = c.createImageData(8, 16);
for (let i = 0; i < on.data.length; i += 4) {
    on.data[i] = on.data[i + 1] = on.data[i + 2] = 255;
    on.data[i + 3] = off.data[i + 3] = 255;
}
let lit = false;
setInterval(() => { lit = !lit; c.putImageData(lit ? on : off, 200, 200); }, ${TURN_MS});
window.Module = {korvelinFirstFrame: performance.now()};
</script></body></html>`;
// The pages measured: the text field, the floor, and the floor drawn as the
// program's page draws (pre.js's canvas options).
const PAGES = [
    {kind: 'field', path: '/', name: 'text field'},
    {kind: 'floor', path: '/floor/', html: floorPage('{}'), name: 'floor'},
    {kind: 'same', path: '/same/', html: floorPage('{alpha: false, desynchronized: true}'),
     name: 'floor drawn as the page draws'}
];

// Nanoseconds each thread of a process has run (Linux's schedstat), by
// thread name: the renderer's main thread is named after the program.
function threadTimes(pid) {
    const out = new Map();
    let tids = [];
    try {
        tids = fs.readdirSync(`/proc/${pid}/task`);
    } catch (e) {
        return out;
    }
    for (const tid of tids) {
        try {
            const name = fs.readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim();
            const ns = Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
            out.set(tid, {name, ns});
        } catch (e) {
            // the thread ended meanwhile
        }
    }
    return out;
}

function threadKind(name) {
    if (name === 'Compositor') return 'compositor';
    if (/^ThreadPool/.test(name)) return 'pool';
    if (name === 'chromium' || name === 'CrRendererMain') return 'main';
    return 'other';
}

async function main() {
    const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvelin-blink-'));
    const roots = {'/': site};
    for (const p of PAGES) {
        if (!p.html) continue;
        fs.mkdirSync(path.join(floorDir, p.kind));
        fs.writeFileSync(path.join(floorDir, p.kind, 'index.html'), p.html);
        roots[p.path] = path.join(floorDir, p.kind);
    }
    const server = await serve(roots);
    const args = ['--headless=new', '--disable-gpu', ...QUIET_CHROMIUM];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

    // A page in a browser of its own, past its first frame and the keys'
    // pauses; the field's keys open Search / Element.
    const open = async (url, field) => {
        const browser = await chromium.launch({
            executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true
        });
        const cdp = await browser.newBrowserCDPSession();
        const context = await browser.newContext({viewport: {width: 1400, height: 1100}});
        const page = await context.newPage();
        await page.goto(url);
        await page.waitForFunction(() => window.Module && Module.korvelinFirstFrame, null, {timeout: 30000});
        await page.waitForTimeout(3000); // past the opening About box
        if (field) await page.keyboard.press('Alt+KeyS');
        await page.waitForTimeout(500);
        if (field) await page.keyboard.press('KeyE');
        await page.waitForTimeout(1000);
        return {browser, cdp};
    };
    // The browser's renderer processes by id, with their seconds of CPU so
    // far, and the threads of each.
    const sample = async (b) => {
        const {processInfo} = await b.cdp.send('SystemInfo.getProcessInfo');
        const cpu = new Map(processInfo.filter((p) => p.type === 'renderer').map((p) => [p.id, p.cpuTime]));
        const others = {};
        for (const p of processInfo)
            if (p.type !== 'renderer') others[p.type] = (others[p.type] || 0) + p.cpuTime;
        return {cpu, others, threads: new Map([...cpu.keys()].map((id) => [id, threadTimes(id)])), at: Date.now()};
    };
    // The page's renderer: of the browser's renderers, the one that ran the
    // most between two samples (a context starts spare ones too); the page's
    // from its first window on, whichever one is busiest later.
    const pageRenderer = (a, b) => {
        let id = null, most = -1;
        for (const [k, v] of b.cpu) {
            const used = v - (a.cpu.get(k) || 0);
            if (used > most) {
                most = used;
                id = k;
            }
        }
        return id;
    };
    // Per cent of one core between two samples: the page's renderer (its
    // threads' run time from /proc, to the nanosecond), by thread, all the
    // renderers (chromium's figures), and the GPU process, which shows the
    // frames (a page's work could move there instead of going).
    const usage = (id, a, b) => {
        const s = (b.at - a.at) / 1000;
        let all = 0;
        for (const [k, v] of b.cpu) all += v - (a.cpu.get(k) || 0);
        const threads = {main: 0, compositor: 0, pool: 0, other: 0};
        const before = a.threads.get(id) || new Map(), after = b.threads.get(id) || new Map();
        let page = 0;
        for (const [tid, t] of after) {
            const used = (t.ns - (before.has(tid) ? before.get(tid).ns : 0)) / 1e9 / s * 100;
            threads[threadKind(t.name)] += used;
            page += used;
        }
        // Chromium's own figure (in steps of the kernel's tick) where /proc
        // has none.
        if (!after.size) page = ((b.cpu.get(id) || 0) - (a.cpu.get(id) || 0)) / s * 100;
        const gpu = ((b.others.GPU || 0) - (a.others.GPU || 0)) / s * 100;
        return {page, all: all / s * 100, threads, gpu};
    };

    const runs = {};
    for (const p of PAGES) runs[p.kind] = Array.from({length: WINDOWS}, () => []);
    const x = (a) => {
        const t = a.threads;
        return `${a.page.toFixed(2)} % (main ${t.main.toFixed(2)}, compositor ${t.compositor.toFixed(2)}, ` +
               `pool ${t.pool.toFixed(2)}; ${a.all.toFixed(2)} % all renderers; GPU process ${a.gpu.toFixed(2)} %)`;
    };
    for (let r = 0; r < ROUNDS; r++) {
        const opened = await Promise.all(PAGES.map((p) => open(server.url + p.path, p.kind === 'field')));
        let at = await Promise.all(opened.map(sample)), ids = null;
        for (let w = 0; w < WINDOWS; w++) {
            await new Promise((done) => setTimeout(done, IDLE_S * 1000));
            const next = await Promise.all(opened.map(sample));
            ids = ids || at.map((a, i) => pageRenderer(a, next[i]));
            PAGES.forEach((p, i) => runs[p.kind][w].push(usage(ids[i], at[i], next[i])));
            at = next;
            console.log(`round ${r + 1}, ${ORDINAL[w]} ${IDLE_S} s: ` +
                        PAGES.map((p) => `${p.name} ${x(runs[p.kind][w][r])}`).join('; '));
        }
        await Promise.all(opened.map((o) => o.browser.close()));
    }
    const range = (xs) =>
        `${Math.min(...xs.map((v) => v.page)).toFixed(2)} to ${Math.max(...xs.map((v) => v.page)).toFixed(2)} %`;
    const sum = (xs) => xs.reduce((a, b) => a + b.page, 0);
    const against = (f, g) => {
        const ratios = f.map((v, i) => v.page / g[i].page);
        return `${(sum(f) / sum(g)).toFixed(2)} x (rounds ${Math.min(...ratios).toFixed(2)} to ` +
               `${Math.max(...ratios).toFixed(2)} x)`;
    };
    for (let w = 0; w < WINDOWS; w++) {
        const f = runs.field[w], g = runs.floor[w], h = runs.same[w];
        console.log(`the page's renderer, ${ORDINAL[w]} ${IDLE_S} s, ${ROUNDS} rounds: text field ` +
                    `${range(f)}; floor (an 8 x 16 patch turned at the same rate) ${range(g)}, ` +
                    `${against(f, g)} the floor; the floor drawn as the page draws ${range(h)}, ` +
                    `${against(f, h)} that one`);
    }
    await server.close();
    fs.rmSync(floorDir, {recursive: true, force: true});
}

main().catch((e) => {
    console.error(e.stack || e);
    process.exit(1);
});
