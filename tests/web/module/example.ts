// Every call of the package, as a web developer writes them: `tsc --noEmit` checks them against
// index.d.ts, and the package test runs the compiled calls.
import {
    convertFile, init, inverse, notation, olForward, olInverse, point, QuelbexError, statusText,
    transform, transformGeoJSON, version,
    type FileResult, type GeoJSONFeatureCollection, type InverseResult, type OpenLayersTransform,
    type PointResult, type TransformResult,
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
    const bulk: TransformResult = transform(new Float64Array([14.4213, 50.0875, 300]), {
        dimension: 3, method: 'cuzk', inverse: false, axes: '5514',
    });
    const [east, north, bpv] = bulk.coordinates;
    lines.push(`${east} ${north} ${bpv} ${bulk.status[0]} ${statusText(bulk.status[0])}`);
    const back2 = transform([-738666.78, -1001120.17], { inverse: true, axes: '5514' });
    lines.push(`${back2.coordinates[0]} ${back2.coordinates[1]}`);
    const inPlace = new Float64Array([14.4213, 50.0875]);
    transform(inPlace, { output: inPlace });
    lines.push(`${inPlace[0]} ${inPlace[1]}`);
    // As ol/proj calls a TransformFunction: flat coordinates, an output array, the dimension.
    const forward: OpenLayersTransform = olForward({ method: 'cuzk', axes: '5514' });
    const inverseOl: OpenLayersTransform = olInverse({ method: 'cuzk', heights: true });
    const flat: number[] = forward([14.4213, 50.0875, 15.7397, 50.7358], undefined, 2);
    lines.push(`${inverseOl(flat, flat, 2).join(' ')}`);
    const features: GeoJSONFeatureCollection = {
        type: 'FeatureCollection',
        features: [{
            type: 'Feature', properties: { name: 'Sněžka' },
            geometry: { type: 'Point', coordinates: [15.7397, 50.7358, 1603] },
        }],
    };
    const converted = transformGeoJSON(features, { method: 'cuzk' });
    const geometry = converted.features[0].geometry;
    if (geometry !== null && geometry.type === 'Point') {
        lines.push(`${converted.crs?.properties.name} ${geometry.coordinates.join(' ')}`);
    }
    try {
        transformGeoJSON({ type: 'Point', coordinates: [10, 10] }, { method: 'cuzk' });
    } catch (error) {
        if (error instanceof QuelbexError) {
            lines.push(`${error.path}: ${error.message}`);
        }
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
