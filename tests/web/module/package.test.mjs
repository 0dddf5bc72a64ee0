// The npm package as a user gets it: the tarball installed into an empty folder from its file,
// with no network, imported from Node by its name; its types checked by TypeScript against an
// example that makes every call.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from
    'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';

import { source, tarball } from './support.mjs';

const folder = mkdtempSync(path.join(tmpdir(), 'quelbex-package-'));
after(() => rmSync(folder, { recursive: true, force: true }));

function npm(...args) {
    return execFileSync('npm', args, { cwd: folder, encoding: 'utf8', stdio: 'pipe' });
}

test('the tarball installs offline and converts the reference points from Node', () => {
    assert.ok(existsSync(tarball), `${tarball} is missing: build the target quelbex_tarball`);
    writeFileSync(path.join(folder, 'package.json'), '{"type": "module", "private": true}\n');
    npm('install', '--offline', '--no-audit', '--no-fund', '--ignore-scripts',
        '--cache', path.join(folder, '.npm-cache'), tarball);
    const installed = path.join(folder, 'node_modules', 'quelbex');
    const manifest = JSON.parse(readFileSync(path.join(installed, 'package.json'), 'utf8'));
    assert.equal(manifest.type, 'module');
    assert.deepEqual(Object.keys(manifest.exports['.']), ['types', 'import']);
    assert.ok(manifest.exports['./quelbex-core.wasm']);
    assert.equal(manifest.engines.node, '>=18');
    for (const file of ['quelbex.js', 'quelbex-core.mjs', 'quelbex-core.wasm', 'index.d.ts',
        'README.md', 'LICENSE']) {
        assert.ok(existsSync(path.join(installed, file)), file);
    }
    assert.match(readFileSync(path.join(installed, 'LICENSE'), 'utf8'), /ČÚZK/);
    writeFileSync(path.join(folder, 'run.mjs'), `
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { init, point, inverse } from 'quelbex';
// the .wasm by its subpath, as a bundler would name it, handed over as bytes
const wasm = createRequire(import.meta.url).resolve('quelbex/quelbex-core.wasm');
await init({ wasm: readFileSync(wasm) });
const c = point(50.465671925, 14.3986261361111);
const b = inverse(1001120.17, 738666.78);
const h = point(50.0, 15.0, { method: 'cuzk', height: 100 });
console.log(c.KrovakX, c.KrovakY, b.LatWgs, b.LonWgs, h.KrovakX.toFixed(4),
    h.HeightBpv.toFixed(4));
`);
    const out = execFileSync(process.execPath, ['run.mjs'], { cwd: folder, encoding: 'utf8' });
    // quelbex-convert point and inverse; the vectors for the ČÚZK method with a height
    assert.equal(out.trim(), '1001120.1679404435 738666.7817861433 50.4656719088506 ' +
        '14.398626164995108 1058147.2947 55.5620');
});

test('the types check against an example that makes every call', () => {
    const tsc = source('web', 'tooling', 'node_modules', 'typescript', 'bin', 'tsc');
    assert.ok(existsSync(tsc), `${tsc} is missing: npm ci in web/tooling (./dev.sh web does)`);
    assert.ok(existsSync(path.join(folder, 'node_modules', 'quelbex')), 'installed above');
    copyFileSync(source('tests', 'web', 'module', 'example.ts'), path.join(folder, 'example.ts'));
    writeFileSync(path.join(folder, 'tsconfig.json'), JSON.stringify({
        compilerOptions: {
            strict: true, noEmit: true, target: 'es2022', module: 'nodenext',
            moduleResolution: 'nodenext', lib: ['es2022', 'dom'], skipLibCheck: false,
        },
        files: ['example.ts'],
    }));
    execFileSync(process.execPath, [tsc, '-p', folder], { cwd: folder, encoding: 'utf8' });
});
