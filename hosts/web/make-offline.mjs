// Build step of the web page: writes the service worker with the list of the page's
// files and their SHA-256 sums.
//   node make-offline.mjs TEMPLATE DIR
// reads the worker's source TEMPLATE and writes DIR/sw.js for every file under DIR.
import {createHash} from 'node:crypto';
import {readdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join, relative, sep} from 'node:path';

const [template, dir] = process.argv.slice(2);
if (!template || !dir) {
  console.error('usage: node make-offline.mjs TEMPLATE DIR');
  process.exit(2);
}
const sum = (bytes) => createHash('sha256').update(bytes).digest('hex');
const files = {};
const walk = (folder) => {
  for (const entry of readdirSync(folder, {withFileTypes: true}).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) walk(path);
    // The compressed copies are the server's; the worker keeps the files themselves.
    else if (path !== join(dir, 'sw.js') && !/\.(gz|br)$/.test(path)) {
      files[relative(dir, path).split(sep).join('/')] = sum(readFileSync(path));
    }
  }
};
walk(dir);
const source = readFileSync(template, 'utf8');
const filled = source.replace(/^const kFiles = \{\};/m, `const kFiles = ${JSON.stringify(files, null, 2)};`)
    .replace(/^const kVersion = '';/m, `const kVersion = '${sum(JSON.stringify(files)).slice(0, 16)}';`);
if (filled === source) throw new Error(`${template}: no place for the list of files`);
let old = null;
try {
  old = readFileSync(join(dir, 'sw.js'), 'utf8');
} catch {}
if (old !== filled) writeFileSync(join(dir, 'sw.js'), filled);
