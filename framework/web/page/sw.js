// The service worker: every file of the site is kept on the first visit, so that the next one
// starts without a network; each answer comes from what is kept, and is renewed behind it
// whenever the site can be reached.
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

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(KEPT).then(async (kept) => {
    const found = await kept.match(e.request, { ignoreSearch: true });
    const renewed = fetch(e.request).then((answer) => {
      if (answer.ok) kept.put(e.request, answer.clone());
      return answer;
    });
    if (found) {
      renewed.catch(() => {});
      return found;
    }
    return renewed;
  }));
});
