// The page around the program: the scale of the canvas, the downloads the
// program offers, the loading and closing screens. korvelin.js reads Module.
(function () {
    var canvas = document.getElementById('screen');
    var status = document.getElementById('status');
    var progress = document.getElementById('progress');
    var files = document.getElementById('files');
    var started = performance.now();

    // A file of the site that did not come, shown over the canvas, the
    // program shown already or not: without its database it would take no
    // keys. What waits for the file then waits for good.
    var failure = null;
    function failed(what, err) {
        if (!failure) {
            failure = 'KORVELIN could not load ' + what + ': ' + (err && err.message || err);
            status.firstElementChild.textContent = failure;
            progress.hidden = true;
            status.hidden = false;
            console.error(failure);
        }
        return new Promise(function () {});
    }
    // The program and the database, on their way since the page's head
    // (index.html): the bar shows the database's download.
    var load = window.korvelinLoad;
    var program = load.program.catch(function (err) { return failed('its program', err); });
    var data = {
        start: load.data.start.catch(function (err) { return failed('its database', err); }),
        rest: load.data.rest.catch(function (err) { return failed('its database', err); })
    };
    window.korvelinProgress = load.steps; // each step of the bar, for the tests
    load.onStep = function (got, total) {
        progress.max = total;
        progress.value = got;
    };
    if (load.steps.length) load.onStep.apply(null, load.steps[load.steps.length - 1]);

    // The largest whole scale that fits, 2 when there is room; always 4:3.
    function fit() {
        var help = 90;
        var s = Math.floor(Math.min(window.innerWidth / 640, (window.innerHeight - help) / 480));
        s = Math.max(1, Math.min(2, s));
        canvas.style.width = 640 * s + 'px';
        canvas.style.height = 480 * s + 'px';
    }
    window.addEventListener('resize', fit);
    // The site kept for use offline (browsers allow it over HTTPS and on
    // localhost only), once the page has it all: the worker's first filling
    // of its cache fetches the whole site again.
    Promise.all([program, data.start, data.rest]).then(function () {
        if ('serviceWorker' in navigator && window.isSecureContext)
            navigator.serviceWorker.register('sw.js').catch(function (err) {
                console.warn('KORVELIN: not kept for offline use: ' + err);
            });
    });
    document.getElementById('copy').addEventListener('click', function () {
        if (window.Module.korvelinCopyPane) window.Module.korvelinCopyPane();
        canvas.focus();
    });
    fit();

    function link(name, url) {
        var li = document.createElement('li');
        var a = document.createElement('a');
        a.href = url;
        a.download = name;
        a.textContent = name;
        li.appendChild(a);
        files.appendChild(li);
        return a;
    }

    // A 16-colour PCX picture (four planes, run-length coded) as a PNG, for
    // the many viewers that cannot open PCX.
    function pcxToPng(bytes, done) {
        var d = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        var w = d.getUint16(8, true) - d.getUint16(4, true) + 1;
        var h = d.getUint16(10, true) - d.getUint16(6, true) + 1;
        var planes = bytes[65], per = d.getUint16(66, true);
        if (bytes[0] !== 10 || bytes[3] !== 1 || planes !== 4 || w <= 0 || h <= 0) return;
        var c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        var cx = c.getContext('2d');
        var img = cx.createImageData(w, h);
        var at = 128, line = new Uint8Array(per * planes);
        for (var y = 0; y < h; y++) {
            for (var i = 0; i < line.length && at < bytes.length;) {
                var b = bytes[at++], n = 1;
                if ((b & 0xC0) === 0xC0) {
                    n = b & 0x3F;
                    b = bytes[at++];
                }
                while (n-- > 0 && i < line.length) line[i++] = b;
            }
            for (var x = 0; x < w; x++) {
                var v = 0, bit = 0x80 >> (x & 7), k = x >> 3;
                for (var p = 0; p < 4; p++)
                    if (line[p * per + k] & bit) v |= 1 << p;
                var o = (y * w + x) * 4;
                img.data[o] = bytes[16 + v * 3];
                img.data[o + 1] = bytes[17 + v * 3];
                img.data[o + 2] = bytes[18 + v * 3];
                img.data[o + 3] = 255;
            }
        }
        cx.putImageData(img, 0, 0);
        c.toBlob(function (blob) { if (blob) done(blob); }, 'image/png');
    }

    var shown = {};
    window.Module = {
        // The program compiled as it arrived, instantiated with the imports
        // korvelin.js gives.
        instantiateWasm: function (imports, done) {
            program.then(function (module) {
                return WebAssembly.instantiate(module, imports).then(function (instance) {
                    done(instance, module);
                });
            }).catch(function (err) { failed('its program', err); });
            return {};
        },
        // The database's files, [name, bytes] each, for /korvelin (pre.js).
        korvelinData: data,
        korvelinStarted: function () {
            status.hidden = !failure;
            canvas.focus();
        },
        korvelinOnFirstFrame: function () {
            window.korvelinLoadToFirstFrame = performance.now() - started;
            status.hidden = !failure;
        },
        // A file the program wrote for the person: a dump or a printout.
        korvelinOffered: function (name, url, bytes) {
            if (shown[name]) {
                shown[name].href = url; // written again: the newest bytes
            } else {
                shown[name] = link(name, url);
            }
            if (/\.pcx$/i.test(name)) {
                var png = name.replace(/\.pcx$/i, '.png');
                pcxToPng(bytes, function (blob) {
                    var u = URL.createObjectURL(blob);
                    if (shown[png]) shown[png].href = u;
                    else shown[png] = link(png, u);
                });
            }
        },
        onExit: function (status) {
            window.korvelinExitStatus = status;
            document.getElementById('closed').hidden = false;
        },
        print: function (text) { console.log(text); },
        printErr: function (text) { console.warn(text); }
    };
})();
