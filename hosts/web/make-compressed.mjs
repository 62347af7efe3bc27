// Build step of the web page: beside every file of the page that compresses, a gzip
// (.gz) and a brotli (.br) copy, made once here so the server sends them as they are.
//   node make-compressed.mjs DIR
import {brotliCompressSync, constants, gzipSync} from 'node:zlib';
import {readdirSync, readFileSync, writeFileSync} from 'node:fs';
import {extname, join} from 'node:path';

const [dir] = process.argv.slice(2);
if (!dir) {
  console.error('usage: node make-compressed.mjs DIR');
  process.exit(2);
}
// PNG pictures are compressed already.
const kCompressed = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest']);
const walk = (folder) => {
  for (const entry of readdirSync(folder, {withFileTypes: true})) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) walk(path);
    else if (kCompressed.has(extname(path))) {
      const body = readFileSync(path);
      writeFileSync(`${path}.gz`, gzipSync(body, {level: 9}));
      writeFileSync(`${path}.br`, brotliCompressSync(body, {
        params: {[constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length},
      }));
    }
  }
};
walk(dir);
