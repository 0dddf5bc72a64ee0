// The command line's own path, beside the package: a second instance of the module whose
// `point` and `inverse` modes read the numbers as words and print every value, as the package's
// point() and inverse() did before they went straight to the library. The tests compare the
// library's doubles with these.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { packageDir } from './support.mjs';

const { default: createQuelbexCore } = await import(
    pathToFileURL(path.join(packageDir, 'quelbex-core.mjs')).href);
const m = await createQuelbexCore({
    wasmBinary: readFileSync(path.join(packageDir, 'quelbex-core.wasm')),
    print: () => {},
    printErr: () => {},
});
const encoder = new TextEncoder();

function text(value) {
    const written = String(value);
    if (/e/.test(written)) {
        throw new Error(`${written}: the command line's reader takes no exponent`);
    }
    return written;
}

// The values quelbex-convert MODE prints for the numbers, by name, or { error } with its message.
export function commandLine(mode, numbers, options = {}) {
    const words = [];
    if (options.method !== undefined) {
        words.push(`--method=${options.method}`);
    }
    const operands = numbers.map(text);
    if (options.height !== undefined) {
        words.push('--heights');
        operands.push(text(options.height));
    }
    const bytes = encoder.encode([...words, '--', ...operands].join('\0'));
    const wordsAt = m._malloc(bytes.length + 1);
    m.HEAPU8.set(bytes, wordsAt);
    const modeAt = m._malloc(mode.length + 1);
    m.HEAPU8.set(encoder.encode(`${mode}\0`), modeAt);
    const status = m._quelbex_run_mode(modeAt, wordsAt, bytes.length);
    m._free(wordsAt);
    m._free(modeAt);
    if (status !== 0) {
        const message = m.UTF8ToString(m._quelbex_last_err()).split('\n')[0]
            .replace(/^quelbex-convert( [a-z]+)?: /, '');
        return { error: message };
    }
    const result = {};
    for (const line of m.UTF8ToString(m._quelbex_last_out()).split('\n')) {
        if (line !== '') {
            const [name, value] = line.split('\t');
            result[name] = Number(value);
        }
    }
    return result;
}
