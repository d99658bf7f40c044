// The page in a real browser (Debian's chromium, headless, driven through
// playwright-core): a walk through the program by keys, each screen checked
// pixel for pixel against the native program's screenshot for the same keys,
// a printout and a dump downloaded and compared byte for byte, and File /
// Exit; and, from chromium's network log, that it asked nothing of another
// machine and looked up no name.
//
//   node browser.js SITE_DIR REF_DIR
//   node browser.js --script      the walk as a script for the native program
//   node browser.js --searches    the searches as one, from the program's start
//   node browser.js --imports     files dropped, from the program's start
// REF_DIR holds the native runs of those scripts (tests/web/browser.sh makes
// them).
// PLAYWRIGHT_CORE names the playwright-core module; CHROMIUM the browser;
// KORVELIN_WEB_PAGE_SHOT a file for a picture of the whole page on the way.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, QUIET_CHROMIUM} = require('./serve.js');
const {chromium} = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');

// The walk: the keys of each step, and the screen they lead to, which the
// native program shows after the same keys (ref.script is made from this).
const WALK = [
    {shot: 'opening', what: 'the opening About box', wait: 10},
    {shot: 'main', what: 'the main screen after the opening About box', wait: 40},
    {keys: ['Alt+KeyH'], shot: 'help-menu', what: 'the Help menu'},
    {keys: ['KeyA'], shot: 'about', what: 'Help / About'},
    {keys: ['Escape'], shot: 'about-closed', what: 'the About box closed'},
    {keys: ['Alt+KeyS'], shot: 'search-menu', what: 'the Search menu'},
    {keys: ['KeyE'], shot: 'element-dialog', what: 'Search / Element'},
    {type: 'fe', shot: 'element-fe', what: 'Search / Element with "fe" typed'},
    {keys: ['Enter'], shot: 'result', what: 'the compounds with Fe'},
    {keys: ['Enter'], shot: 'phases', what: 'the phases of the first compound'},
    {keys: ['Enter'], shot: 'texts', what: 'both text panes'},
    {keys: ['Alt+KeyF'], shot: 'file-menu', what: 'the File menu'},
    {keys: ['KeyP'], shot: 'print-ask', what: 'File / Print asks'},
    {keys: ['Enter'], shot: 'printed', what: 'File / Print done'},
    {keys: ['Tab'], shot: 'pane-2', what: 'pane 2 active'},
    {keys: ['Alt+KeyW'], shot: 'window-menu', what: 'the Window menu'},
    {keys: ['KeyS'], shot: 'crystal', what: 'the crystal viewer'},
    {keys: ['ArrowRight', 'ArrowRight', 'ArrowUp'], shot: 'crystal-rotated', what: 'the crystal viewer, rotated'},
    {keys: ['KeyD'], shot: 'crystal-dumped', what: 'the crystal viewer after its dump'},
    {keys: ['Escape'], shot: 'crystal-closed', what: 'the crystal viewer closed'},
    {keys: ['Tab'], shot: 'pane-1', what: 'pane 1 active'},
    {keys: ['Alt+KeyW'], shot: 'window-menu-2', what: 'the Window menu again'},
    {keys: ['KeyG'], shot: 'magnetic', what: 'the magnetic viewer'},
    {keys: ['ArrowLeft'], shot: 'magnetic-rotated', what: 'the magnetic viewer, rotated'},
    {keys: ['Escape'], shot: 'magnetic-closed', what: 'the magnetic viewer closed'},
    {keys: ['Alt+KeyH'], shot: 'help-menu-2', what: 'the Help menu again'},
    {keys: ['KeyI'], shot: 'help', what: 'the help index'},
    {type: '>', shot: 'help-2', what: 'the second help page'},
    {keys: ['Escape'], shot: 'help-closed', what: 'the help closed'},
];

// The searches of the database, each typed into its dialog from the menu as
// a person would, one after the other from the main screen of a fresh
// start: each Enter's screen (the result list, the phases that match, the
// texts) as the native program shows it after the same keys, and the
// address the choice leaves. The four searches end on compounds of their
// own, a list name among entry ids (Dy Mn6 Ge6 has none).
const SEARCHES = [
    {name: 'entry', key: 'KeyN', type: '0.59', enters: 1, link: '#entry=0.59', what: 'Search / Entry 0.59'},
    {name: 'group', key: 'KeyO', type: "Pn'ma'", enters: 3, link: '#entry=0.368',
     what: "Search / Magn. group Pn'ma'"},
    {name: 'vector', key: 'KeyV', type: '0 0 -0.1651', enters: 3, link: '#compound=dymn6ge6&phase=1',
     what: 'Search / Prop. vector 0 0 -0.1651'},
    {name: 'transition', key: 'KeyT', type: '950-960', enters: 3, link: '#entry=0.65',
     what: 'Search / Transition T 950-960'},
];
const searchShot = (s, i) => `search-${s.name}-${i}.png`;
// Then a finger put down on the first row of a result list (Search / Magn.
// group's) and dragged to its third: the held button, which moves the mark
// along; lifted, the third stays marked. Esc closes the list, choosing
// nothing.
const LIST_DRAG = {key: 'KeyO', type: "Pn'ma'", x: 300, from: 215, to: 241, step: 13};

// The name of a key of the walk in the native program's scripts.
function keyName(k) {
    const m = /^(Alt\+)?Key([A-Z])$/.exec(k);
    if (m) return m[1] ? 'Alt+' + m[2] : m[2].toLowerCase();
    return {Escape: 'Esc', ArrowRight: 'Right', ArrowLeft: 'Left', ArrowUp: 'Up', ArrowDown: 'Down'}[k] || k;
}

// The searches as a script for the native program, from its start.
function searchScript() {
    const out = ['# Made by tests/web/browser.js --searches: the browser test\'s searches.', 'wait 50'];
    for (const s of SEARCHES) {
        out.push('key Alt+S', 'key ' + keyName(s.key), 'type ' + s.type);
        for (let i = 1; i <= s.enters; i++) out.push('key Enter', 'wait 20', 'shot ' + searchShot(s, i));
    }
    const d = LIST_DRAG;
    out.push('key Alt+S', 'key ' + keyName(d.key), 'type ' + d.type, 'key Enter', 'wait 20',
             `move ${d.x} ${d.from}`, 'press');
    for (let y = d.from + d.step; y <= d.to; y += d.step) out.push(`move ${d.x} ${y}`);
    out.push('wait 20', 'shot search-drag-held.png', 'release', 'wait 20', 'shot search-drag-lifted.png',
             'key Esc', 'wait 20');
    out.push('key Alt+F', 'key x');
    return out.join('\n') + '\n';
}

// The walk as a script for the native program, ending with File / Exit.
function script() {
    const out = ['# Made by tests/web/browser.js --script: the browser test\'s walk.'];
    for (const step of WALK) {
        for (const k of step.keys || []) out.push('key ' + keyName(k));
        if (step.type) out.push('type ' + step.type);
        out.push('wait ' + (step.wait || 10), 'shot ' + step.shot + '.png');
    }
    out.push('key Alt+F', 'key x');
    return out.join('\n') + '\n';
}
// The person's own files dropped on the native window from its start, as
// ownFiles() drops them on the page and chooses them with its button.
function importScript() {
    return ['wait 40', 'drop coo.mcif broken.mcif', 'wait 40', 'shot dropped.png',
            'drop broken.mcif', 'wait 40', 'shot refused.png', 'key Alt+F', 'key x'].join('\n') + '\n';
}
const SCRIPTS = {'--script': script, '--searches': searchScript, '--imports': importScript};
if (SCRIPTS[process.argv[2]]) {
    process.stdout.write(SCRIPTS[process.argv[2]]());
    process.exit(0);
}

const site = path.resolve(process.argv[2]);
const ref = path.resolve(process.argv[3]);
let failures = 0;
function fail(what) {
    failures++;
    console.log('FAIL: ' + what);
}

// The browser's network log: every host it looked up or asked for.
const netlogDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korv-netlog-'));
const netlog = path.join(netlogDir, 'netlog.json');

// Launches the browser on the served site; the caller closes both.
async function openPage(url) {
    const args = ['--headless=new', '--disable-gpu', '--autoplay-policy=no-user-gesture-required',
                  ...QUIET_CHROMIUM, '--log-net-log=' + netlog, '--net-log-capture-mode=Default'];
    // Chromium's sandbox cannot start as root; as anyone else it stays on.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true
    });
    const context = await browser.newContext({viewport: {width: 1400, height: 1100}, acceptDownloads: true, hasTouch: true});
    const page = await context.newPage();
    page.on('pageerror', (e) => fail('page error: ' + e.message));
    await page.goto(url + '/');
    await page.waitForFunction(() => window.Module && Module.korvelinFirstFrame, null, {timeout: 30000});
    return {browser, page};
}

// The canvas against native screenshot `name`: the pixels that differ and
// the first of them, within the box where screenshot `base` differs from
// `name` when a base is given (a dialog over the main screen, say), else over
// the whole screen, leaving out the box `hole`.
async function compareWithRef(page, name, {hole = null, base = null} = {}) {
    return page.evaluate(async ([name, hole, base]) => {
        const load = async (n) => {
            const img = new Image();
            img.src = '/ref/' + n;
            await img.decode();
            const c = document.createElement('canvas');
            c.width = 640;
            c.height = 480;
            const cx = c.getContext('2d');
            cx.drawImage(img, 0, 0);
            return cx.getImageData(0, 0, 640, 480).data;
        };
        const want = await load(name);
        const got = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
        const same = (a, b, i) => a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2];
        let x0 = 0, y0 = 0, x1 = 639, y1 = 479;
        if (base) {
            const under = await load(base);
            x0 = 640, y0 = 480, x1 = -1, y1 = -1;
            for (let y = 0; y < 480; y++)
                for (let x = 0; x < 640; x++)
                    if (!same(want, under, (y * 640 + x) * 4)) {
                        x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
                    }
        }
        let n = 0, first = null;
        for (let y = y0; y <= y1; y++)
            for (let x = x0; x <= x1; x++) {
                if (hole && x >= hole[0] && x < hole[2] && y >= hole[1] && y < hole[3]) continue;
                if (!same(want, got, (y * 640 + x) * 4)) {
                    n++;
                    if (!first) first = [x, y];
                }
            }
        return {n, first, box: [x0, y0, x1, y1]};
    }, [name, hole, base]);
}

// Differences from a native screenshot, leaving out the corner where the
// test parks the mouse cursor (or the box `hole`, where the cursor is, as the
// native screenshots do not show it).
const differences = (page, name, hole = [620, 460, 640, 480]) => compareWithRef(page, name, {hole});

// The canvas comes to show the native screenshot within a few seconds.
async function expectScreen(page, name, what, hole) {
    let d;
    for (let i = 0; i < 60; i++) {
        d = await differences(page, name, hole);
        if (d.n === 0) {
            console.log('ok: ' + what);
            // The program may still be finishing the step (it drops keys
            // typed ahead): the next keys come a moment later, as from a
            // person who looks at the screen first.
            await page.waitForTimeout(500);
            return true;
        }
        await page.waitForTimeout(100);
    }
    fail(`${what}: ${d.n} pixels differ from ${name}, the first at ${d.first}`);
    const shot = path.join(process.env.KORVELIN_WEB_FAILED || ref, 'browser-' + name);
    await page.locator('#screen').screenshot({path: shot});
    return false;
}

// The frames the page shows while `press` runs: for each, whether it shows
// the picture of a viewer's pane black (the middle rows of either pane's
// viewport, 150 to 399, all black), as a frame drawn half would.
async function framesOf(page, press) {
    await page.evaluate(() => {
        const M = window.Module;
        if (!M.korvelinShowPlain) {
            M.korvelinShowPlain = M.korvelinShow;
            M.korvelinShow = function (rgba, w, top, rows) {
                let black = false;
                for (const [x0, x1] of [[6, 311], [325, 630]]) {
                    const y0 = Math.max(top, 150), y1 = Math.min(top + rows, 400);
                    let lit = y0 >= y1;
                    for (let y = y0; y < y1 && !lit; y++)
                        for (let x = x0; x <= x1 && !lit; x++) {
                            const i = ((y - top) * w + x) * 4;
                            lit = rgba[i] || rgba[i + 1] || rgba[i + 2];
                        }
                    if (!lit) black = true;
                }
                M.korvelinFrames.push({top, rows, black});
                return M.korvelinShowPlain.apply(this, arguments);
            };
        }
        M.korvelinFrames = [];
    });
    await press();
    return await page.evaluate(() => window.Module.korvelinFrames);
}

async function download(page, name) {
    const link = page.locator(`#files a[download="${name}"]`);
    await link.waitFor({timeout: 10000}).catch(async (e) => {
        const have = await page.evaluate(() => [...document.querySelectorAll('#files a')].map((a) => a.download));
        throw new Error(`no download ${name} (the page offers ${have.join(', ') || 'none'}): ${e.message}`);
    });
    const [dl] = await Promise.all([page.waitForEvent('download'), link.click()]);
    return fs.readFileSync(await dl.path());
}

// The network log, complete once the browser has closed: the page's own
// requests are there, no name was looked up, and nothing was asked of
// another machine.
function checkNetwork(page) {
    let log;
    try {
        log = JSON.parse(fs.readFileSync(netlog, 'utf8'));
    } catch (e) {
        fail('no readable network log from chromium: ' + e.message);
        return;
    }
    const types = {};
    for (const [name, id] of Object.entries(log.constants.logEventTypes)) types[id] = name;
    // "https://name:443", "name:80" or "name": the name.
    const hostOf = (h) => String(h).replace(/^[a-z]+:\/\//, '').replace(/[:/].*$/, '');
    const local = (h) => /^127\.\d+\.\d+\.\d+$/.test(h) || h === 'localhost';
    const looked = new Set(), asked = new Set();
    let own = 0;
    for (const e of log.events) {
        const type = types[e.type] || '', p = e.params || {};
        if (type.startsWith('HOST_RESOLVER') && p.host && !local(hostOf(p.host))) looked.add(hostOf(p.host));
        if (type === 'URL_REQUEST_START_JOB' && p.url && /^(https?|wss?):/.test(p.url)) {
            const u = new URL(p.url);
            if (u.host === page) own++;
            else if (!local(u.hostname)) asked.add(u.host);
        }
    }
    if (!own) fail('the network log shows no request for the page itself');
    if (looked.size) fail('chromium looked up ' + [...looked].join(', '));
    if (asked.size) fail('chromium asked for ' + [...asked].join(', '));
    if (own && !looked.size && !asked.size)
        console.log(`ok: chromium asked only this machine (${own} requests for the page) and looked up no name`);
}

// A fingerprint of the canvas's pixels in a rectangle of the 640 x 480 grid.
async function region(page, x0, y0, x1, y1) {
    return page.evaluate(([x0, y0, x1, y1]) => {
        const d = document.getElementById('screen').getContext('2d').getImageData(x0, y0, x1 - x0, y1 - y0).data;
        let h = 0;
        for (let i = 0; i < d.length; i++) h = (h * 31 + d[i]) >>> 0;
        return h;
    }, [x0, y0, x1, y1]);
}
const PANE1 = [8, 40, 310, 470], PANE2 = [330, 40, 630, 470];

// Polls `check` (async, true when it holds) for a few seconds.
async function until(page, check) {
    for (let i = 0; i < 50; i++) {
        if (await check()) return true;
        await page.waitForTimeout(100);
    }
    return false;
}

// The canvas point (x, y) of the 640 x 480 grid in the page, at its middle.
function spot(box, x, y) {
    return {x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480};
}


// Whether the canvas shows what native screenshot `name` shows where it
// differs from screenshot `base` (a dialog over the main screen, say): the
// number of pixels there that differ, and that box.
const overlayDifferences = (page, name, base) => compareWithRef(page, name, {base});

// Every input a browser user has, on the main screen with a compound's texts
// in both panes (longer than a pane), pane 1 active: the wheel and a
// two-finger swipe scroll the pane under the pointer; a finger held and
// dragged is the held button; a click that comes with its move, and a tap,
// act where they happened.
async function inputs(page, box) {
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: points.map(([x, y], id) => ({...spot(box, x, y), id}))
    });
    const panes = async () => [await region(page, ...PANE1), await region(page, ...PANE2)];
    const scrolls = async (what, turn, back) => {
        const before = await panes();
        await turn();
        const moved = await until(page, async () => (await panes())[1] !== before[1]);
        const after = await panes();
        if (!moved || after[0] !== before[0]) {
            fail(`${what} did not scroll pane 2 under it alone (pane 2 ${moved ? '' : 'not '}moved, ` +
                 `pane 1 ${after[0] !== before[0] ? '' : 'not '}moved)`);
            return;
        }
        await back();
        if (!await until(page, async () => (await panes())[1] === before[1]))
            fail(`${what} back did not scroll pane 2 back`);
        else
            console.log(`ok: ${what} scrolls the pane under it (pane 2, pane 1 active) and back`);
    };
    const at = spot(box, 480, 300);
    await page.mouse.move(at.x, at.y);
    await page.waitForTimeout(300);
    await scrolls('the wheel', () => page.mouse.wheel(0, 100), () => page.mouse.wheel(0, -100));
    // Two fingers either side of the pointer moved up by 20 rows: the text
    // moves up, as the wheel turned down a notch; moved down, back.
    const swipe = async (from, to) => {
        await touch('touchStart', [[460, from], [500, from]]);
        for (let y = from; y !== to; y += Math.sign(to - from) * 2) await touch('touchMove', [[460, y], [500, y]]);
        await touch('touchMove', [[460, to], [500, to]]);
        await touch('touchEnd', []);
    };
    await scrolls('a two-finger swipe', () => swipe(300, 280), () => swipe(300, 320));

    // A finger put down in pane 1's middle, dragged into its scroll zone at the
    // bottom and held there: pane 1 scrolls down, as with the button held.
    const before = await region(page, ...PANE1);
    await touch('touchStart', [[150, 250]]);
    for (let y = 250; y <= 420; y += 10) await touch('touchMove', [[150, y]]);
    const dragged = await until(page, async () => await region(page, ...PANE1) !== before);
    await touch('touchEnd', []);
    if (!dragged) fail('a finger dragged into pane 1\'s scroll zone and held did not scroll it');
    else console.log('ok: a finger dragged into a scroll zone and held scrolls the pane');

    // Back to the top of pane 1, by the Up key.
    for (let i = 0; i < 100 && await region(page, ...PANE1) !== before; i++) {
        await page.keyboard.press('ArrowUp');
        await page.waitForTimeout(50);
    }

    // A click that comes with its move (playwright moves, presses and
    // releases at once): on File it opens the menu (below the title and
    // the pointer, over pane 1); Esc closes it.
    await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
    const file = spot(box, 20, 5);
    const closed = await region(page, 0, 22, 80, 60);
    const fileMenuOpen = async () => await region(page, 0, 22, 80, 60) !== closed;
    await page.mouse.click(file.x, file.y);
    if (!await until(page, () => fileMenuOpen())) fail('a click with its move on File opened no menu');
    else console.log('ok: a click with its move on File opens its menu');
    await page.keyboard.press('Escape');
    if (!await until(page, async () => !await fileMenuOpen())) fail('Esc did not close the File menu');
    await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
    await page.touchscreen.tap(file.x, file.y);
    if (!await until(page, () => fileMenuOpen())) fail('a tap on File opened no menu');
    else console.log('ok: a tap on File opens its menu');
    await page.keyboard.press('Escape');
    await until(page, async () => !await fileMenuOpen());
    await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);

    await cdp.detach();
}

// A text field on a touch screen: the hidden input takes the focus, so that
// the device shows its keyboard, and what is typed there (a soft keyboard's
// text, with no key codes) reaches the field. Search by a tap, Element by
// its key, "fe" typed: the dialog as natively; Esc closes it.
async function typing(page, box) {
    const cdp = await page.context().newCDPSession(page);
    const search = spot(box, 80, 5);
    await page.touchscreen.tap(search.x, search.y);
    await page.waitForTimeout(500);
    await page.keyboard.press('KeyE');
    if (!await until(page, () => page.evaluate(() => document.activeElement && document.activeElement.id === 'keys')))
        fail('a text field after a tap gave the hidden input no focus');
    await cdp.send('Input.insertText', {text: 'f'});
    await page.waitForTimeout(250);
    await cdp.send('Input.insertText', {text: 'e'});
    await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
    let d;
    await until(page, async () => (d = await overlayDifferences(page, 'element-fe.png', 'main.png')).n === 0);
    if (d.n) fail(`the text typed into the hidden input: ${d.n} pixels of the dialog ${d.box} differ`);
    else console.log('ok: a text field after a tap focuses the hidden input, and its text reaches the field');
    // In a text field, Ctrl+C and the button are not a copy: the clipboard
    // keeps the magnetic viewer's text, copied last.
    await page.keyboard.press('Control+KeyC');
    await page.click('#copy');
    await page.waitForTimeout(250);
    await copied(page, 'Ctrl+C and the button in a text field', 'magne.out', 'leave the clipboard with');
    await page.keyboard.press('Escape');
    if (!await until(page, () => page.evaluate(() => document.activeElement && document.activeElement.id === 'screen')))
        fail('the canvas did not take the focus back when the field closed');
    await cdp.detach();
}

// What the clipboard holds, read back through the page, checked against the
// working file `name` (cryst.out, magne.out): its whole text, UTF-8 with the
// Greek escapes as letters and plain line ends.
async function copied(page, what, name, verb = 'copies') {
    const want = await page.evaluate((name) => {
        const bytes = window.Module.FS.readFile('/korvelin/' + name);
        let t = '';
        for (const b of bytes) if (b !== 13) t += String.fromCharCode(b);
        // The Latin letter that calls up each Greek one, in the Greek
        // alphabet's order (a blank: final sigma has none).
        const order = 'abgdezhqiklmnxopr stufcyw';
        return t.replace(/\\([a-zA-Z])/g, (all, c) => {
            const i = order.indexOf(c.toLowerCase());
            return i < 0 || c === ' ' ? all : String.fromCharCode((c < 'a' ? 0x391 : 0x3b1) + i);
        });
    }, name);
    let got = '';
    await until(page, async () => (got = await page.evaluate(() => navigator.clipboard.readText())) === want);
    if (/\\/.test(want) || /[^\x00-\x7f\u0391-\u03c9]/.test(want)) fail(`${name} holds text the test cannot convert`);
    else if (got !== want) fail(`${what}: the clipboard holds ${got.length} characters, not the ${want.length} of ${name}`);
    else if (name === 'magne.out' && !['(\u03bcB)', '\u03b8', '\u03c6'].every((x) => got.includes(x)))
        fail(`${what}: no (\u03bcB), \u03b8 or \u03c6 in the copied text`);
    else console.log(`ok: ${what} ${verb} ${name}'s ${got.split('\n').length - 1} lines as UTF-8`);
}

// The clipboard: Ctrl+C copies the active pane's whole text (pane 2 here,
// the magnetic text); the button beside the canvas copies pane 1's once it
// is active.
async function clipboard(page, k) {
    await page.evaluate(() => navigator.clipboard.writeText('nothing yet'));
    await k.press('Tab');
    await k.press('Control+KeyC');
    await copied(page, 'Ctrl+C in pane 2', 'magne.out');
    await k.press('Tab');
    await page.click('#copy');
    await copied(page, 'the copy button with pane 1 active', 'cryst.out');
}

// Ctrl+C with a viewer in the pane copies the text of the compound it shows:
// the crystal text from the crystal viewer, the magnetic one from the
// magnetic viewer. The picture stays as it was.
async function viewerCopy(page, k, name, shot, what) {
    await page.evaluate(() => navigator.clipboard.writeText('nothing yet'));
    await k.press('Control+KeyC');
    await copied(page, 'Ctrl+C in ' + what, name);
    await expectScreen(page, shot, what + ' after Ctrl+C');
}

// A link for each compound: the address names the choice made (the walk's
// Fe2 O3 and its first phase), a second choice is a new step of the
// history, Back and Forward open the choice each names, and a reload opens
// the one in the address: each time the panes as the native program shows
// that choice.
async function links(page, k, box, first) {
    const hash = () => page.evaluate(() => location.hash);
    const choice = /^#(entry=[^&]+|compound=[^&]+&phase=[1-9])$/;
    if (!choice.test(first)) {
        fail('the address names no compound and phase after a choice: ' + first);
        return;
    }
    console.log('ok: the address names the choice made: ' + first);
    const park = () => page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
    // A second choice: Search / Element "mn", its first compound and phase.
    await k.press('Alt+KeyS');
    await k.press('KeyE');
    await k.type('mn');
    for (let i = 0; i < 3; i++) await k.press('Enter');
    let second = '';
    await until(page, async () => (second = await hash()) !== first);
    if (second === first || !choice.test(second)) fail('a second choice did not change the address: ' + second);
    await page.goBack();
    if (await hash() !== first) fail('Back did not go to the first choice\'s address');
    await park();
    await expectScreen(page, 'texts.png', 'Back opens the first choice again');
    const texts = await region(page, ...PANE1);
    await page.goForward();
    if (await hash() !== second || !await until(page, async () => await region(page, ...PANE1) !== texts))
        fail('Forward did not open the second choice');
    else
        console.log('ok: Forward opens the second choice again');
    // Back once more, then a reload: the program starts afresh on the
    // choice the address names (the opening About box closed for it).
    await page.goBack();
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.korvelinFirstFrame, null, {timeout: 30000});
    await park();
    await expectScreen(page, 'texts.png', 'a reload on the first choice\'s address opens it');
    await page.focus('#screen');
}

// Keys at a typist's pace, as a script sends them a tick or more apart: the
// program drops what is typed ahead when a menu opens.
function typist(page) {
    return {
        press: async (key) => {
            await page.keyboard.press(key);
            await page.waitForTimeout(250);
        },
        type: async (text) => {
            for (const c of text) {
                await page.keyboard.type(c);
                await page.waitForTimeout(250);
            }
        }
    };
}

// A page of its own in the browser's context, opened at `address` and
// started, the mouse cursor parked in its corner.
async function another(context, address) {
    const page = await context.newPage();
    page.on('pageerror', (e) => fail('page error: ' + e.message));
    await page.goto(address);
    await page.waitForFunction(() => window.Module && Module.korvelinFirstFrame, null, {timeout: 30000});
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
    return {page, box};
}

// The searches of the database in a page started afresh, typed as a person
// would (SEARCHES): each screen as natively, and the address each choice
// leaves. Then Back, with a dialog open, and Forward across the choices of
// an entry id and of a list name; and a page opened at an entry's address
// afresh, then reloaded: each time the screen the native program shows for
// that choice.
async function searches(context, url) {
    const {page} = await another(context, url + '/');
    const k = typist(page);
    const hash = () => page.evaluate(() => location.hash);
    await expectScreen(page, 'main.png', 'a second page: the main screen after the opening About box');
    for (const s of SEARCHES) {
        await k.press('Alt+KeyS');
        await k.press(s.key);
        await k.type(s.type);
        const seen = s.enters === 1 ? ['the phase'] : ['the compounds found', 'the phases that match', 'the first'];
        for (let i = 1; i <= s.enters; i++) {
            await k.press('Enter');
            await expectScreen(page, searchShot(s, i), `${s.what}: ${seen[i - 1]}`);
        }
        const got = await hash();
        if (got !== s.link) fail(`${s.what}: the address names ${got || 'nothing'}, not ${s.link}`);
        else console.log(`ok: ${s.what}: the address names the choice, ${got}`);
    }
    await listDrag(page, k);
    const last = (s) => searchShot(s, s.enters);
    const [, group, vector, transition] = SEARCHES;
    const step = async (go, s, what) => {
        await go();
        const got = await hash();
        if (got !== s.link) fail(`${what}: the address names ${got || 'nothing'}, not ${s.link}`);
        await expectScreen(page, last(s), `${what}: ${s.what}'s choice, ${s.link}`);
    };
    await k.press('Alt+KeyS');
    await k.press('KeyE');
    await step(() => page.goBack(), vector, 'Back with Search / Element open closes it and opens');
    await step(() => page.goBack(), group, 'Back from a list name\'s choice opens');
    await step(() => page.goForward(), vector, 'Forward from an entry\'s choice opens');
    await step(() => page.goForward(), transition, 'Forward again opens');
    await page.close();

    // Each form of address, by an entry id and by a list name.
    for (const s of [SEARCHES[0], vector]) {
        const {page: opened, box} = await another(context, url + '/' + s.link);
        await expectScreen(opened, last(s), `a page opened at ${s.link} shows that phase`);
        await opened.reload();
        await opened.waitForFunction(() => window.Module && Module.korvelinFirstFrame, null, {timeout: 30000});
        await opened.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
        await expectScreen(opened, last(s), `a reload at ${s.link} shows it again`);
        const kept = await opened.evaluate(() => location.hash);
        if (kept !== s.link) fail(`the reload at ${s.link} left the address at ${kept}`);
        await opened.close();
    }
}

// LIST_DRAG by touch, through the DevTools protocol, against the native
// program's held button: the screen while the finger is held on the third
// row, and once it is lifted.
async function listDrag(page, k) {
    const d = LIST_DRAG;
    const box = await page.locator('#screen').boundingBox();
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, y) => cdp.send('Input.dispatchTouchEvent',
                                        {type, touchPoints: y === undefined ? [] : [{...spot(box, d.x, y), id: 0}]});
    await k.press('Alt+KeyS');
    await k.press(d.key);
    await k.type(d.type);
    await k.press('Enter');
    await touch('touchStart', d.from);
    await page.waitForTimeout(200);
    for (let y = d.from + d.step; y <= d.to; y += d.step) {
        await touch('touchMove', y);
        await page.waitForTimeout(100);
    }
    // The cursor under the finger: a box of 16 x 24 left out.
    await expectScreen(page, 'search-drag-held.png', 'a finger dragged down a result list marks the row under it',
                       [d.x - 2, d.to - 2, d.x + 14, d.to + 22]);
    await touch('touchEnd');
    await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
    await expectScreen(page, 'search-drag-lifted.png', 'the finger lifted, the row it left stays marked');
    await cdp.detach();
    await k.press('Escape');
}

// Offline after the first visit: the service worker keeps the site; with
// the server stopped a reload still starts the program, and a new build
// served afterwards (a changed page.js) replaces the kept one at the next
// load. (A browser context set offline would not stop the worker's own
// fetches: the server goes instead.) Returns the server serving at the end.
async function offline(page, box, server, roots, port) {
    const kept = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        for (let i = 0; i < 100; i++) {
            const c = await caches.open('korvelin');
            const names = (await c.keys()).map((r) => new URL(r.url).pathname);
            if (['korvelin.wasm', 'kelp.dbm', 'korvelin.js'].every((n) => names.some((p) => p.endsWith(n))) &&
                navigator.serviceWorker.controller)
                return names;
            await new Promise((r) => setTimeout(r, 100));
        }
        return null;
    });
    if (!kept) {
        fail('the service worker kept no site');
        return server;
    }
    await server.close();
    await page.reload();
    try {
        await page.waitForFunction(() => window.Module && Module.korvelinFirstFrame, null, {timeout: 30000});
        // The address still names the walk's first choice: its texts, read
        // from the kept database.
        await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
        await expectScreen(page, 'texts.png', 'the page with its server stopped: the kept site opens the address\'s choice');
    } catch (e) {
        fail('the page with its server stopped did not start: ' + e.message);
    }
    // A new build: the same site with a page.js that says so.
    const fresh = fs.mkdtempSync(path.join(os.tmpdir(), 'korv-site-'));
    fs.cpSync(roots['/'], fresh, {recursive: true});
    fs.appendFileSync(path.join(fresh, 'page.js'), '\nwindow.korvelinNewBuild = true;\n');
    const again = await serve({...roots, '/': fresh}, port);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.korvelinFirstFrame, null, {timeout: 30000});
    if (!await page.evaluate(() => window.korvelinNewBuild)) fail('a new build served did not replace the kept one');
    else console.log(`ok: offline after the first visit (${kept.length} files kept), and a new build replaces the kept one`);
    process.on('exit', () => fs.rmSync(fresh, {recursive: true, force: true}));
    await newBuildKept(page, box, again);
    return again;
}

// The new build is what is kept: with the server stopped once more, a
// reload starts the new build and shows the address's choice, not the old
// build's page or a mix of the two. (The server stays stopped.)
async function newBuildKept(page, box, server) {
    const kept = await page.evaluate(async () => {
        for (let i = 0; i < 50; i++) {
            const r = await (await caches.open('korvelin')).match('page.js');
            if (r && /korvelinNewBuild/.test(await r.text())) return true;
            await new Promise((r) => setTimeout(r, 100));
        }
        return false;
    });
    if (!kept) {
        fail('the service worker still keeps the old build\'s page.js after the new build was served');
        return;
    }
    await server.close();
    await page.reload();
    try {
        await page.waitForFunction(() => window.Module && Module.korvelinFirstFrame, null, {timeout: 30000});
    } catch (e) {
        fail('the kept new build did not start with the server stopped: ' + e.message);
        return;
    }
    await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
    if (!await page.evaluate(() => window.korvelinNewBuild)) fail('offline, the page is the old build again');
    else await expectScreen(page, 'texts.png', 'offline again, the kept new build opens the address\'s choice');
}

// Drops the files of REF_DIR named on the canvas, as a file manager's drop
// brings them (a DataTransfer); true when the page took the drop (the
// browser would otherwise open the file in place of the page).
async function dropFiles(page, names) {
    return page.evaluate(async (names) => {
        const dt = new DataTransfer();
        for (const n of names) dt.items.add(new File([await (await fetch('/ref/' + n)).blob()], n));
        const canvas = document.getElementById('screen');
        const drag = (type) => !canvas.dispatchEvent(new DragEvent(type, {dataTransfer: dt, bubbles: true, cancelable: true}));
        return drag('dragover') && drag('drop');
    }, names);
}

// The person's own files, in a page started afresh: two dropped on the
// canvas, one imported and opened, the other refused with its reason in the
// other pane; then one chosen with the Open button that the importer
// refuses, its reason in pane 1. Each time the native program's screen
// after the same drops; the imported compound is named by no address (none
// could open it again). Then the same two dropped on a page that is still
// loading (its database held back, in a context of its own that no service
// worker answers for): kept, and opened once the program is under way, as
// the window opens files dropped on it at its start.
async function ownFiles(context, url) {
    const {page, box} = await another(context, url + '/');
    await expectScreen(page, 'main.png', 'a page for the files: the main screen after the opening About box');
    if (!await dropFiles(page, ['coo.mcif', 'broken.mcif'])) fail('the page left a drop of files to the browser');
    await expectScreen(page, 'dropped.png', 'two files dropped on the page: one imported and opened, one refused with its reason');
    const hash = await page.evaluate(() => location.hash);
    if (hash) fail('the address names a compound imported by the person: ' + hash);
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#choose')]);
    await chooser.setFiles(path.join(ref, 'broken.mcif'));
    await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
    await expectScreen(page, 'refused.png', 'a file chosen with the Open button and refused: its reason in pane 1');
    await page.close();

    const early = await context.browser().newContext({viewport: {width: 1400, height: 1100}});
    const loading = await early.newPage();
    loading.on('pageerror', (e) => fail('page error: ' + e.message));
    let release;
    const held = new Promise((r) => (release = r));
    await loading.route('**/index.dbm', async (route) => {
        await held;
        await route.continue();
    });
    await loading.goto(url + '/');
    // korvelin.js has run (its page side is in place), the program not yet.
    await loading.waitForFunction(() => window.Module && Module.korvelinCanvas, null, {timeout: 30000});
    const started = await loading.evaluate(() => !!Module.korvelinFirstFrame);
    if (started || !await dropFiles(loading, ['coo.mcif', 'broken.mcif']))
        fail(`a drop while the page loads: ${started ? 'the program had started already' : 'the page left it to the browser'}`);
    release();
    await loading.waitForFunction(() => Module.korvelinFirstFrame, null, {timeout: 30000});
    const at = await loading.locator('#screen').boundingBox();
    await loading.mouse.move(at.x + at.width - 1, at.y + at.height - 1);
    await expectScreen(loading, 'dropped.png', 'two files dropped while the page loads: opened once the program is under way');
    await early.close();
}

async function main() {
    const roots = {'/': site, '/ref/': ref};
    let server = await serve(roots);
    const {browser, page} = await openPage(server.url);
    try {
        // The page's own words: the real keys for help, a bar of the download
        // while loading and nothing over the canvas once it shows. (The
        // program shows before the database is all there.)
        await page.waitForFunction(() => Module.korvelinDataReady, null, {timeout: 30000});
        const page_ = await page.evaluate(() => ({
            help: document.getElementById('help').textContent.replace(/\s+/g, ' '),
            progress: window.korvelinProgress,
            status: document.getElementById('status').hidden,
            words: document.getElementById('status').textContent
        }));
        if (/F1/.test(page_.help) || !/Alt\+H then I the help/.test(page_.help))
            fail('the page does not give Alt+H, I for help: ' + page_.help);
        else
            console.log('ok: the page gives Alt+H then I for the help');
        const last = page_.progress[page_.progress.length - 1];
        if (!last || last[0] !== last[1] || page_.progress.some(([got, all]) => got > all || all <= 0))
            fail('no download bar that ends full: ' + JSON.stringify(page_.progress));
        else if (!page_.status || /Running/.test(page_.words))
            fail('the loading screen still shows over the first frame: ' + page_.words);
        else
            console.log(`ok: the download bar went ${page_.progress.length} steps to ${last[1]} bytes, then hid`);
        const box = await page.locator('#screen').boundingBox();
        if (Math.round(box.width) !== 1280 || Math.round(box.height) !== 960)
            fail(`the canvas shows at ${box.width} x ${box.height}, not at 2x`);
        // The mouse cursor parked in the bottom right corner, out of the way.
        await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
        const k = typist(page);

        // A key in a viewer shows one frame, its picture: never the pane
        // cleared first.
        const inViewer = new Set(['crystal-rotated', 'magnetic-rotated']);
        const viewerKey = async (key, what) => {
            const frames = await framesOf(page, () => k.press(key));
            if (frames.length !== 1 || frames[0].black)
                fail(`${what}: ${key} showed ${frames.length} frames ` +
                     `(${frames.filter((f) => f.black).length} with the pane black), not one`);
            else
                console.log(`ok: ${what}: ${key} showed one frame, the picture`);
        };

        const walk = async (steps) => {
            for (const step of steps) {
                for (const key of step.keys || [])
                    await (inViewer.has(step.shot) ? viewerKey(key, step.what) : k.press(key));
                if (step.type) await k.type(step.type);
                await expectScreen(page, step.shot + '.png', step.what);
                // The README's picture of the page, when asked for.
                if (step.shot === 'texts' && process.env.KORVELIN_WEB_PAGE_SHOT)
                    await page.screenshot({path: process.env.KORVELIN_WEB_PAGE_SHOT});
            }
        };
        const texts = WALK.findIndex((x) => x.shot === 'texts') + 1;
        const printed = WALK.findIndex((x) => x.shot === 'printed') + 1;
        await walk(WALK.slice(0, texts));
        const chosen = await page.evaluate(() => location.hash);
        await inputs(page, box);
        await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
        await clipboard(page, k);
        await page.focus('#screen');
        await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
        await expectScreen(page, 'texts.png', 'both text panes again after the touches, clicks and the wheel');
        await walk(WALK.slice(texts, printed));
        // No spooler in a page: the printout is offered as a download.
        const printout = await download(page, 'korvelin-print.txt');
        if (!printout.equals(fs.readFileSync(path.join(ref, 'printout'))))
            fail(`the printout (${printout.length} bytes) differs from the native one`);
        else
            console.log('ok: the printout offered for download equals the native one, byte for byte');
        await page.focus('#screen');
        await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);

        const dumped = WALK.findIndex((x) => x.shot === 'crystal-dumped') + 1;
        await walk(WALK.slice(printed, dumped));
        const pcx = await download(page, 'crys10.pcx');
        if (!pcx.equals(fs.readFileSync(path.join(ref, 'crys10.pcx'))))
            fail(`the downloaded crys10.pcx (${pcx.length} bytes) differs from the native dump`);
        else
            console.log('ok: the downloaded dump equals the native one, byte for byte');
        const png = await download(page, 'crys10.png');
        if (png.subarray(0, 8).toString('hex') !== '89504e470d0a1a0a' ||
            png.readUInt32BE(16) !== 306 || png.readUInt32BE(20) !== 433)
            fail('crys10.png is not a 306 x 433 PNG');
        else
            console.log('ok: the dump is offered as PNG too');
        const svg = await download(page, 'crys10.svg');
        if (!svg.equals(fs.readFileSync(path.join(ref, 'crys10.svg'))))
            fail(`the downloaded crys10.svg (${svg.length} bytes) differs from the native dump's`);
        else
            console.log('ok: the dump is offered as SVG too, the native one byte for byte');
        // Back to the program: the keyboard's focus was on the links.
        await page.focus('#screen');
        await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
        await viewerCopy(page, k, 'cryst.out', 'crystal-dumped.png', 'the crystal viewer');
        const magnetic = WALK.findIndex((x) => x.shot === 'magnetic-rotated') + 1;
        await walk(WALK.slice(dumped, magnetic));
        await viewerCopy(page, k, 'magne.out', 'magnetic-rotated.png', 'the magnetic viewer');
        await walk(WALK.slice(magnetic));
        await typing(page, box);
        await links(page, k, box, chosen);
        await searches(page.context(), server.url);
        await ownFiles(page.context(), server.url);
        await page.bringToFront();
        await k.press('Alt+KeyF');
        await k.press('KeyX');
        try {
            await page.locator('#closed').waitFor({state: 'visible', timeout: 10000});
            const status = await page.evaluate(() => window.korvelinExitStatus);
            if (status !== 0) fail('File / Exit ended with status ' + status);
            else console.log('ok: File / Exit shows the closing screen');
        } catch (e) {
            fail('File / Exit: no closing screen');
        }
        server = await offline(page, box, server, roots, +new URL(server.url).port);
    } finally {
        await browser.close();
        await server.close();
    }
    checkNetwork(new URL(server.url).host);
    fs.rmSync(netlogDir, {recursive: true, force: true});
    if (failures) {
        console.log(`browser: ${failures} failure(s)`);
        process.exit(1);
    }
    console.log('browser: all checks passed');
}

main().catch((e) => {
    console.log('FAIL: ' + (e.stack || e));
    process.exit(1);
});
