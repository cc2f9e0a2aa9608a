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

// What the page of a first visit fetched for its loader, handed over here
// (index.html).
const kHandedOverCache = "nemoris-fetched";

// The build's hash as scripts/build-web makes it: the first 16 hex digits of
// the SHA-256 of its files one after another, the page's address aside.
async function buildOf(responses) {
  const bodies = await Promise.all(responses.slice(1).map(response => response.clone().arrayBuffer()));
  const whole = new Uint8Array(bodies.reduce((sum, body) => sum + body.byteLength, 0));
  let at = 0;
  for (const body of bodies) {
    whole.set(new Uint8Array(body), at);
    at += body.byteLength;
  }
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", whole));
  return Array.from(digest.slice(0, 8), byte => byte.toString(16).padStart(2, "0")).join("");
}

// The page's files as they are already in the browser: what the page handed
// over, else the browser's own cache, else the server. The page and its
// address are one file, fetched once.
async function filesAtHand() {
  const handedOver = await caches.open(kHandedOverCache);
  const page = await fetch(new Request(kFiles[0], { cache: "force-cache" }));
  const rest = await Promise.all(kFiles.slice(2).map(async file =>
    (await handedOver.match(file)) || fetch(new Request(file, { cache: "force-cache" }))));
  return [page, page.clone(), ...rest];
}

// The files at hand are kept when they are this build's. The browser's
// cache may still hold files of the build before, and then every file is
// asked of the server again, which answers 304 for those that stood.
async function filesOfBuild() {
  const atHand = await filesAtHand().catch(() => null);
  if (atHand && atHand.every(response => response.ok) && (await buildOf(atHand)) === kBuild.slice("nemoris-".length))
    return atHand;
  return Promise.all(kFiles.map(async file => {
    const response = await fetch(new Request(file, { cache: "no-cache" }));
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    return response;
  }));
}

self.addEventListener("install", event => {
  event.waitUntil(Promise.all([caches.open(kBuild), filesOfBuild()])
    .then(([cache, responses]) => Promise.all(responses.map((response, i) => cache.put(kFiles[i], response))))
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
