// A million points in one transform() call go through the module in chunks: its memory stays
// where it was, far below the 24 MB of the array, and every chunk's points are where they belong.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { quelbex, wasmMemoryBytes } from './support.mjs';

const { transform } = quelbex;

test('a million points convert in chunks without the module\'s memory growing', () => {
    const count = 1000000;
    const input = new Float64Array(count * 3);
    for (let i = 0; i < count; ++i) {
        input[3 * i] = 12.1 + (i % 6700) / 1000;
        input[3 * i + 1] = 48.6 + Math.floor(i / 6700) / 62;
        input[3 * i + 2] = i;
    }
    const before = wasmMemoryBytes();
    const { coordinates, status } = transform(input, { dimension: 3 });
    assert.equal(wasmMemoryBytes(), before);
    assert.ok(before < input.byteLength, `${before} bytes of memory`);
    assert.ok(status.every((code) => code === 0));
    // Points on both sides of every chunk's edge, and some between, each converted alone.
    const edges = [0, 12345, count - 1];
    for (let edge = 65536; edge < count; edge += 65536) {
        edges.push(edge - 1, edge);
    }
    for (const i of edges) {
        const alone = transform(input.subarray(3 * i, 3 * i + 3), { dimension: 3 }).coordinates;
        assert.deepEqual([...coordinates.subarray(3 * i, 3 * i + 3)], [...alone], `point ${i}`);
    }
});
