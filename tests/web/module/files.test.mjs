// convertFile against the fixture tables of the file command's tests: the same inputs, options
// and expected bytes; and the ways an input may come (bytes, text, Blob, a stream in pieces).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { fixtureBytes, optionsOf, quelbex, readTable, source, wasmMemoryBytes } from './support.mjs';

const { convertFile, point, QuelbexError } = quelbex;

function data(table) {
    return source('tests', 'fileconv', 'data', table);
}

// The bytes of `bytes` as a stream of pieces of `size` bytes.
function streamOf(bytes, size) {
    let at = 0;
    return new ReadableStream({
        pull(controller) {
            if (at >= bytes.length) {
                controller.close();
                return;
            }
            controller.enqueue(bytes.slice(at, at + size));
            at += size;
        },
    });
}

async function checkRow([input, layout, words, expected, skipped], inverse) {
    const options = optionsOf(words, inverse);
    if (layout !== '-') {
        options.layout = layout;
    }
    // Whole, and as a stream whose every piece is awaited: the module then sleeps in each read,
    // on every path a layout and a format take.
    for (const given of [fixtureBytes(input), streamOf(fixtureBytes(input), 5)]) {
        await checkResult(await convertFile(given, options), expected, skipped,
            `${input} ${JSON.stringify(options)}${given instanceof Uint8Array ? '' : ' streamed'}`);
    }
}

async function checkResult(result, expected, skipped, what) {
    assert.deepEqual(Buffer.from(result.output), Buffer.from(fixtureBytes(expected)), what);
    if (skipped === '-') {
        assert.equal(result.status, 0, what);
        assert.equal(result.message, '', what);
        assert.deepEqual(result.badLines, [], what);
    } else {
        assert.equal(result.status, 1, what);
        assert.equal(result.message, `Řádky s chybným formátem nebyly převedeny: ${skipped}`, what);
        const shown = skipped.replace(/, … \(celkem \d+\)$/, '').split(', ').map(Number);
        assert.deepEqual(result.badLines.map((bad) => bad.line), shown, what);
    }
}

test('every row of the forward fixture table gives the expected bytes', async () => {
    for (const row of readTable(data('cases.tsv'))) {
        await checkRow(row, false);
    }
});

test('every row of the way back\'s fixture table gives the expected bytes', async () => {
    for (const row of readTable(data('inverse_cases.tsv'))) {
        await checkRow(row, true);
    }
});

test('an input not in its layout ends with status 2, the message and the records before it',
    async () => {
        for (const [input, layout, message, expected] of readTable(data('refused.tsv'))) {
            for (const given of [fixtureBytes(input), streamOf(fixtureBytes(input), 5)]) {
                const result = await convertFile(given, { layout });
                assert.equal(result.status, 2, input);
                assert.equal(result.message, message, input);
                assert.deepEqual(Buffer.from(result.output), Buffer.from(fixtureBytes(expected)),
                    input);
            }
        }
    });

test('bad lines come with their text', async () => {
    const input = '1, 14.567, 50.345\r\nnot a point\r\n\r\n2, 14.875980, 50.54\rbad again';
    for (const given of [input, new Blob([input])]) {
        const result = await convertFile(given);
        assert.equal(result.status, 1);
        assert.deepEqual(result.badLines,
            [{ line: 2, text: 'not a point' }, { line: 5, text: 'bad again' }]);
    }
});

test('a stream in small pieces, a Blob and a text give the bytes of the whole file', async () => {
    for (const [input, options] of [['gpx/gpx_names.gpx', { layout: 'gpx', separator: 'tab' }],
        ['csv/csv_quotes.csv', { layout: 'csv' }],
        ['ascii_crlf.txt', {}],
        ['heights/inverse_heights.txt', { inverse: true, method: 'cuzk', heights: true }]]) {
        const bytes = fixtureBytes(input);
        const whole = await convertFile(bytes, options);
        for (const size of [1, 7, 4096]) {
            const streamed = await convertFile(streamOf(bytes, size), options);
            assert.deepEqual(streamed.output, whole.output, `${input} in pieces of ${size}`);
            assert.equal(streamed.message, whole.message);
            assert.equal(streamed.status, whole.status);
        }
        const blob = await convertFile(new Blob([bytes]), options);
        assert.deepEqual(blob.output, whole.output, `${input} as a Blob`);
    }
    const text = await convertFile('1, 14.567, 50.345\n');
    assert.equal(new TextDecoder().decode(text.output), '1,1016040.452852,728626.718022,\r\n');
});

test('progress is reported at least every megabyte and at the end', async () => {
    const line = '1, 14.567, 50.345\n';
    const bytes = new TextEncoder().encode(line.repeat(Math.ceil(3.5 * 1024 * 1024 /
        line.length)));
    for (const input of [bytes, streamOf(bytes, 65536), new Blob([bytes])]) {
        const seen = [];
        const pieces = [];
        const result = await convertFile(input, {
            onProgress: (read, total) => seen.push([read, total]),
            onOutput: (piece) => pieces.push(piece),
        });
        assert.equal(result.status, 0);
        assert.equal(result.output.length, 0);
        assert.ok(pieces.length > 1, 'the result comes in pieces');
        assert.equal(pieces.reduce((n, piece) => n + piece.length, 0),
            bytes.length / line.length * '1,1016040.452852,728626.718022,\r\n'.length);
        assert.equal(seen.at(-1)[0], bytes.length);
        let before = 0;
        for (const [read] of seen) {
            assert.ok(read - before <= 1024 * 1024 + 65536, `${before} to ${read}`);
            before = read;
        }
        assert.equal(seen[0][1], input instanceof ReadableStream ? undefined : bytes.length);
    }
});

test('wrong calls are refused with the command line\'s message; the module goes on', async () => {
    const cases = [
        [{ separator: 'pipe' }, 'neznámý oddělovač pipe'],
        [{ colour: 'red' }, 'neznámá volba --colour'],
        [{ outputFormat: 'gpx' }, 'výstup gpx je jen pro převod zpět (--inverse)'],
        [{ columns: 'height' }, 'skupinu sloupců height lze zvolit jen s --heights'],
        [{ heights: true },
            'výšku převádí jen --method cuzk (elipsoidická výška h v ETRS89, normální výška H ' +
            'v Bpv); zveřejněné parametry převádějí body ve výšce 0'],
    ];
    for (const [options, message] of cases) {
        await assert.rejects(convertFile('1, 14.567, 50.345\n', options), (e) => {
            assert.ok(e instanceof QuelbexError);
            assert.equal(e.message, message);
            assert.equal(e.status, 2);
            return true;
        });
        const after = await convertFile(fixtureBytes('ascii_two_lines.txt'));
        assert.deepEqual(after.output, fixtureBytes('two_lines.out'));
    }
});

test('a stream that fails is a read failure, and the lines before it stay', async () => {
    let sent = false;
    const failing = new ReadableStream({
        pull(controller) {
            if (!sent) {
                sent = true;
                controller.enqueue(new TextEncoder().encode('1, 14.567, 50.345\n'));
            } else {
                controller.error(new Error('disk gone'));
            }
        },
    });
    const result = await convertFile(failing);
    assert.equal(result.status, 2);
    assert.equal(new TextDecoder().decode(result.output), '1,1016040.452852,728626.718022,\r\n');
    assert.notEqual(result.message, '');
    assert.equal(result.error.message, 'disk gone');
});

test('points convert while a file waits for its stream; files take turns', async () => {
    let release;
    const gate = new Promise((resolve) => {
        release = resolve;
    });
    const stream = new ReadableStream({
        async pull(controller) {
            await gate;
            controller.enqueue(fixtureBytes('ascii_two_lines.txt'));
            controller.close();
        },
    });
    const first = convertFile(stream);
    const second = convertFile(fixtureBytes('ascii_two_lines.txt'));
    await new Promise((resolve) => setTimeout(resolve, 20));
    assert.equal(point(50.465671925, 14.3986261361111).KrovakX, 1001120.1679404435);
    release();
    const [a, b] = await Promise.all([first, second]);
    assert.deepEqual(a.output, fixtureBytes('two_lines.out'));
    assert.deepEqual(b.output, fixtureBytes('two_lines.out'));
});

test('a stream larger than the memory limit converts with the memory flat', async () => {
    // 70 MB of points, made as they are read: a module that held its input or its result
    // would pass 64 MB of memory. About two seconds.
    const line = '1, 14.567, 50.345\n';
    const block = new TextEncoder().encode(line.repeat(Math.floor(1024 * 1024 / line.length)));
    let left = 70;
    const stream = new ReadableStream({
        pull(controller) {
            if (left-- === 0) {
                controller.close();
            } else {
                controller.enqueue(block);
            }
        },
    });
    let written = 0;
    const result = await convertFile(stream, {
        onOutput: (piece) => {
            written += piece.length;
        },
    });
    assert.equal(result.status, 0);
    assert.equal(written, 70 * block.length / line.length *
        '1,1016040.452852,728626.718022,\r\n'.length);
    assert.ok(wasmMemoryBytes() <= 32 * 1024 * 1024, `${wasmMemoryBytes()} bytes`);
});
