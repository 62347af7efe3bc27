// Build step of the web page: the hand icon as PNG files for the manifest.
//   node make-icons.mjs ICON-TOOL.js DIR SIZE...
// runs the icon tool (built for node) and encodes each picture it drew as DIR/SIZE.png.
import {execFileSync} from 'node:child_process';
import {readFileSync, rmSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {deflateSync} from 'node:zlib';

const kCrcTable = new Int32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});

function crc32(bytes) {
  let c = -1;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

function chunk(name, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(name, 4, 'latin1');
  body.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
  return out;
}

// An 8-bit RGBA PNG of `size` by `size` pixels.
export function rgbaPng(rgba, size) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; y++) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
}

const [tool, dir, ...sizes] = process.argv.slice(2);
if (!tool || !dir || sizes.length === 0) {
  console.error('usage: node make-icons.mjs ICON-TOOL.js DIR SIZE...');
  process.exit(2);
}
// Old Emscripten loaders fetch the .wasm when node has fetch; they must read it.
execFileSync(process.execPath, ['--no-experimental-fetch', tool, dir, ...sizes], {stdio: ['ignore', 'inherit', 'inherit']});
for (const size of sizes) {
  const raw = join(dir, `${size}.rgba`);
  const rgba = readFileSync(raw);
  if (rgba.length !== size * size * 4) throw new Error(`${raw}: ${rgba.length} bytes, expected ${size * size * 4}`);
  writeFileSync(join(dir, `${size}.png`), rgbaPng(rgba, Number(size)));
  rmSync(raw);
}
