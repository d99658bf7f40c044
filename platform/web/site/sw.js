// The site kept for use offline. Every request goes to the network first, so
// that a new build replaces the kept one at the next load; when the network
// fails, the kept copy answers. The whole site is kept at the first visit.
'use strict';
const CACHE = 'korvelin';
const SITE = ['./', 'index.html', 'page.js', 'page.css', 'database.js', 'korvelin.js', 'korvelin.wasm',
              'index.dbm', 'kelp.dbm', 'korvelin.sqlite'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((c) => c.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
    const req = event.request;
    if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
    event.respondWith(fetch(req).then((resp) => {
        if (resp.ok) {
            const copy = resp.clone();
            event.waitUntil(caches.open(CACHE).then((c) => c.put(req, copy)));
        }
        return resp;
    }).catch(() => caches.open(CACHE).then((c) => c.match(req, {ignoreSearch: true}))
        .then((kept) => kept || Response.error())));
});
