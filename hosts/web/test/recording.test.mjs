// Recordings on the page: "Save picture" saves the drawing's recording beside the
// picture, and the native machine replays it into that picture; "Watch again" plays it
// into the same picture and a key ends it; "Save as a moving picture" is, byte for
// byte, the native --movie of the same recording.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {canvasPicture, nativeTobrelin, openPage, pointOf, settle, startBrowser} from './browser.mjs';
import {firstDifference, readPng} from './png.mjs';

const kTimeout = {timeout: 120000};

// Runs the native tobrelin headless on `recording` (a file in `dir`), with `extra`
// settings; returns the picture it ends on.
function nativeReplay(dir, recording, extra = []) {
  const script = join(dir, 'replay.script');
  const shot = join(dir, 'replayed.png');
  writeFileSync(script, `${readFileSync(recording, 'latin1')}<shot ${shot}>`, 'latin1');
  const run = spawnSync(nativeTobrelin, ['--headless', `--input-file=${script}`, ...extra],
      {encoding: 'latin1', timeout: 60000, stdio: ['ignore', 'pipe', 'pipe']});
  if (run.error) throw run.error;
  assert.equal(run.status, 3, `native replay: ${run.stderr}`);
  return readPng(readFileSync(shot));
}

// Whether the saved picture (4:3, sharp) has each mode pixel's colour at its middle.
function savedDiffers(saved, native) {
  for (let y = 0; y < native.height; y++) {
    for (let x = 0; x < native.width; x++) {
      const sx = Math.floor(((x + 0.5) * saved.width) / native.width);
      const sy = Math.floor(((y + 0.5) * saved.height) / native.height);
      const a = saved.rgb.subarray((sy * saved.width + sx) * 3, (sy * saved.width + sx) * 3 + 3).toString('hex');
      const b = native.rgb.subarray((y * native.width + x) * 3, (y * native.width + x) * 3 + 3).toString('hex');
      if (a !== b) return `(${x}, ${y}): #${a}, expected #${b}`;
    }
  }
  return '';
}

describe('recordings on the page', () => {
  let browser;
  let dir;
  before(async () => {
    browser = await startBrowser({viewport: {width: 1024, height: 768}});
    dir = mkdtempSync(join(tmpdir(), 'tobrelin-recording-'));
  });
  after(async () => {
    await browser?.close();
    rmSync(dir, {recursive: true, force: true});
  });

  test('drawn by touch and the strip, saved, replayed natively, watched and made a moving picture', kTimeout,
      async () => {
        const page = await openPage(browser);
        await page.keyboard.press('x');
        await settle(page);
        // A finger stroke, a flower and a colour from the strip, and a second stroke.
        const cdp = await page.context().newCDPSession(page);
        const touch = async (type, points) => {
          const touchPoints = [];
          for (const [id, x, y] of points) touchPoints.push({id, ...(await pointOf(page, x, y))});
          await cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
        };
        await touch('touchStart', [[1, 120, 80]]);
        await touch('touchMove', [[1, 200, 150]]);
        await touch('touchMove', [[1, 260, 120]]);
        await touch('touchEnd', []);
        await settle(page);
        await page.click('[aria-label="flower 3 (F3)"]');
        await page.click('[aria-label="red (R)"]');
        await settle(page);
        await touch('touchStart', [[1, 400, 250]]);
        await touch('touchMove', [[1, 500, 300]]);
        await touch('touchEnd', []);
        await settle(page);

        const downloads = [];
        page.on('download', (d) => downloads.push(d));
        await page.click('#save');
        for (let i = 0; i < 50 && downloads.length < 2; i++) await page.waitForTimeout(100);
        assert.deepEqual(downloads.map((d) => d.suggestedFilename()).sort(), ['tobrelin.png', 'tobrelin.recording']);
        const saved = readPng(readFileSync(await downloads.find((d) => d.suggestedFilename().endsWith('.png')).path()));
        const recording = join(dir, 'drawing.recording');
        writeFileSync(recording, readFileSync(await downloads.find((d) => d.suggestedFilename().endsWith('.recording'))
            .path()));
        const text = readFileSync(recording, 'latin1');
        assert.match(text, /<wait \d+><move \d+ \d+>/);
        assert.match(text, /<F3>/);
        const replayed = nativeReplay(dir, recording);
        assert.equal(savedDiffers(saved, replayed), '', 'the recording does not replay into the saved picture');
        assert.equal(firstDifference(await canvasPicture(page), replayed), '');

        // The drawing ends; the whole recording replays into the last screen.
        for (const key of ['q', 'u', '1', '2', '3', '4', '5', '6']) await page.keyboard.press(key);
        await page.waitForFunction(() => window.tobrelin.phase === 'ended');
        const ending = await canvasPicture(page);
        assert.equal(await page.isVisible('#watch'), true, '"Watch again" shows once the drawing ended');
        const whole = join(dir, 'whole.recording');
        writeFileSync(whole, await page.evaluate(() => window.tobrelinRecording()), 'latin1');

        // Watching it (twenty times as fast) ends on the same screen, as the drawing did.
        await page.evaluate(() => {
          window.tobrelinWatchSpeed = 20;
        });
        await page.click('#watch');
        await page.waitForFunction(() => window.tobrelin.phase === 'ended', null, {timeout: 60000});
        assert.equal(firstDifference(await canvasPicture(page), ending), '', 'watching ends on another picture');

        // Watched slowly, a key at once ends it, long before its end.
        await page.evaluate(() => {
          window.tobrelinWatchSpeed = 0.05;
        });
        await page.click('#watch');
        await page.waitForFunction(() => window.tobrelin.phase === 'watching');
        await page.keyboard.press('Space');
        await page.waitForFunction(() => window.tobrelin.phase === 'ended', null, {timeout: 5000});
        assert.notEqual(firstDifference(await canvasPicture(page), ending), '', 'the key did not end it early');

        // The moving picture is the native command's, byte for byte.
        const [movie] = await Promise.all([page.waitForEvent('download'), page.click('#movie')]);
        assert.equal(movie.suggestedFilename(), 'tobrelin.gif');
        const gif = readFileSync(await movie.path());
        const native = join(dir, 'native.gif');
        const run = spawnSync(nativeTobrelin, ['--headless', `--input-file=${whole}`, `--movie=${native}`],
            {encoding: 'latin1', timeout: 60000, stdio: ['ignore', 'pipe', 'pipe']});
        assert.equal(run.status, 0, run.stderr);
        assert.equal(gif.subarray(0, 6).toString('latin1'), 'GIF89a');
        assert.ok(gif.equals(readFileSync(native)), 'the page\'s moving picture differs from the native one');
        assert.deepEqual(page.errors, []);
        await page.close();
      });
});
