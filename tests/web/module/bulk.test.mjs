// Many points at once through the C library (transform, the OpenLayers functions,
// transformGeoJSON) and point()/inverse() with numbers, against the command line's own path:
// the same doubles for every point of the reference tables, and the same errors.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { commandLine } from './command_line.mjs';
import { quelbex, readTable, source } from './support.mjs';

const { point, inverse, transform, transformGeoJSON, olForward, olInverse, statusText,
    QuelbexError } = quelbex;

const kOutside = 'Bod leží mimo oblast opravné tabulky ČÚZK';

function data(name) {
    return readTable(source('tests', 'transform', 'data', name), true);
}

// A generator of the same numbers on every run.
function numbers(seed) {
    let state = seed;
    return () => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return state / 2 ** 32;
    };
}

// Every point of the reference tables with its ellipsoidal height (0 where the table has none),
// the module tests' own points, and points spread over a box larger than the ČÚZK table, with
// the digits of a GPS export.
const kPoints = (() => {
    const points = [];
    for (const name of ['point_conversion.tsv', 'cuzk_vectors.tsv', 'heights_vectors.tsv']) {
        for (const row of data(name)) {
            points.push([Number(row.lat), Number(row.lon), Number(row.h ?? 0)]);
        }
    }
    points.push([50.7358, 15.7397, 1603], [50.0, 15.0, 100], [50.465671925, 14.3986261361111, 0]);
    const next = numbers(20240611);
    for (let i = 0; i < 400; ++i) {
        points.push([Number((48.2 + next() * 3.2).toFixed(9)),
            Number((11.8 + next() * 7.4).toFixed(9)), Number((100 + next() * 1600).toFixed(3))]);
    }
    return points;
})();

// The S-JTSK pairs of the tables (X southing, Y westing) with their Bpv heights, and the command
// line's own results of the points above.
const kPairs = (() => {
    const pairs = [];
    for (const row of data('point_conversion.tsv')) {
        pairs.push([Number(row.KrovakX), Number(row.KrovakY), 0]);
    }
    for (const name of ['cuzk_vectors.tsv', 'heights_vectors.tsv']) {
        for (const row of data(name)) {
            if (row.X !== 'outside') {
                pairs.push([Number(row.X), Number(row.Y), Number(row.H ?? 0)]);
            }
        }
    }
    for (const [lat, lon, h] of kPoints) {
        const c = commandLine('point', [lat, lon], { method: 'cuzk', height: h });
        if (c.error === undefined) {
            pairs.push([c.KrovakX, c.KrovakY, c.HeightBpv]);
        }
    }
    // The ranges' own corners are pairs too; a pair outside the table for the ČÚZK method.
    pairs.push([1300000, 300000, 200], [890000, 140000, 0]);
    return pairs;
})();

const kMethods = ['published', 'cuzk'];

function sameDouble(actual, expected, what) {
    assert.ok(Object.is(actual, expected), `${what}: ${actual} is not ${expected}`);
}

test('every reference point through transform() gives the command line\'s doubles', () => {
    for (const method of kMethods) {
        for (const dimension of [2, 3]) {
            for (const axes of ['5514', '5513']) {
                const input = new Float64Array(kPoints.length * dimension);
                kPoints.forEach(([lat, lon, h], i) => {
                    input.set(dimension === 3 ? [lon, lat, h] : [lon, lat], i * dimension);
                });
                const { coordinates, status } = transform(input, { dimension, method, axes });
                assert.equal(status.length, kPoints.length);
                kPoints.forEach(([lat, lon, h], i) => {
                    const heights = dimension === 3 && method === 'cuzk';
                    const c = commandLine('point', [lat, lon],
                        heights ? { method, height: h } : { method });
                    const at = i * dimension;
                    const what = `${method} ${dimension}D ${axes} ${lat} ${lon}`;
                    if (c.error !== undefined) {
                        assert.equal(c.error, kOutside, what);
                        assert.equal(status[i], 1, what);
                        assert.deepEqual([...coordinates.subarray(at, at + dimension)],
                            new Array(dimension).fill(Infinity), what);
                        return;
                    }
                    assert.equal(status[i], 0, what);
                    if (axes === '5514') {
                        sameDouble(coordinates[at], -c.KrovakY, `${what} east`);
                        sameDouble(coordinates[at + 1], -c.KrovakX, `${what} north`);
                    } else {
                        sameDouble(coordinates[at], c.KrovakX, `${what} X`);
                        sameDouble(coordinates[at + 1], c.KrovakY, `${what} Y`);
                    }
                    if (dimension === 3) {
                        // The published key converts no heights: z stays as it was.
                        sameDouble(coordinates[at + 2], heights ? c.HeightBpv : h, `${what} z`);
                    }
                });
            }
        }
    }
});

test('every reference pair back through transform() gives the command line\'s doubles', () => {
    for (const method of kMethods) {
        for (const dimension of [2, 3]) {
            for (const axes of ['5514', '5513']) {
                const input = new Float64Array(kPairs.length * dimension);
                kPairs.forEach(([x, y, h], i) => {
                    const pair = axes === '5514' ? [-y, -x] : [x, y];
                    input.set(dimension === 3 ? [...pair, h] : pair, i * dimension);
                });
                const { coordinates, status } = transform(input, {
                    dimension, method, axes, inverse: true,
                });
                kPairs.forEach(([x, y, h], i) => {
                    const heights = dimension === 3 && method === 'cuzk';
                    const c = commandLine('inverse', [x, y],
                        heights ? { method, height: h } : { method });
                    const at = i * dimension;
                    const what = `${method} ${dimension}D ${axes} back ${x} ${y}`;
                    if (c.error !== undefined) {
                        assert.equal(c.error, kOutside, what);
                        assert.equal(status[i], 1, what);
                        assert.ok(coordinates.subarray(at, at + dimension)
                            .every((v) => v === Infinity), what);
                        return;
                    }
                    assert.equal(status[i], 0, what);
                    sameDouble(coordinates[at], c.LonWgs, `${what} longitude`);
                    sameDouble(coordinates[at + 1], c.LatWgs, `${what} latitude`);
                    if (dimension === 3) {
                        sameDouble(coordinates[at + 2], heights ? c.HeightEtrs : h, `${what} z`);
                    }
                });
            }
        }
    }
});

// point() and inverse() as before they went straight to the library: the same keys in the same
// order, the same doubles, the same errors.
function sameAsCommandLine(actual, expected, what) {
    if (expected.error !== undefined) {
        assert.throws(actual, (e) => e instanceof QuelbexError && e.message === expected.error &&
            e.status === 2, what);
        return;
    }
    const result = actual();
    assert.deepEqual(Object.keys(result), Object.keys(expected), what);
    for (const key of Object.keys(expected)) {
        sameDouble(result[key], expected[key], `${what} ${key}`);
    }
}

test('point() with numbers gives the command line\'s values and errors', () => {
    for (const [lat, lon, h] of kPoints) {
        for (const options of [{}, { method: 'published' }, { method: 'cuzk' },
            { method: 'cuzk', height: h }, { height: h }]) {
            sameAsCommandLine(() => point(lat, lon, options), commandLine('point', [lat, lon],
                options), `point ${lat} ${lon} ${JSON.stringify(options)}`);
        }
    }
});

test('inverse() with numbers reads the pair in either order and sign, as the command line does',
    () => {
        for (const [x, y, h] of kPairs) {
            for (const pair of [[x, y], [y, x], [-y, -x], [-x, -y], [x, -y], [0, y]]) {
                for (const options of [{}, { method: 'cuzk' }, { method: 'cuzk', height: h }]) {
                    sameAsCommandLine(() => inverse(pair[0], pair[1], options),
                        commandLine('inverse', pair, options),
                        `inverse ${pair} ${JSON.stringify(options)}`);
                }
            }
        }
    });

test('point() and inverse() with numbers leave every other call to the command line', () => {
    const cases = [
        [() => point(50, 14, { method: 'xx' }), 'neznámá metoda převodu xx'],
        [() => point(50, 14, { method: null }), 'neznámá metoda převodu null'],
        [() => point(50, 14, { colour: 'red' }), 'neznámá volba --colour'],
        [() => point(91, 14), 'šířka a délka musí být stupně WGS84, šířka od -90 do 90, ' +
            'délka od -180 do 180'],
        [() => point(50, 14, { method: 'cuzk', height: Number.NaN }),
            'výška musí být číslo v metrech s desetinnou tečkou'],
        [() => inverse(1001120.17, -738666.78), 'souřadnice S-JTSK mají různá znaménka'],
        [() => inverse(1001120.17, 738666.78, { height: 300 }),
            'výšku převádí jen --method cuzk (elipsoidická výška h v ETRS89, normální výška H ' +
            'v Bpv); zveřejněné parametry převádějí body ve výšce 0'],
    ];
    for (const [call, message] of cases) {
        assert.throws(call, (e) => e instanceof QuelbexError && e.message === message, message);
    }
    // A height given as a text is read by the command line, as before.
    assert.deepEqual(point(50, 15, { method: 'cuzk', height: '100' }),
        point(50, 15, { method: 'cuzk', height: 100 }));
    // -0 reaches the command line as "0"
    assert.deepEqual(point(-0, -0), commandLine('point', [0, 0]));
    assert.deepEqual(point(50, 14, { method: false, height: undefined, heights: false }),
        commandLine('point', [50, 14]));
});

test('a point that is not converted gets its status and infinity in every value', () => {
    const rows = [
        // x, y[, z], method, inverse, status
        [[Number.NaN, 50], 'published', false, 2],
        [[14, Number.NaN], 'cuzk', false, 2],
        [[Infinity, 50], 'published', false, 3],
        [[14, -Infinity], 'published', false, 3],
        [[14, 91], 'published', false, 3],
        [[181, 50], 'published', false, 3],
        [[10, 10], 'cuzk', false, 1],
        [[14, 50, Number.NaN], 'cuzk', false, 2],
        [[14, 50, Infinity], 'cuzk', false, 3],
        [[10, 10, 300], 'published', false, 0],
        [[Number.NaN, -1001120.17], 'published', true, 2],
        [[0, 0], 'published', true, 3],
        [[-738666.78, 1001120.17], 'published', true, 3],
        [[-100000, -1001120.17], 'published', true, 3],
        [[-300000, -1300000], 'cuzk', true, 1],
        [[-738666.78, -1001120.17, Infinity], 'cuzk', true, 3],
    ];
    for (const [values, method, back, code] of rows) {
        const dimension = values.length;
        const { coordinates, status } = transform(new Float64Array(values),
            { dimension, method, inverse: back });
        const what = `${values} ${method}${back ? ' back' : ''}`;
        assert.equal(status[0], code, what);
        if (code !== 0) {
            assert.deepEqual([...coordinates], new Array(dimension).fill(Infinity), what);
        }
    }
    // The texts the library gives for them; the table's is the command line's message.
    assert.equal(statusText(1), kOutside);
    assert.equal(statusText(0), 'Bod byl převeden');
    assert.equal(statusText(2), 'Souřadnice není číslo');
});

test('interleaved values: z travels with its point, and each point is the same alone', () => {
    const flat = [14.4213, 50.0875, 1000, 15.7397, 50.7358, 1603, 10, 10, 5];
    const three = transform(new Float64Array(flat), { dimension: 3 });
    const two = transform(new Float64Array(flat.filter((_, i) => i % 3 !== 2)));
    for (let i = 0; i < 3; ++i) {
        sameDouble(three.coordinates[3 * i], two.coordinates[2 * i], 'east');
        sameDouble(three.coordinates[3 * i + 1], two.coordinates[2 * i + 1], 'north');
        sameDouble(three.coordinates[3 * i + 2], flat[3 * i + 2], 'z as it was');
        const alone = transform(new Float64Array(flat.slice(3 * i, 3 * i + 3)),
            { dimension: 3, method: 'cuzk' });
        const together = transform(new Float64Array(flat), { dimension: 3, method: 'cuzk' });
        assert.deepEqual([...alone.coordinates], [...together.coordinates.subarray(3 * i,
            3 * i + 3)]);
    }
    // A plain array works as well, and the input stays as it was.
    const plain = [14.4213, 50.0875];
    assert.deepEqual([...transform(plain).coordinates], [...transform(new Float64Array(plain))
        .coordinates]);
    assert.deepEqual(plain, [14.4213, 50.0875]);
    // Into a given array, or in place.
    const values = new Float64Array(flat);
    const into = new Float64Array(flat.length);
    assert.equal(transform(values, { dimension: 3, output: into }).coordinates, into);
    assert.deepEqual(into, three.coordinates);
    assert.equal(transform(values, { dimension: 3, output: values }).coordinates, values);
    assert.deepEqual(values, three.coordinates);
    const empty = transform(new Float64Array(0), { dimension: 3 });
    assert.equal(empty.coordinates.length, 0);
    assert.equal(empty.status.length, 0);
});

test('wrong calls of transform() are refused before anything is converted', () => {
    assert.throws(() => transform(new Float64Array(4), { dimension: 4 }), TypeError);
    assert.throws(() => transform(new Float64Array(5)), TypeError);
    assert.throws(() => transform(new Float64Array(6), { dimension: 3, axes: '3857' }), TypeError);
    assert.throws(() => transform('14 50'), TypeError);
    assert.throws(() => transform(new Float64Array(4), { output: new Float64Array(2) }), TypeError);
    assert.throws(() => transform([14, 50], { output: [0, 0] }), TypeError);
    assert.throws(() => transform(new Float64Array(2), { method: 'xx' }), (e) =>
        e instanceof QuelbexError && e.message === 'neznámá metoda převodu xx');
});

test('the OpenLayers functions work as ol/proj calls them', () => {
    const lonLat = [14.4213, 50.0875, 15.7397, 50.7358];
    const expected = [...transform(new Float64Array(lonLat), { method: 'cuzk' }).coordinates];
    const forward = olForward({ method: 'cuzk' });
    const back = olInverse({ method: 'cuzk' });
    // A geometry's flat coordinates: a new array, then in place (output is the input).
    const fresh = forward(lonLat, undefined, 2);
    assert.ok(Array.isArray(fresh));
    assert.deepEqual(fresh, expected);
    assert.deepEqual(lonLat, [14.4213, 50.0875, 15.7397, 50.7358]);
    const inPlace = lonLat.slice();
    assert.equal(forward(inPlace, inPlace, 2), inPlace);
    assert.deepEqual(inPlace, expected);
    // One coordinate, as addCoordinateTransforms hands it over, with its z too.
    assert.deepEqual(forward([14.4213, 50.0875]), expected.slice(0, 2));
    assert.deepEqual(forward([14.4213, 50.0875, 300]), [...expected.slice(0, 2), 300]);
    // And back, to a ten-thousandth of a millimetre.
    const again = back(fresh, undefined, 2);
    again.forEach((value, i) => assert.ok(Math.abs(value - lonLat[i]) < 1e-9, `${i}`));
    // XYZ: z copied by default, converted as a height with heights: true.
    const xyz = [14.4213, 50.0875, 300, 15.7397, 50.7358, 1603];
    const kept = forward(xyz, undefined, 3);
    assert.deepEqual([kept[2], kept[5]], [300, 1603]);
    assert.deepEqual([kept[0], kept[1], kept[3], kept[4]], expected);
    const converted = olForward({ method: 'cuzk', heights: true })(xyz, undefined, 3);
    assert.deepEqual([...converted], [...transform(new Float64Array(xyz),
        { method: 'cuzk', dimension: 3 }).coordinates]);
    // XYZM with the stride of OpenLayers' newer calls: only x, y converted, the rest kept.
    const xyzm = [14.4213, 50.0875, 300, 7, 15.7397, 50.7358, 1603, 8];
    const four = forward(xyzm, undefined, 2, 4);
    assert.deepEqual(four, [expected[0], expected[1], 300, 7, expected[2], expected[3], 1603, 8]);
    // 5513 both ways
    const x = olForward({ axes: '5513' })([14.4213, 50.0875]);
    assert.ok(x[0] > 1000000 && x[1] > 700000);
    const lonLatBack = olInverse({ axes: '5513' })(x);
    assert.ok(Math.abs(lonLatBack[0] - 14.4213) < 1e-9 && Math.abs(lonLatBack[1] - 50.0875) < 1e-9);
    // A point the method refuses is infinite, as OpenLayers takes an unprojectable point.
    assert.deepEqual(forward([10, 10]), [Infinity, Infinity]);
});

// A FeatureCollection with every geometry type, ids, properties, foreign members and boxes.
function collection() {
    return {
        type: 'FeatureCollection',
        name: 'body',
        crs: { type: 'name', properties: { name: 'urn:ogc:def:crs:OGC:1.3:CRS84' } },
        features: [
            { type: 'Feature', id: 1, properties: { name: 'Sněžka', tags: ['vrchol'] },
                geometry: { type: 'Point', coordinates: [15.7397, 50.7358, 1603] } },
            { type: 'Feature', id: 'b', properties: null,
                geometry: { type: 'MultiPoint', coordinates: [[14.4213, 50.0875], [16.6, 49.2]] } },
            { type: 'Feature', properties: { n: 2 }, bbox: [14.4, 50.0, 14.5, 50.1],
                geometry: { type: 'LineString', coordinates: [[14.4, 50.0], [14.5, 50.1]] } },
            { type: 'Feature', properties: {}, geometry: { type: 'MultiLineString',
                coordinates: [[[14.4, 50.0], [14.5, 50.1]], [[15, 49], [15.1, 49.1], [15.2, 49]]] } },
            { type: 'Feature', properties: {}, style: { stroke: '#f00' }, geometry: {
                type: 'Polygon', coordinates: [[[14, 50], [15, 50], [15, 49], [14, 50]],
                    [[14.2, 49.8], [14.3, 49.8], [14.3, 49.7], [14.2, 49.8]]] } },
            { type: 'Feature', properties: {}, geometry: { type: 'MultiPolygon',
                coordinates: [[[[14, 50], [15, 50], [15, 49], [14, 50]]],
                    [[[16, 49.5], [16.5, 49.5], [16.5, 49], [16, 49.5]]]] } },
            { type: 'Feature', properties: { kind: 'mix' }, geometry: { type: 'GeometryCollection',
                geometries: [{ type: 'Point', coordinates: [17, 49.5, 250, 42] },
                    { type: 'LineString', coordinates: [[17, 49.5], [17.1, 49.6]] }] } },
            { type: 'Feature', properties: { empty: true }, geometry: null },
        ],
    };
}

function positionsOf(value, into = []) {
    if (typeof value[0] === 'number') {
        into.push(value);
    } else {
        value.forEach((inner) => positionsOf(inner, into));
    }
    return into;
}

function allPositions(object) {
    if (object.type === 'FeatureCollection') {
        return object.features.flatMap(allPositions);
    }
    if (object.type === 'Feature') {
        return object.geometry === null ? [] : allPositions(object.geometry);
    }
    if (object.type === 'GeometryCollection') {
        return object.geometries.flatMap(allPositions);
    }
    return positionsOf(object.coordinates);
}

test('transformGeoJSON converts every position of every geometry type, keeping the rest', () => {
    for (const method of kMethods) {
        const input = collection();
        const before = structuredClone(input);
        const result = transformGeoJSON(input, { method });
        assert.deepEqual(input, before, 'the input is untouched');
        assert.deepEqual(result.crs, { type: 'name',
            properties: { name: 'urn:ogc:def:crs:EPSG::5514' } });
        assert.equal(result.name, 'body');
        result.features.forEach((feature, i) => {
            assert.equal(feature.properties, input.features[i].properties, 'properties kept');
            assert.equal(feature.id, input.features[i].id);
            assert.equal(feature.geometry?.type, input.features[i].geometry?.type);
        });
        assert.deepEqual(result.features[4].style, { stroke: '#f00' });
        assert.equal(result.features[7].geometry, null);
        const source = allPositions(input);
        const converted = allPositions(result);
        assert.equal(converted.length, source.length);
        source.forEach((position, i) => {
            // Heights only with the ČÚZK method, and only where a position has one.
            const dimension = method === 'cuzk' && position.length >= 3 ? 3 : 2;
            const one = transform(new Float64Array(position.slice(0, dimension)),
                { method, dimension }).coordinates;
            assert.deepEqual(converted[i], [...one, ...position.slice(dimension)], `${i}`);
        });
        // The box is measured again around the converted positions.
        const line = result.features[2].geometry.coordinates;
        assert.deepEqual(result.features[2].bbox, [Math.min(line[0][0], line[1][0]),
            Math.min(line[0][1], line[1][1]), Math.max(line[0][0], line[1][0]),
            Math.max(line[0][1], line[1][1])]);
        // And back: no crs member, the positions where they were.
        const back = transformGeoJSON(result, { method, inverse: true });
        assert.equal('crs' in back, false);
        allPositions(back).forEach((position, i) => {
            assert.ok(Math.abs(position[0] - source[i][0]) < 1e-9 &&
                Math.abs(position[1] - source[i][1]) < 1e-9, `${i} back`);
            if (method === 'cuzk' && source[i].length >= 3) {
                assert.ok(Math.abs(position[2] - source[i][2]) < 1e-4, `${i} height back`);
            }
        });
    }
});

test('transformGeoJSON takes a lone geometry or feature, and 5513', () => {
    const p = transformGeoJSON({ type: 'Point', coordinates: [14.4213, 50.0875] },
        { axes: '5513' });
    assert.deepEqual(p, { type: 'Point', coordinates: [...transform([14.4213, 50.0875],
        { axes: '5513' }).coordinates], crs: { type: 'name',
        properties: { name: 'urn:ogc:def:crs:EPSG::5513' } } });
    const f = transformGeoJSON({ type: 'Feature', properties: { a: 1 }, geometry: null });
    assert.deepEqual(f.properties, { a: 1 });
});

test('transformGeoJSON names the position the library refuses, and refuses what is no GeoJSON',
    () => {
        const input = collection();
        input.features[3].geometry.coordinates[1][2] = [10, 10];
        assert.throws(() => transformGeoJSON(input, { method: 'cuzk' }), (e) => {
            assert.ok(e instanceof QuelbexError);
            assert.equal(e.message, `features[3].geometry.coordinates[1][2]: ${kOutside}`);
            assert.equal(e.path, 'features[3].geometry.coordinates[1][2]');
            return true;
        });
        const nan = { type: 'LineString', coordinates: [[14, 50], [14, Number.NaN]] };
        assert.throws(() => transformGeoJSON(nan), (e) =>
            e.message === 'coordinates[1]: Souřadnice není číslo');
        assert.throws(() => transformGeoJSON({ type: 'Circle', coordinates: [14, 50] }),
            TypeError);
        assert.throws(() => transformGeoJSON({ type: 'Point', coordinates: [14] }), TypeError);
        assert.throws(() => transformGeoJSON({ type: 'Point', coordinates: ['14', 50] }),
            TypeError);
        assert.throws(() => transformGeoJSON({ type: 'FeatureCollection' }), TypeError);
    });
