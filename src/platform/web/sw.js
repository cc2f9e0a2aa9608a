// Keeps the page's files in the browser, so that after one visit the game
// starts with no network. The files of one build are kept together under a
// name made of their hash (scripts/build-web writes it in); a server that
// hands out a new build changes this file, the browser installs it beside
// the running page, and the next start runs the new build. The player's
// bests live in the browser's storage, apart from these files.
"use strict";
const kBuild = "nemoris-@BUILD@";
// The page's files as scripts/build-web lists them, a manifest for each
// language among them.
const kFiles = ["./", "@FILES@"];

self.addEventListener("install", event => {
  // Asked of the server again, never taken unasked from the browser's own
  // cache, which may still hold files of the build before.
  event.waitUntil(caches.open(kBuild)
    .then(cache => cache.addAll(kFiles.map(file => new Request(file, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name !== kBuild).map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", event => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(kBuild)
    .then(cache => cache.match(event.request, { ignoreSearch: true }))
    .then(kept => kept || fetch(event.request)));
});
