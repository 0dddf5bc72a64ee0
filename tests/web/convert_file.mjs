// quelbex-convert file through the WebAssembly module, for the tests that compare its bytes with
// the native build's:
//   node tests/web/convert_file.mjs PACKAGE_DIR [file options] INPUT OUTPUT
// PACKAGE_DIR holds the built package (build-web/web/module/package). The options are the
// command line's (--method cuzk, --columns=planar,wgs, --inverse, ...). The input is streamed
// from its file and the result written in pieces; messages go to standard error as the command
// line writes them, and the exit status is the command line's.
import { createReadStream, createWriteStream } from 'node:fs';
import path from 'node:path';
import { Readable } from 'node:stream';
import { pathToFileURL } from 'node:url';

const [packageDir, ...args] = process.argv.slice(2);
if (packageDir === undefined || args.length < 2) {
    process.stderr.write('usage: node convert_file.mjs PACKAGE_DIR [options] INPUT OUTPUT\n');
    process.exit(2);
}
const { init, convertFile, QuelbexError } =
    await import(pathToFileURL(path.join(packageDir, 'quelbex.js')).href);
await init();

// "--third-quadrant" -> thirdQuadrant; a value after the option or after "=".
const options = {};
const words = args.slice(0, -2);
const kFlags = ['--third-quadrant', '--header', '--inverse', '--heights'];
for (let i = 0; i < words.length; ++i) {
    const [name, given] = words[i].split(/=(.*)/s);
    const key = name.replace(/^--/, '').replace(/-([a-z])/g, (_, c) => c.toUpperCase());
    options[key] = kFlags.includes(name) ? true : given ?? words[++i];
}
const [inputName, outputName] = args.slice(-2);
const output = createWriteStream(outputName);
// The pieces come synchronously from the module; the stream buffers what the disk has not taken.
options.onOutput = (piece) => {
    output.write(piece);
};
let status;
try {
    const result = await convertFile(Readable.toWeb(createReadStream(inputName)), options);
    for (const line of result.message.split('\n').filter((text) => text !== '')) {
        process.stderr.write(`quelbex-convert: ${line}\n`);
    }
    status = result.status;
} catch (error) {
    if (!(error instanceof QuelbexError)) {
        throw error;
    }
    process.stderr.write(`quelbex-convert: ${error.message}\n`);
    status = error.status;
}
await new Promise((resolve) => output.end(resolve));
process.exit(status);
