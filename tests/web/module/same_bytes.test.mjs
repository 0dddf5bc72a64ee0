// The million generated points of the native builds' same-bytes test, converted by the module,
// must hash to the values in tests/cli/data/same_bytes.tsv, which the Linux build gives.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { optionsOf, quelbex, readTable, source } from './support.mjs';

const kPoints = 1000000;

// As same_bytes_test.cpp writes them: xorshift64 from the same seed, "id, a, b, height" with a
// and b from `low` over `span` with `decimals` decimals, the height 100.000 to 1699.999. The
// 64-bit state in two 32-bit halves, and every product below 2^53, so that doubles are exact:
// BigInt would take seconds longer.
function generatedPoints(aLow, aSpan, bLow, bSpan, decimals) {
    let high = 0x0139408d;  // 88172645463325252
    let low = 0xcbbf7a44;
    const next = () => {
        let h = high;
        let l = low;
        h ^= (h << 13) | (l >>> 19);
        l ^= l << 13;
        l ^= (l >>> 7) | (h << 25);
        h ^= h >>> 7;
        h ^= (h << 17) | (l >>> 15);
        l ^= l << 17;
        high = h >>> 0;
        low = l >>> 0;
    };
    // (high * 2^32 + low) mod m, for m below 2^36
    const modulo = (m) => {
        const shifted = (((high % m) * 0x10000) % m) * 0x10000 % m;
        return (shifted + low) % m;
    };
    const scale = 10 ** decimals;
    const aRange = aSpan * scale;
    const bRange = bSpan * scale;
    // Straight into bytes: a million template strings take seconds.
    const bytes = new Uint8Array(kPoints * 64);
    let at = 0;
    const put = (text) => {
        for (let k = 0; k < text.length; ++k) {
            bytes[at++] = text.charCodeAt(k);
        }
    };
    const putDigits = (value, width) => {  // at least `width` digits, zeros in front
        const end = at + Math.max(width, String(value).length);
        for (let k = end - 1; k >= at; --k, value = Math.floor(value / 10)) {
            bytes[k] = 48 + (value % 10);
        }
        at = end;
    };
    for (let i = 1; i <= kPoints; ++i) {
        next();
        const a = modulo(aRange);
        next();
        const b = modulo(bRange);
        next();
        const h = modulo(1600000);
        putDigits(i, 1);
        put(', ');
        putDigits(aLow + Math.floor(a / scale), 1);
        put('.');
        putDigits(a % scale, decimals);
        put(', ');
        putDigits(bLow + Math.floor(b / scale), 1);
        put('.');
        putDigits(b % scale, decimals);
        put(', ');
        putDigits(100 + Math.floor(h / 1000), 1);
        put('.');
        putDigits(h % 1000, 3);
        put('\n');
    }
    return bytes.subarray(0, at);
}

// FNV-1a, 64 bits, in two 32-bit halves: its prime is 2^40 + 0x1b3.
function hashOf(bytes) {
    let high = 0xcbf29ce4;
    let low = 0x84222325;
    for (let i = 0; i < bytes.length; ++i) {
        low = (low ^ bytes[i]) >>> 0;
        const lowProduct = low * 0x1b3;
        const lowKept = lowProduct >>> 0;
        high = (high * 0x1b3 + (lowProduct - lowKept) / 0x100000000 + ((low << 8) >>> 0)) >>> 0;
        low = lowKept;
    }
    return high.toString(16).padStart(8, '0') + low.toString(16).padStart(8, '0');
}

test('a million points give the native builds\' bytes', async () => {
    const inputs = {
        forward: generatedPoints(11, 8, 48, 3, 9),
        back: generatedPoints(900000, 360000, 420000, 520000, 3),
    };
    const rows = readTable(source('tests', 'cli', 'data', 'same_bytes.tsv'));
    assert.ok(rows.length > 0);
    for (const [name, direction, words, hash] of rows) {
        const inverse = direction === 'back';
        const options = optionsOf(words, inverse);
        if (!inverse) {
            options.layout = 'ascii';
        }
        const result = await quelbex.convertFile(inputs[direction], options);
        assert.ok(result.status <= 1, `${name}: ${result.message}`);
        assert.equal(hashOf(result.output), hash, name);
    }
});
