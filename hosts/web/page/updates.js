// Working offline. The service worker (sw.js) keeps every file of one version of the
// page. A newer version is fetched whole in the background and waits; it takes over,
// with a reload, only where nothing is lost: before anything was typed or drawn, or at
// "Draw again".
import {state} from './state.js';

let registration = null;
export let reloading = false;

// How long a waiting version has to take over before the page goes on with its own.
const kTakeOverMs = 3000;

// Hands over to a waiting version; true when the page may reload for it. The new
// version takes over only where this is the one page open; when it does not, within a
// few seconds, `otherwise` runs and the page goes on as it is, still asking before a
// drawing is lost.
export function update(otherwise) {
  const waiting = registration && registration.waiting;
  if (!waiting || !navigator.serviceWorker.controller) return false;
  reloading = true;
  const reload = () => window.location.reload();
  navigator.serviceWorker.addEventListener('controllerchange', reload);
  setTimeout(() => {
    if (navigator.serviceWorker.controller !== null && registration.waiting === waiting) {
      navigator.serviceWorker.removeEventListener('controllerchange', reload);
      reloading = false;
      otherwise();
    }
  }, kTakeOverMs);
  waiting.postMessage('take-over');
  return true;
}

function offerUpdate() {
  if (!registration || !registration.waiting || !navigator.serviceWorker.controller) return;
  state.update = 'waiting';
  if (state.phase === 'running' && state.events === 0) update(() => {});
}

export function startUpdates() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').then((r) => {
    registration = r;
    offerUpdate();
    r.addEventListener('updatefound', () => {
      const worker = r.installing;
      if (!worker) return;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') offerUpdate();
      });
    });
  }, (error) => console.warn(`tobrelin: working offline is not available: ${error.message}`));
}
