// The page's side of the web backend, run before the program starts: the
// environment and the file system, the canvas, the queue of key and mouse
// events display.cpp takes in, the speaker, and the files offered as
// downloads. Under node (tests) the program runs headless on the host's
// files instead.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
    var inNode = typeof process === 'object' && typeof require === 'function' &&
                 typeof document === 'undefined';

    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
        if (inNode) {
            // The KORVELIN_ variables, and the host's files seen from the
            // current directory, as for the native program.
            for (var k in process.env)
                if (k.indexOf('KORVELIN_') === 0) ENV[k] = process.env[k];
            FS.mkdir('/host');
            FS.mount(NODEFS, {root: '/'}, '/host');
            FS.chdir('/host' + process.cwd());
            if (ENV.KORVELIN_SCRIPT && ENV.KORVELIN_SCRIPT.charAt(0) === '/')
                ENV.KORVELIN_SCRIPT = '/host' + ENV.KORVELIN_SCRIPT;
            return;
        }
        // In the page: the database goes into /korvelin, where the working
        // files go too (in memory, gone when the page goes). The page
        // fetches its files beside the program (Module.korvelinData).
        FS.mkdir('/korvelin');
        FS.chdir('/korvelin');
        if (Module.korvelinData) takeData(Module.korvelinData);
        else release();
        // A script only where a test's page named one in Module before the
        // program loaded: never from the address, which any link can set.
        if (Module.korvelinTestScript) ENV.KORVELIN_SCRIPT = Module.korvelinTestScript;
        // Each dump (a PCX, PNG or SVG picture) is offered as a download once it
        // is whole: when the stream that wrote it closes, or when it is
        // renamed into place.
        function offer(path) {
            if (!/\.(pcx|png|svg)$/i.test(path)) return;
            Module.korvelinOffer(path.substring(path.lastIndexOf('/') + 1), FS.readFile(path));
        }
        var close = FS.close, rename = FS.rename;
        FS.close = function (stream) {
            var path = stream.path, writing = (stream.flags & 3) !== 0;
            close(stream);
            if (writing && path) offer(path);
        };
        FS.rename = function (from, to) {
            rename(from, to);
            offer(to);
        };
    });

    if (inNode) return;

    // --- The canvas ----------------------------------------------------------
    var canvas = null, ctx = null, image = null;
    Module.korvelinCanvas = function () {
        canvas = canvas || document.getElementById('screen');
        return canvas;
    };

    var events = [];
    Module.korvelinEvents = events;
    // Queues an event and wakes the program if it waits for one. Until the
    // database is in place the events wait here instead, in order.
    var held = [];
    function queue(e) {
        if (held) {
            held.push(e);
            return;
        }
        events.push(e);
        if (Module.korvelinWake) Module.korvelinWake();
    }
    // What is to happen with the events, in their order.
    function later(f) {
        if (held) held.push(f);
        else f();
    }

    // The program looks for its database when it starts, but reads the
    // files only for what the person does (its opening screens need none
    // of them): it starts once the file it looks for is in place (the
    // page's data.start), and what is done meanwhile (keys, clicks, the
    // address's choice) reaches it once the others are too (data.rest). A
    // test's script does not come through the page's events: the program
    // waits for the whole database then.
    function takeData(data) {
        var script = !!Module.korvelinTestScript;
        function put(files) {
            for (var i = 0; i < files.length; i++)
                FS.createDataFile('/korvelin', files[i][0], files[i][1], true, true, true);
        }
        addRunDependency('korvelin data');
        var started = data.start.then(put);
        var whole = Promise.all([started, data.rest.then(put)]);
        (script ? whole : started).then(function () { removeRunDependency('korvelin data'); });
        whole.then(release);
    }
    function release() {
        Module.korvelinDataReady = performance.now();
        var waiting = held;
        held = null;
        for (var i = 0; i < waiting.length; i++) {
            if (typeof waiting[i] === 'function') waiting[i]();
            else queue(waiting[i]);
        }
    }

    // DOS key codes: a character, or 0x100 | scan code.
    var LETTER_SCAN = [30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44];
    var NAMED = {
        Enter: 13, NumpadEnter: 13, Escape: 27, Backspace: 8, ArrowUp: 0x148, ArrowDown: 0x150,
        Home: 0x147, End: 0x14F, PageUp: 0x149, PageDown: 0x151, Insert: 0x152, Delete: 0x153,
        F11: 0x185, F12: 0x186
    };
    function keyCode(e) {
        var alt = e.altKey, ctrl = e.ctrlKey;
        if (e.code === 'Tab') return e.shiftKey ? 0x10F : 9;
        if (e.code === 'ArrowLeft') return ctrl ? 0x173 : 0x14B;
        if (e.code === 'ArrowRight') return ctrl ? 0x174 : 0x14D;
        if (NAMED[e.code] !== undefined) return NAMED[e.code];
        var f = /^F([0-9]+)$/.exec(e.code);
        if (f && +f[1] >= 1 && +f[1] <= 10) return 0x13A + +f[1];
        var letter = /^Key([A-Z])$/.exec(e.code);
        if (letter && (alt || ctrl)) {
            var i = letter[1].charCodeAt(0) - 65;
            return alt ? 0x100 | LETTER_SCAN[i] : i + 1;
        }
        if (alt || ctrl) return -1;
        if (e.key.length === 1) {
            var c = e.key.charCodeAt(0);
            if (c >= 0x20 && c < 0x7F) return c;
        }
        return -1;
    }
    var flags = 0;
    function modifiers(e) {
        var f = 0;
        if (e.shiftKey) f |= e.code === 'ShiftRight' ? 0x01 : 0x02;
        if (e.ctrlKey) f |= 0x04;
        if (e.altKey) f |= 0x08;
        if (f !== flags) {
            flags = f;
            queue([2, f, 0, 0]);
        }
    }
    function grid(e) {
        var r = canvas.getBoundingClientRect();
        return [Math.floor((e.clientX - r.left) * 640 / r.width),
                Math.floor((e.clientY - r.top) * 480 / r.height)];
    }
    function resume() {
        if (audio && audio.state === 'suspended') audio.resume();
    }

    // The person's own files, dropped on the page or chosen with its
    // button: read here, each written into the page's memory in a
    // folder of its own (two of one name stay two), then handed to the
    // program as files dropped on its window are. Nothing leaves the
    // page. A file that cannot be read is handed on all the same, for
    // the importer to say so. From the script's start on, so that a drop
    // while the page loads is not the browser's (which would leave the page).
    var dropCount = 0;
    Module.korvelinDrops = [];
    Module.korvelinOpenFiles = function (list) {
        var files = Array.prototype.slice.call(list || []);
        if (!files.length) return Promise.resolve();
        return Promise.all(files.map(function (f) {
            return f.arrayBuffer().then(function (b) { return new Uint8Array(b); },
                                        function () { return null; });
        })).then(function (bytes) {
            var names = files.map(function (f, i) {
                var dir = '/dropped/' + ++dropCount;
                FS.mkdirTree(dir);
                var path = dir + '/' + f.name;
                if (bytes[i]) FS.writeFile(path, bytes[i]);
                return path;
            });
            // Handed over as the page's events are: not before the
            // database is in place.
            later(function () {
                Module.korvelinDrops.push(names);
                queue([7, 0, 0, 0]);
            });
        });
    };
    document.addEventListener('dragover', function (e) {
        if (!e.dataTransfer || Array.prototype.indexOf.call(e.dataTransfer.types, 'Files') < 0) return;
        e.preventDefault();
        e.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', function (e) {
        if (!e.dataTransfer || !e.dataTransfer.files.length) return;
        e.preventDefault();
        Module.korvelinOpenFiles(e.dataTransfer.files);
        Module.korvelinCanvas().focus({preventScroll: true});
    });
    var chooser = document.getElementById('open'), choose = document.getElementById('choose');
    if (chooser && choose) {
        choose.addEventListener('click', function () { chooser.click(); });
        chooser.addEventListener('change', function () {
            Module.korvelinOpenFiles(chooser.files).then(function () { chooser.value = ''; });
            Module.korvelinCanvas().focus({preventScroll: true});
        });
    }
    Module.korvelinStart = function () {
        // Opaque, and shown as soon as it is drawn instead of through the
        // page's compositor, which then has nothing to do while the program
        // waits: a blinking text cursor costs the renderer half as much. The
        // picture is the same.
        ctx = canvas.getContext('2d', {alpha: false, desynchronized: true});
        image = ctx.createImageData(640, 480);
        document.addEventListener('keydown', function (e) {
            resume();
            modifiers(e);
            var code = keyCode(e);
            if (code >= 0) queue([1, code, 0, 0]);
            // The program's keys are not the browser's (F1, Tab, Alt+letter).
            if (code >= 0 || e.key === 'Alt') e.preventDefault();
        });
        document.addEventListener('keyup', function (e) {
            modifiers(e);
            if (e.key === 'Alt') e.preventDefault();
        });
        window.addEventListener('blur', function () {
            if (flags) {
                flags = 0;
                queue([2, 0, 0, 0]);
            }
        });
        canvas.addEventListener('mousemove', function (e) {
            var p = grid(e);
            queue([3, p[0], p[1], 0]);
        });
        function button(e) {
            resume();
            var p = grid(e);
            queue([4, p[0], p[1], e.buttons & 7]);
            e.preventDefault();
        }
        // A press on the canvas is followed to its release, wherever that is;
        // clicks elsewhere on the page are not the program's.
        var held = false;
        canvas.addEventListener('mousedown', function (e) {
            held = true;
            button(e);
        });
        window.addEventListener('mouseup', function (e) {
            if (!held) return;
            held = (e.buttons & 7) !== 0;
            button(e);
        });
        canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

        // The wheel: notches as the native window gets them, down positive,
        // at the pointer's place. A mouse's notch is about 100 pixels; a
        // touchpad's small steps add up.
        var wheelLeft = 0;
        canvas.addEventListener('wheel', function (e) {
            e.preventDefault();
            var d = e.deltaMode === 1 ? e.deltaY * 100 / 3 : e.deltaMode === 2 ? e.deltaY * 800 : e.deltaY;
            if (d * wheelLeft < 0) wheelLeft = 0;
            wheelLeft += d;
            var n = Math.trunc(wheelLeft / 100);
            if (n) {
                wheelLeft -= n * 100;
            } else if (Math.abs(d) >= 50) {
                n = Math.sign(d); // a mouse whose notch is shorter
                wheelLeft = 0;
            }
            if (!n) return;
            var p = grid(e);
            queue([5, p[0], p[1], n]);
        }, {passive: false});

        // Touch: one finger is the left button, pressed where it touched
        // (a tap a click, a drag a held button); two fingers moving up or
        // down turn the wheel. A finger waits a moment before it presses,
        // so that a second one can make the touch a swipe instead.
        var touch = null; // {x, y, pressed, timer} of one finger; {swipe, y, left} of two
        function press() {
            if (!touch || touch.swipe || touch.pressed) return;
            clearTimeout(touch.timer);
            touch.pressed = true;
            queue([3, touch.x, touch.y, 0]);
            queue([4, touch.x, touch.y, 1]);
        }
        function middle(list) {
            var y = 0;
            for (var i = 0; i < list.length; i++) y += list[i].clientY;
            return y / list.length;
        }
        canvas.addEventListener('touchstart', function (e) {
            e.preventDefault();
            resume();
            Module.korvelinTouched = true;
            if (e.touches.length === 1 && !touch) {
                var p = grid(e.touches[0]);
                touch = {x: p[0], y: p[1], pressed: false, timer: setTimeout(press, 80)};
            } else if (e.touches.length >= 2 && !(touch && touch.swipe)) {
                if (touch) clearTimeout(touch.timer);
                if (touch && touch.pressed) queue([4, touch.x, touch.y, 0]);
                // The wheel turns at the place between the fingers.
                var r = canvas.getBoundingClientRect(), a = grid(e.touches[0]), b = grid(e.touches[1]);
                touch = {swipe: true, x: (a[0] + b[0]) >> 1, y: (a[1] + b[1]) >> 1, at: middle(e.touches),
                         left: 0, line: 16 * r.height / 480};
            }
        }, {passive: false});
        canvas.addEventListener('touchmove', function (e) {
            e.preventDefault();
            if (!touch) return;
            if (touch.swipe) {
                if (e.touches.length < 2) return;
                var y = middle(e.touches);
                // Fingers moving up scroll the text up, as the wheel turned down.
                touch.left += touch.at - y;
                touch.at = y;
                var n = Math.trunc(touch.left / touch.line);
                if (n) {
                    touch.left -= n * touch.line;
                    queue([5, touch.x, touch.y, n]);
                }
                return;
            }
            press();
            var p = grid(e.touches[0]);
            touch.x = p[0];
            touch.y = p[1];
            queue([3, p[0], p[1], 1]);
        }, {passive: false});
        function touchEnd(e) {
            e.preventDefault();
            if (!touch || e.touches.length) return;
            if (!touch.swipe) {
                press();
                queue([4, touch.x, touch.y, 0]);
            }
            touch = null;
        }
        canvas.addEventListener('touchend', touchEnd, {passive: false});

        // The device's keyboard, on a touch screen, while a text field takes
        // keys: a hidden input has the focus and hands on what is typed
        // into it. Keys with a code of their own come through keydown as
        // from any keyboard; a soft keyboard's characters come only as input.
        var keys = document.createElement('input');
        keys.id = 'keys';
        keys.setAttribute('aria-label', 'keys for KORVELIN');
        keys.autocomplete = 'off';
        keys.setAttribute('autocapitalize', 'off');
        keys.setAttribute('autocorrect', 'off');
        keys.spellcheck = false;
        keys.style.cssText = 'position:absolute;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0';
        canvas.parentNode.appendChild(keys);
        keys.addEventListener('input', function (e) {
            if (e.inputType === 'deleteContentBackward') queue([1, 8, 0, 0]);
            else if (e.inputType === 'insertLineBreak') queue([1, 13, 0, 0]);
            var text = e.data || '';
            for (var i = 0; i < text.length; i++) {
                var c = text.charCodeAt(i);
                if (c >= 0x20 && c < 0x7F) queue([1, c, 0, 0]);
            }
            keys.value = '';
        });
        var typing = false;
        function typingFocus() {
            if (typing && Module.korvelinTouched && document.activeElement !== keys)
                keys.focus({preventScroll: true});
        }
        canvas.addEventListener('touchend', typingFocus);
        // The button beside the canvas: Ctrl+C, where no text field would
        // take it as a character.
        Module.korvelinCopyPane = function () {
            if (!typing) queue([1, 3, 0, 0]);
        };
        Module.korvelinTextField = function (on) {
            typing = on;
            if (on) {
                typingFocus();
            } else {
                // A form goes from one field to the next: the keyboard stays
                // unless no field takes keys a moment later.
                setTimeout(function () {
                    if (!typing && document.activeElement === keys) canvas.focus({preventScroll: true});
                }, 100);
            }
        };
        canvas.addEventListener('touchcancel', touchEnd, {passive: false});
        // The address names the compound and phase chosen: #entry=ID, or
        // #compound=LIST NAME&phase=N for one without an entry id. Each
        // choice is a step of the history; an address opened, Back,
        // Forward and a reload ask the program for the choice it names.
        var link = '', fromLink = false;
        function parseLink(frag) {
            var p = new URLSearchParams(frag);
            if (p.get('entry')) return {entry: p.get('entry'), name: '', phase: 0};
            var n = +p.get('phase');
            if (p.get('compound') && n >= 1 && n <= 9) return {entry: '', name: p.get('compound'), phase: n};
            return null;
        }
        function openLink() {
            var frag = location.hash.slice(1), l = parseLink(frag);
            if (!l || frag === link) return;
            link = frag;
            fromLink = true;
            Module.korvelinLink = l;
            queue([6, 0, 0, 0]);
        }
        Module.korvelinChosen = function (entry, name, phase) {
            if (!entry && !name) {
                // Imported by the person: no address can open it again.
                if (location.hash) history.replaceState(null, '', location.pathname + location.search);
                fromLink = false;
                link = '';
                return;
            }
            var p = new URLSearchParams();
            if (entry) {
                p.set('entry', entry);
            } else {
                p.set('compound', name);
                p.set('phase', phase);
            }
            var frag = p.toString();
            // The choice a link asked for takes the link's place.
            if (fromLink) history.replaceState(null, '', '#' + frag);
            else if (location.hash.slice(1) !== frag) history.pushState(null, '', '#' + frag);
            fromLink = false;
            link = frag;
        };
        window.addEventListener('popstate', openLink);
        window.addEventListener('hashchange', openLink);
        openLink();
        if (Module.korvelinStarted) Module.korvelinStarted();
    };

    // Rows top .. top + rows - 1 changed: only they go to the canvas.
    Module.korvelinShow = function (rgba, w, top, rows) {
        image.data.set(rgba, top * w * 4);
        ctx.putImageData(image, 0, 0, 0, top, w, rows);
        if (!Module.korvelinFirstFrame) {
            Module.korvelinFirstFrame = performance.now();
            if (Module.korvelinOnFirstFrame) Module.korvelinOnFirstFrame();
        }
    };

    // --- The speaker -----------------------------------------------------------
    var audio = null, osc = null, gain = null;
    Module.korvelinTone = function (hz) {
        try {
            if (!audio) {
                if (!hz) return;
                audio = new (window.AudioContext || window.webkitAudioContext)();
                osc = audio.createOscillator();
                gain = audio.createGain();
                osc.type = 'square';
                gain.gain.value = 0;
                osc.connect(gain);
                gain.connect(audio.destination);
                osc.start();
            }
            if (hz) osc.frequency.setValueAtTime(hz, audio.currentTime);
            gain.gain.setValueAtTime(hz ? 0.05 : 0, audio.currentTime);
        } catch (err) {
            // No sound in this browser: the beeps are silent.
        }
    };

    // --- The clipboard ---------------------------------------------------------
    // Needs a secure page (HTTPS or localhost); elsewhere the copy is lost
    // and the page says so on the console.
    Module.korvelinCopy = function (text) {
        Module.korvelinCopied = text;
        if (navigator.clipboard && navigator.clipboard.writeText)
            navigator.clipboard.writeText(text).catch(function (err) {
                console.warn('KORVELIN: the clipboard refused the text: ' + err);
            });
        else
            console.warn('KORVELIN: no clipboard here (it needs HTTPS or localhost)');
    };

    // --- Files offered to the person -------------------------------------------
    Module.korvelinOffer = function (name, bytes) {
        var type = /\.png$/i.test(name)   ? 'image/png'
                   : /\.svg$/i.test(name) ? 'image/svg+xml'
                   : /\.txt$/i.test(name) ? 'text/plain'
                                          : 'application/octet-stream';
        var url = URL.createObjectURL(new Blob([bytes], {type: type}));
        if (Module.korvelinOffered) Module.korvelinOffered(name, url, bytes);
    };
})();
