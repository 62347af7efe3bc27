// The program built for WebAssembly draws exactly what the native build draws: the
// headless tobrelin command for node and the native one run the same scripts (every
// flower and number-key figure at many pen positions, on every drawing mode) and their
// graphics traces and standard output must agree line by line. The figures compute in
// extended precision, which is x87's 80-bit type natively and a 128-bit type in
// WebAssembly; a size or position truncated differently would show here.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {adapters, traceScript} from './trace-scripts.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const native = process.env.TOBRELIN_NATIVE ?? join(top, 'build-web-native/tobrelin');
const wasm = process.env.TOBRELIN_NODE_JS ?? join(top, 'build-web/tobrelin-node.js');

let dir;
function run(which, adapter, script, name) {
  const input = join(dir, `${name}.script`);
  const trace = join(dir, `${name}.trace`);
  writeFileSync(input, script);
  const settings = ['--headless', `--adapter=${adapter}`, `--input-file=${input}`, `--trace=${trace}`];
  const [command, args] = which === 'native' ? [native, settings] :
      [process.execPath, ['--no-experimental-fetch', wasm, ...settings]];
  const result = spawnSync(command, args, {encoding: 'latin1', timeout: 300000, maxBuffer: 1 << 28,
    stdio: ['ignore', 'pipe', 'pipe']});
  if (result.error) throw result.error;
  return {status: result.status, stderr: result.stderr, stdout: result.stdout, trace: readFileSync(trace, 'latin1')};
}

describe('WebAssembly and native builds draw the same', () => {
  before(() => {
    dir = mkdtempSync(join(tmpdir(), 'tobrelin-traces-'));
  });
  after(() => rmSync(dir, {recursive: true, force: true}));

  for (const adapter of Object.keys(adapters)) {
    test(`every figure at many pen positions on ${adapter}`, {timeout: 600000}, () => {
      const {script, figures} = traceScript(adapter);
      const n = run('native', adapter, script(), `${adapter}-native`);
      const w = run('wasm', adapter, script(), `${adapter}-wasm`);
      assert.equal(n.status, 0, `native: ${n.stderr}`);
      assert.equal(w.status, 0, `wasm: ${w.stderr}`);
      // Not a comparison of two empty runs: the figures were drawn.
      assert.ok((n.trace.match(/^fillellipse /gm) ?? []).length >= figures.length / 2, 'too few flowers drawn');
      assert.equal(w.stdout, n.stdout, 'standard output');
      if (w.trace === n.trace) return;

      const nLines = n.trace.split('\n');
      const wLines = w.trace.split('\n');
      let line = 0;
      while (line < nLines.length && nLines[line] === wLines[line]) ++line;
      // The figure being drawn there: the first whose script reaches past that line.
      let low = 0;
      let high = figures.length - 1;
      while (low < high) {
        const middle = (low + high) >> 1;
        const part = run('native', adapter, script(middle), `${adapter}-part`);
        if (part.trace.split('\n').length - 1 > line) high = middle;
        else low = middle + 1;
      }
      assert.fail(`${adapter}: trace line ${line + 1} differs, drawing ${figures[low]}:\n` +
          `  native: ${nLines[line]}\n  wasm:   ${wLines[line]}\n` +
          `  before it: ${nLines.slice(Math.max(0, line - 3), line).join(' | ')}`);
    });
  }
});
