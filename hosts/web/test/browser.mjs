// Debian's Chromium, headless, driven by playwright-core; the built page served from
// 127.0.0.1; and the native tobrelin command for the pictures the page must show.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

import {serve} from '../serve.mjs';
import {readPng} from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const top = resolve(here, '../../..');
export const webDir = process.env.TOBRELIN_WEB_DIR ?? join(top, 'build-web/web');
export const nativeTobrelin = process.env.TOBRELIN_NATIVE ?? join(top, 'build-web-native/tobrelin');
const chromiumPath = process.env.TOBRELIN_CHROMIUM ?? '/usr/bin/chromium';

// Flags for a quiet, offline, throw-away browser.
const kFlags = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-extensions'];

// Starts the server (for the built page, or the page in `dir`) and the browser; close()
// ends both and removes the profile.
export async function startBrowser({viewport = {width: 800, height: 640}, dir = webDir} = {}) {
  const {server, url} = await serve(dir);
  const profile = mkdtempSync(join(tmpdir(), 'tobrelin-chromium-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath,
      headless: true,
      args: kFlags,
      viewport,
      hasTouch: true,
      timeout: 60000,
      acceptDownloads: true,
    });
  } catch (error) {
    server.close();
    rmSync(profile, {recursive: true, force: true});
    throw error;
  }
  return {
    url,
    context,
    server,
    async close() {
      await context.close().catch(() => {});
      server.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Opens the page with `query` and waits until the program waits on its first text
// screen. Page errors are collected in page.errors. `viewport` sizes the page and
// `init` runs in it before the page's own scripts.
export async function openPage(browser, query = '', {viewport, init} = {}) {
  const page = await browser.context.newPage();
  if (viewport) await page.setViewportSize(viewport);
  if (init) await page.addInitScript(init);
  page.setDefaultTimeout(15000);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') page.errors.push(message.text());
  });
  await page.goto(browser.url + query);
  await page.waitForFunction(() => window.tobrelin && window.tobrelin.phase !== 'loading' &&
      (window.tobrelin.phase !== 'running' || window.tobrelin.waiting));
  return page;
}

// Waits until the program has taken every queued event and waits for more (or ended).
export async function settle(page) {
  await page.waitForFunction(() => window.tobrelin.waiting || window.tobrelin.phase !== 'running');
}

// The picture at the mode's own resolution as RGB bytes.
export async function canvasPicture(page) {
  const {width, height, data} = await page.evaluate(() => {
    const canvas = window.tobrelinFrame;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 4) {
      text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
    }
    return {width: canvas.width, height: canvas.height, data: btoa(text)};
  });
  return {width, height, rgb: Buffer.from(data, 'base64')};
}

// The viewport position of the middle of pixel (x, y) of the picture.
export async function pointOf(page, x, y) {
  return page.evaluate(([px, py]) => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return {x: box.left + ((px + 0.5) * box.width) / window.tobrelin.width,
      y: box.top + ((py + 0.5) * box.height) / window.tobrelin.height};
  }, [x, y]);
}

// The picture the native machine shows after `script` (headless script syntax), with
// the machine settings and program option in `args`.
export function nativePicture(script, args = []) {
  return nativeRun(script, args).picture;
}

// The picture and the graphics trace of the native machine after `script`.
export function nativeRun(script, args = []) {
  const dir = mkdtempSync(join(tmpdir(), 'tobrelin-native-'));
  try {
    const shot = join(dir, 'shot.png');
    const trace = join(dir, 'trace');
    const run = spawnSync(nativeTobrelin, ['--headless', `--input=${script}<shot ${shot}>`, `--trace=${trace}`, ...args],
        {encoding: 'latin1', timeout: 60000, stdio: ['ignore', 'pipe', 'pipe']});
    if (run.error) throw run.error;
    // The script ends while the program waits: status 3 is the expected end.
    if (run.status !== 3) throw new Error(`native tobrelin ended with ${run.status}: ${run.stderr}`);
    return {picture: readPng(readFileSync(shot)), trace: readFileSync(trace, 'latin1')};
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}
