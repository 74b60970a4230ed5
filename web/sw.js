'use strict';
// Keeps the game playable offline: every file of the site is cached on the first visit and
// served from the cache after that, the network asked only for what the cache lacks. The cache
// is named after this build (the line below is filled in when the site is assembled), so a new
// build's files replace the old ones.
const CACHE = 'varn-@BUILD@';
const FILES = [@FILES@];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
                      .then(keys => Promise.all(keys.filter(key => key !== CACHE).map(key => caches.delete(key))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  // The page's address may carry ?autoplay or ?seed: the same file either way.
  event.respondWith(caches.open(CACHE).then(cache =>
      cache.match(event.request, {ignoreSearch: true}).then(hit => hit || fetch(event.request))));
});
