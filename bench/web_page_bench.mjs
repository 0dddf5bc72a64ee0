// Times a file of N points through the web page in chromium (the Web Worker running the
// WebAssembly module, from the click on "Převeď" to the offered download) against the native
// `quelbex-convert file` on one thread (QUELBEX_THREADS=1), on the same points in the same run.
// Each time is the shortest of REPEAT runs (default 3): the machine may be shared.
//   node bench/web_page_bench.mjs [N]      (default 1000000)
// SITE: the assembled page (default build-web/web/page/site); CONVERT: the native program
// (default build-release/cli/quelbex-convert); TOOLING: the folder whose node_modules hold
// puppeteer-core (default web/tooling); CHROMIUM (default /usr/bin/chromium).
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {createWriteStream, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {startServer} from '../web/page/serve.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const points = Number(process.argv[2] ?? 1000000);
const repeat = Number(process.env.REPEAT ?? 3);
const site = process.env.SITE ?? join(root, 'build-web/web/page/site');
const convert = process.env.CONVERT ?? join(root, 'build-release/cli/quelbex-convert');
const tool = createRequire(join(process.env.TOOLING ?? join(root, 'web/tooling'), 'package.json'));
const puppeteer = tool('puppeteer-core');

const work = mkdtempSync(join(tmpdir(), 'quelbex-web-bench-'));
const input = join(work, 'points.txt');

// Latitude 48.6-51.0, longitude 12.1-18.8 degrees, 9 decimals, like a GPS export.
await new Promise((done, fail) => {
    const file = createWriteStream(input);
    file.on('error', fail);
    file.on('finish', done);
    let seed = 20240611;
    const next = () => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed / 2147483648;
    };
    const lines = [];
    for (let i = 1; i <= points; ++i) {
        lines.push(
            `${i}, ${(12.1 + next() * 6.7).toFixed(9)}, ${(48.6 + next() * 2.4).toFixed(9)}\n`);
        if (lines.length === 10000 || i === points) {
            file.write(lines.join(''));
            lines.length = 0;
        }
    }
    file.end();
});

let native = Infinity;
for (let i = 0; i < repeat; ++i) {
    const started = process.hrtime.bigint();
    execFileSync(
        convert, ['file', '--force', input, join(work, 'native.txt')],
        {env: {...process.env, QUELBEX_THREADS: '1'}});
    native = Math.min(native, Number(process.hrtime.bigint() - started) / 1e9);
}

const server = await startServer(site, 0);
const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [
        '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--disable-dev-shm-usage', `--user-data-dir=${join(work, 'profile')}`
    ],
});
let browserSeconds = Infinity;
let same = false;
try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`, {waitUntil: 'load'});
    await page.waitForSelector('body[data-ready="true"]');
    await (await page.$('#file')).uploadFile(input);
    for (let i = 0; i < repeat; ++i) {
        await page.click('#convertFile');
        await page.waitForSelector('#download', {timeout: 600000});
        browserSeconds = Math.min(
            browserSeconds,
            await page.evaluate(() => Number(document.body.dataset.lastFileSeconds)));
    }
    const digest = await page.evaluate(async () => {
        const bytes = await (await fetch(document.getElementById('download').href)).arrayBuffer();
        return Array
            .from(
                new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
                (b) => b.toString(16).padStart(2, '0'))
            .join('');
    });
    same = digest ===
        createHash('sha256').update(readFileSync(join(work, 'native.txt'))).digest('hex');
} finally {
    await browser.close();
    server.close();
    rmSync(work, {recursive: true, force: true});
}

const chromiumVersion = execFileSync(
                            process.env.CHROMIUM ?? '/usr/bin/chromium', ['--version'],
                            {stdio: ['ignore', 'pipe', 'ignore']})
                            .toString()
                            .trim();
console.log(`${points} points, shortest of ${repeat}; ${chromiumVersion}`);
console.log(`native quelbex-convert file, one thread: ${native.toFixed(2)} s`);
console.log(
    `the page in chromium (worker, WebAssembly): ${browserSeconds.toFixed(2)} s ` +
    `(${(browserSeconds / native).toFixed(2)} times native)`);
console.log(`the same bytes: ${same ? 'yes' : 'NO'}`);
