// The service worker: keeps every file of one version of the game in a cache named by that
// version, so that a later visit plays with the network off. A new version is fetched whole
// into its own cache and replaces the old one at once; the old cache is deleted with it.
const VERSION = "__VERSION__";
const CACHE = "stillfire-" + VERSION;
const FILES = __FILES__;

self.addEventListener("install", (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        // Past the browser's HTTP cache: a version is never assembled from older files.
        await cache.addAll(FILES.map((file) => new Request(file, {cache: "reload"})));
        await self.skipWaiting();
    })());
});

self.addEventListener("activate", (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith("stillfire-") && name !== CACHE)
                await caches.delete(name);
        await self.clients.claim();
    })());
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== "GET" || url.origin !== self.location.origin)
        return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        // The page's address carries the run's options (?stage=3): one page serves them all.
        const key = request.mode === "navigate" ? "./" : url.pathname.replace(/^.*\//, "");
        const kept = await cache.match(key || "./");
        if (kept)
            return kept;
        return fetch(request);
    })());
});
