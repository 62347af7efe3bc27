// Reports how busy the page keeps the browser while the program waits for input: the
// page is opened, a picture drawn, and then the main thread's task time is read
// through the DevTools protocol's performance metrics over 5 seconds of no input.
//   node idle-cpu.mjs [seconds]
import {openPage, settle, startBrowser} from './browser.mjs';

const seconds = Number(process.argv[2] ?? 5);
const browser = await startBrowser();
try {
  const page = await openPage(browser);
  await page.keyboard.press('x');
  for (const key of ['F1', 'ArrowRight', 'ArrowRight', 'F7', '3']) await page.keyboard.press(key);
  await settle(page);
  await page.waitForTimeout(1000);

  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const sample = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
      .map(({name, value}) => [name, value]));
  const start = await sample();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const end = await sample();
  const elapsed = end.Timestamp - start.Timestamp;
  const busy = (name) => end[name] - start[name];
  const percent = (100 * busy('TaskDuration')) / elapsed;
  console.log(`idle page: ${percent.toFixed(2)}% of ${elapsed.toFixed(1)} s busy ` +
      `(tasks ${(1000 * busy('TaskDuration')).toFixed(1)} ms, scripts ${(1000 * busy('ScriptDuration')).toFixed(1)} ms, ` +
      `layout ${(1000 * busy('LayoutDuration')).toFixed(1)} ms); goal: under 2%`);
  await page.close();
} finally {
  await browser.close();
}
