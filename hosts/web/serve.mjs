// A small static file server for the built page, on 127.0.0.1 only.
//   node serve.mjs DIR [PORT]     serves DIR until stopped (PORT 0: any free port)
// The page's tests import serve() and stop the server themselves.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, resolve, sep} from 'node:path';
import {pathToFileURL} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

const kMaxHeaderBytes = 4 * 1024 * 1024;

// Resolves with the listening server and its address.
export function serve(dir, port = 0) {
  const root = resolve(dir);
  // Any address a browser sends is served: the page reads its settings from the query
  // and answers a bad one itself (Chromium sends up to 2 MB).
  const server = createServer({maxHeaderSize: kMaxHeaderBytes}, async (request, response) => {
    const fail = (code, text) => {
      response.writeHead(code, {'Content-Type': 'text/plain; charset=utf-8'});
      response.end(`${text}\n`);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return fail(405, 'only GET and HEAD');
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      return fail(400, 'bad address');
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = resolve(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) return fail(403, 'outside the served folder');
    // The build made a brotli and a gzip copy of each file that compresses: the first
    // the browser accepts is sent as it is.
    const accepted = String(request.headers['accept-encoding'] ?? '');
    const encodings = [['br', '.br'], ['gzip', '.gz']].filter(([name]) => new RegExp(`\\b${name}\\b`).test(accepted));
    // A copy older than its file (the file was changed since the build) is not sent.
    let changed = 0;
    try {
      changed = (await stat(file)).mtimeMs;
    } catch {
      return fail(404, 'not found');
    }
    for (const [encoding, suffix] of [...encodings, [null, '']]) {
      let body;
      try {
        if (suffix && (await stat(file + suffix)).mtimeMs < changed) continue;
        body = await readFile(file + suffix);
      } catch {
        continue;
      }
      const headers = {
        'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        'Vary': 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
      response.writeHead(200);
      response.end(request.method === 'HEAD' ? undefined : body);
      return;
    }
    fail(404, 'not found');
  });
  return new Promise((resolveServer, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const {port: actual} = server.address();
      resolveServer({server, url: `http://127.0.0.1:${actual}/`});
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node serve.mjs DIR [PORT]');
    process.exit(2);
  }
  serve(dir, Number(port ?? 8080)).then(
      ({url}) => console.log(`Tobrelin is served at ${url} (Ctrl+C stops)`),
      (error) => {
        console.error(`serve.mjs: ${error.message}`);
        process.exit(1);
      });
}
