// What the module's tests share: the package as the build laid it out, and the repository's
// test data, found through the environment that CTest gives them.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const packageDir = process.env.QUELBEX_PACKAGE_DIR;
export const sourceDir = process.env.QUELBEX_SOURCE_DIR;
export const tarball = process.env.QUELBEX_TARBALL;
if (!packageDir || !sourceDir) {
    throw new Error('run through ctest: QUELBEX_PACKAGE_DIR and QUELBEX_SOURCE_DIR are not set');
}

// The module's memory, caught as it is instantiated: it only ever grows, so its size is its peak.
let memory = null;
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = async (...args) => {
    const result = await instantiate(...args);
    const instance = result.instance ?? result;
    memory = Object.values(instance.exports).find((e) => e instanceof WebAssembly.Memory);
    return result;
};

export function wasmMemoryBytes() {
    return memory.buffer.byteLength;
}

export const quelbex = await import(pathToFileURL(path.join(packageDir, 'quelbex.js')).href);
await quelbex.init();

export function source(...parts) {
    return path.join(sourceDir, ...parts);
}

export function fixtureBytes(...parts) {
    return new Uint8Array(readFileSync(source('tests', 'fileconv', 'data', ...parts)));
}

// The rows of a tab-separated table, without its comments; `header`: the first row names the
// columns, and rows are objects.
export function readTable(file, header = false) {
    const rows = readFileSync(file, 'utf8').split('\n')
        .filter((line) => line !== '' && !line.startsWith('#'))
        .map((line) => line.split('\t'));
    if (!header) {
        return rows;
    }
    const names = rows.shift();
    return rows.map((row) => Object.fromEntries(names.map((name, i) => [name, row[i]])));
}
