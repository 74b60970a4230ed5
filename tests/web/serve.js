'use strict';
// A static server for the browser build, on 127.0.0.1 only: node serve.js SITE [PORT]
// (port 0 or none: a free one). Prints "serving SITE at http://127.0.0.1:PORT/" once listening.
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

function start(site, port = 0) {
  const root = path.resolve(site);
  const server = http.createServer((request, response) => {
    const address = new URL(request.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(root, decodeURIComponent(address.pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (file.endsWith(path.sep) || file === root) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = {start};

if (require.main === module) {
  const site = process.argv[2] || 'build/web';
  start(site, Number(process.argv[3] || 0)).then(server => {
    console.log(`serving ${site} at http://127.0.0.1:${server.address().port}/`);
  });
}
