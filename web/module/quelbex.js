// Quelbex in JavaScript: the calls of quelbex-convert (point, inverse, notation, file) on the
// same compiled code, with the same values, texts and exit statuses.
import createQuelbexCore from './quelbex-core.mjs';

// The package's version, that of Quelbex.
export function version() {
    return '@QUELBEX_NPM_VERSION@';
}

// A refused call: `message` is the Czech text quelbex-convert prints for it, `status` its exit
// status.
export class QuelbexError extends Error {
    constructor(message, status = 2) {
        super(message);
        this.name = 'QuelbexError';
        this.status = status;
    }
}

let core = null;
let starting = null;
// Asyncify sleeps in one conversion at a time: file conversions wait for each other.
let queue = Promise.resolve();

const isNode = typeof process === 'object' && process.versions != null &&
    process.versions.node != null && typeof window === 'undefined';

async function wasmBytes(wasm) {
    if (wasm instanceof ArrayBuffer || ArrayBuffer.isView(wasm)) {
        return wasm;
    }
    if (typeof Response !== 'undefined' && wasm instanceof Response) {
        return wasm.arrayBuffer();
    }
    const url = wasm instanceof URL ? wasm : new URL(String(wasm), import.meta.url);
    if (url.protocol === 'file:' && isNode) {
        const { readFile } = await import('node:fs/promises');
        return readFile(url);
    }
    const response = await fetch(url);
    if (!response.ok) {
        throw new Error(`${url}: ${response.status} ${response.statusText}`);
    }
    return response.arrayBuffer();
}

// Loads the module once. `wasm`: its URL, a Response or the bytes; by default the .wasm beside
// this file.
export function init(options = {}) {
    if (starting === null) {
        starting = (async () => {
            // expat's hash salt comes from /dev/urandom, which emscripten backs with the global
            // crypto object; Node 18 has it only as webcrypto.
            if (isNode && typeof globalThis.crypto === 'undefined') {
                globalThis.crypto = (await import('node:crypto')).webcrypto;
            }
            const bytes = await wasmBytes(options.wasm ?? new URL('./quelbex-core.wasm',
                import.meta.url));
            core = await createQuelbexCore({
                wasmBinary: bytes,
                print: () => {},
                printErr: () => {},
            });
        })();
        starting.catch(() => {
            starting = null;
        });
    }
    return starting;
}

function started() {
    if (core === null) {
        throw new Error('quelbex: call await init() first');
    }
    return core;
}

const encoder = new TextEncoder();

// Words as NUL-separated UTF-8 in the module's memory; the caller frees the pointer.
function wordsIn(m, words) {
    const bytes = encoder.encode(words.join('\0'));
    const pointer = m._malloc(bytes.length + 1);
    m.HEAPU8.set(bytes, pointer);
    m.HEAPU8[pointer + bytes.length] = 0;
    return [pointer, bytes.length];
}

// The first line of what quelbex-convert wrote on standard error, without the program's name.
function errorOf(m, status) {
    const text = m.UTF8ToString(m._quelbex_last_err());
    const line = text.split('\n')[0].replace(/^quelbex-convert( [a-z]+)?: /, '');
    return new QuelbexError(line, status);
}

function runMode(mode, words) {
    const m = started();
    const [pointer, size] = wordsIn(m, words);
    const modePointer = m._malloc(mode.length + 1);
    m.HEAPU8.set(encoder.encode(mode + '\0'), modePointer);
    let status;
    try {
        status = m._quelbex_run_mode(modePointer, pointer, size);
    } finally {
        m._free(pointer);
        m._free(modePointer);
    }
    if (status !== 0) {
        throw errorOf(m, status);
    }
    return m.UTF8ToString(m._quelbex_last_out()).split('\n').filter((line) => line !== '')
        .map((line) => {
            const tab = line.indexOf('\t');
            return [line.slice(0, tab), line.slice(tab + 1)];
        });
}

// The decimal digits of a number that reads back as the same double, without an exponent,
// which the command line's reader of numbers does not take. Anything else goes to the reader as
// it is written, which refuses it with the command line's message.
function plainNumber(value) {
    if (typeof value !== 'number' || !Number.isFinite(value)) {
        return String(value);
    }
    const text = String(value);
    const e = text.indexOf('e');
    if (e < 0) {
        return text;
    }
    const sign = text[0] === '-' ? '-' : '';
    const mantissa = text.slice(sign.length, e);
    const power = Number(text.slice(e + 1));
    const point = mantissa.indexOf('.');
    const digits = mantissa.replace('.', '');
    const whole = (point < 0 ? mantissa.length : point) + power;  // digits before the point
    if (whole <= 0) {
        return `${sign}0.${'0'.repeat(-whole)}${digits}`;
    }
    if (whole >= digits.length) {
        return sign + digits + '0'.repeat(whole - digits.length);
    }
    return `${sign}${digits.slice(0, whole)}.${digits.slice(whole)}`;
}

// "thirdQuadrant" -> "--third-quadrant"
function optionName(key) {
    return '--' + key.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase());
}

// The options as the command line's words: true for a flag, false or undefined for none.
function optionWords(options, skip) {
    const words = [];
    for (const [key, value] of Object.entries(options ?? {})) {
        if (skip.includes(key) || value === undefined || value === false) {
            continue;
        }
        words.push(value === true ? optionName(key) : `${optionName(key)}=${value}`);
    }
    return words;
}

function values(lines) {
    const result = {};
    for (const [name, value] of lines) {
        result[name] = Number(value);
    }
    return result;
}

// A pair as two numbers or one text in any notation, then the options; with a height, the
// command line's --heights and the height after the pair.
function pairCall(mode, first, second, third) {
    let operands;
    let options;
    if (typeof first === 'string') {
        operands = [first];
        options = second ?? {};
    } else {
        operands = [plainNumber(first), plainNumber(second)];
        options = third ?? {};
    }
    const words = optionWords(options, ['height']);
    if (options.height !== undefined && options.height !== null) {
        words.push('--heights');
        operands.push(plainNumber(options.height));
    }
    return values(runMode(mode, [...words, '--', ...operands]));
}

// A WGS84 point: latitude and longitude in degrees, or one text in any notation.
export function point(latitude, longitude, options) {
    return pairCall('point', latitude, longitude, options);
}

// An S-JTSK pair in either order and sign, or one text in any notation.
export function inverse(a, b, options) {
    return pairCall('inverse', a, b, options);
}

// The point of `text` in every standard notation: [[name, text], ...].
export function notation(text) {
    return runMode('notation', ['--', String(text)]);
}

const MEGABYTE = 1024 * 1024;

// What the module pulls its input from: the bytes of a Uint8Array or a string, or the chunks
// of a Blob's or a ReadableStream's reader.
function inputSource(input) {
    if (typeof input === 'string') {
        input = encoder.encode(input);
    }
    if (input instanceof ArrayBuffer) {
        input = new Uint8Array(input);
    }
    if (ArrayBuffer.isView(input)) {
        const bytes = new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
        return { total: bytes.length, chunk: bytes, reader: null };
    }
    if (typeof Blob !== 'undefined' && input instanceof Blob) {
        return { total: input.size, chunk: null, reader: input.stream().getReader() };
    }
    if (input != null && typeof input.getReader === 'function') {
        return { total: undefined, chunk: null, reader: input.getReader() };
    }
    throw new TypeError('quelbex: the input must be a Uint8Array, an ArrayBuffer, a string, a Blob or a ReadableStream');
}

// Converts `input` as `quelbex-convert file` does with the same options (camelCase):
// { output, badLines: [{ line, text }], message, status }.
export function convertFile(input, options = {}) {
    const run = queue.then(() => convertNow(input, options));
    queue = run.catch(() => {});
    return run;
}

async function convertNow(input, options) {
    const m = started();
    const words = optionWords(options, ['onProgress', 'onOutput']);
    const source = inputSource(input);
    const onProgress = options.onProgress;
    const onOutput = options.onOutput;
    const pieces = [];
    let read = 0;
    let reported = -1;
    let offset = 0;  // into source.chunk
    let failed = null;
    const progress = (ended) => {
        if (onProgress && (ended || Math.floor(read / MEGABYTE) !== Math.floor(reported /
            MEGABYTE))) {
            reported = read;
            onProgress(read, source.total);
        }
    };
    const give = (into, size) => {
        const n = Math.min(size, source.chunk.length - offset);
        m.HEAPU8.set(source.chunk.subarray(offset, offset + n), into);
        offset += n;
        read += n;
        progress(false);
        return n;
    };
    m.quelbexInput = (into, size) => {
        if (source.chunk !== null && offset < source.chunk.length) {
            return give(into, size);
        }
        if (source.reader === null) {
            return 0;
        }
        return (async () => {
            try {
                for (;;) {
                    const { done, value } = await source.reader.read();
                    if (done) {
                        source.reader = null;
                        return 0;
                    }
                    const bytes = typeof value === 'string' ? encoder.encode(value)
                        : new Uint8Array(value.buffer ?? value, value.byteOffset ?? 0,
                            value.byteLength);
                    if (bytes.length > 0) {
                        source.chunk = bytes;
                        offset = 0;
                        return give(into, size);
                    }
                }
            } catch (error) {
                failed = error;
                return -1;
            }
        })();
    };
    m.quelbexOutput = (bytes) => {
        const piece = bytes.slice();
        if (onOutput) {
            onOutput(piece);
        } else {
            pieces.push(piece);
        }
    };
    const [pointer, size] = wordsIn(m, [...words, '--', '-', '-']);
    let status;
    try {
        status = await m.ccall('quelbex_convert_file', 'number', ['number', 'number'],
            [pointer, size], { async: true });
    } finally {
        m._free(pointer);
        m.quelbexInput = null;
        m.quelbexOutput = null;
        if (source.reader !== null) {
            source.reader.cancel().catch(() => {});
        }
    }
    progress(true);
    const err = m.UTF8ToString(m._quelbex_last_err());
    // A wrong call (an unknown option or value) is refused before any byte is read.
    if (status === 2 && err.includes('\nPoužití:\n')) {
        throw errorOf(m, status);
    }
    const lines = [];
    for (let i = 0, n = m._quelbex_bad_line_count(); i < n; ++i) {
        lines.push(m._quelbex_bad_line(i));
    }
    let total = 0;
    for (const piece of pieces) {
        total += piece.length;
    }
    const output = new Uint8Array(total);
    let at = 0;
    for (const piece of pieces) {
        output.set(piece, at);
        at += piece.length;
    }
    const message = err.split('\n').filter((line) => line !== '')
        .map((line) => line.replace(/^quelbex-convert: /, '')).join('\n');
    const result = {
        output,
        badLines: await badLineTexts(input, lines),
        message,
        status,
    };
    if (failed !== null) {
        result.error = failed;
    }
    return result;
}

// Each bad line with its text, where the input can be read again (not a ReadableStream, whose
// bytes are gone): lines end at CR LF, LF or a lone CR, and a Ctrl-Z ends the data, as the
// module reads them.
async function badLineTexts(input, lines) {
    const result = lines.map((line) => ({ line, text: '' }));
    if (lines.length === 0) {
        return result;
    }
    let bytes = null;
    if (typeof input === 'string') {
        bytes = encoder.encode(input);
    } else if (input instanceof ArrayBuffer) {
        bytes = new Uint8Array(input);
    } else if (ArrayBuffer.isView(input)) {
        bytes = new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
    }
    const wanted = new Map();
    for (const entry of result) {
        wanted.set(entry.line, entry);
    }
    const last = Math.max(...lines);
    const decoder = new TextDecoder();
    let number = 1;
    let current = [];
    let afterCr = false;
    const endLine = () => {
        const entry = wanted.get(number);
        if (entry !== undefined) {
            entry.text = decoder.decode(new Uint8Array(current));
        }
        current = [];
        ++number;
    };
    const scan = (chunk) => {
        for (let i = 0; i < chunk.length && number <= last; ++i) {
            const c = chunk[i];
            if (afterCr) {
                afterCr = false;
                if (c === 10) {
                    continue;
                }
            }
            if (c === 26) {
                endLine();
                number = last + 1;
                return false;
            }
            if (c === 10 || c === 13) {
                afterCr = c === 13;
                endLine();
            } else if (wanted.has(number)) {
                current.push(c);
            }
        }
        return number <= last;
    };
    if (bytes !== null) {
        if (scan(bytes)) {
            endLine();
        }
    } else if (typeof Blob !== 'undefined' && input instanceof Blob) {
        const reader = input.stream().getReader();
        let more = true;
        for (;;) {
            const { done, value } = await reader.read();
            if (done) {
                break;
            }
            if (!(more = scan(value))) {
                break;
            }
        }
        reader.cancel().catch(() => {});
        if (more) {
            endLine();
        }
    }
    return result;
}
