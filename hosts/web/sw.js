// The page's service worker: keeps every file of one version of the page, so that the
// page opens without the network after the first visit. The build writes the list of
// files with the SHA-256 of each into kFiles (make-offline.mjs); a new list makes a new
// worker, which fetches the whole new version beside the old one and checks every
// file against its sum, so a page is served old or new, never a mix of both.
'use strict';

const kFiles = {};  // file -> SHA-256 in hex, written by the build
const kVersion = '';  // a sum over kFiles, written by the build
const kCache = `tobrelin-${kVersion}`;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

// One file of this version: what the page has just loaded, from the browser's cache,
// when it is that version; else from the network.
async function fetchFile(name, sum) {
  for (const cache of ['force-cache', 'no-store']) {
    const response = await fetch(new Request(name, {cache}));
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) === sum) return [response, body];
  }
  throw new Error(`${name} is not of the version this worker keeps`);
}

async function fetchAll() {
  const fetched = [];
  for (const [name, sum] of Object.entries(kFiles)) {
    const [response, body] = await fetchFile(name, sum);
    const headers = {'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream'};
    fetched.push([name, new Response(body, {headers})]);
  }
  const cache = await caches.open(kCache);
  try {
    for (const [name, response] of fetched) await cache.put(name, response);
  } catch (error) {
    await caches.delete(kCache);
    throw error;
  }
}

self.addEventListener('install', (event) => event.waitUntil(fetchAll()));

// The old version's files go once this one is in charge.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('tobrelin-') && name !== kCache) await caches.delete(name);
    }
  })());
});

// A page takes the new version over where nothing is lost (see page/updates.js), and only when
// it is the one page open: another might be loading the old version's files just now.
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  event.waitUntil(self.clients.matchAll({type: 'window', includeUncontrolled: true}).then((pages) => {
    if (pages.length === 1) return self.skipWaiting();
    return undefined;
  }));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  // The page, whatever its settings in the address.
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  else if (url.search) return;
  if (!Object.hasOwn(kFiles, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    return (await cache.match(name)) || fetch(request);
  })());
});
