// The module's bulk call against proj4js, in one Node and on the same points inside the ČÚZK
// table: transform() with both methods and proj4js with the usual EPSG:5514 definition, in
// nanoseconds a point (each time the shortest of REPEAT runs); point() with numbers in
// microseconds a call; and how far proj4js lands from the ČÚZK method, in metres.
//   node bench/web_bulk_bench.mjs PACKAGE_DIR [POINTS] [REPEAT]
import { createRequire } from 'node:module';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [packageDir, pointsText, repeatText] = process.argv.slice(2);
const count = Number(pointsText ?? 1000000);
const repeat = Number(repeatText ?? 3);
const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const proj4 = createRequire(path.join(root, 'web', 'tooling', 'package.json'))('proj4');
const { init, point, transform } = await import(
    pathToFileURL(path.join(packageDir, 'quelbex.js')).href);
await init();

const kEpsg5514 = '+proj=krovak +lat_0=49.5 +lon_0=24.8333333333333 +alpha=30.2881397527778 ' +
    '+k=0.9999 +x_0=0 +y_0=0 +ellps=bessel +towgs84=589,76,480,0,0,0,0 +units=m +no_defs';

// Longitude, latitude over the Czech Republic, 9 decimals, the same every run: points of the
// country's bounding box that the ČÚZK table covers (about two in three), so that both methods
// convert every one.
const lonLat = new Float64Array(count * 2);
let state = 20240611;
const next = () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
};
const candidate = new Float64Array(2);
for (let i = 0; i < count;) {
    candidate[0] = Number((12.1 + next() * 6.7).toFixed(9));
    candidate[1] = Number((48.6 + next() * 2.4).toFixed(9));
    if (transform(candidate, { method: 'cuzk' }).status[0] === 0) {
        lonLat.set(candidate, 2 * i++);
    }
}

// The shortest of `repeat` runs of `run` in milliseconds, wall and processor time (user and
// system: the machine may be shared), and the last run's result.
function shortest(run) {
    let best = Infinity;
    let cpu = Infinity;
    let result;
    for (let i = 0; i < repeat; ++i) {
        const begin = performance.now();
        const used = process.cpuUsage();
        result = run();
        best = Math.min(best, performance.now() - begin);
        const { user, system } = process.cpuUsage(used);
        cpu = Math.min(cpu, (user + system) / 1000);
    }
    return { ms: best, cpuMs: cpu, result };
}

const published = shortest(() => transform(lonLat, { method: 'published' }));
const cuzk = shortest(() => transform(lonLat, { method: 'cuzk' }));
// Into the same array each time: no new 16 MB to allocate and touch.
const reused = new Float64Array(lonLat.length);
const publishedInto = shortest(() => transform(lonLat, { method: 'published', output: reused }));
const converter = proj4('EPSG:4326', kEpsg5514);
const proj = shortest(() => {
    const out = new Float64Array(count * 2);
    for (let i = 0; i < count; ++i) {
        const [east, north] = converter.forward([lonLat[2 * i], lonLat[2 * i + 1]]);
        out[2 * i] = east;
        out[2 * i + 1] = north;
    }
    return out;
});

// point() with numbers, after a warm-up, over the first 100,000 points in turn.
const calls = Math.min(count, 100000);
const pointCalls = () => {
    let sum = 0;
    for (let i = 0; i < calls; ++i) {
        sum += point(lonLat[2 * i + 1], lonLat[2 * i]).KrovakX;
    }
    return sum;
};
pointCalls();
const pointTime = shortest(pointCalls);
// point() with a text still takes the command line's path (its reader of notations).
const textCalls = Math.min(count, 10000);
const texts = Array.from({ length: textCalls }, (_, i) => `${lonLat[2 * i + 1]} ${lonLat[2 * i]}`);
const textTime = shortest(() => {
    let sum = 0;
    for (const text of texts) {
        sum += point(text).KrovakX;
    }
    return sum;
});

// Metres between proj4js and each method, over the points both convert.
function distances(quelbex) {
    const result = [];
    for (let i = 0; i < count; ++i) {
        const de = quelbex[2 * i] - proj.result[2 * i];
        const dn = quelbex[2 * i + 1] - proj.result[2 * i + 1];
        const d = Math.hypot(de, dn);
        if (Number.isFinite(d)) {
            result.push(d);
        }
    }
    return result.sort((a, b) => a - b);
}
function spread(list) {
    return { points: list.length, median: list[Math.floor(list.length / 2)],
        worst: list[list.length - 1], best: list[0] };
}
const nsPerPoint = (ms) => ms * 1e6 / count;
const refused = cuzk.result.status.reduce((n, code) => n + (code !== 0 ? 1 : 0), 0);

const report = {
    node: process.version,
    points: count,
    repeat,
    nsPerPoint: {
        quelbexPublished: nsPerPoint(published.ms),
        quelbexCuzk: nsPerPoint(cuzk.ms),
        quelbexPublishedIntoOneArray: nsPerPoint(publishedInto.ms),
        proj4js: nsPerPoint(proj.ms),
    },
    cpuNsPerPoint: {
        quelbexPublished: nsPerPoint(published.cpuMs),
        quelbexCuzk: nsPerPoint(cuzk.cpuMs),
        quelbexPublishedIntoOneArray: nsPerPoint(publishedInto.cpuMs),
        proj4js: nsPerPoint(proj.cpuMs),
    },
    proj4jsOverQuelbex: {
        published: proj.ms / published.ms,
        cuzk: proj.ms / cuzk.ms,
        publishedIntoOneArray: proj.ms / publishedInto.ms,
        cpuPublished: proj.cpuMs / published.cpuMs,
        cpuCuzk: proj.cpuMs / cuzk.cpuMs,
    },
    cuzkRefused: refused,
    pointNumbersMicroseconds: pointTime.ms * 1000 / calls,
    pointNumbersCpuMicroseconds: pointTime.cpuMs * 1000 / calls,
    pointTextMicroseconds: textTime.ms * 1000 / textCalls,
    proj4jsFromCuzkMetres: spread(distances(cuzk.result.coordinates)),
    proj4jsFromPublishedMetres: spread(distances(published.result.coordinates)),
};
console.log(JSON.stringify(report, null, 2));
