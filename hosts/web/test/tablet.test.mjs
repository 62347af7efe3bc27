// The page on a family's tablet: a strip key tapped with another finger on the
// picture, no mouse (the strip's arrow keys), reaching for the strip with a button
// held, a very long address, and the end of a run.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {canvasPicture, nativeRun, openPage, pointOf, settle, startBrowser} from './browser.mjs';
import {firstDifference} from './png.mjs';

const kTimeout = {timeout: 120000};

const keysTaken = (page) => page.evaluate(() => window.tobrelin.keys.slice());

async function middleOf(page, selector) {
  const box = await page.locator(selector).boundingBox();
  return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

async function assertShowsNative(page, script, args = []) {
  await settle(page);
  const verdict = firstDifference(await canvasPicture(page), nativeRun(script, args).picture);
  assert.equal(verdict, '', `the page shows another picture than the native machine: ${verdict}`);
}

describe('the page on a tablet', () => {
  let browser;
  before(async () => {
    browser = await startBrowser({viewport: {width: 1024, height: 768}});
  });
  after(async () => {
    await browser?.close();
  });

  test('a strip key acts on its own press, with another finger on the picture, once per press', kTimeout,
      async () => {
        const page = await openPage(browser);
        await page.keyboard.press('x');
        await settle(page);
        const cdp = await page.context().newCDPSession(page);
        const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
        const picture = {id: 1, ...(await pointOf(page, 100, 100))};
        const f3 = {id: 2, ...(await middleOf(page, '#strip button.key[data-code="F3"]'))};
        const digit = {id: 3, ...(await middleOf(page, '#strip button.key[data-code="Digit5"]'))};
        // One hand rests on the picture while the other taps F3, then 5 held a while.
        await touch('touchStart', [picture]);
        await touch('touchStart', [picture, f3]);
        await touch('touchEnd', [picture]);
        await touch('touchStart', [picture, digit]);
        await page.waitForTimeout(700);
        await touch('touchEnd', [picture]);
        // A finger sliding from the picture onto a key types nothing.
        await touch('touchMove', [{...picture, ...(await pointOf(page, 120, 100))}]);
        await touch('touchMove', [{...picture, ...f3}]);
        await touch('touchEnd', []);
        await settle(page);
        const keys = await keysTaken(page);
        assert.deepEqual(keys.filter((w) => w !== 0x2c7a && w !== 0x011b), [0x2d78, 0x3d00, 0x0635],
            `keys taken: ${keys.map((w) => w.toString(16))}`);
        await cdp.detach();
        assert.deepEqual(page.errors, []);
        await page.close();
      });

  test('without a mouse the strip\'s arrow keys draw, repeating while held; a finger gets a notice', kTimeout,
      async () => {
        const page = await openPage(browser, '?mouse=0');
        await page.keyboard.press('x');
        await settle(page);
        for (const code of ['ArrowRight', 'ArrowRight', 'ArrowUp']) {
          await page.tap(`#strip button.key[data-code="${code}"]`);
        }
        await settle(page);
        // Held for a second and a half: the first step, then repeats after half a second.
        const down = await middleOf(page, '#strip button.key[data-code="ArrowDown"]');
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [down]});
        await page.waitForTimeout(1500);
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
        await settle(page);
        const keys = await keysTaken(page);
        const downs = keys.filter((w) => w === 0x5000).length;
        assert.ok(downs >= 5 && downs <= 16, `the held key typed ${downs} steps`);
        assert.deepEqual(keys.slice(0, 4), [0x2d78, 0x4d00, 0x4d00, 0x4800]);
        const box = await page.locator('#strip button.key[data-code="ArrowDown"]').boundingBox();
        assert.ok(box.width >= 96 && box.height >= 96, `the arrow keys are large: ${box.width} by ${box.height}`);
        // A finger on the picture moves nothing and says to use the arrows.
        const events = await page.evaluate(() => window.tobrelin.events);
        const at = await pointOf(page, 100, 100);
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at]});
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
        await page.waitForSelector('#notice:not([hidden])');
        assert.match(await page.textContent('#notice'), /arrow keys/);
        await assertShowsNative(page, `x<Right><Right><Up>${'<Down>'.repeat(downs)}`, ['--no-mouse']);
        assert.ok(await page.evaluate(() => window.tobrelin.events) > events, 'the touch went to the program');
        await cdp.detach();
        assert.deepEqual(page.errors, []);
        await page.close();
      });

  test('reaching for the strip with a button held draws nothing, there and back', kTimeout, async () => {
    const page = await openPage(browser);
    await page.keyboard.press('x');
    await settle(page);
    const box = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
    const go = async (x, y) => {
      const p = await pointOf(page, x, y);
      await page.mouse.move(p.x, p.y);
    };
    await go(100, 100);
    await page.mouse.down();
    await go(200, 100);
    // Off the right edge to the strip, let go there, and back in from below.
    const save = await middleOf(page, '#save');
    await page.mouse.move(box.right + 20, save.y);
    await page.mouse.move(save.x, save.y, {steps: 4});
    await page.mouse.up();
    const p = await pointOf(page, 300, 300);
    await page.mouse.move(p.x, box.bottom + 20);
    await page.mouse.move(p.x, p.y);
    await go(320, 310);
    await assertShowsNative(page, 'xz<move 100 100><Esc><press left><move 200 100>zz<move 300 300><Esc><move 320 310>');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a very long address gives the page and a one-line message', kTimeout, async () => {
    const page = await browser.context.newPage();
    const response = await page.goto(`${browser.url}?colour=${'A'.repeat(100 * 1024)}`);
    assert.equal(response.status(), 200);
    await page.waitForFunction(() => window.tobrelin && window.tobrelin.phase === 'fault');
    const message = await page.textContent('#fault');
    assert.match(message, /^Tobrelin: unknown page setting 'colour'/);
    assert.ok(!message.includes('\n') && message.length < 200, 'one short line');
    await page.close();
  });

  test('the end of a run says what happened, with one large key to draw again', kTimeout, async () => {
    // [page address, keys, what the page says]
    const cases = [['', `QU${'\n'.repeat(6)}`, /^The drawing has ended\.$/],
      ['?adapter=none', '', /error report: error number -2\.$/]];
    for (const [query, keys, said] of cases) {
      const page = await openPage(browser, query);
      const names = await page.evaluate(() => [...document.querySelectorAll('#strip button')]
          .filter((b) => !b.hidden).map((b) => b.getAttribute('aria-label') || b.textContent.trim()));
      assert.ok(names.length > 20 && names.every((n) => n.length > 2), `every key has a name: ${names}`);
      if (keys) {
        await page.keyboard.press('x');
        for (const key of keys) await page.keyboard.press(key === '\n' ? 'Enter' : key);
      }
      await page.waitForFunction(() => window.tobrelin.phase === 'ended');
      assert.match(await page.textContent('#ended-what'), said, query);
      const again = page.getByRole('button', {name: 'Draw again'});
      assert.equal(await again.isVisible(), true);
      const size = await again.boundingBox();
      assert.ok(size.width >= 120 && size.height >= 48, `a large key: ${size.width} by ${size.height}`);
      // The keys that would type into the ended program are greyed and do nothing.
      const live = await page.evaluate(() => [...document.querySelectorAll('#strip button.key[data-code], #end')]
          .filter((b) => !b.disabled && !b.hidden).length);
      assert.equal(live, 0, `${query}: keys still live after the end`);
      await again.tap();
      if (query) {
        // The same error report again: the program did start again.
        await page.waitForFunction(() => (window.tobrelin.output.match(/Program error number/g) ?? []).length === 2);
      } else {
        await page.waitForFunction(() => window.tobrelin.phase === 'running' && window.tobrelin.waiting);
        assert.equal(await page.isVisible('#ended'), false);
        await page.keyboard.press('x');
        await page.tap('#strip button.key[data-code="F2"]');
        await assertShowsNative(page, 'x<F2>');
      }
      await page.close();
    }
  });
});

test('a first visit fetches each file once, compressed, 250 KB at most in all', kTimeout, async () => {
  const browser = await startBrowser({viewport: {width: 1024, height: 768}});
  try {
    const sent = new Map();  // path -> [responses, bytes]
    browser.server.on('request', (request, response) => {
      response.on('finish', () => {
        const [count, bytes] = sent.get(request.url) ?? [0, 0];
        sent.set(request.url, [count + 1, bytes + Number(response.getHeader('Content-Length') ?? 0)]);
      });
    });
    const page = await openPage(browser);
    // Until the worker keeps every file: the page then opens with no network.
    await page.evaluate(async () => {
      const worker = (await navigator.serviceWorker.ready).active;
      if (worker.state !== 'activated') {
        await new Promise((done) => worker.addEventListener('statechange', () => worker.state === 'activated' && done()));
      }
    });
    // The browser fetches the manifest's icons itself, apart from the page, to offer
    // installing it: those may come twice (they are counted in the total all the same).
    const twice = [...sent].filter(([path, [count]]) => count > 1 && !path.startsWith('/icons/')).map(([path]) => path);
    assert.deepEqual(twice, [], 'fetched more than once');
    const total = [...sent.values()].reduce((sum, [, bytes]) => sum + bytes, 0);
    console.log(`first visit: ${sent.size} files, ${total} bytes`);
    assert.ok(total <= 250 * 1024, `the first visit took ${total} bytes`);
    await page.close();
  } finally {
    await browser.close();
  }
});
