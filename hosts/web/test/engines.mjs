// One way to drive the page in each browser engine, so that the same tests run in all
// of them: Chromium through playwright-core, Firefox ESR through WebDriver BiDi
// (puppeteer-core), WebKitGTK through its WebDriver service (WebKitWebDriver, plain
// HTTP, on the X server in $DISPLAY).
//
// An engine serves a copy of the built page whose index.html first loads
// test-hooks.js (console errors, saved pictures), with the service worker's list of
// files made again for that copy, so every engine reports the same things the same
// way, from the page's first line on.
//
//   const engine = await startEngine('firefox');
//   const page = await engine.open('?option=CGA', {width: 1024, height: 768});
//   await page.key('x'); await page.drag([{x: 10, y: 10}, {x: 90, y: 40}]);
//   await page.evaluate((a) => a + 1, 1); page.errors(); await page.close();
//   await engine.offline(true); await engine.close();
//
// What a driver cannot do is in engine.can: WebKitGTK's WebDriver has no touch (its
// touch actions arrive as a mouse), so engine.can.touch is false there and tap() is a
// mouse click, and a touch test says so and tests the rest.
import {execFileSync, spawn} from 'node:child_process';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {serve} from '../serve.mjs';
import {webDir} from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// The engines the tests run in: all three, or those named in $TOBRELIN_ENGINES.
export const engineNames = (process.env.TOBRELIN_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);

const kPaths = {
  chromium: process.env.TOBRELIN_CHROMIUM ?? '/usr/bin/chromium',
  firefox: process.env.TOBRELIN_FIREFOX ?? '/usr/bin/firefox-esr',
  webkit: process.env.TOBRELIN_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver',
};

// A copy of the page with the test hooks loaded first, and its worker made for it.
function preparedCopy() {
  const dir = mkdtempSync(join(tmpdir(), 'tobrelin-engine-page-'));
  cpSync(webDir, dir, {recursive: true});
  cpSync(join(here, 'test-hooks.js'), join(dir, 'test-hooks.js'));
  const index = join(dir, 'index.html');
  const html = readFileSync(index, 'utf8');
  const hooked = html.replace(/<script /, '<script src="test-hooks.js"></script>\n<script ');
  if (hooked === html) throw new Error('index.html has no script to put the test hooks before');
  writeFileSync(index, hooked);
  execFileSync(process.execPath, [resolve(here, '../make-offline.mjs'), resolve(here, '../sw.js'), dir]);
  return dir;
}

// Source text that calls `fn` with `arg` in the page and gives its (awaited) result.
const callText = (fn, arg) => `(${fn})(${arg === undefined ? '' : JSON.stringify(arg)})`;

// Keys by the names the tests use (the DOM's key values), as WebDriver spells them.
const kWebDriverKeys = {
  Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Tab: '\uE004', ArrowLeft: '\uE012', ArrowUp: '\uE013',
  ArrowRight: '\uE014', ArrowDown: '\uE015', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  ...Object.fromEntries(Array.from({length: 12}, (_, i) => [`F${i + 1}`, String.fromCharCode(0xe031 + i)])),
};
const webDriverKey = (key) => {
  const value = key.length === 1 ? key : kWebDriverKeys[key];
  if (value === undefined) throw new Error(`no WebDriver key for ${key}`);
  return value;
};

// Points are viewport positions; drivers that take whole pixels get them rounded, so
// every engine gets the same point.
const whole = ({x, y}) => ({x: Math.round(x), y: Math.round(y)});
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Methods every page has, on top of an engine's own: evaluate(fn, arg), key(name),
// pointer(steps, {touch}) with steps of {x, y, down, up, pause} (a finger where
// touch is true; only where engine.can.touch), and resize(width, height).
function withCommon(page) {
  return Object.assign(page, {
    // Waits until fn(arg) is true in the page (or throws after `timeout` ms).
    async waitFor(fn, arg, timeout = 20000) {
      const ok = await page.evaluate(`new Promise((done) => {
        const end = Date.now() + ${timeout};
        const check = async () => {
          let value = false;
          try { value = await ${callText(fn, arg)}; } catch (e) {}
          if (value) done(true); else if (Date.now() > end) done(false); else setTimeout(check, 10);
        };
        check();
      })`);
      if (!ok) throw new Error(`waited ${timeout} ms in vain for ${String(fn).slice(0, 120)}`);
    },
    // Waits until the program has taken every queued event and waits for more (or ended).
    settle() {
      return page.waitFor(() => window.tobrelin && window.tobrelin.phase !== 'loading' &&
          (window.tobrelin.waiting || window.tobrelin.phase !== 'running'));
    },
    type(text) {
      return [...text].reduce((done, key) => done.then(() => page.key(key)), Promise.resolve());
    },
    // A press at `from`, moved through `through`, let go at the last point.
    drag(points) {
      const [first, ...rest] = points;
      return page.pointer([{...first, down: true}, ...rest.map((p, i) => ({...p, up: i === rest.length - 1}))]);
    },
    // A press held at `point` for `ms`.
    hold(point, ms) {
      return page.pointer([{...point, down: true}, {...point, pause: ms, up: true}]);
    },
    click(point) {
      return page.pointer([{...point, down: true}, {...point, up: true}]);
    },
    // A finger's tap where the driver has touch, else a click.
    tap(point) {
      return page.pointer([{...point, down: true}, {...point, up: true}], {touch: page.engine.can.touch});
    },
    // The middle of the element `selector`, in the viewport.
    middleOf(selector) {
      return page.evaluate((s) => {
        const box = document.querySelector(s).getBoundingClientRect();
        return {x: box.left + box.width / 2, y: box.top + box.height / 2};
      }, selector);
    },
    // Console errors and uncaught errors, from the page's first script on.
    async errors() {
      const inPage = await page.evaluate(() => window.tobrelinErrors.slice());
      return [...inPage, ...page.driverErrors];
    },
    // The picture at the mode's own resolution as RGB bytes.
    async picture() {
      const {width, height, data} = await page.evaluate(() => {
        const canvas = window.tobrelinFrame;
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let text = '';
        for (let i = 0; i < pixels.length; i += 4) text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
        return {width: canvas.width, height: canvas.height, data: btoa(text)};
      });
      return {width, height, rgb: Buffer.from(data, 'base64')};
    },
    // The viewport position of the middle of pixel (x, y) of the picture.
    pointOf(x, y) {
      return page.evaluate(([px, py]) => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return {x: box.left + ((px + 0.5) * box.width) / window.tobrelin.width,
          y: box.top + ((py + 0.5) * box.height) / window.tobrelin.height};
      }, [x, y]);
    },
    // Loads the page with `query` and waits until the program waits on its first
    // text screen (or has ended, or the page reports a fault).
    async load(query = '') {
      await page.goto(page.engine.url + query);
      await page.waitFor(() => window.tobrelin && window.tobrelin.phase !== 'loading' &&
          (window.tobrelin.phase !== 'running' || window.tobrelin.waiting));
    },
  });
}

// ---- Chromium: playwright-core -------------------------------------------------------
async function chromiumEngine() {
  const {chromium} = await import('playwright-core');
  const profile = mkdtempSync(join(tmpdir(), 'tobrelin-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: kPaths.chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-extensions'],
    hasTouch: true,
    timeout: 60000,
  });
  return {
    can: {touch: true},
    async newPage({width, height}) {
      const p = await context.newPage();
      await p.setViewportSize({width, height});
      p.setDefaultTimeout(30000);
      const page = {driverErrors: []};
      p.on('pageerror', (error) => page.driverErrors.push(error.message));
      return Object.assign(page, {
        goto: (url) => p.goto(url),
        reload: () => p.reload(),
        evaluate: (fn, arg) => p.evaluate(typeof fn === 'string' ? fn : callText(fn, arg)),
        resize: (w, h) => p.setViewportSize({width: w, height: h}),
        key: (key) => p.keyboard.press(key),
        async pointer(steps, {touch = false} = {}) {
          const cdp = touch ? await p.context().newCDPSession(p) : null;
          let down = false;
          for (const step of steps) {
            const {x, y} = whole(step);
            if (touch) {
              if (step.down || down) {
                await cdp.send('Input.dispatchTouchEvent', {type: down ? 'touchMove' : 'touchStart', touchPoints: [{x, y}]});
                down = true;
              }
            } else {
              await p.mouse.move(x, y);
              if (step.down) await p.mouse.down();
            }
            if (step.pause) await p.waitForTimeout(step.pause);
            if (step.up) {
              if (touch) await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
              else await p.mouse.up();
              down = false;
            }
          }
          await cdp?.detach();
        },
        screenshot: () => p.screenshot(),
        close: () => p.close(),
      });
    },
    async close() {
      await context.close().catch(() => {});
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// ---- Firefox: WebDriver BiDi through puppeteer-core ----------------------------------
async function firefoxEngine() {
  const {default: puppeteer} = await import('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: kPaths.firefox,
    headless: true,
    timeout: 60000,
    // A quiet, offline profile: nothing of its own goes out, and the page may keep
    // its worker.
    extraPrefsFirefox: {
      'dom.serviceWorkers.enabled': true,
      'dom.serviceWorkers.testing.enabled': true,
      'browser.shell.checkDefaultBrowser': false,
      'app.update.enabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
    },
  });
  return {
    can: {touch: true},
    async newPage({width, height}) {
      const p = await browser.newPage();
      await p.setViewport({width, height});
      p.setDefaultTimeout(30000);
      const page = {driverErrors: []};
      p.on('pageerror', (error) => page.driverErrors.push(error.message));
      return Object.assign(page, {
        goto: (url) => p.goto(url),
        reload: () => p.reload(),
        evaluate: (fn, arg) => p.evaluate(typeof fn === 'string' ? fn : callText(fn, arg)),
        resize: (w, h) => p.setViewport({width: w, height: h}),
        key: (key) => p.keyboard.press(key),
        async pointer(steps, {touch = false} = {}) {
          let down = false;
          for (const step of steps) {
            const {x, y} = whole(step);
            if (touch) {
              if (down) await p.touchscreen.touchMove(x, y);
              else if (step.down) await p.touchscreen.touchStart(x, y);
              down ||= Boolean(step.down);
            } else {
              await p.mouse.move(x, y);
              if (step.down) await p.mouse.down();
            }
            if (step.pause) await sleep(step.pause);
            if (step.up) {
              if (touch) await p.touchscreen.touchEnd();
              else await p.mouse.up();
              down = false;
            }
          }
        },
        screenshot: async () => Buffer.from(await p.screenshot()),
        close: () => p.close(),
      });
    },
    close: () => browser.close().catch(() => {}),
  };
}

// ---- WebKitGTK: WebKitWebDriver over HTTP --------------------------------------------
function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => done(port));
    });
  });
}

async function webkitEngine() {
  if (!process.env.DISPLAY) throw new Error('WebKitGTK needs an X server: set DISPLAY (Xvfb)');
  const port = await freePort();
  const driver = spawn(kPaths.webkit, [`--port=${port}`], {stdio: ['ignore', 'ignore', 'pipe']});
  const stop = () => driver.kill();
  process.on('exit', stop);
  let driverLog = '';
  driver.stderr.on('data', (chunk) => {
    driverLog = (driverLog + chunk).slice(-4000);
  });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    // A browser that cannot start leaves the service waiting: never for ever.
    const response = await fetch(base + path, {method, headers: {'Content-Type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(150000)});
    const reply = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${reply.value?.error}: ${reply.value?.message}`);
    return reply.value;
  };
  // The service takes a moment to listen.
  for (let i = 0; ; i++) {
    try {
      await call('GET', '/status');
      break;
    } catch (error) {
      if (i > 100 || driver.exitCode !== null) {
        driver.kill();
        throw new Error(`WebKitWebDriver did not start: ${error.message} ${driverLog}`);
      }
      await sleep(100);
    }
  }
  // The service keeps one session; each page is a window of it, made current before
  // each command. The session's first window stays (blank) while no page uses it.
  let session = null;
  const spare = [];
  let current = null;
  const inWindow = async (handle, method, path, body) => {
    if (current !== handle) {
      await call('POST', `/session/${session}/window`, {handle});
      current = handle;
    }
    return call(method, `/session/${session}${path}`, body);
  };
  return {
    can: {touch: false},  // the driver's touch actions arrive as a mouse
    async newPage({width, height}) {
      if (session === null) {
        ({sessionId: session} = await call('POST', '/session', {capabilities: {alwaysMatch: {
          'webkitgtk:browserOptions': {args: ['--automation']},
        }}}));
        await call('POST', `/session/${session}/timeouts`, {script: 120000, pageLoad: 60000});
        spare.push(await call('GET', `/session/${session}/window`));
      }
      const handle = spare.pop() ?? (await call('POST', `/session/${session}/window/new`, {type: 'window'})).handle;
      const w3c = (method, path, body) => inWindow(handle, method, path, body);
      const evaluate = async (fn, arg) => {
        const text = typeof fn === 'string' ? fn : callText(fn, arg);
        const result = await w3c('POST', '/execute/async', {args: [], script: `const done = arguments[0];
          Promise.resolve().then(() => ${text}).then((value) => done({value}), (e) => done({error: String(e)}));`});
        if (result && result.error) throw new Error(result.error);
        return result?.value;
      };
      // The window's size is set so that its viewport has the size asked for.
      const resize = async (w, h) => {
        let rect = {width: w, height: h};
        for (let i = 0; i < 4; i++) {
          await w3c('POST', '/window/rect', rect);
          const inner = await evaluate(() => [window.innerWidth, window.innerHeight]);
          if (inner[0] === w && inner[1] === h) return;
          const now = await w3c('GET', '/window/rect');
          rect = {width: now.width + w - inner[0], height: now.height + h - inner[1]};
        }
        throw new Error(`WebKitGTK's viewport cannot be made ${w} by ${h}`);
      };
      const page = {driverErrors: []};
      Object.assign(page, {
        goto: (url) => w3c('POST', '/url', {url}),
        reload: () => w3c('POST', '/refresh', {}),
        evaluate,
        resize,
        async key(key) {
          const value = webDriverKey(key);
          await w3c('POST', '/actions', {actions: [{type: 'key', id: 'k',
            actions: [{type: 'keyDown', value}, {type: 'keyUp', value}]}]});
          await w3c('DELETE', '/actions');
        },
        async pointer(steps, {touch = false} = {}) {
          if (touch) throw new Error('WebKitGTK\'s WebDriver has no touch');
          const list = [];
          for (const step of steps) {
            list.push({type: 'pointerMove', origin: 'viewport', ...whole(step), duration: 0});
            if (step.down) list.push({type: 'pointerDown', button: 0});
            if (step.pause) list.push({type: 'pause', duration: step.pause});
            if (step.up) list.push({type: 'pointerUp', button: 0});
          }
          await w3c('POST', '/actions', {actions: [{type: 'pointer', id: 'p', parameters: {pointerType: 'mouse'},
            actions: list}]});
          await w3c('DELETE', '/actions');
        },
        screenshot: async () => Buffer.from(await w3c('GET', '/screenshot'), 'base64'),
        // The last window is kept for the next page: closing it would end the session.
        async close() {
          const handles = await call('GET', `/session/${session}/window/handles`);
          if (handles.length > 1) {
            await w3c('DELETE', '/window');
            current = null;
          } else {
            await w3c('POST', '/url', {url: 'about:blank'});
            spare.push(handle);
          }
        },
      });
      // A new window shows about:blank; its size can be set once a page is there.
      await resize(width, height);
      return page;
    },
    async close() {
      if (session !== null) await call('DELETE', `/session/${session}`).catch(() => {});
      stop();
      process.off('exit', stop);
    },
  };
}

const kStarters = {chromium: chromiumEngine, firefox: firefoxEngine, webkit: webkitEngine};

// Starts engine `name` and a server for a hooked copy of the page.
export async function startEngine(name) {
  if (!kStarters[name]) throw new Error(`unknown engine ${name} (chromium, firefox or webkit)`);
  const dir = preparedCopy();
  let {server, url} = await serve(dir);
  const port = Number(new URL(url).port);
  let driver;
  try {
    driver = await kStarters[name]();
  } catch (error) {
    server.close();
    rmSync(dir, {recursive: true, force: true});
    throw error;
  }
  const pages = new Set();
  const engine = {
    name,
    url,
    can: driver.can,
    // Opens the page with `query` at `size` and waits for its first text screen.
    async open(query = '', size = {width: 1024, height: 768}) {
      const page = withCommon(await driver.newPage(size));
      page.engine = engine;
      pages.add(page);
      const close = page.close;
      page.close = () => {
        pages.delete(page);
        return close();
      };
      await page.load(query);
      return page;
    },
    // Closes the pages a test left open (one that failed, say).
    async closePages() {
      for (const page of [...pages]) await page.close().catch(() => {});
    },
    // With the server gone, nothing of the page can come from the network.
    async offline(off) {
      if (off) {
        server.closeAllConnections();
        await new Promise((done) => server.close(done));
      } else {
        ({server} = await serve(dir, port));
      }
    },
    async close() {
      await driver.close();
      server.closeAllConnections();
      server.close();
      rmSync(dir, {recursive: true, force: true});
    },
  };
  return engine;
}
