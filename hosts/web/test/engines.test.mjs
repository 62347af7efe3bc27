// The page in every browser engine (Chromium, Firefox, WebKit; engines.mjs): the
// layout at tablet, laptop and phone sizes held either way, the same pictures as the
// native machine for keys, a mouse drag and the strip's keys, the end key's hold, the
// saved picture, and a reload with no network; never a console error.
import assert from 'node:assert/strict';
import {after, afterEach, before, describe, test} from 'node:test';

import {nativePicture} from './browser.mjs';
import {engineNames, startEngine} from './engines.mjs';
import {firstDifference} from './png.mjs';

const kTimeout = {timeout: 180000};

// Landscape sizes at which the strip once took the whole width, a phone, and each of
// them held the other way.
const kLandscape = [[1000, 760], [1024, 768], [1180, 820], [1280, 800], [844, 390]];
const kSizes = [...kLandscape, ...kLandscape.map(([w, h]) => [h, w])];
// WebKitGTK's browser window is never narrower than its toolbar.
const kNarrowestWebKit = 447;
// The picture's margin in CSS pixels (page.css), where the screen has no notch.
const kMargin = 6;

// The strip's keys that type, with the same key as the headless machine's script has it.
const kStripKeys = [['KeyY', 'y'], ['KeyG', 'g'], ['KeyR', 'r'], ['KeyB', 'b'], ['KeyW', 'w'], ['KeyZ', 'z'],
  ...Array.from({length: 10}, (_, i) => [`F${i + 1}`, `<F${i + 1}>`]),
  ...Array.from({length: 9}, (_, i) => [`Digit${i + 1}`, `${i + 1}`]), ['Enter', '<Enter>']];

async function assertShowsNative(page, script, args = []) {
  await page.settle();
  const verdict = firstDifference(await page.picture(), nativePicture(script, args));
  assert.equal(verdict, '', `the page shows another picture than the native machine: ${verdict}`);
}

// Where the picture and the strip's keys are, and whether anything would scroll.
const layoutOf = (page) => page.evaluate(() => {
  const box = (e) => e.getBoundingClientRect().toJSON();
  const strip = document.getElementById('strip');
  return {
    screen: box(document.getElementById('screen')),
    keys: [...strip.querySelectorAll('button.key')].filter((b) => getComputedStyle(b).display !== 'none').map(box),
    width: window.innerWidth,
    height: window.innerHeight,
    scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
    stripScroll: [strip.scrollWidth - strip.clientWidth, strip.scrollHeight - strip.clientHeight],
    text: window.tobrelin.text,
  };
});

// The picture beside the strip (landscape) or on top at the screen's width (upright),
// 4:3, on the screen; every key on the screen, large, clear of the picture; nothing
// scrolls.
function assertLayout(layout, where) {
  const {screen: picture, keys, width, height} = layout;
  const portrait = height > width;
  assert.deepEqual(layout.scroll, [width, height], `${where}: nothing to scroll`);
  assert.deepEqual(layout.stripScroll, [0, 0], `${where}: the strip holds its keys`);
  assert.ok(Math.abs(picture.width * 3 - picture.height * 4) <= 4, `${where}: the picture is 4:3`);
  const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
  assert.ok(inside(picture), `${where}: the picture is on the screen`);
  if (portrait) {
    // Full width less the margins, at the top; the keys below it.
    const margin = layout.text && width >= 600 ? Math.max(10, 0.03 * width) : kMargin;
    assert.ok(picture.width >= width - 2 * margin - 2, `${where}: the picture is ${picture.width} wide`);
    assert.ok(picture.top <= margin + 1, `${where}: the picture starts ${picture.top} from the top`);
  } else {
    assert.ok(picture.width >= width / 2, `${where}: the picture is ${picture.width} wide`);
  }
  assert.equal(keys.length >= 29, true, `${where}: ${keys.length} keys shown`);
  for (const key of keys) {
    const at = `${where}: a key at ${key.left},${key.top}`;
    assert.ok(key.width >= 48 && key.height >= 48, `${at} is ${key.width} by ${key.height}`);
    assert.ok(inside(key), `${at} is off the screen`);
    if (portrait) assert.ok(key.top >= picture.bottom, `${at} is not below the picture`);
    else assert.ok(key.left >= picture.right, `${at} is not beside the picture`);
  }
}

for (const name of engineNames) {
  describe(`the page in ${name}`, () => {
    let engine;
    before(async () => {
      engine = await startEngine(name);
    });
    afterEach(async () => {
      await engine?.closePages();
    });
    after(async () => {
      await engine?.close();
    });

    for (const [width, height] of kSizes) {
      const portrait = height > width;
      test(`${width} by ${height}: the picture ${portrait ? 'on top, as wide as the screen' : 'beside the strip'}; ` +
          'every key on the screen', kTimeout, async (t) => {
        if (name === 'webkit' && width < kNarrowestWebKit) {
          t.skip(`WebKitGTK's window is at least ${kNarrowestWebKit} pixels wide`);
          return;
        }
        const page = await engine.open('', {width, height});
        // The first text screen, then the drawing screen.
        const text = await layoutOf(page);
        await page.key('x');
        await page.settle();
        // The picture is fitted in the next frame.
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
        const drawing = await layoutOf(page);
        assertLayout(text, `the text screen at ${width} by ${height}`);
        assertLayout(drawing, `the drawing screen at ${width} by ${height}`);
        if (portrait) {
          const {width: w, height: h} = text.screen;
          t.diagnostic(`${name} ${width} by ${height}: the text screen's characters are ` +
              `${(w / 80).toFixed(2)} by ${(h / 25).toFixed(2)} CSS pixels`);
        }
        assert.deepEqual(await page.errors(), []);
        await page.close();
      });
    }

    test('full screen keeps the layout, and leaves it again', kTimeout, async () => {
      const page = await engine.open('', {width: 1024, height: 768});
      await page.key('x');
      await page.settle();
      await page.click(await page.middleOf('#fullscreen'));
      await page.waitFor(() => document.fullscreenElement === document.documentElement);
      // The picture is fitted in the frame after the screen changed.
      await page.waitFor(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(
          Math.abs(document.getElementById('screen').getBoundingClientRect().width -
              parseFloat(document.getElementById('screen').style.width)) < 1)))));
      const full = await layoutOf(page);
      assertLayout(full, `full screen of ${full.width} by ${full.height}`);
      await page.click(await page.middleOf('#fullscreen'));
      await page.waitFor(() => document.fullscreenElement === null);
      assert.deepEqual(await page.errors(), []);
      await page.close();
    });

    test('keys and a mouse drag draw what the native machine draws', kTimeout, async () => {
      const page = await engine.open();
      await page.key('x');
      await page.settle();
      for (let i = 0; i < 10; i++) await page.key('ArrowRight');
      await page.key('F5');
      await page.key('3');
      // The mouse comes onto the picture (the hand jumps there without a line), is
      // pressed, drawn and let go (the colour steps).
      await page.drag([await page.pointOf(100, 60), await page.pointOf(200, 110), await page.pointOf(260, 300)]);
      await assertShowsNative(page,
          `x${'<Right>'.repeat(10)}<F5>3z<move 100 60><Esc><press left><move 200 110><move 260 300><release left>`);
      assert.deepEqual(await page.errors(), []);
      await page.close();
    });

    test(`every key of the strip draws what the keyboard draws (${name === 'webkit' ? 'mouse' : 'finger'})`,
        kTimeout, async () => {
          // WebKitGTK's driver has no touch: there the keys are clicked.
          const page = await engine.open('', {width: 1180, height: 820});
          await page.key('x');
          await page.settle();
          // Away from the middle, so the figures are not all on one spot.
          for (let i = 0; i < 5; i++) await page.key('ArrowLeft');
          let script = `x${'<Left>'.repeat(5)}`;
          for (const [code, key] of kStripKeys) {
            await page.tap(await page.middleOf(`#strip button.key[data-code="${code}"]`));
            await page.key('ArrowRight');
            script += `${key}<Right>`;
          }
          await assertShowsNative(page, script);
          assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keyboard stays');
          assert.deepEqual(await page.errors(), []);
          await page.close();
        });

    for (const touch of [false, true]) {
      test(`the end key needs a two-second hold (${touch ? 'finger' : 'mouse'})`, kTimeout, async (t) => {
        if (touch && !engine.can.touch) {
          t.skip(`${name}'s driver has no touch`);
          return;
        }
        const page = await engine.open();
        await page.key('x');
        await page.settle();
        const end = await page.middleOf('#end');
        const hold = (ms) => page.pointer([{...end, down: true}, {...end, pause: ms, up: true}], {touch});
        await hold(300);
        await page.evaluate(() => new Promise((done) => setTimeout(done, 2300)));
        await page.settle();
        assert.deepEqual(await page.evaluate(() => window.tobrelin.keys), [0x2d78], 'a short press does nothing');
        await hold(2500);
        await page.settle();
        assert.deepEqual(await page.evaluate(() => window.tobrelin.keys), [0x2d78, 0x1071, 0x1675], 'x, then Q U');
        assert.equal(await page.evaluate(() => window.tobrelin.text), true, 'the closing notice');
        assert.deepEqual(await page.errors(), []);
        await page.close();
      });
    }

    test('"Save picture" saves the picture 4:3 at 1280 by 960, every pixel of the mode sharp', kTimeout, async () => {
      const page = await engine.open();
      for (const key of ['x', 'F2', '3']) await page.key(key);
      await page.settle();
      await page.click(await page.middleOf('#save'));
      await page.waitFor(() => window.tobrelinSaved.length === 1);
      const saved = await page.evaluate(() => window.tobrelinSaved[0]);
      assert.equal(saved.name, 'tobrelin.png');
      assert.deepEqual([saved.width, saved.height], [1280, 960]);
      const rgb = Buffer.from(saved.rgb, 'base64');
      const native = nativePicture('x<F2>3');
      let wrong = 0;
      for (let y = 0; y < native.height; y++) {
        for (let x = 0; x < native.width; x++) {
          const sx = Math.floor(((x + 0.5) * saved.width) / native.width);
          const sy = Math.floor(((y + 0.5) * saved.height) / native.height);
          const i = (sy * saved.width + sx) * 3;
          const j = (y * native.width + x) * 3;
          if (rgb.compare(native.rgb, j, j + 3, i, i + 3) !== 0) wrong++;
        }
      }
      assert.equal(wrong, 0, `${wrong} of the mode's pixels differ in the saved picture`);
      assert.deepEqual(await page.errors(), []);
      await page.close();
    });

    test('after the first visit the page reloads and draws with no network', kTimeout, async () => {
      const page = await engine.open();
      // The worker is in charge once the page was loaded under it.
      await page.waitFor(() => navigator.serviceWorker.ready.then((r) => r.active.state === 'activated'));
      await engine.offline(true);
      try {
        await page.load('?option=CGA');
        assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
        await page.key('x');
        await page.key('F4');
        await assertShowsNative(page, 'x<F4>', ['CGA']);
        assert.deepEqual(await page.errors(), []);
      } finally {
        await engine.offline(false);
      }
      await page.close();
    });
  });
}
