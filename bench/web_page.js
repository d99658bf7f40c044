// The page's figures in headless chromium, each beside a floor measured in
// the same run: the sizes of what a visitor downloads (as they are, and
// as a server sends them compressed), the time from the start of the page
// load to the program's first frame on the canvas and to the database in
// place, when what the person does reaches the program (floor: a page
// that puts one 640 x 480 frame on a canvas), and idle CPU of the
// page's main thread while the program waits at its main screen and in an
// open menu and in a text field whose cursor blinks, with the program's wake-ups a second (floor: the same idle page
// with its one frame).
//
//   node bench/web_page.js SITE_DIR       (tools/web.sh --bench runs it)
// PLAYWRIGHT_CORE names the playwright-core module; CHROMIUM the browser.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, QUIET_CHROMIUM} = require('../tests/web/serve.js');
const {chromium} = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');

const site = path.resolve(process.argv[2]);
const RUNS = 9;
const IDLE_S = 10;

const FLOOR_PAGE = `<!DOCTYPE html><html><body>
<canvas id="screen" width="640" height="480" style="width:1280px;height:960px"></canvas>
<script>
const c = document.getElementById('screen').getContext('2d');
const img = c.createImageData(640, 480);
for (let i = 0; i < img.data.length; i += 4) img.data[i + 3] = 255;
c.putImageData(img, 0, 0);
window.Module = {korvelinFirstFrame: performance.now()};
</script></body></html>`;

function median(xs) {
    const s = xs.slice().sort((a, b) => a - b);
    return s[Math.floor(s.length / 2)];
}

async function main() {
    const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvelin-floor-'));
    fs.writeFileSync(path.join(floorDir, 'index.html'), FLOOR_PAGE);
    const server = await serve({'/': site, '/floor/': floorDir});
    const args = ['--headless=new', '--disable-gpu', ...QUIET_CHROMIUM];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true
    });

    // A fresh page each run, so nothing comes from the memory cache. The
    // floor's page has no database: its frame is its whole load. The page
    // notes the times itself; they are asked for only after a pause, since
    // playwright's first call into a page compiles its own script there
    // (some 5 ms), which would fall in the middle of the load.
    async function firstFrame(url) {
        const context = await browser.newContext({viewport: {width: 1400, height: 1100}});
        const page = await context.newPage();
        await page.goto(url);
        for (const t0 = Date.now(); ;) {
            await page.waitForTimeout(300);
            const t = await page.evaluate(() => window.Module && Module.korvelinFirstFrame &&
                (Module.korvelinDataReady || !window.korvelinLoad) &&
                [Module.korvelinFirstFrame, Module.korvelinDataReady || Module.korvelinFirstFrame]);
            if (t) return {t: t[0], ready: t[1], page, context};
            if (Date.now() - t0 > 30000) throw new Error(`${url}: no first frame in 30 s`);
        }
    }

    // Busy time of the page's main thread over IDLE_S seconds, in per cent,
    // and how often a second the program woke from its waits (each wait
    // unwinds to the browser through Asyncify.handleSleep).
    async function idle(page) {
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Performance.enable');
        const busy = async () => {
            const m = (await cdp.send('Performance.getMetrics')).metrics;
            return m.find((x) => x.name === 'TaskDuration').value;
        };
        await page.evaluate(() => {
            window.korvelinSleeps = 0;
            if (typeof Asyncify === 'undefined' || Asyncify.counted) return;
            const sleep = Asyncify.handleSleep;
            Asyncify.handleSleep = function (start) {
                if (Asyncify.state === Asyncify.State.Normal) window.korvelinSleeps++;
                return sleep.call(Asyncify, start);
            };
            Asyncify.counted = true;
        });
        const t0 = Date.now(), b0 = await busy();
        await page.waitForTimeout(IDLE_S * 1000);
        const b1 = await busy(), t1 = Date.now();
        const sleeps = await page.evaluate(() => window.korvelinSleeps);
        const s = (t1 - t0) / 1000;
        return {cpu: (b1 - b0) / s * 100, wakeups: sleeps / s};
    }

    const size = (f) => fs.existsSync(path.join(site, f)) ? fs.statSync(path.join(site, f)).size : 0;
    const sizes = (files) => {
        const raw = files.reduce((n, f) => n + size(f), 0);
        const br = files.reduce((n, f) => n + (size(f + '.br') || size(f)), 0);
        return `${raw} B (${br} B sent compressed)`;
    };
    console.log(`download: korvelin.wasm ${sizes(['korvelin.wasm'])}, korvelin.js ${sizes(['korvelin.js'])}, ` +
                `database ${sizes(['index.dbm', 'kelp.dbm', 'korvelin.sqlite'])}, ` +
                `page ${sizes(['index.html', 'page.js', 'page.css', 'database.js', 'sw.js'])}`);

    const prog = [], ready = [], floor = [];
    for (let i = 0; i < RUNS; i++) {
        const f = await firstFrame(server.url + '/floor/');
        floor.push(f.t);
        await f.context.close();
        const p = await firstFrame(server.url + '/');
        prog.push(p.t);
        ready.push(p.ready);
        await p.context.close();
    }
    const fm = median(floor);
    const figure = (what, xs) => {
        const m = median(xs);
        console.log(`${what}: ${m.toFixed(0)} ms (median of ${RUNS}; runs ${xs.map((x) => x.toFixed(0)).join(' ')}), ` +
                    `floor ${fm.toFixed(0)} ms (runs ${floor.map((x) => x.toFixed(0)).join(' ')}), ${(m / fm).toFixed(1)} x`);
    };
    figure('load to first frame', prog);
    figure('load to the database in place', ready);

    const f = await firstFrame(server.url + '/floor/');
    const floorIdle = await idle(f.page);
    await f.context.close();
    const p = await firstFrame(server.url + '/');
    // Past the opening About box, at the main screen.
    await p.page.waitForTimeout(3000);
    const mainIdle = await idle(p.page);
    await p.page.keyboard.press('Alt+KeyS');
    await p.page.waitForTimeout(1000);
    const menuIdle = await idle(p.page);
    await p.page.keyboard.press('KeyE');
    await p.page.waitForTimeout(1000);
    const fieldIdle = await idle(p.page);
    await p.context.close();
    const fmt = (x) => `${x.cpu.toFixed(2)} % CPU, ${x.wakeups.toFixed(1)} wake-ups/s`;
    console.log(`idle over ${IDLE_S} s, the page's main thread: main screen ${fmt(mainIdle)}; ` +
                `Search menu open ${fmt(menuIdle)}; text field of Search / Element (its cursor blinks) ${fmt(fieldIdle)}; floor (idle page with one frame) ${floorIdle.cpu.toFixed(2)} % CPU`);

    await browser.close();
    await server.close();
    fs.rmSync(floorDir, {recursive: true, force: true});
}

main().catch((e) => {
    console.error(e.stack || e);
    process.exit(1);
});
