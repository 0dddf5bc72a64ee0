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

export { wasmMemoryBytes } from './wasm_memory.mjs';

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

const kColumnWords = ['planar', 'geographic', 'wgs', 'utm', 'height', 'none'];
const kSeparatorWords = ['comma', 'semicolon', 'tab'];

// A row's option words as convertFile's options, as the command-line tests turn them into
// quelbex-convert's options.
export function optionsOf(words, inverse) {
    const options = inverse ? { inverse: true } : {};
    const columns = [];
    for (const word of words.split(',')) {
        if (kColumnWords.includes(word)) {
            columns.push(word);
        } else if (kSeparatorWords.includes(word)) {
            options.separator = word;
        } else if (word === 'points') {
            options.outputFormat = word;
        } else if (word === 'cuzk') {
            options.method = word;
        } else {
            options[word.replace(/-([a-z])/g, (_, c) => c.toUpperCase())] = true;
        }
    }
    if (columns.length > 0) {
        options.columns = columns.join(',');
    }
    return options;
}
