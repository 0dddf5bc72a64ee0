// The small server of `./dev.sh web-start`: the site's files with their types, nothing else.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {startServer} from '../../../web/page/serve.mjs';

let folder;
let server;
let port;

before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'quelbex-serve-'));
    const site = join(folder, 'site');
    mkdirSync(join(site, 'sub'), {recursive: true});
    for (const name
             of ['index.html', 'page.mjs', 'quelbex.js', 'quelbex.wasm', 'style.css',
                 'manifest.webmanifest', 'quelbex.svg', 'icon-192.png', 'sub/index.html']) {
        writeFileSync(join(site, name), `content of ${name}`);
    }
    writeFileSync(join(folder, 'secret.txt'), 'outside the site');
    symlinkSync(join(folder, 'secret.txt'), join(site, 'link.txt'));
    server = await startServer(site, 0);
    port = server.address().port;
});

after(() => {
    server.close();
    rmSync(folder, {recursive: true, force: true});
});

// A raw request: the path is sent as written, without the client tidying it up.
function get(path, method = 'GET') {
    return new Promise((done, fail) => {
        const req = request({host: '127.0.0.1', port, path, method}, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => done({
                                   status: response.statusCode,
                                   type: response.headers['content-type'],
                                   body: Buffer.concat(chunks).toString()
                               }));
        });
        req.on('error', fail);
        req.end();
    });
}

test('it listens on 127.0.0.1 only', () => {
    assert.equal(server.address().address, '127.0.0.1');
});

test('files are sent with their types, the folder as its index.html', async () => {
    const table = [
        ['/', 'text/html; charset=utf-8', 'content of index.html'],
        ['/index.html', 'text/html; charset=utf-8', 'content of index.html'],
        ['/sub/', 'text/html; charset=utf-8', 'content of sub/index.html'],
        ['/page.mjs', 'text/javascript; charset=utf-8', 'content of page.mjs'],
        ['/quelbex.js?v=2', 'text/javascript; charset=utf-8', 'content of quelbex.js'],
        ['/quelbex.wasm', 'application/wasm', 'content of quelbex.wasm'],
        ['/style.css', 'text/css; charset=utf-8', 'content of style.css'],
        [
            '/manifest.webmanifest', 'application/manifest+json; charset=utf-8',
            'content of manifest.webmanifest'
        ],
        ['/quelbex.svg', 'image/svg+xml', 'content of quelbex.svg'],
        ['/icon-192.png', 'image/png', 'content of icon-192.png'],
    ];
    for (const [path, type, body] of table) {
        const response = await get(path);
        assert.deepEqual(response, {status: 200, type, body}, path);
    }
});

test('nothing outside the site is sent, however the path is written', async () => {
    for (const path
             of ['/../secret.txt', '/..%2fsecret.txt', '/%2e%2e/secret.txt',
                 '/sub/../../secret.txt', '/link.txt', '/%00', '/%E0%A4%A', '/sub', '/missing.html',
                 '//etc/passwd']) {
        const response = await get(path);
        assert.equal(response.status, 404, path);
        assert.doesNotMatch(response.body, /outside the site/, path);
    }
});

test('only GET and HEAD', async () => {
    assert.equal((await get('/', 'HEAD')).status, 200);
    assert.equal((await get('/', 'HEAD')).body, '');
    assert.equal((await get('/', 'POST')).status, 405);
});
