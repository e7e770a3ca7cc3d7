// The service worker: every file of the site is kept on the first visit, so that the next one
// starts without a network; each answer comes from what is kept, and the site is renewed behind
// it, once a visit, whenever it can be reached: after the start, which it would only slow.
'use strict';

const KEPT = 'yox-site-1';
const SITE = [
  './', 'index.html', 'yox-page.css', 'yox-page.js', 'yox-store.js', 'yox-store-worker.js',
  'yox-site.js', 'yox.js', 'yox.wasm', 'LiberationSans-Regular.ttf', 'manifest.webmanifest',
  'icons/icon-16.png', 'icons/icon-32.png', 'icons/icon-128.png', 'icons/icon-256.png',
  'icons/icon.svg',
];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(KEPT).then((c) => c.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== KEPT).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

const RENEW_AFTER = 3000; // ms after a visit begins: the program is up long before

function renew(kept, request) {
  return fetch(request, { cache: 'no-cache' }).then((answer) => {
    if (answer.ok) kept.put(request, answer.clone());
    return answer;
  });
}

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const visit = e.request.mode === 'navigate';
  e.respondWith(caches.open(KEPT).then(async (kept) => {
    const found = await kept.match(e.request, { ignoreSearch: true });
    if (!found) return renew(kept, e.request);
    if (visit) {
      e.waitUntil(new Promise((later) => setTimeout(later, RENEW_AFTER))
        .then(() => Promise.all([e.request, ...SITE].map((f) => renew(kept, f))))
        .catch(() => { /* no network: what is kept serves the next visit as well */ }));
    }
    return found;
  }));
});
