// The page's loading in headless chromium, when the site is not whole: a
// missing file of the database or the program is named over the canvas
// (the program, if it shows already, would otherwise sit there taking no
// keys), and a wasm served with a type other than application/wasm still
// starts the program (compiled once it is whole).
//
//   node loading.js SITE_DIR
// PLAYWRIGHT_CORE names the playwright-core module; CHROMIUM the browser.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, QUIET_CHROMIUM} = require('./serve.js');
const {chromium} = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');

const site = path.resolve(process.argv[2]);
const CASES = [
    {what: 'kelp.dbm missing', gone: 'kelp.dbm', says: /could not load its database: kelp\.dbm: HTTP 404/},
    {what: 'index.dbm missing', gone: 'index.dbm', says: /could not load its database: index\.dbm: HTTP 404/},
    {what: 'korvelin.wasm missing', gone: 'korvelin.wasm', says: /could not load its program: HTTP 404/},
    {what: 'korvelin.wasm as application/octet-stream', types: {'.wasm': 'application/octet-stream'}, starts: true}
];

async function main() {
    const args = ['--headless=new', '--disable-gpu', ...QUIET_CHROMIUM];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true
    });
    let failures = 0;
    for (const c of CASES) {
        // The site without the file, its compressed copies gone with it.
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korv-site-'));
        for (const f of fs.readdirSync(site))
            if (!c.gone || !f.startsWith(c.gone)) fs.symlinkSync(path.join(site, f), path.join(dir, f));
        const server = await serve({'/': dir}, 0, c.types);
        const context = await browser.newContext({viewport: {width: 1400, height: 1100}});
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        await page.goto(server.url + '/');
        const shown = () => page.evaluate(() => ({
            started: !!(window.Module && Module.korvelinFirstFrame && Module.korvelinDataReady),
            over: !document.getElementById('status').hidden,
            words: document.getElementById('status').textContent.trim()
        }));
        let s;
        for (let i = 0; i < 100; i++) {
            s = await shown();
            if (c.starts ? s.started : c.says.test(s.words)) break;
            await page.waitForTimeout(100);
        }
        let wrong = null;
        if (c.starts && (!s.started || s.over)) wrong = `the program did not start (${s.words})`;
        else if (!c.starts && (!c.says.test(s.words) || !s.over)) wrong = `the page shows ${JSON.stringify(s.words)}` + (s.over ? '' : ', hidden');
        else if (errors.length) wrong = 'page errors: ' + errors.join('; ');
        if (wrong) {
            console.log(`FAIL: ${c.what}: ${wrong}`);
            failures++;
        } else {
            console.log(`ok: ${c.what}: ${c.starts ? 'the program starts' : s.words}`);
        }
        await context.close();
        await server.close();
        fs.rmSync(dir, {recursive: true, force: true});
    }
    await browser.close();
    if (failures) process.exit(1);
}

main().catch((e) => {
    console.log('FAIL: ' + (e.stack || e));
    process.exit(1);
});
