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
// The values of one point (13 doubles at most) and, after them, the height handed in.
const kValuesBlockBytes = 14 * 8;
const kHeightOffset = 13 * 8;
let valuesBlock = 0;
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
            const m = await createQuelbexCore({
                wasmBinary: bytes,
                print: () => {},
                printErr: () => {},
            });
            // point() and inverse() with numbers read their values from here: no allocation
            // per call. Kept for the module's life.
            valuesBlock = m._malloc(kValuesBlockBytes);
            core = m;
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

// The library's number for a method name; -1 for anything the command line must judge.
function methodCode(method) {
    if (method === undefined || method === 'published') {
        return 0;
    }
    return method === 'cuzk' ? 1 : -1;
}

// The method and height of point()'s and inverse()'s options for the library; false where the
// command line's path must read them (another option, a height that is no number): its texts
// and errors stay the only ones.
let quickMethod = 0;
let quickHeight;
function quickOptions(options) {
    quickMethod = 0;
    quickHeight = undefined;
    if (options === undefined || options === null) {
        return true;
    }
    for (const key in options) {
        if (!Object.hasOwn(options, key)) {
            continue;
        }
        const value = options[key];
        if (key === 'method') {
            if (value === false) {
                continue;
            }
            quickMethod = methodCode(value);
            if (quickMethod < 0) {
                return false;
            }
        } else if (key === 'height') {
            if (value === undefined || value === null) {
                continue;
            }
            if (typeof value !== 'number') {
                return false;
            }
            quickHeight = value + 0;  // -0 reaches the command line as "0"
        } else if (value !== undefined && value !== false) {
            return false;
        }
    }
    return true;
}

// A point's values straight from the library, or null when it does not convert it: the command
// line's path then throws its own error.
function pointByNumbers(latitude, longitude, options) {
    if (!quickOptions(options)) {
        return null;
    }
    const m = started();
    const f = m.HEAPF64;
    const at = valuesBlock >> 3;
    let height = 0;
    if (quickHeight !== undefined) {
        f[at + 13] = quickHeight;
        height = valuesBlock + kHeightOffset;
    }
    if (m._quelbex_point(quickMethod, latitude + 0, longitude + 0, height, valuesBlock) !== 0) {
        return null;
    }
    const result = {
        WgsX: f[at], WgsY: f[at + 1], WgsZ: f[at + 2],
        BesselX: f[at + 3], BesselY: f[at + 4], BesselZ: f[at + 5],
        LatBessel: f[at + 6], LonBessel: f[at + 7],
        KrovakX: f[at + 8], KrovakY: f[at + 9],
    };
    if (height !== 0) {
        result.HeightBpv = f[at + 10];
    }
    return result;
}

function inverseByNumbers(a, b, options) {
    if (!quickOptions(options)) {
        return null;
    }
    const m = started();
    const f = m.HEAPF64;
    const at = valuesBlock >> 3;
    let height = 0;
    if (quickHeight !== undefined) {
        f[at + 13] = quickHeight;
        height = valuesBlock + kHeightOffset;
    }
    // The bridge reads the two numbers as the command line's inverse does (either order and
    // sign); -1 for a pair it refuses.
    if (m._quelbex_inverse_numbers(quickMethod, a + 0, b + 0, height, valuesBlock) !== 0) {
        return null;
    }
    const result = {
        KrovakX: f[at], KrovakY: f[at + 1], LatBessel: f[at + 2], LonBessel: f[at + 3],
        BesselX: f[at + 4], BesselY: f[at + 5], BesselZ: f[at + 6],
        WgsX: f[at + 7], WgsY: f[at + 8], WgsZ: f[at + 9],
        LatWgs: f[at + 10], LonWgs: f[at + 11],
    };
    if (height !== 0) {
        result.HeightEtrs = f[at + 12];
    }
    return result;
}

// A WGS84 point: latitude and longitude in degrees, or one text in any notation.
export function point(latitude, longitude, options) {
    if (typeof latitude === 'number' && typeof longitude === 'number') {
        const result = pointByNumbers(latitude, longitude, options);
        if (result !== null) {
            return result;
        }
    }
    return pairCall('point', latitude, longitude, options);
}

// An S-JTSK pair in either order and sign, or one text in any notation.
export function inverse(a, b, options) {
    if (typeof a === 'number' && typeof b === 'number') {
        const result = inverseByNumbers(a, b, options);
        if (result !== null) {
            return result;
        }
    }
    return pairCall('inverse', a, b, options);
}

const kAxes = { 5514: 0, 5513: 1 };
// Points per call of the library: a chunk of x, y, z takes 1.6 MB of the module's heap, whatever
// the array's size.
const kChunkPoints = 65536;

// The library's codes for transform()'s options; a method it does not know gets the command
// line's own error.
function bulkSettings(options) {
    const method = methodCode(options?.method);
    if (method < 0) {
        pairCall('point', 50, 14, { method: options.method });
        throw new TypeError(`quelbex: unknown method ${options.method}`);
    }
    const axes = kAxes[options?.axes ?? '5514'];
    if (axes === undefined) {
        throw new TypeError(`quelbex: axes must be '5514' or '5513', not ${options.axes}`);
    }
    return { method, axes, inverse: options?.inverse === true };
}

// Converts `count` points of `input` into `output` (either may be a typed or a plain array, and
// they may be the same), each point `stride` values from the last: x, y first, then the height
// where `heights` says so, the rest copied. Through one heap block, chunk by chunk, converted in
// place: the library takes strides, so interleaved values need no reshuffling.
function bulk(m, settings, input, output, count, stride, heights, status) {
    if (count === 0) {
        return 0;
    }
    const chunk = Math.min(count, kChunkPoints);
    const doubles = chunk * stride;
    const block = m._malloc(doubles * 8 + chunk);
    if (block === 0) {
        throw new RangeError('quelbex: out of WebAssembly memory');
    }
    const bytes = stride * 8;
    const statusAt = block + doubles * 8;
    // x, y = longitude, latitude forward (the library takes latitude first) and east, north
    // (5514) or X, Y (5513) back; the two outputs are the same places the other way round.
    const latitude = block + 8;
    const longitude = block;
    const height = heights ? block + 16 : 0;
    const typedIn = input instanceof Float64Array;
    const typedOut = output instanceof Float64Array;
    let converted = 0;
    try {
        for (let start = 0; start < count; start += chunk) {
            const n = Math.min(chunk, count - start);
            const first = start * stride;
            const end = first + n * stride;
            const heap = m.HEAPF64.subarray(block >> 3, (block >> 3) + n * stride);
            if (typedIn) {
                heap.set(input.subarray(first, end));
            } else {
                for (let i = first; i < end; ++i) {
                    heap[i - first] = input[i];
                }
            }
            const done = settings.inverse
                ? m._quelbex_transform(settings.method, 1, settings.axes, n, longitude, bytes,
                    latitude, bytes, height, bytes, latitude, bytes, longitude, bytes, height,
                    bytes, statusAt, 1)
                : m._quelbex_transform(settings.method, 0, settings.axes, n, latitude, bytes,
                    longitude, bytes, height, bytes, longitude, bytes, latitude, bytes, height,
                    bytes, statusAt, 1);
            if (done < 0) {
                throw new Error('quelbex: the library refused the call');
            }
            converted += done;
            if (typedOut) {
                output.set(heap, first);
            } else {
                for (let i = first; i < end; ++i) {
                    output[i] = heap[i - first];
                }
            }
            if (status !== null) {
                status.set(m.HEAPU8.subarray(statusAt, statusAt + n), start);
            }
        }
    } finally {
        m._free(block);
    }
    return converted;
}

// Many points at once: `coordinates` interleaved x, y[, z] as GeoJSON and OpenLayers order them
// (longitude, latitude[, h] forward; east, north[, H] of EPSG:5514, or X, Y of 5513, back).
export function transform(coordinates, options = {}) {
    const m = started();
    const settings = bulkSettings(options);
    const dimension = options?.dimension ?? 2;
    if (dimension !== 2 && dimension !== 3) {
        throw new TypeError(`quelbex: dimension must be 2 or 3, not ${dimension}`);
    }
    if (coordinates === null || typeof coordinates !== 'object' ||
        typeof coordinates.length !== 'number' || coordinates.length % dimension !== 0) {
        throw new TypeError(`quelbex: coordinates must be an array of ${dimension} values a point`);
    }
    const count = coordinates.length / dimension;
    // A caller's own array (the input itself, to convert in place) spares a new one each call.
    const output = options?.output ?? new Float64Array(coordinates.length);
    if (!(output instanceof Float64Array) || output.length !== coordinates.length) {
        throw new TypeError('quelbex: output must be a Float64Array as long as the coordinates');
    }
    const status = new Uint8Array(count);
    // Only the ČÚZK method converts heights; the published key keeps z as it is (its points
    // lie at height 0), as proj4js does with a projection that has no heights.
    const heights = dimension === 3 && settings.method === 1;
    const converted = bulk(m, settings, coordinates, output, count, dimension, heights, status);
    if (dimension === 3 && !heights && converted < count) {
        for (let i = 0; i < count; ++i) {
            if (status[i] !== 0) {
                output[3 * i + 2] = Infinity;
            }
        }
    }
    return { coordinates: output, status };
}

// The Czech text of a point's status, as the library gives it.
export function statusText(status) {
    const m = started();
    return m.UTF8ToString(m._quelbex_status_text(status));
}

// An OpenLayers TransformFunction: (input, output, dimension, stride) over a flat array of
// coordinates, in place when output is input. `heights`: with the ČÚZK method and a dimension
// of 3, the third value is converted as a height; otherwise it is copied, as OpenLayers copies
// what a transform does not handle.
function olTransform(options, inverse) {
    const settings = bulkSettings({ ...options, inverse });
    const heights = options?.heights === true && settings.method === 1;
    return (input, output, dimension, stride) => {
        const m = started();
        const size = dimension > 1 ? dimension : 2;
        const step = stride > size ? stride : size;
        // A copy keeps whatever is not converted (z, m, or the z of one coordinate handed over
        // alone, as ol/proj's coordinate transforms do).
        if (output === undefined) {
            output = input.slice();
        }
        const count = Math.floor(input.length / step);
        bulk(m, settings, input, output, count, step, heights && size >= 3, null);
        return output;
    };
}

// For OpenLayers' ol/proj: EPSG:4326 (longitude, latitude) to EPSG:5514 (or 5513).
export function olForward(options = {}) {
    return olTransform(options, false);
}

// For OpenLayers' ol/proj: EPSG:5514 (or 5513) back to EPSG:4326.
export function olInverse(options = {}) {
    return olTransform(options, true);
}

// How deep positions lie in each geometry's coordinates.
const kPositionDepth = {
    Point: 0, MultiPoint: 1, LineString: 1, MultiLineString: 2, Polygon: 2, MultiPolygon: 3,
};

function pathText(segments) {
    return segments.join('').replace(/^\./, '');
}

// Copies a GeoJSON object: new objects and positions, every other member as it is. Each
// position goes through `visit(position, segments)`, which returns its copy; an object with a
// bbox is noted with the range of its positions, so that the box can be measured again.
function copyGeoJSON(object, visit, boxes, segments) {
    if (object === null || typeof object !== 'object' || Array.isArray(object)) {
        throw new TypeError(`quelbex: ${pathText(segments) || 'the object'} is no GeoJSON object`);
    }
    const copy = { ...object };
    delete copy.crs;
    const first = visit.count;
    if (object.type === 'FeatureCollection') {
        segments.push('.features');
        copy.features = mapMember(object.features, segments, (feature) =>
            copyGeoJSON(feature, visit, boxes, segments));
        segments.pop();
    } else if (object.type === 'Feature') {
        if (object.geometry !== null && object.geometry !== undefined) {
            segments.push('.geometry');
            copy.geometry = copyGeoJSON(object.geometry, visit, boxes, segments);
            segments.pop();
        }
    } else if (object.type === 'GeometryCollection') {
        segments.push('.geometries');
        copy.geometries = mapMember(object.geometries, segments, (geometry) =>
            copyGeoJSON(geometry, visit, boxes, segments));
        segments.pop();
    } else if (Object.hasOwn(kPositionDepth, object.type)) {
        segments.push('.coordinates');
        copy.coordinates = copyPositions(object.coordinates, kPositionDepth[object.type], visit,
            segments);
        segments.pop();
    } else {
        throw new TypeError(`quelbex: ${pathText(segments) || 'the object'} has an unknown ` +
            `GeoJSON type ${object.type}`);
    }
    if (Array.isArray(object.bbox)) {
        boxes.push({ copy, first, end: visit.count, size: object.bbox.length >= 6 ? 3 : 2 });
    }
    return copy;
}

function mapMember(array, segments, copy) {
    if (!Array.isArray(array)) {
        throw new TypeError(`quelbex: ${pathText(segments)} is no array`);
    }
    return array.map((item, i) => {
        segments.push(`[${i}]`);
        const result = copy(item);
        segments.pop();
        return result;
    });
}

function copyPositions(coordinates, depth, visit, segments) {
    if (depth === 0) {
        return visit(coordinates, segments);
    }
    return mapMember(coordinates, segments, (inner) =>
        copyPositions(inner, depth - 1, visit, segments));
}

// Every position of a GeoJSON object converted, in a new object: Feature, FeatureCollection or
// any geometry. All positions go to the library in one call (two with the ČÚZK method when some
// have heights and some not). A position the library refuses throws a QuelbexError that names it.
export function transformGeoJSON(object, options = {}) {
    const m = started();
    const settings = bulkSettings(options);
    const withHeights = settings.method === 1;
    const positions = [];
    const visit = (position, segments) => {
        if (!Array.isArray(position) || position.length < 2 ||
            !position.every((value) => typeof value === 'number')) {
            throw new TypeError(`quelbex: ${pathText(segments)} is no position (numbers)`);
        }
        const copy = position.slice();
        positions.push(copy);
        visit.count = positions.length;
        return copy;
    };
    visit.count = 0;
    const boxes = [];
    const result = copyGeoJSON(object, visit, boxes, []);
    // Positions with and without a height (with the ČÚZK method), each group in one call.
    const groups = [{ dimension: 2, heights: false, members: [] },
        { dimension: 3, heights: true, members: [] }];
    for (let i = 0; i < positions.length; ++i) {
        groups[withHeights && positions[i].length >= 3 ? 1 : 0].members.push(i);
    }
    for (const { dimension, heights, members } of groups) {
        const count = members.length;
        if (count === 0) {
            continue;
        }
        const flat = new Float64Array(count * dimension);
        for (let k = 0; k < count; ++k) {
            const position = positions[members[k]];
            for (let j = 0; j < dimension; ++j) {
                flat[k * dimension + j] = position[j];
            }
        }
        const status = new Uint8Array(count);
        if (bulk(m, settings, flat, flat, count, dimension, heights, status) < count) {
            const failed = status.findIndex((code) => code !== 0);
            throw failedPosition(object, members[failed], status[failed]);
        }
        for (let k = 0; k < count; ++k) {
            const position = positions[members[k]];
            for (let j = 0; j < dimension; ++j) {
                position[j] = flat[k * dimension + j];
            }
        }
    }
    for (const { copy, first, end, size } of boxes) {
        copy.bbox = boxOf(positions, first, end, size);
        if (copy.bbox === null) {
            delete copy.bbox;
        }
    }
    if (!settings.inverse) {
        const code = options?.axes === '5513' ? '5513' : '5514';
        result.crs = { type: 'name', properties: { name: `urn:ogc:def:crs:EPSG::${code}` } };
    }
    return result;
}

// The QuelbexError for the position numbered `index` in the order of the walk, named by its
// path in the object, with the library's text for its status.
function failedPosition(object, index, status) {
    let path = '';
    let seen = 0;
    const find = (position, segments) => {
        if (seen++ === index) {
            path = pathText(segments);
        }
        return position;
    };
    find.count = 0;
    copyGeoJSON(object, find, [], []);
    const error = new QuelbexError(`${path}: ${statusText(status)}`);
    error.path = path;
    return error;
}

// The box around positions first..end-1: [minX, minY, maxX, maxY] or with z, or null for none.
function boxOf(positions, first, end, size) {
    if (end <= first) {
        return null;
    }
    for (let i = first; i < end; ++i) {
        size = Math.min(size, positions[i].length);
    }
    const low = new Array(size).fill(Infinity);
    const high = new Array(size).fill(-Infinity);
    for (let i = first; i < end; ++i) {
        for (let j = 0; j < size; ++j) {
            const value = positions[i][j];
            if (value < low[j]) {
                low[j] = value;
            }
            if (value > high[j]) {
                high[j] = value;
            }
        }
    }
    return [...low, ...high];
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
