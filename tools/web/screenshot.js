#!/usr/bin/env node
// Remakes the README's picture of the page (docs/screenshots/web.png): the
// built site in headless chromium, opened at a compound's address as a
// link would open it, both panes filled.
//
//   node tools/web/screenshot.js SITE_DIR OUT.png
// PLAYWRIGHT_CORE names the playwright-core module, CHROMIUM the browser
// (tools/web.sh --screenshot sets both).
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, QUIET_CHROMIUM} = require('../../tests/web/serve.js');
const {chromium} = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');

async function main() {
    const [site, out] = process.argv.slice(2);
    if (!site || !out) throw new Error('usage: screenshot.js SITE_DIR OUT.png');
    const server = await serve({'/': path.resolve(site)});
    const args = ['--headless=new', '--disable-gpu', ...QUIET_CHROMIUM];
    // Chromium's sandbox cannot start as root; as anyone else it stays on.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args});
    try {
        const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
        // Hematite, its first phase: the database's entry 0.66.
        await page.goto(server.url + '/#entry=0.66');
        await page.waitForFunction(() => window.Module && Module.korvelinFirstFrame && Module.korvelinDataReady,
                                   null, {timeout: 30000});
        // The program's mouse pointer parked in the screen's corner, as on
        // the other pictures, not over the texts.
        const box = await page.locator('#screen').boundingBox();
        await page.mouse.move(box.x + box.width - 1, box.y + box.height - 1);
        // The address's choice is opened once the About box has gone; the
        // picture is taken when pane 1 holds text (its grey, not the
        // desktop's cyan) and the canvas has stayed the same for half a
        // second.
        await page.waitForFunction(() => {
            const px = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
            const at = (30 + 100 * 640) * 4;
            if (px[at] !== px[at + 2]) return false;
            let h = 0;
            for (let i = 0; i < px.length; i += 4) h = (h * 31 + px[i] + 7 * px[i + 1] + 13 * px[i + 2]) | 0;
            const w = window.korvelinShot || (window.korvelinShot = {h: null, same: 0});
            w.same = h === w.h ? w.same + 1 : 0;
            w.h = h;
            return w.same >= 5;
        }, null, {polling: 100, timeout: 30000});
        const png = await page.screenshot({type: 'png'});
        // A new name, renamed into place: a failed write leaves the old picture.
        const tmp = out + '.tmp';
        fs.writeFileSync(tmp, png);
        fs.renameSync(tmp, out);
    } finally {
        await browser.close();
        await server.close();
    }
}

main().catch((e) => {
    console.error('screenshot: ' + e.message);
    process.exit(1);
});
