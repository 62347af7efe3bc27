// Reports what input costs the browser: the main thread's task time (DevTools
// protocol's performance metrics) for 1,000 pointer moves with the button held, 1,000
// arrow keys and 1,000 colour letters, on the page and on a floor page (a canvas that
// draws one small rectangle per event, nothing else), medians of several runs, each in
// a fresh browser; the floor page says what the browser itself costs. Then the page's
// first text screen, first visit and from the service worker, medians of as many loads.
// Figures only: nothing here passes or fails on time.
//   node input-cpu.mjs [runs]   (default 5)
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {openPage, settle, startBrowser} from './browser.mjs';

const runs = Number(process.argv[2] ?? 5);
if (!Number.isInteger(runs) || runs < 1) throw new Error('input-cpu: runs must be a whole number above 0');
const count = 1000;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
};

const floorPage = `<!doctype html><meta charset="utf-8"><title>floor</title>
<style>body{margin:0;background:#000}canvas{display:block}</style>
<canvas id="screen" width="640" height="480" tabindex="0"></canvas>
<script>
const canvas = document.getElementById('screen');
const g = canvas.getContext('2d', {alpha: false});
g.fillStyle = '#fff';
g.fillRect(0, 0, 640, 480);
const inks = ['#f00', '#0a0', '#00f', '#fc0', '#a0a', '#000'];
let ink = 0, x = 320, y = 240;
const draw = () => { g.fillStyle = inks[ink % inks.length]; g.fillRect(x - 4, y - 4, 8, 8); };
canvas.addEventListener('keydown', (e) => { ++ink; draw(); e.preventDefault(); });
canvas.addEventListener('pointermove', (e) => { x = e.offsetX; y = e.offsetY; draw(); });
canvas.addEventListener('pointerdown', (e) => { x = e.offsetX; y = e.offsetY; draw(); });
canvas.focus();
</script>`;

const floorDir = mkdtempSync(join(tmpdir(), 'tobrelin-floor-page-'));
writeFileSync(join(floorDir, 'index.html'), floorPage);

// Main-thread task time, in ms, while `action` runs and the page catches up.
async function taskMs(page, action, caughtUp) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const sample = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
      .map(({name, value}) => [name, value]));
  const start = await sample();
  await action();
  await caughtUp();
  await page.waitForTimeout(500);
  const end = await sample();
  await cdp.detach();
  return 1000 * (end.TaskDuration - start.TaskDuration);
}

const arrows = ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp'];
const letters = ['y', 'b', 'g', 'r', 'w'];

async function measure(kind) {
  const floor = kind === 'floor page';
  const browser = await startBrowser({viewport: {width: 800, height: 640}, dir: floor ? floorDir : undefined});
  try {
    let page;
    if (floor) {
      page = await browser.context.newPage();
      await page.goto(browser.url);
      await page.focus('#screen');
    } else {
      page = await openPage(browser);
      await page.keyboard.press('x');
      await settle(page);
    }
    const caughtUp = floor ? async () => {} : async () => settle(page);
    const box = await page.locator('#screen').boundingBox();
    const at = (i) => {
      const side = Math.floor(i / 40) % 4, step = i % 40;
      const fx = [0.3 + 0.01 * step, 0.7, 0.7 - 0.01 * step, 0.3][side];
      const fy = [0.3, 0.3 + 0.01 * step, 0.7, 0.7 - 0.01 * step][side];
      return [box.x + fx * box.width, box.y + fy * box.height];
    };
    await page.waitForTimeout(1000);
    const result = {};
    result.arrows = await taskMs(page, async () => {
      for (let i = 0; i < count; i++) await page.keyboard.press(arrows[i % 4]);
    }, caughtUp);
    result.letters = await taskMs(page, async () => {
      for (let i = 0; i < count; i++) await page.keyboard.press(letters[i % 5]);
    }, caughtUp);
    await page.mouse.move(...at(0));
    await page.mouse.down();
    result.moves = await taskMs(page, async () => {
      for (let i = 0; i < count; i++) await page.mouse.move(...at(i));
    }, caughtUp);
    await page.mouse.up();
    return result;
  } finally {
    await browser.close();
  }
}

async function firstScreen() {
  const browser = await startBrowser({viewport: {width: 1024, height: 768}});
  try {
    const times = [];
    for (let visit = 0; visit < 2; visit++) {
      const page = await openPage(browser);
      times.push(await page.evaluate(() => window.tobrelin.firstFrameAt));
      if (visit === 1 && !(await page.evaluate(() => navigator.serviceWorker.controller !== null)))
        throw new Error('the second visit was not served by the service worker');
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.close();
    }
    return times;
  } finally {
    await browser.close();
  }
}

try {
  const figures = {page: [], 'floor page': []};
  for (let r = 0; r < runs; r++) {
    for (const kind of Object.keys(figures)) figures[kind].push(await measure(kind));
  }
  const row = (label, key) => {
    const page = median(figures.page.map((f) => f[key]));
    const floor = median(figures['floor page'].map((f) => f[key]));
    console.log(`| ${label} | ${page.toFixed(0)} ms | ${floor.toFixed(0)} ms | ${(page / floor).toFixed(2)} |`);
  };
  console.log(`Browser main thread's task time, medians of ${runs} runs:`);
  console.log('');
  console.log('| | page | floor page | page ÷ floor |');
  console.log('|---|---|---|---|');
  row(`${count} arrow keys`, 'arrows');
  row(`${count} colour letters`, 'letters');
  row(`${count} pointer moves, button held`, 'moves');
  const cold = [];
  const warm = [];
  for (let r = 0; r < runs; r++) {
    const [first, again] = await firstScreen();
    cold.push(first);
    warm.push(again);
  }
  console.log('');
  console.log(`first text screen: first visit median ${median(cold).toFixed(0)} ms ` +
      `(${cold.map((v) => v.toFixed(0)).join(' ')}), from the service worker median ` +
      `${median(warm).toFixed(0)} ms (${warm.map((v) => v.toFixed(0)).join(' ')})`);
} finally {
  rmSync(floorDir, {recursive: true, force: true});
}
