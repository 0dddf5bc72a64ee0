// Keeps every file of the site, so that after one visit the page opens and converts offline.
// The list and the version are written in when the site is assembled.
const CACHE = 'quelbex-@VERSION@';
const FILES = ['@FILES@'];

self.addEventListener('install', (event) => {
    event.waitUntil(
        caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
                        .then(
                            (keys) => Promise.all(
                                keys.filter((key) => key.startsWith('quelbex-') && key !== CACHE)
                                    .map((key) => caches.delete(key))))
                        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== 'GET' || url.origin !== self.location.origin) {
        return;
    }
    event.respondWith(caches.open(CACHE)
                          .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                          .then((hit) => hit ?? fetch(event.request)));
});
