// The web page in headless Chromium: it shows exactly what the native machine shows
// for the same keys and pointer movements, keeps the browser's own key reactions away
// from the picture, and ends with the last text screen and "Draw again".
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {after, before, describe, test} from 'node:test';

import {canvasPicture, nativePicture, openPage, pointOf, settle, startBrowser} from './browser.mjs';
import {firstDifference, readPng} from './png.mjs';

const kTimeout = {timeout: 90000};

// Colours of the 16-colour palette by number, as the canvas shows them.
const kColour = {blue: '0000aa', green: '00aa00', grey: 'aaaaaa', white: 'ffffff'};

function colourAt(picture, x, y) {
  const i = (y * picture.width + x) * 3;
  return picture.rgb.subarray(i, i + 3).toString('hex');
}

function coloursIn(picture, x0, y0, x1, y1) {
  const seen = new Set();
  for (let y = y0; y <= y1; y++) for (let x = x0; x <= x1; x++) seen.add(colourAt(picture, x, y));
  return seen;
}

async function assertShowsNative(page, script, args = []) {
  await settle(page);
  const verdict = firstDifference(await canvasPicture(page), nativePicture(script, args));
  assert.equal(verdict, '', `the page shows another picture than the native machine: ${verdict}`);
}

describe('the web page', () => {
  let browser;
  before(async () => {
    browser = await startBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('keys draw the line, a flower and the hand as the native machine does; F5 keeps the page', kTimeout,
      async () => {
        const page = await openPage(browser);
        assert.equal(await page.evaluate(() => window.tobrelin.text), true, 'the run-options screen is a text screen');
        await page.evaluate(() => {
          window.sameDocument = true;
        });
        await page.keyboard.press('x');
        await settle(page);
        for (let i = 0; i < 10; i++) await page.keyboard.press('ArrowRight');
        await settle(page);

        // The pen went 10 steps of 6 pixels to the right from the middle (320, 175) in
        // white, and the hand sits at the pen.
        let picture = await canvasPicture(page);
        assert.equal(picture.width, 640);
        assert.equal(picture.height, 350);
        for (const x of [322, 340, 360, 376]) assert.equal(colourAt(picture, x, 175), kColour.white, `line at x ${x}`);
        assert.equal(colourAt(picture, 320, 200), kColour.grey, 'background below the line');
        const handColours = coloursIn(picture, 380, 175, 396, 190);
        assert.ok(handColours.size >= 3, `the hand at the pen: colours ${[...handColours]}`);
        assert.deepEqual(coloursIn(picture, 300, 160, 316, 174), new Set([kColour.grey]), 'no hand left at the start');

        // F5 stamps flower 5 (green stem and leaves, blue disc, white petals) and must
        // neither reload nor leave the page.
        await page.keyboard.press('F5');
        await settle(page);
        assert.equal(await page.evaluate(() => window.sameDocument), true, 'F5 reloaded the page');
        picture = await canvasPicture(page);
        const flower = coloursIn(picture, 350, 140, 410, 250);
        for (const colour of [kColour.green, kColour.blue, kColour.white]) {
          assert.ok(flower.has(colour), `flower colours ${[...flower]} lack #${colour}`);
        }
        assert.equal(colourAt(picture, 340, 175), kColour.white, 'the line is still there after F5');
        await assertShowsNative(page, `x${'<Right>'.repeat(10)}<F5>`);
        assert.deepEqual(page.errors, []);
        await page.close();
      });

  test('mouse, touch and pen draw; only the first finger counts', kTimeout, async () => {
    const page = await openPage(browser);
    await page.keyboard.press('x');
    await settle(page);

    // Mouse: where it comes onto the picture the hand jumps there without a line (pen
    // up, move, pen down); moving draws, the release steps the colour.
    let at = await pointOf(page, 100, 60);
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    at = await pointOf(page, 200, 110);
    await page.mouse.move(at.x, at.y);
    await page.mouse.up();
    await settle(page);
    const mouse = 'z<move 100 60><Esc><press left><move 200 110><release left>';
    await assertShowsNative(page, `x${mouse}`);

    // Touch: the first finger jumps the hand there and draws as it moves; a second
    // finger meanwhile is ignored; lifting the first finger leaves the colour.
    const cdp = await page.context().newCDPSession(page);
    const touch = async (type, points) => {
      const touchPoints = [];
      for (const [id, x, y] of points) touchPoints.push({id, ...(await pointOf(page, x, y))});
      await cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
    };
    await touch('touchStart', [[1, 300, 60]]);
    await touch('touchMove', [[1, 350, 160]]);
    await touch('touchStart', [[1, 350, 160], [2, 50, 300]]);
    await touch('touchMove', [[1, 400, 200], [2, 80, 320]]);
    await touch('touchEnd', [[1, 400, 200]]);
    await touch('touchEnd', []);
    await settle(page);
    const fingers = 'z<move 300 60><Esc><move 350 160><move 400 200>';
    await assertShowsNative(page, `x${mouse}${fingers}`);

    // A pen draws like a finger; hovering does nothing.
    await cdp.send('Input.dispatchMouseEvent',
        {type: 'mouseMoved', pointerType: 'pen', ...(await pointOf(page, 500, 300))});
    await cdp.send('Input.dispatchMouseEvent', {type: 'mousePressed', pointerType: 'pen', button: 'left',
      clickCount: 1, buttons: 1, ...(await pointOf(page, 500, 300))});
    await cdp.send('Input.dispatchMouseEvent', {type: 'mouseMoved', pointerType: 'pen', button: 'left', buttons: 1,
      ...(await pointOf(page, 560, 250))});
    await cdp.send('Input.dispatchMouseEvent', {type: 'mouseReleased', pointerType: 'pen', button: 'left',
      clickCount: 1, buttons: 0, ...(await pointOf(page, 560, 250))});
    const pen = 'z<move 500 300><Esc><move 560 250>';
    await assertShowsNative(page, `x${mouse}${fingers}${pen}`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('keys reach the program by position or by the layout\'s character', kTimeout, async () => {
    const page = await openPage(browser);
    await page.keyboard.press('x');
    await settle(page);
    // [what the browser reports, the key word the program gets (null: none)]
    const cases = [
      [{code: 'KeyQ', key: 'a'}, 0x1e61],  // a French layout types a where US has Q
      [{code: 'KeyZ', key: 'y'}, 0x1579],  // a German layout types y where US has Z
      [{code: 'Digit2', key: 'é'}, 0x0082],  // code page 437 has é
      [{code: 'KeyE', key: '€'}, null],  // it has no euro sign
      [{code: 'KeyQ', key: '@', ctrlKey: true, altKey: true, modifierAltGraph: true}, 0x0340],  // AltGr
      [{code: 'KeyX', key: 'x', ctrlKey: true}, 0x2d18],
      [{code: 'KeyX', key: 'x', altKey: true}, 0x2d00],
      [{code: 'F3', key: 'F3', shiftKey: true}, 0x5600],
      [{code: 'F11', key: 'F11'}, null],
      [{code: 'ArrowLeft', key: 'ArrowLeft', ctrlKey: true}, 0x7300],
      [{code: 'Numpad8', key: 'ArrowUp'}, 0x4800],  // the numeric pad without Num Lock
      [{code: 'NumpadEnter', key: 'Enter'}, 0x1c0d],
      [{code: 'BracketLeft', key: 'Dead'}, null],
      [{code: 'Space', key: ' '}, 0x3920],
    ];
    for (const [init, word] of cases) {
      const taken = await page.evaluate(async (event) => {
        const before = window.tobrelin.keys.length;
        document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', {...event, cancelable: true}));
        // A key the program cannot have is followed by one it can, to see that
        // nothing came before it.
        document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', {code: 'KeyZ', key: 'z'}));
        await new Promise((resolve) => {
          const check = () => (window.tobrelin.waiting ? resolve() : setTimeout(check, 5));
          check();
        });
        return window.tobrelin.keys.slice(before);
      }, init);
      const expected = word === null ? [0x2c7a] : [word, 0x2c7a];
      assert.deepEqual(taken, expected, `${JSON.stringify(init)} gave ${taken.map((w) => w.toString(16))}`);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('keys that would scroll, reload or leave the page do nothing but draw', kTimeout, async () => {
    const page = await openPage(browser);
    await page.keyboard.press('x');
    await settle(page);
    const keys = ['F1', 'F3', 'F5', 'F6', 'F7', 'F10', 'F11', 'F12', 'Backspace', 'Space', 'ArrowUp', 'ArrowDown',
      'ArrowLeft', 'ArrowRight', 'Tab', 'Escape'];
    const prevented = await page.evaluate((codes) => codes.filter((code) => {
      const event = new KeyboardEvent('keydown', {code, key: code === 'Space' ? ' ' : code, cancelable: true});
      return !document.getElementById('screen').dispatchEvent(event);
    }), keys);
    assert.deepEqual(prevented, keys);
    await page.evaluate(() => {
      window.sameDocument = true;
    });
    for (const key of keys) await page.keyboard.press(key);
    await settle(page);
    assert.equal(await page.evaluate(() => window.sameDocument && window.scrollY === 0 &&
        document.activeElement === document.getElementById('screen')), true);
    await page.close();
  });

  test('Q U and the closing notice end the run; "Draw again" starts a new one', kTimeout, async () => {
    const page = await openPage(browser);
    // A tap on a text screen goes on, as a key would (a tablet has no keys).
    // The rest of that touch does not draw.
    const tap = await pointOf(page, 100, 300);
    await page.mouse.move(tap.x, tap.y);
    await page.mouse.down();
    await settle(page);
    assert.equal(await page.evaluate(() => window.tobrelin.text), false, 'the tap passed the run-options screen');
    await page.mouse.move(tap.x + 40, tap.y - 30);
    await page.mouse.up();
    await assertShowsNative(page, 'x');
    await page.keyboard.type('QU');
    for (let i = 0; i < 6; i++) await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.tobrelin.phase === 'ended');
    const state = await page.evaluate(() => ({
      status: window.tobrelin.status,
      text: window.tobrelin.text,
      again: !document.getElementById('ended').hidden,
      label: document.getElementById('again').textContent,
      focus: document.activeElement.id,
    }));
    assert.deepEqual(state, {status: 0, text: true, again: true, label: 'Draw again', focus: 'again'});
    const last = await canvasPicture(page);
    assert.ok(coloursIn(last, 0, 0, last.width - 1, last.height - 1).size > 1, 'the last text screen is shown');

    await page.click('#again');
    await page.waitForFunction(() => window.tobrelin.phase === 'running' && window.tobrelin.waiting);
    assert.equal(await page.evaluate(() => window.tobrelin.text), true, 'a new run starts with its text screen');
    await page.keyboard.press('x');
    await page.keyboard.press('ArrowRight');
    await assertShowsNative(page, 'x<Right>');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('settings come from the page address', kTimeout, async () => {
    const page = await openPage(browser, '?option=CGA&adapter=ega64&mouse=0&text-mode=bw40');
    assert.match(await page.evaluate(() => window.tobrelin.output), /Screen size: 320 by 200/);
    await page.keyboard.press('x');
    const at = await pointOf(page, 10, 10);
    await page.mouse.move(at.x, at.y);  // no mouse driver: the hand stays
    await page.keyboard.press('ArrowDown');
    await assertShowsNative(page, 'x<move 10 10><Down>', ['--adapter=ega64', '--no-mouse', '--text-mode=bw40', 'CGA']);
    await page.close();

    // Runs that end by themselves: the help text, and the error report of a machine
    // without a usable display (graphics failure -2, exit status 254).
    const ends = [['?option=%3F', 'xyz', 0, /Hit qu to exit/], ['?adapter=none', '', 254, /error number/i]];
    for (const [query, keys, status, text] of ends) {
      const ended = await openPage(browser, query);
      if (keys) await ended.keyboard.type(keys);
      await ended.waitForFunction(() => window.tobrelin.phase === 'ended');
      assert.equal(await ended.evaluate(() => window.tobrelin.status), status, query);
      assert.match(await ended.evaluate(() => window.tobrelin.output), text, query);
      assert.equal(await ended.isVisible('#again'), true, query);
      await ended.close();
    }

    const faults = [
      ['?adapter=hercules', /unknown adapter 'hercules'/],
      ['?colour=red', /unknown page setting 'colour'/],
      ['?mouse=2', /give mouse=0 or mouse=1/],
      ['?text-mode=c80%0A--headless', /line break/],
    ];
    for (const [query, message] of faults) {
      const bad = await openPage(browser, query);
      assert.equal(await bad.evaluate(() => window.tobrelin.phase), 'fault', query);
      assert.match(await bad.textContent('#fault'), message);
      await bad.close();
    }
  });

  test('"Save picture" saves the picture as shown: 4:3, every pixel of the mode sharp', kTimeout, async () => {
    // [page address, keys pressed, the same as a script, native settings]: a 640 by 350
    // and a 320 by 200 screen.
    const cases = [['', ['x', 'F2', '3'], 'x<F2>3', []], ['?option=CGA', ['x', 'F5', '7'], 'x<F5>7', ['CGA']]];
    for (const [query, presses, keys, args] of cases) {
      const page = await openPage(browser, query);
      for (const key of presses) await page.keyboard.press(key);
      await settle(page);
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
      assert.equal(download.suggestedFilename(), 'tobrelin.png');
      const saved = readPng(readFileSync(await download.path()));
      assert.equal(saved.width, 1280, query);
      assert.equal(saved.height, 960, `${query}: the saved picture is 4:3`);
      // The middle of each of the mode's pixels has exactly its colour: scaled by a
      // whole multiple first, then smoothed only where pixels meet.
      const native = nativePicture(keys, args);
      let wrong = 0;
      let first = '';
      for (let y = 0; y < native.height; y++) {
        for (let x = 0; x < native.width; x++) {
          const sx = Math.floor(((x + 0.5) * saved.width) / native.width);
          const sy = Math.floor(((y + 0.5) * saved.height) / native.height);
          const a = saved.rgb.subarray((sy * saved.width + sx) * 3, (sy * saved.width + sx) * 3 + 3).toString('hex');
          const b = native.rgb.subarray((y * native.width + x) * 3, (y * native.width + x) * 3 + 3).toString('hex');
          if (a !== b && wrong++ === 0) first = `(${x}, ${y}): #${a}, expected #${b}`;
        }
      }
      assert.equal(wrong, 0, `${query}: ${wrong} pixels differ, first ${first}`);
      assert.equal(firstDifference(await canvasPicture(page), native), '');
      await page.close();
    }
  });
});
