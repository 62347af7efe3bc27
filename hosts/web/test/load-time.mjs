// Reports how long the page takes from the start of loading to its first text screen:
// the first visit (files from the server on this computer) and the visits after it
// (files from the service worker's store), as medians over several loads.
//   node load-time.mjs [loads]
import {openPage, startBrowser} from './browser.mjs';

const loads = Number(process.argv[2] ?? 7);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
};

async function firstFrame(browser) {
  const page = await openPage(browser);
  const ms = await page.evaluate(() => window.tobrelin.firstFrameAt);
  const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.close();
  return {ms, controlled};
}

const first = [];
const later = [];
for (let i = 0; i < loads; i++) {
  // A new browser profile each time: nothing kept from before.
  const browser = await startBrowser({viewport: {width: 1024, height: 768}});
  try {
    first.push((await firstFrame(browser)).ms);
    const again = await firstFrame(browser);
    if (!again.controlled) throw new Error('the second visit was not served by the service worker');
    later.push(again.ms);
  } finally {
    await browser.close();
  }
}
console.log(`page load to the first text screen: first visit median ${median(first).toFixed(0)} ms ` +
    `(${first.map((v) => v.toFixed(0)).join(' ')}), later visits from the service worker median ` +
    `${median(later).toFixed(0)} ms (${later.map((v) => v.toFixed(0)).join(' ')})`);
