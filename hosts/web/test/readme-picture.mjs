// The README's picture of the page on a tablet held sideways (1024 by 768, touch): a
// drawing made with keys the strip also has, as a person sees the page.
//   node readme-picture.mjs --write   makes docs/pictures/shown/page-tablet.png
//   node readme-picture.mjs           checks it: the page drawn again must look the same
// The check allows the few pixels a browser may smooth differently from run to run, but
// not a changed layout, strip or drawing; it also checks that the page shows exactly the
// picture the native program draws for the same keys.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {canvasPicture, nativePicture, openPage, settle, startBrowser} from './browser.mjs';
import {firstDifference, readPng} from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const committed = resolve(here, '../../../docs/pictures/shown/page-tablet.png');
const viewport = {width: 1024, height: 768};

// The drawing: each step is the key pressed on the page and the same key in the
// headless script language.
const steps = [['x', 'x']];
const press = (key, item, times) => {
  for (let i = 0; i < times; i++) steps.push([key, item]);
};
const key = (k, item = k) => steps.push([k, item]);
// A red house with a roof line, from the middle of the screen.
key('r');
press('ArrowUp', '<Up>', 12);
press('ArrowRight', '<Right>', 14);
press('ArrowDown', '<Down>', 12);
press('ArrowLeft', '<Left>', 14);
// A yellow sun up on the right: Z lifts the pen for the jump, Y puts it down.
key('z');
press('ArrowRight', '<Right>', 38);
press('ArrowUp', '<Up>', 28);
key('y');
key('9');
// Three flowers, each jumped to with the pen lifted and stamped in its own colour.
key('z');
press('ArrowLeft', '<Left>', 70);
press('ArrowDown', '<Down>', 20);
key('r');
key('F5', '<F5>');
key('z');
press('ArrowLeft', '<Left>', 12);
key('b');
key('F3', '<F3>');
key('z');
press('ArrowRight', '<Right>', 65);
key('w');
key('F1', '<F1>');
// A green meadow below everything.
key('z');
press('ArrowDown', '<Down>', 22);
key('g');
press('ArrowLeft', '<Left>', 90);

async function drawPage(browser) {
  const page = await openPage(browser, '', {viewport});
  for (const [key] of steps) {
    await page.keyboard.press(key);
    await settle(page);
  }
  const verdict = firstDifference(await canvasPicture(page), nativePicture(steps.map(([, item]) => item).join('')));
  assert.equal(verdict, '', `the page shows another picture than the native program: ${verdict}`);
  assert.deepEqual(page.errors, []);
  const shot = await page.screenshot({type: 'png'});
  await page.close();
  return shot;
}

const browser = await startBrowser({viewport});
try {
  const shot = await drawPage(browser);
  if (process.argv.includes('--write')) {
    writeFileSync(committed, shot);
    console.log(`wrote ${committed}`);
  } else {
    const actual = readPng(shot);
    const expected = readPng(readFileSync(committed));
    assert.deepEqual([actual.width, actual.height], [expected.width, expected.height], 'the picture size');
    let differing = 0;
    for (let i = 0; i < actual.rgb.length; i += 3) {
      const far = [0, 1, 2].some((c) => Math.abs(actual.rgb[i + c] - expected.rgb[i + c]) > 48);
      if (far) differing++;
    }
    const share = differing / (actual.width * actual.height);
    if (share > 0.002) {
      const saved = join(mkdtempSync(join(tmpdir(), 'tobrelin-readme-')), 'page-tablet.png');
      writeFileSync(saved, shot);
      assert.fail(`docs/pictures/shown/page-tablet.png is stale: ${differing} pixels differ ` +
          `(the page now: ${saved}); make it again with: node hosts/web/test/readme-picture.mjs --write`);
    }
    console.log(`readme picture: the page on a tablet looks as the README shows it (${differing} pixels smoothed apart)`);
  }
} finally {
  await browser.close();
}
