// The blinking text field in the page, beside its floor in the same run: the
// CPU time of the page's renderer process (its main thread, compositor and
// raster threads together) while the program waits in the
// text field of Search / Element, whose cursor turns every 3 ticks, against
// a page that only turns an 8 x 16 patch of its canvas at the same rate.
// Rounds alternate the two pages, each in a fresh context alone. The field
// is measured twice in a row: its first seconds also hold V8 compiling the
// program's busiest functions again in the background (the optimising tier
// of WebAssembly), which later seconds no longer do.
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
const TURN_MS = 3 * 65536 / 1193.182; // three ticks of the PC's clock

// The floor: the program's canvas at its size on the page, one frame, then
// an 8 x 16 patch turned on and off at the field's rate.
const FLOOR_PAGE = `<!DOCTYPE html><html><body>
<canvas id="screen" width="640" height="480" style="width:1280px;height:960px"></canvas>
<script>
const c = document.getElementById('screen').getContext('2d');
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

async function main() {
    const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvelin-blink-'));
    fs.writeFileSync(path.join(floorDir, 'index.html'), FLOOR_PAGE);
    const server = await serve({'/': site, '/floor/': floorDir});
    const args = ['--headless=new', '--disable-gpu', ...QUIET_CHROMIUM];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true
    });
    const cdp = await browser.newBrowserCDPSession();
    // The renderer processes by id, with their seconds of CPU so far.
    const renderers = async () => {
        const {processInfo} = await cdp.send('SystemInfo.getProcessInfo');
        return new Map(processInfo.filter((p) => p.type === 'renderer').map((p) => [p.id, p.cpuTime]));
    };
    // Per cent of one core over IDLE_S seconds: the busiest renderer, which
    // is the page's (a context starts spare ones too), and all of them.
    const measure = async (page) => {
        const c0 = await renderers(), t0 = Date.now();
        await page.waitForTimeout(IDLE_S * 1000);
        const c1 = await renderers(), t1 = Date.now();
        const per = [...c1.keys()].map((id) => (c1.get(id) - (c0.get(id) || 0)) / ((t1 - t0) / 1000) * 100);
        return {page: Math.max(0, ...per), all: per.reduce((a, b) => a + b, 0)};
    };
    const open = async (url) => {
        const context = await browser.newContext({viewport: {width: 1400, height: 1100}});
        const page = await context.newPage();
        await page.goto(url);
        await page.waitForFunction(() => window.Module && Module.korvelinFirstFrame, null, {timeout: 30000});
        return {context, page};
    };

    const first = [], field = [], floor = [];
    for (let r = 0; r < ROUNDS; r++) {
        const f = await open(server.url + '/floor/');
        await f.page.waitForTimeout(1000);
        floor.push(await measure(f.page));
        await f.context.close();

        const p = await open(server.url + '/');
        await p.page.waitForTimeout(3000); // past the opening About box
        await p.page.keyboard.press('Alt+KeyS');
        await p.page.waitForTimeout(500);
        await p.page.keyboard.press('KeyE');
        await p.page.waitForTimeout(1000);
        first.push(await measure(p.page));
        field.push(await measure(p.page));
        await p.context.close();
        const x = (a, b) => `${a.toFixed(2)} % (${b.toFixed(2)} % all renderers)`;
        console.log(`round ${r + 1}: text field ${x(field[r].page, field[r].all)}, its first ${IDLE_S} s ` +
                    `${x(first[r].page, first[r].all)}; floor ${x(floor[r].page, floor[r].all)}`);
    }
    const sum = (xs, k) => xs.reduce((a, b) => a + b[k], 0);
    const range = (xs, k) =>
        `${Math.min(...xs.map((v) => v[k])).toFixed(2)} to ${Math.max(...xs.map((v) => v[k])).toFixed(2)} %`;
    for (const k of ['page', 'all']) {
        console.log(`${k === 'page' ? "the page's renderer" : 'all renderers'}, ${IDLE_S} s, ${ROUNDS} rounds: ` +
                    `text field ${range(field, k)}, ${(sum(field, k) / sum(floor, k)).toFixed(2)} x the floor ` +
                    `(its first ${IDLE_S} s: ${range(first, k)}, ${(sum(first, k) / sum(floor, k)).toFixed(2)} x); ` +
                    `floor (an 8 x 16 patch turned at the same rate) ${range(floor, k)}`);
    }
    await browser.close();
    await server.close();
    fs.rmSync(floorDir, {recursive: true, force: true});
}

main().catch((e) => {
    console.error(e.stack || e);
    process.exit(1);
});
