// A static file server for the web tests and benchmarks: the site at /, and
// further directories under their own prefixes (/ref/ for the native
// program's screenshots), with the site's compressed copies for a browser
// that takes them. Listens on a free port of 127.0.0.1. And the switches the
// browser starts with.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.png': 'image/png', '.gz': 'application/gzip',
    '.data': 'application/octet-stream', '.pcx': 'application/octet-stream'
};

// roots: {'/': dir, '/ref/': dir}; port 0: a free one; types: content
// types by extension, in place of the usual ones. Resolves to {url,
// close()}; close ends the open connections too.
function serve(roots, port = 0, types = {}) {
    const server = http.createServer((req, res) => {
        const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        const prefix = Object.keys(roots).sort((a, b) => b.length - a.length)
            .find((p) => url.startsWith(p));
        let file = prefix && path.join(roots[prefix], url.slice(prefix.length));
        if (file && url.endsWith('/')) file = path.join(file, 'index.html');
        if (!file || !file.startsWith(roots[prefix]) || !fs.existsSync(file) ||
            !fs.statSync(file).isFile()) {
            res.writeHead(404);
            res.end();
            return;
        }
        // A compressed copy beside the file (FILE.br, FILE.gz) goes to a
        // browser that takes it, as a static host serves them.
        const ext = path.extname(file);
        const headers = {'Content-Type': types[ext] || TYPES[ext] || 'application/octet-stream'};
        const takes = String(req.headers['accept-encoding'] || '').split(',').map((x) => x.trim().split(';')[0]);
        const coded = [['br', '.br'], ['gzip', '.gz']].find(([name, ext]) =>
            takes.includes(name) && fs.existsSync(file + ext));
        if (coded) {
            file += coded[1];
            headers['Content-Encoding'] = coded[0];
        }
        headers['Vary'] = 'Accept-Encoding';
        headers['Content-Length'] = fs.statSync(file).size;
        res.writeHead(200, headers);
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve) => {
        server.listen(port, '127.0.0.1', () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}`,
                close: () => new Promise((r) => {
                    server.close(r);
                    server.closeAllConnections();
                })
            });
        });
    });
}

// Chromium's switches for a browser that uses no network but the page's:
// no background requests, component updates, network time, first-run
// tasks, sync, sign-in or autofill's predictions for a text input. Debian's chromium still asks its component
// updater and the sign-in service's account list once at start: their
// addresses point at a closed port of this machine, so no name is looked up.
const QUIET_CHROMIUM = [
    '--disable-background-networking', '--disable-component-update', '--no-first-run',
    '--disable-sync', '--disable-field-trial-config', '--no-default-browser-check',
    '--disable-domain-reliability', '--disable-client-side-phishing-detection', '--disable-extensions',
    '--disable-features=NetworkTimeServiceQuerying,OptimizationHints,MediaRouter,' +
        'DialMediaRouteProvider,Translate,HttpsUpgrades,AutofillServerCommunication',
    '--component-updater=url-source=http://127.0.0.1:9/', '--gaia-url=http://127.0.0.1:9/'
];

module.exports = {serve, QUIET_CHROMIUM};
