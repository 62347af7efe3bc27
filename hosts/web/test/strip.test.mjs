// The page as a program for a finger and for a mouse: on a laptop (1280 by 800, mouse)
// and a tablet (1024 by 768 and 768 by 1024, touch). The strip of on-screen keys types
// exactly the program's own keys, keeps the keyboard with the picture and never
// scrolls; finger strokes stay apart; the end needs a two-second hold; full screen
// keeps the strip.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {canvasPicture, nativeRun, openPage, pointOf, settle, startBrowser, webDir} from './browser.mjs';
import {firstDifference, readPng} from './png.mjs';

const kTimeout = {timeout: 120000};

// The strip's keys in order, with what the keyboard types for each.
const kStripKeys = [['KeyY', 'y'], ['KeyG', 'g'], ['KeyR', 'r'], ['KeyB', 'b'], ['KeyW', 'w'], ['KeyZ', 'z'],
  ...Array.from({length: 10}, (_, i) => [`F${i + 1}`, `F${i + 1}`]),
  ...Array.from({length: 9}, (_, i) => [`Digit${i + 1}`, `${i + 1}`]), ['Enter', 'Enter']];

const kDevices = [
  {name: 'laptop', viewport: {width: 1280, height: 800}, touch: false},
  {name: 'tablet held wide', viewport: {width: 1024, height: 768}, touch: true},
  {name: 'tablet held tall', viewport: {width: 768, height: 1024}, touch: true},
];

// Opens the page at the device's size, with the graphics trace on.
function openOn(browser, device, query = '') {
  return openPage(browser, query, {
    viewport: device.viewport,
    init: () => {
      window.tobrelinTrace = '';
    },
  });
}

// A press on an element the way the device makes it: a finger tap or a mouse click.
async function press(page, device, selector) {
  if (device.touch) await page.tap(selector);
  else await page.click(selector);
}

// A press at a point of the viewport, held for `ms`.
async function hold(page, device, point, ms) {
  if (device.touch) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
    await page.waitForTimeout(ms);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await cdp.detach();
  } else {
    await page.mouse.move(point.x, point.y);
    await page.mouse.down();
    await page.waitForTimeout(ms);
    await page.mouse.up();
  }
}

async function middleOf(page, selector) {
  const box = await page.locator(selector).boundingBox();
  return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

const trace = (page) => page.evaluate(() => window.tobrelinTrace);
const keysTaken = (page) => page.evaluate(() => window.tobrelin.keys.slice());

describe('the page by finger and by mouse', () => {
  let browser;
  before(async () => {
    browser = await startBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  for (const device of kDevices) {
    test(`${device.name}: every key of the strip draws what the keyboard draws`, kTimeout, async () => {
      const typed = await openOn(browser, device);
      const pressed = await openOn(browser, device);
      for (const page of [typed, pressed]) {
        await page.keyboard.press('x');
        await settle(page);
        // Away from the middle, so the figures are not all on one spot.
        for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowLeft');
      }
      const buttons = await pressed.$$('#strip button.key[data-code]:not(.arrow)');
      assert.equal(buttons.length, kStripKeys.length, 'one strip key for each of the program\'s keys');
      for (const [i, [code, key]] of kStripKeys.entries()) {
        await typed.keyboard.press(key);
        await typed.keyboard.press('ArrowRight');
        await press(pressed, device, `#strip button.key[data-code="${code}"]`);
        await pressed.keyboard.press('ArrowRight');
        assert.equal(await buttons[i].getAttribute('data-code'), code);
      }
      await settle(typed);
      await settle(pressed);
      assert.deepEqual(await keysTaken(pressed), await keysTaken(typed), 'the same key words');
      const pressedTrace = await trace(pressed);
      assert.ok((pressedTrace.match(/^fillellipse /gm) ?? []).length >= 5, 'the flowers were drawn');
      assert.equal(pressedTrace, await trace(typed), 'the same graphics trace');
      assert.equal(firstDifference(await canvasPicture(pressed), await canvasPicture(typed)), '');
      // The keys never took the keyboard from the picture, nor scrolled the page.
      assert.equal(await pressed.evaluate(() => document.activeElement.id), 'screen');
      assert.equal(await pressed.evaluate(() => window.scrollX + window.scrollY), 0);
      assert.deepEqual([...typed.errors, ...pressed.errors], []);
      await typed.close();
      await pressed.close();
    });

    test(`${device.name}: the strip fits beside the picture with keys of at least 48 pixels`, kTimeout, async () => {
      const page = await openOn(browser, device);
      // The first text screen: as wide as the screen allows, clear of its edges.
      const text = await page.evaluate(() => ({
        box: document.getElementById('screen').getBoundingClientRect().toJSON(),
        width: window.innerWidth,
        height: window.innerHeight,
      }));
      const margins = [text.box.left, text.box.top, text.width - text.box.right, text.height - text.box.bottom];
      assert.ok(margins.every((m) => m >= 10), `the text screen's margins ${margins}`);
      assert.ok(text.box.width >= Math.min(text.width, (text.height * 4) / 3) * 0.75,
          `the text screen is ${text.box.width} wide in ${text.width} by ${text.height}`);
      await page.keyboard.press('x');
      await settle(page);
      const layout = await page.evaluate(() => {
        const box = (e) => e.getBoundingClientRect().toJSON();
        return {
          screen: box(document.getElementById('screen')),
          keys: [...document.querySelectorAll('#strip button.key')].filter((b) => !b.hidden).map(box),
          width: window.innerWidth,
          height: window.innerHeight,
          scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
        };
      });
      assert.deepEqual(layout.scroll, [layout.width, layout.height], 'nothing to scroll');
      const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= layout.width && r.bottom <= layout.height;
      const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      assert.ok(inside(layout.screen), 'the picture is on the screen');
      assert.ok(Math.abs(layout.screen.width * 3 - layout.screen.height * 4) <= 4, 'the picture is 4:3');
      assert.ok(layout.screen.width >= 600, `the picture has room: ${layout.screen.width} wide`);
      for (const key of layout.keys) {
        assert.ok(key.width >= 48 && key.height >= 48, `a key of ${key.width} by ${key.height}`);
        assert.ok(inside(key), 'every key is on the screen');
        assert.ok(apart(key, layout.screen), 'no key covers the picture');
      }
      await page.close();
    });

    test(`${device.name}: the end needs a two-second hold and shows its progress`, kTimeout, async () => {
      const page = await openOn(browser, device);
      await page.keyboard.press('x');
      await settle(page);
      const end = await middleOf(page, '#end');
      // A short press does nothing.
      await hold(page, device, end, 300);
      await page.waitForTimeout(2200);
      await settle(page);
      assert.deepEqual(await keysTaken(page), [0x2d78], 'only the x that left the first screen');
      assert.equal(await page.evaluate(() => window.tobrelin.text), false, 'still drawing');

      // Held: the progress shows, and after two seconds Q U goes in: the closing notice.
      const progress = hold(page, device, end, 2400);
      await page.waitForTimeout(1000);
      const filled = await page.evaluate(() => {
        const t = getComputedStyle(document.querySelector('#end .progress')).transform;
        return t === 'none' ? 0 : new DOMMatrix(t).d;
      });
      assert.ok(filled > 0.05 && filled < 1, `the progress while held: ${filled}`);
      await progress;
      await settle(page);
      assert.deepEqual(await keysTaken(page), [0x2d78, 0x1071, 0x1675], 'x, then Q U');
      assert.equal(await page.evaluate(() => window.tobrelin.text), true, 'the closing notice');
      await page.close();
    });

    test(`${device.name}: the keys stay with the picture; full screen keeps the strip`, kTimeout, async () => {
      const page = await openOn(browser, device);
      await page.keyboard.press('x');
      await settle(page);
      // Presses on the strip's background and on the margin beside the picture.
      const spots = await page.evaluate(() => {
        const strip = document.getElementById('strip').getBoundingClientRect();
        const stage = document.getElementById('stage').getBoundingClientRect();
        return [{x: strip.left + 2, y: strip.top + 2}, {x: stage.left + 2, y: stage.top + 2}];
      });
      for (const spot of spots) {
        await hold(page, device, spot, 50);
        await page.keyboard.press('ArrowDown');
        await settle(page);
        const focus = await page.evaluate(() => document.activeElement.id);
        assert.equal(focus, 'screen', `after a press at ${spot.x},${spot.y}`);
        assert.equal((await keysTaken(page)).at(-1), 0x5000, 'the key reached the program');
      }

      await press(page, device, '#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
      const shown = await page.evaluate(() => {
        const strip = document.getElementById('strip').getBoundingClientRect();
        return strip.width > 0 && strip.height > 0 && strip.right <= window.innerWidth &&
            strip.bottom <= window.innerHeight;
      });
      assert.equal(shown, true, 'the strip shows in full screen');
      assert.equal(await page.getAttribute('#fullscreen', 'aria-label'), 'leave full screen');
      await press(page, device, '#strip button.key[data-code="F3"]');
      await settle(page);
      assert.equal((await keysTaken(page)).at(-1), 0x3d00, 'the strip works in full screen');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      await press(page, device, '#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === null);
      await page.close();
    });
  }

  test('each flower and figure key shows the whole of what it draws, cut from the program\'s pictures', kTimeout,
      async () => {
        const page = await openPage(browser);
        const sheets = await page.evaluate(() => Object.values(window.tobrelinSheets).map((sheet) => ({
          file: sheet.file,
          cells: [...Array.from({length: 10}, (_, i) => [...sheet.flowers(i), ...sheet.flower]),
            ...Array.from({length: 9}, (_, i) => [...sheet.figures(i), ...sheet.figure])],
        })));
        await page.close();
        assert.equal(sheets.length, 2);
        for (const {file, cells} of sheets) {
          const picture = readPng(readFileSync(join(webDir, file)));
          const grey = picture.rgb.subarray(0, 3).toString('hex');
          for (const [cx, cy, dx, dy, w, h] of cells) {
            const [x0, y0] = [cx + dx, cy + dy];
            assert.ok(x0 >= 0 && y0 >= 0 && x0 + w <= picture.width && y0 + h <= picture.height,
                `${file}: a cell off the picture`);
            // What is drawn inside the cell spans most of it: the cell sits on the
            // figure and is not cut from the wrong place.
            let [left, top, right, bottom] = [w, h, -1, -1];
            for (let y = 0; y < h; y++) {
              for (let x = 0; x < w; x++) {
                const i = ((y0 + y) * picture.width + x0 + x) * 3;
                if (picture.rgb.subarray(i, i + 3).toString('hex') === grey) continue;
                [left, right] = [Math.min(left, x), Math.max(right, x)];
                [top, bottom] = [Math.min(top, y), Math.max(bottom, y)];
              }
            }
            const spans = [(right - left + 1) / w, (bottom - top + 1) / h];
            assert.ok(spans.every((s) => s >= 0.6), `${file}: the cell at (${cx}, ${cy}) holds only ${spans}`);
          }
        }
      });

  test('the colour keys are those of the screen, each in its colour as drawn', kTimeout, async () => {
    // [page address, colour keys shown, the screen's middle, one arrow step]
    const cases = [['', 'YGRBW', [320, 175], 6], ['?option=CGA', 'YGR', [160, 100], 3]];
    for (const [query, letters, [x0, y], step] of cases) {
      const page = await openPage(browser, query);
      await page.keyboard.press('x');
      await settle(page);
      const shown = await page.evaluate(() => [...document.querySelectorAll('#strip button.colour')]
          .filter((b) => getComputedStyle(b).visibility === 'visible')
          .map((b) => [b.dataset.code.slice(3), getComputedStyle(b.firstChild).backgroundColor]));
      assert.deepEqual(shown.map(([letter]) => letter).join(''), letters, query);
      for (const [i, [letter, swatch]] of shown.entries()) {
        await page.keyboard.press(letter.toLowerCase());
        await page.keyboard.press('ArrowRight');
        await settle(page);
        const picture = await canvasPicture(page);
        const at = (y * picture.width + x0 + step * (i + 1) - 2) * 3;
        const [r, g, b] = picture.rgb.subarray(at, at + 3);
        assert.equal(swatch, `rgb(${r}, ${g}, ${b})`, `${query}: the ${letter} key's colour`);
      }
      await page.close();
    }
  });

  test('tablet: two finger strokes stay apart, in the colour picked on the strip', kTimeout, async () => {
    const device = kDevices[1];
    const page = await openOn(browser, device);
    await page.keyboard.press('x');
    await settle(page);
    await page.tap('#strip button.key[data-code="KeyR"]');
    const cdp = await page.context().newCDPSession(page);
    const stroke = async (points) => {
      const at = [];
      for (const [x, y] of points) at.push(await pointOf(page, x, y));
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at[0]]});
      for (const p of at.slice(1)) await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [p]});
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    };
    await stroke([[100, 100], [200, 100], [200, 150]]);
    await stroke([[400, 250], [500, 300]]);
    await settle(page);
    // The same strokes made on the PC with its own keys: pen up, move, pen down.
    const native = nativeRun('xrz<move 100 100><Esc><move 200 100><move 200 150>z<move 400 250><Esc><move 500 300>');
    const picture = await canvasPicture(page);
    assert.equal(firstDifference(picture, native.picture), '');
    const colourAt = (x, y) => picture.rgb.subarray((y * 640 + x) * 3, (y * 640 + x) * 3 + 3).toString('hex');
    assert.equal(colourAt(150, 100), 'aa0000', 'the first stroke is red');
    assert.equal(colourAt(450, 275), 'aa0000', 'the second stroke is red too: lifting the finger kept the colour');
    for (const [x, y] of [[250, 175], [300, 200], [350, 225]]) {
      assert.equal(colourAt(x, y), 'aaaaaa', `no line joins the strokes at (${x}, ${y})`);
    }
    // And no line from where the hand was to where the first stroke began.
    assert.equal(colourAt(210, 137), 'aaaaaa');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('laptop: the mouse jumps onto the picture and crosses to the strip without drawing', kTimeout, async () => {
    const device = kDevices[0];
    const page = await openOn(browser, device);
    await page.keyboard.press('x');
    await settle(page);
    const before = await canvasPicture(page);
    const events = await page.evaluate(() => window.tobrelin.events);
    // From the top corner outside the picture, down the strip to "Save picture".
    await page.mouse.move(1279, 1);
    const save = await middleOf(page, '#save');
    await page.mouse.move(save.x, save.y, {steps: 12});
    await settle(page);
    assert.equal(await page.evaluate(() => window.tobrelin.events), events, 'no event reached the program');
    assert.equal(firstDifference(await canvasPicture(page), before), '');

    // Onto the picture from above and out to the right, then in again from the left:
    // each time the hand jumps to where the mouse comes in, and draws as it moves.
    const box = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
    const p = await pointOf(page, 100, 0);
    await page.mouse.move(p.x, box.top - 3);
    await page.mouse.move(p.x, p.y);
    let q = await pointOf(page, 160, 80);
    await page.mouse.move(q.x, q.y);
    await page.mouse.move(box.right + 3, q.y);
    const r = await pointOf(page, 0, 200);
    await page.mouse.move(box.left - 3, r.y);
    await page.mouse.move(r.x, r.y);
    q = await pointOf(page, 60, 250);
    await page.mouse.move(q.x, q.y);
    await settle(page);
    const native = nativeRun('xz<move 100 0><Esc><move 160 80>z<move 0 200><Esc><move 60 250>');
    assert.equal(firstDifference(await canvasPicture(page), native.picture), '');
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
