// The WebAssembly module's side of web_module_bench.sh: convertFile on INPUT in this Node, the
// shortest of REPEAT runs from the bytes in memory and once streamed from the file; then the
// module's memory (WebAssembly memory only grows, so its size at the end is its peak). Times in
// milliseconds, wall and processor (user and system) of the shortest run.
//   node bench/web_module_bench.mjs PACKAGE_DIR INPUT REPEAT [options as JSON]
import { createReadStream, readFileSync } from 'node:fs';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { Readable } from 'node:stream';
import { pathToFileURL } from 'node:url';

import { wasmMemoryBytes } from '../tests/web/module/wasm_memory.mjs';

const [packageDir, input, repeatText, optionsText] = process.argv.slice(2);
const repeat = Number(repeatText ?? 3);
const options = JSON.parse(optionsText ?? '{}');

const { init, convertFile } = await import(pathToFileURL(path.join(packageDir, 'quelbex.js')));
const started = performance.now();
await init();
const initMs = performance.now() - started;

let outputBytes = 0;
const count = (piece) => {
    outputBytes += piece.length;
};
const bytes = new Uint8Array(readFileSync(input));
let best = Infinity;
let bestCpu = Infinity;
for (let i = 0; i < repeat; ++i) {
    outputBytes = 0;
    const begin = performance.now();
    const cpu = process.cpuUsage();
    const result = await convertFile(bytes, { ...options, onOutput: count });
    const ms = performance.now() - begin;
    if (ms < best) {
        best = ms;
        const used = process.cpuUsage(cpu);
        bestCpu = (used.user + used.system) / 1000;
    }
    if (result.status === 2) {
        throw new Error(`status ${result.status}: ${result.message}`);
    }
}
const memoryInMemory = wasmMemoryBytes();
const begin = performance.now();
let progressCalls = 0;
const streamed = await convertFile(Readable.toWeb(createReadStream(input)), {
    ...options, onOutput: count, onProgress: () => ++progressCalls,
});
const streamMs = performance.now() - begin;
console.log(JSON.stringify({
    initMs: Math.round(initMs),
    bytesMs: Math.round(best),
    bytesCpuMs: Math.round(bestCpu),
    streamMs: Math.round(streamMs),
    status: streamed.status,
    progressCalls,
    memoryAfterBytes: memoryInMemory,
    memoryPeak: wasmMemoryBytes(),
}));
