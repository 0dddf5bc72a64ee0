// One point each way and the notations, as quelbex-convert point, inverse and notation give them.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { quelbex, readTable, source } from './support.mjs';

const { point, inverse, notation, QuelbexError, version } = quelbex;

const kPointFields = ['WgsX', 'WgsY', 'WgsZ', 'BesselX', 'BesselY', 'BesselZ', 'LatBessel',
    'LonBessel', 'KrovakX', 'KrovakY'];
const kInverseFields = ['KrovakX', 'KrovakY', 'LatBessel', 'LonBessel', 'BesselX', 'BesselY',
    'BesselZ', 'WgsX', 'WgsY', 'WgsZ', 'LatWgs', 'LonWgs'];

function near(actual, expected, tolerance, what) {
    assert.ok(Math.abs(actual - expected) <= tolerance,
        `${what}: ${actual} is not within ${tolerance} of ${expected}`);
}

test('the window\'s default point gives the values quelbex-convert point prints', () => {
    const c = point(50.465671925, 14.3986261361111);
    assert.deepEqual(Object.keys(c), kPointFields);
    // quelbex-convert point 50.465671925 14.3986261361111, to the last digit
    assert.equal(String(c.KrovakX), '1001120.1679404435');
    assert.equal(String(c.KrovakY), '738666.7817861433');
    assert.equal(String(c.LatBessel), '50.466498659634894');
    assert.equal(String(c.LonBessel), '14.399744996671318');
    assert.equal(String(c.WgsX), '3940268.3975135884');
});

test('the way back gives the values quelbex-convert inverse prints', () => {
    const c = inverse(1001120.1679404435, 738666.7817861433);
    assert.deepEqual(Object.keys(c), kInverseFields);
    near(c.LatWgs, 50.465671925, 1e-9, 'LatWgs');
    near(c.LonWgs, 14.3986261361111, 1e-9, 'LonWgs');
    // either order and sign, and a text in any notation, are the same pair
    assert.deepEqual(inverse(-738666.78, -1001120.17), inverse(1001120.17, 738666.78));
    assert.deepEqual(inverse('Y: 738666,78, X: 1001120,17'), inverse(1001120.17, 738666.78));
    assert.equal(String(inverse(1001120.17, 738666.78).LatWgs), '50.4656719088506');
});

test('the ČÚZK method meets its reference vectors both ways', () => {
    for (const v of readTable(source('tests', 'transform', 'data', 'cuzk_vectors.tsv'), true)) {
        const lat = Number(v.lat);
        const lon = Number(v.lon);
        if (v.X === 'outside') {
            assert.throws(() => point(lat, lon, { method: 'cuzk' }), (e) =>
                e instanceof QuelbexError && e.message ===
                'Bod leží mimo oblast opravné tabulky ČÚZK' && e.status === 2, v.place);
            continue;
        }
        const c = point(lat, lon, { method: 'cuzk' });
        near(c.KrovakX, Number(v.X), 1e-4, `${v.place} X`);
        near(c.KrovakY, Number(v.Y), 1e-4, `${v.place} Y`);
        const back = inverse(Number(v.X), Number(v.Y), { method: 'cuzk' });
        near(back.LatWgs, lat, 1e-9, `${v.place} latitude back`);
        near(back.LonWgs, lon, 1e-9, `${v.place} longitude back`);
    }
});

test('heights: HeightBpv forward and HeightEtrs back meet the vectors', () => {
    for (const v of readTable(source('tests', 'transform', 'data', 'heights_vectors.tsv'), true)) {
        const [lat, lon, h] = [Number(v.lat), Number(v.lon), Number(v.h)];
        if (v.X === 'outside') {
            assert.throws(() => point(lat, lon, { method: 'cuzk', height: h }), QuelbexError);
            continue;
        }
        const c = point(lat, lon, { method: 'cuzk', height: h });
        assert.deepEqual(Object.keys(c), [...kPointFields, 'HeightBpv']);
        near(c.KrovakX, Number(v.X), 1e-4, `${v.place} X`);
        near(c.KrovakY, Number(v.Y), 1e-4, `${v.place} Y`);
        near(c.HeightBpv, Number(v.H), 1e-4, `${v.place} H`);
        const back = inverse(Number(v.X), Number(v.Y), { method: 'cuzk', height: Number(v.H) });
        assert.deepEqual(Object.keys(back), [...kInverseFields, 'HeightEtrs']);
        near(back.LatWgs, lat, 1e-9, `${v.place} latitude back`);
        near(back.HeightEtrs, h, 1e-4, `${v.place} h back`);
    }
});

test('a point in any notation is the point of its numbers', () => {
    assert.deepEqual(point('50,465671925 14,3986261361111'), point(50.465671925, 14.3986261361111));
    const pasted = point('N 50° 27.940 E 014° 23.918');
    // 0.001' of latitude is 1.9 m
    near(pasted.KrovakX, 1001120.168, 2, 'KrovakX');
    const withHeight = point('N 50° 27.940 E 014° 23.918', { method: 'cuzk', height: 300 });
    assert.ok('HeightBpv' in withHeight);
});

test('numbers too small for plain digits in JavaScript reach the reader exactly', () => {
    // String(1e-7) is "1e-7", which the command line's reader refuses
    assert.deepEqual(point(1e-7, 2.5e-8), point('0.0000001 0.000000025'));
    assert.throws(() => point(Number.NaN, 14), QuelbexError);
});

test('notation lists the point in every standard form, as the notation mode does', () => {
    assert.deepEqual(notation('50,4656 14,3986'), [
        ['Degrees', '50.465600000, 14.398600000'],
        ['Geocaching', 'N 50° 27.936 E 014° 23.916'],
        ['DegreesMinutesSeconds', '50°27\'56.160"N 14°23\'54.960"E'],
        ['UTM', '33U 457317.248 5590573.093'],
        ['MGRS', '33U VR 57317 90573'],
        ['S-JTSK/05', '6001127.662 5738669.689'],
        ['ETRS89-XYZ', '3940274.836 1011588.000 4895917.659'],
        ['ETRS89-TM33', '5590573.093 457317.248'],
        ['ETRS89-TM34', '5611249.648 31679.342'],
        ['ETRS89-LAEA', '3048668.022 4633107.636'],
        ['ETRS89-LCC', '2644126.593 4301396.885'],
    ]);
    const sjtsk = notation('Y: 738666,78, X: 1001120,17');
    assert.deepEqual(sjtsk.map(([name]) => name), ['XY', 'YX', 'EPSG5514', 'MinusXMinusY']);
});

test('wrong calls throw the command line\'s Czech message, and the module goes on', () => {
    const cases = [
        [() => point(10, 10, { method: 'cuzk' }), 'Bod leží mimo oblast opravné tabulky ČÚZK'],
        [() => point(50, 14, { method: 'xx' }), 'neznámá metoda převodu xx'],
        [() => point(50, 14, { height: 300 }),
            'výšku převádí jen --method cuzk (elipsoidická výška h v ETRS89, normální výška H ' +
            'v Bpv); zveřejněné parametry převádějí body ve výšce 0'],
        [() => point('Nord 50 14'), 'neznámý znak „o“'],
        [() => inverse('1001120.17 -738666.78'), 'souřadnice S-JTSK mají různá znaménka'],
        [() => notation('Nord 50 14'), '„Nord 50 14“: neznámý znak „o“'],
        [() => point(50, 14, { colour: 'red' }), 'neznámá volba --colour'],
    ];
    for (const [call, message] of cases) {
        assert.throws(call, (e) => {
            assert.ok(e instanceof QuelbexError);
            assert.equal(e.message, message);
            assert.equal(e.status, 2);
            return true;
        });
        assert.equal(point(50.465671925, 14.3986261361111).KrovakX, 1001120.1679404435);
    }
});

test('version is that of the package', () => {
    assert.match(version(), /^\d+\.\d+\.\d+$/);
});
