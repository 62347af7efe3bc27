// The page installed and offline: the browser finds the manifest and the service
// worker (it could be installed), the page opens with no network after the first
// visit, and a new version takes over whole or not at all. The page is served from a
// copy, which the update test changes.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {canvasPicture, nativePicture, openPage, settle, startBrowser, webDir} from './browser.mjs';
import {firstDifference, readPng} from './png.mjs';

const kTimeout = {timeout: 120000};
const here = dirname(fileURLToPath(import.meta.url));

// Waits until the service worker is in charge of the page's address.
const workerReady = (page) => page.evaluate(async () => {
  const worker = (await navigator.serviceWorker.ready).active;
  if (worker.state !== 'activated') {
    await new Promise((done) => worker.addEventListener('statechange', () => worker.state === 'activated' && done()));
  }
  return worker.state;
});

// page.css as the page gets it now (through the worker, when one is in charge).
const servedCss = (page) => page.evaluate(() => fetch('page.css').then((r) => r.text()));

describe('the page installed and offline', () => {
  let dir;
  let browser;
  before(async () => {
    dir = mkdtempSync(join(tmpdir(), 'tobrelin-page-'));
    cpSync(webDir, dir, {recursive: true});
    browser = await startBrowser({dir, viewport: {width: 1024, height: 768}});
  });
  after(async () => {
    await browser?.close();
    if (dir) rmSync(dir, {recursive: true, force: true});
  });

  test('the browser finds the manifest with the hand icon and the service worker', kTimeout, async () => {
    const page = await openPage(browser);
    assert.equal(await workerReady(page), 'activated');
    const cdp = await page.context().newCDPSession(page);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'the page can be installed');
    const {errors, data} = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'Tobrelin');
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    const sizes = manifest.icons.map((icon) => icon.sizes);
    for (const size of ['48x48', '192x192', '512x512']) assert.ok(sizes.includes(size), `an icon of ${size}`);
    // Each icon is the size it claims, and shows the black hand on the grey tile.
    for (const icon of manifest.icons) {
      const bytes = await page.evaluate((src) => fetch(src).then((r) => r.arrayBuffer())
          .then((b) => btoa(String.fromCharCode(...new Uint8Array(b)))), icon.src);
      const png = readPng(Buffer.from(bytes, 'base64'));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      const middle = ((png.height >> 1) * png.width + (png.width >> 1)) * 3;
      const colours = new Set();
      for (let i = 0; i < png.rgb.length; i += 3) colours.add(png.rgb.subarray(i, i + 3).toString('hex'));
      assert.ok(colours.has('aaaaaa') && colours.has('000000'), `${icon.src}: colours ${[...colours]}`);
      assert.equal(png.rgb.subarray(middle, middle + 3).toString('hex'), '000000', `${icon.src}: the hand`);
    }
    await cdp.detach();
    await page.close();
  });

  test('after the first visit the page opens and draws with no network', kTimeout, async () => {
    const page = await openPage(browser);
    await workerReady(page);
    await browser.context.setOffline(true);
    try {
      for (const query of ['', '?option=CGA']) {
        await page.goto(browser.url + query);
        await page.waitForFunction(() => window.tobrelin && window.tobrelin.phase === 'running' &&
            window.tobrelin.waiting && window.tobrelin.text);
        await page.keyboard.press('x');
        await page.keyboard.press('F4');
        await settle(page);
        const picture = await canvasPicture(page);
        assert.equal(firstDifference(picture, nativePicture('x<F4>', query ? ['CGA'] : [])), '', query);
      }
      assert.deepEqual(page.errors, []);
      // A file the page does not have is not made up.
      const missing = await page.evaluate(() => fetch('nothing-here.js').then((r) => r.status, () => 'no network'));
      assert.equal(missing, 'no network');
    } finally {
      await browser.context.setOffline(false);
    }
    await page.close();
  });

  test('a new version takes over whole, never mixed with the old one', kTimeout, async () => {
    const makeOffline = () => execFileSync(process.execPath,
        [resolve(here, '../make-offline.mjs'), resolve(here, '../sw.js'), dir]);
    const page = await openPage(browser);
    await workerReady(page);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null && window.tobrelin.waiting);
    const old = await servedCss(page);

    // The server changes page.css after the new worker was written: the new worker
    // finds a file of another version and does not install; the page stays old.
    appendFileSync(join(dir, 'page.css'), '/* newer */\n');
    makeOffline();
    appendFileSync(join(dir, 'page.css'), '/* newest */\n');
    const failed = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      const worker = registration.installing;
      if (worker) {
        await new Promise((done) => worker.addEventListener('statechange', () => {
          if (worker.state === 'redundant' || worker.state === 'installed') done();
        }));
      }
      return {waiting: registration.waiting !== null, caches: (await caches.keys()).length};
    });
    assert.deepEqual(failed, {waiting: false, caches: 1}, 'the half-new version was not kept');
    await page.reload();
    await page.waitForFunction(() => window.tobrelin.waiting);
    assert.equal(await servedCss(page), old, 'the page is still the old one');

    // A whole new version: it installs and, since nothing was drawn yet, takes over
    // with a reload.
    makeOffline();
    const reloaded = page.waitForEvent('framenavigated');
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await reloaded;
    await page.waitForFunction(() => window.tobrelin && window.tobrelin.waiting);
    const css = await servedCss(page);
    assert.ok(css.endsWith('/* newer */\n/* newest */\n'), 'the new page.css');
    assert.equal(await page.evaluate(() => caches.keys().then((k) => k.length)), 1, 'the old version is gone');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
