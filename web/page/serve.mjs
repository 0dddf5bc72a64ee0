// Serves the assembled page for trying it: node serve.mjs SITE_FOLDER
// Listens on 127.0.0.1 only, port QUELBEX_WEB_PORT (8080; 0 takes a free one), and prints the
// address. Only files inside SITE_FOLDER are ever sent.
import {createReadStream} from 'node:fs';
import {realpath, stat} from 'node:fs/promises';
import {createServer} from 'node:http';
import {extname, resolve, sep} from 'node:path';
import {pathToFileURL} from 'node:url';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json; charset=utf-8',
    '.webmanifest': 'application/manifest+json; charset=utf-8',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
};

// The file a request path names inside `root`, or undefined when it names none or lies outside.
export async function fileFor(root, requestPath) {
    let path;
    try {
        path = decodeURIComponent(requestPath.split('?')[0].split('#')[0]);
    } catch {
        return undefined;
    }
    if (path.includes('\0')) {
        return undefined;
    }
    if (path.endsWith('/')) {
        path += 'index.html';
    }
    const candidate = resolve(root, '.' + (path.startsWith('/') ? path : `/${path}`));
    try {
        // The real path, so that a symbolic link cannot lead out either.
        const real = await realpath(candidate);
        if (!real.startsWith(root + sep)) {
            return undefined;
        }
        const info = await stat(real);
        return info.isFile() ? {path: real, size: info.size} : undefined;
    } catch {
        return undefined;
    }
}

export async function startServer(siteFolder, port) {
    const root = await realpath(siteFolder);
    const server = createServer(async (request, response) => {
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405, {Allow: 'GET, HEAD'}).end();
            return;
        }
        const file = await fileFor(root, request.url ?? '/');
        if (!file) {
            response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'})
                .end('Soubor nenalezen\n');
            return;
        }
        response.writeHead(200, {
            'Content-Type': kTypes[extname(file.path)] ?? 'application/octet-stream',
            'Content-Length': file.size,
            'Cache-Control': 'no-cache',
            'X-Content-Type-Options': 'nosniff',
        });
        if (request.method === 'HEAD') {
            response.end();
            return;
        }
        createReadStream(file.path).pipe(response);
    });
    await new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, '127.0.0.1', done);
    });
    return server;
}

if (process.argv[1] && import.meta.url === pathToFileURL(await realpath(process.argv[1])).href) {
    const site = process.argv[2];
    if (!site) {
        console.error('usage: node serve.mjs SITE_FOLDER');
        process.exit(2);
    }
    const port = Number(process.env.QUELBEX_WEB_PORT ?? 8080);
    const server = await startServer(site, port);
    console.log(`http://127.0.0.1:${server.address().port}/`);
    console.log('Ctrl+C ends it.');
}
