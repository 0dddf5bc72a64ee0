// Every call of the package, as a web developer writes them: `tsc --noEmit` checks them against
// index.d.ts, and the package test runs the compiled calls.
import {
    convertFile, init, inverse, notation, point, QuelbexError, version,
    type FileResult, type InverseResult, type PointResult,
} from 'quelbex';

export async function example(wasm?: Uint8Array): Promise<string[]> {
    await init(wasm === undefined ? {} : { wasm });
    const lines: string[] = [`quelbex ${version()}`];
    const published: PointResult = point(50.465671925, 14.3986261361111);
    const cuzk = point(50.7358, 15.7397, { method: 'cuzk', height: 1603 });
    const pasted = point('N 50° 27.940 E 014° 23.918');
    lines.push(`${published.KrovakX} ${published.KrovakY}`, `${cuzk.HeightBpv}`,
        `${pasted.LatBessel}`);
    const back: InverseResult = inverse(-738666.78, -1001120.17, { method: 'cuzk', height: 300 });
    const text = inverse('Y: 738666,78, X: 1001120,17');
    lines.push(`${back.LatWgs} ${back.LonWgs} ${back.HeightEtrs}`, `${text.LatWgs}`);
    for (const [name, form] of notation('50,4656 14,3986')) {
        lines.push(`${name}: ${form}`);
    }
    const result: FileResult = await convertFile('1, 14.567, 50.345\n', {
        layout: 'ascii',
        method: 'published',
        columns: 'planar,wgs',
        thirdQuadrant: false,
        header: true,
        separator: 'semicolon',
        inverse: false,
        outputFormat: 'text',
        heights: false,
        onProgress: (read: number, total: number | undefined) => {
            lines.push(`read ${read} of ${total ?? '?'}`);
        },
    });
    lines.push(new TextDecoder().decode(result.output), `${result.status} ${result.message}`);
    for (const bad of result.badLines) {
        lines.push(`${bad.line}: ${bad.text}`);
    }
    try {
        point('Nord 50 14');
    } catch (error) {
        if (error instanceof QuelbexError) {
            lines.push(`${error.status} ${error.message}`);
        }
    }
    return lines;
}
