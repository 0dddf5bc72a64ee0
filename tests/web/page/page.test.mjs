// The page in a real browser: Debian's chromium, headless, driven by puppeteer-core, against the
// same server that `./dev.sh web-start` runs. One browser for every test.
//   QUELBEX_WEB_SITE    the assembled site folder
//   QUELBEX_WEB_SINGLE  the self-contained quelbex.html
//   QUELBEX_WEB_OUT     where the screenshots and the million points' time are written
//   QUELBEX_FIXTURES    tests/fileconv/data
//   QUELBEX_CHROMIUM    the browser (default /usr/bin/chromium)
//   QUELBEX_WEB_TOOLING the folder whose node_modules hold puppeteer-core and axe-core
import assert from 'node:assert/strict';
import {createWriteStream, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {pathToFileURL} from 'node:url';

import {startServer} from '../../../web/page/serve.mjs';

const site = process.env.QUELBEX_WEB_SITE;
const single = process.env.QUELBEX_WEB_SINGLE;
const out = process.env.QUELBEX_WEB_OUT ?? mkdtempSync(join(tmpdir(), 'quelbex-page-'));
const fixtures = process.env.QUELBEX_FIXTURES;
// The npm tools live in the build's own folder, not beside this file.
const tool = createRequire(join(process.env.QUELBEX_WEB_TOOLING ?? process.cwd(), 'package.json'));
const puppeteer = tool('puppeteer-core');
const axeSource = readFileSync(tool.resolve('axe-core/axe.min.js'), 'utf8');

let server;
let origin;
let browser;
let work;

before(async () => {
    mkdirSync(out, {recursive: true});
    work = mkdtempSync(join(tmpdir(), 'quelbex-page-work-'));
    server = await startServer(site, 0);
    origin = `http://127.0.0.1:${server.address().port}`;
    browser = await puppeteer.launch({
        executablePath: process.env.QUELBEX_CHROMIUM ?? '/usr/bin/chromium',
        headless: true,
        // The machine's network is closed: the browser's own connections must not be tried.
        args: [
            '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--disable-dev-shm-usage', '--lang=cs-CZ', `--user-data-dir=${join(work, 'profile')}`
        ],
    });
});

after(async () => {
    await browser?.close();
    server?.close();
    rmSync(work, {recursive: true, force: true});
});

// A fresh page on the site, the module ready.
const kDesktop = {
    width: 1280,
    height: 800
};

async function openPage(viewport = kDesktop, {bypassPolicy = false} = {}) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    // axe is added as a script of its own, which the page's policy would refuse
    await page.setBypassCSP(bypassPolicy);
    await page.goto(`${origin}/`, {waitUntil: 'load'});
    await page.waitForSelector('body[data-ready="true"]', {timeout: 20000});
    return page;
}

async function setField(page, id, text) {
    await page.$eval(`#${id}`, (field, value) => {
        field.value = value;
    }, text);
}

async function values(page, ids) {
    return page.evaluate(
        (list) => Object.fromEntries(list.map((id) => [id, document.getElementById(id).value])),
        ids);
}

async function paste(page, id, text) {
    await page.$eval(`#${id}`, (field, value) => {
        const data = new DataTransfer();
        data.setData('text/plain', value);
        field.dispatchEvent(
            new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    }, text);
}

// Waits until the file conversion has ended, and fails with the page's message if it offered
// no result.
async function waitForResult(page, timeout = 20000) {
    await page.waitForFunction(
        () => document.getElementById('download') !== null ||
            !document.getElementById('convertFile').disabled,
        {timeout});
    if (await page.$('#download') === null) {
        assert.fail(`no result: ${await page.$eval('#fileStatus', (e) => e.textContent)}`);
    }
}

async function choose(page, id, value) { await page.select(`#${id}`, value); }

async function tick(page, id, checked) {
    await page.$eval(`#${id}`, (box, on) => {
        if (box.checked !== on) {
            box.click();
        }
    }, checked);
}

// The shown results are the command line's values (quelbex-convert point / inverse, whose
// full-length output is quoted beside each row) to the window's 15 significant digits, with the
// decimal comma.
describe('one point', () => {
    let page;
    before(async () => {
        page = await openPage();
    });
    after(async () => page.close());

    const kTyped = [
        {
            name: 'the default point, typed decimal degrees',
            method: 'published',
            fields: {Wsirka: '50,465671925', Wdelka: '14.3986261361111'},
            // KrovakX 1001120.1679404435, KrovakY 738666.7817861433,
            // LatBessel 50.466498659634894, LonBessel 14.399744996671318
            expected: {
                Jx: '-1001120,16794044',
                Jy: '-738666,781786143',
                Jsirka: '50,4664986596349',
                Jdelka: '14,3997449966713'
            },
        },
        {
            name: 'degrees, minutes and seconds',
            method: 'published',
            degrees: true,
            // 50°30′ and 14°15′ exactly: the same point as `point 50.5 14.25`
            fields: {Wfi_s: '50', Wfi_m: '30', Wfi_v: '0', Wl_s: '14', Wl_m: '15', Wl_v: '0'},
            // KrovakX 995886.7938449426, KrovakY 748589.1980084766,
            // LatBessel 50.500835569581504, LonBessel 14.25110034421327
            expected: {
                Jx: '-995886,793844943',
                Jy: '-748589,198008477',
                Jsirka: '50,5008355695815',
                Jdelka: '14,2511003442133',
                Wsirka: '50,5',
                Wdelka: '14,25'
            },
        },
        {
            name: 'the ČÚZK method with a height',
            method: 'cuzk',
            fields: {Wsirka: '50.7358', Wdelka: '15.7397', height: '1603'},
            // `point --method cuzk 50.7358 15.7397 1603`: KrovakX 983443.7707712611,
            // KrovakY 640661.0941707543, HeightBpv 1559.375129504852
            expected:
                {Jx: '-983443,770771261', Jy: '-640661,094170754', Jvyska: '1559,37512950485'},
        },
    ];
    for (const row of kTyped) {
        test(row.name, async () => {
            await choose(page, 'method', row.method);
            await page.click(row.degrees ? '#RadioDegree' : '#RadioDecimal');
            for (const [id, text] of Object.entries(row.fields)) {
                await setField(page, id, text);
            }
            await page.click('#Button1');
            await page.waitForFunction(() => document.getElementById('Jx').value !== '');
            assert.deepEqual(await values(page, Object.keys(row.expected)), row.expected);
            assert.equal(await page.$eval('#pointError', (e) => e.textContent), '');
            await page.$$eval('input[readonly]', (fields) => fields.forEach((f) => (f.value = '')));
        });
    }

    test('a pasted notation fills both fields and converts as its text does', async () => {
        await choose(page, 'method', 'published');
        await page.click('#RadioDecimal');
        await paste(page, 'Wdelka', 'N 50° 27.940 E 014° 23.918');
        // `notation`: Degrees 50.465666667, 14.398633333
        assert.deepEqual(
            await values(page, ['Wsirka', 'Wdelka']),
            {Wsirka: '50,465666667', Wdelka: '14,398633333'});
        await page.focus('#Wsirka');
        await page.keyboard.press('Enter');  // Enter converts
        await page.waitForFunction(() => document.getElementById('Jx').value !== '');
        // `point "N 50° 27.940 E 014° 23.918"`: KrovakX 1001120.8171520133,
        // KrovakY 738666.3554988967, LatBessel 50.466493400452, LonBessel 14.399752194502387
        assert.deepEqual(await values(page, ['Jx', 'Jy', 'Jsirka', 'Jdelka']), {
            Jx: '-1001120,81715201',
            Jy: '-738666,355498897',
            Jsirka: '50,466493400452',
            Jdelka: '14,3997521945024',
        });
    });

    test('pasted into the degree fields, the seconds are rounded to a millionth', async () => {
        await page.click('#RadioDegree');
        await paste(page, 'Wfi_s', '50°27\'56,419" s. š., 14°23\'55,054" v. d.');
        assert.deepEqual(
            await values(page, ['Wfi_s', 'Wfi_m', 'Wfi_v', 'Wl_s', 'Wl_m', 'Wl_v']),
            {Wfi_s: '50', Wfi_m: '27', Wfi_v: '56,419', Wl_s: '14', Wl_m: '23', Wl_v: '55,054'});
        await page.click('#RadioDecimal');
    });

    const kRefused = [
        {
            name: 'a field that is no number',
            field: 'Wsirka',
            text: '50,4x',
            paste: false,
            message: '\'50,4x\' není platné číslo'
        },
        {
            name: 'a pasted text that is no point',
            field: 'Wsirka',
            text: '50.1N 14.2S',
            paste: true,
            message: 'obě souřadnice jsou zeměpisné šířky (N/S)'
        },
    ];
    for (const row of kRefused) {
        test(`${row.name} is reported and changes no result`, async () => {
            await choose(page, 'method', 'published');
            await setField(page, 'Wsirka', '50.465671925');
            await setField(page, 'Wdelka', '14.3986261361111');
            await page.click('#Button1');
            await page.waitForFunction(() => document.getElementById('Jx').value !== '');
            const before = await values(page, ['Jx', 'Wsirka', 'Wdelka']);
            if (row.paste) {
                await paste(page, row.field, row.text);
            } else {
                await setField(page, row.field, row.text);
                await page.click('#Button1');
            }
            await page.waitForFunction(
                () => document.getElementById('pointError').textContent !== '');
            assert.match(
                await page.$eval('#pointError', (e) => e.textContent),
                new RegExp(row.message.replace(/[()]/g, '\\$&')));
            assert.equal((await values(page, ['Jx']))['Jx'], before.Jx);
            if (row.paste) {
                assert.deepEqual(
                    await values(page, ['Wsirka', 'Wdelka']),
                    {Wsirka: before.Wsirka, Wdelka: before.Wdelka});
            }
        });
    }

    test('outside the ČÚZK table: the command line\'s message, no value', async () => {
        await choose(page, 'method', 'cuzk');
        await setField(page, 'Wsirka', '40');
        await setField(page, 'Wdelka', '14');
        await setField(page, 'height', '0');
        await page.$$eval('input[readonly]', (fields) => fields.forEach((f) => (f.value = '')));
        await page.click('#Button1');
        await page.waitForFunction(() => document.getElementById('pointError').textContent !== '');
        assert.match(
            await page.$eval('#pointError', (e) => e.textContent),
            /Bod leží mimo oblast opravné tabulky ČÚZK/);
        assert.equal((await values(page, ['Jx']))['Jx'], '');
        await choose(page, 'method', 'published');
    });

    const kBack = [
        {
            name: 'the way back from the default point\'s -x -y',
            method: 'published',
            fields: {ZJ1: '-1001120,16794044', ZJ2: '-738666.781786143'},
            // `inverse -- -1001120.16794044 -738666.781786143`: LatWgs 50.465671924999405,
            // LonWgs 14.398626136109904, LatBessel 50.46649865963471, LonBessel 14.399744996671354
            expected: {
                ZWsirka: '50,4656719249994',
                ZWdelka: '14,3986261361099',
                ZJsirka: '50,4664986596347',
                ZJdelka: '14,3997449966714'
            },
        },
        {
            name: 'the way back by the ČÚZK method with H',
            method: 'cuzk',
            fields: {ZJ1: '983443,77077', ZJ2: '640661,09417', ZJvyska: '1559,37513'},
            // `inverse --method cuzk 983443.77077 640661.09417 1559.37513`:
            // LatWgs 50.73580000001842, LonWgs 15.739700000031473, HeightEtrs 1603.000000494951
            expected: {
                ZWsirka: '50,7358000000184',
                ZWdelka: '15,7397000000315',
                ZWvyska: '1603,00000049495'
            },
        },
    ];
    for (const row of kBack) {
        test(row.name, async () => {
            await choose(page, 'method', row.method);
            for (const [id, text] of Object.entries(row.fields)) {
                await setField(page, id, text);
            }
            await page.click('#ZButton1');
            await page.waitForFunction(() => document.getElementById('ZWsirka').value !== '');
            assert.deepEqual(await values(page, Object.keys(row.expected)), row.expected);
            await page.$$eval('input[readonly]', (fields) => fields.forEach((f) => (f.value = '')));
        });
    }

    test('"Kopírovat jako" offers the notations of the result', async () => {
        await choose(page, 'method', 'published');
        await setField(page, 'Wsirka', '50.465671925');
        await setField(page, 'Wdelka', '14.3986261361111');
        await page.click('#Button1');
        await page.waitForFunction(() => document.getElementById('Jx').value !== '');
        await page.click('details[data-from="Jx Jy"] summary');
        await page.waitForSelector('details[data-from="Jx Jy"] button');
        const forms = await page.$$eval(
            'details[data-from="Jx Jy"] button',
            (buttons) => buttons.map((b) => [b.dataset.form, b.textContent]));
        assert.deepEqual(forms.map(([name]) => name), ['XY', 'YX', 'EPSG5514', 'MinusXMinusY']);
        assert.equal(forms[2][1], '−Y −X (EPSG:5514, mapové portály): -738666.782 -1001120.168');
    });
});

// Files chosen in `file` give the bytes that the command line's `file` writes (the expected
// files of the C++ tests), offered under the window's proposed name.
describe('files', () => {
    let page;
    before(async () => {
        page = await openPage();
    });
    after(async () => page.close());

    async function convert({
        input,
        inverse = false,
        layout,
        method = 'published',
        columns,
        header = false,
        separator = 'comma',
        thirdQuadrant = false,
        heights = false,
        outputFormat = 'text'
    }) {
        await choose(page, 'method', method);
        await tick(page, 'inverse', inverse);
        await choose(page, 'layout', layout);
        await choose(page, 'outputFormat', outputFormat);
        if (columns) {
            await page.$$eval(
                '#columns input', (boxes, chosen) => boxes.forEach((box) => {
                    box.checked = chosen.includes(box.value);
                }),
                columns);
        }
        await tick(page, 'header', header);
        await tick(page, 'thirdQuadrant', thirdQuadrant);
        await choose(page, 'separator', separator);
        if (method === 'cuzk') {
            await tick(page, 'heights', heights);
        }
        const picker = await page.$('#file');
        await picker.uploadFile(join(fixtures, input));
        await page.click('#convertFile');
        await waitForResult(page);
        const name = await page.$eval('#download', (link) => link.download);
        const bytes = await page.evaluate(async () => {
            const response = await fetch(document.getElementById('download').href);
            return Array.from(new Uint8Array(await response.arrayBuffer()));
        });
        const report = await page.$eval('#report', (e) => e.innerText);
        const bad = await page.$$eval('#report li', (items) => items.map((item) => item.value));
        return {name, bytes: Buffer.from(bytes), report, bad};
    }

    const kFiles = [
        {
            name: 'a GPX file',
            input: 'gpx/gpx11_mixed.gpx',
            layout: 'gpx',
            columns: ['planar', 'wgs'],
            header: true,
            expected: 'gpx/gpx11_mixed.out',
            proposed: 'gpx11_mixed_jtsk.txt'
        },
        {
            name: 'a spreadsheet CSV',
            input: 'csv/csv_semicolon_comma.csv',
            layout: 'csv',
            columns: ['planar'],
            header: true,
            separator: 'semicolon',
            expected: 'csv/csv_semicolon_comma_header.out',
            proposed: 'csv_semicolon_comma_jtsk.txt'
        },
        {
            name: 'a plain list',
            input: 'ascii_two_lines.txt',
            layout: 'ascii',
            columns: ['planar'],
            expected: 'two_lines.out',
            proposed: 'ascii_two_lines_jtsk.txt'
        },
        {
            name: 'every column, tab and header',
            input: 'ascii_two_lines.txt',
            layout: 'ascii',
            columns: ['planar', 'geographic', 'wgs'],
            separator: 'tab',
            header: true,
            expected: 'two_lines_all_tab_header.out',
            proposed: 'ascii_two_lines_jtsk.txt'
        },
        {
            name: 'the surveyor\'s list',
            input: 'waypoint_three.txt',
            layout: 'waypoint',
            outputFormat: 'points',
            expected: 'waypoint_three_points.out',
            proposed: 'waypoint_three_jtsk.txt'
        },
        {
            name: 'heights by the ČÚZK method',
            input: 'heights/ascii_heights.txt',
            layout: 'ascii',
            method: 'cuzk',
            heights: true,
            columns: ['planar', 'wgs'],
            header: true,
            expected: 'heights/ascii_heights.out',
            proposed: 'ascii_heights_jtsk.txt',
            bad: [13, 17, 26, 34, 39]
        },
        {
            name: 'the way back',
            input: 'inverse_notations.txt',
            inverse: true,
            layout: 'ascii',
            columns: ['wgs', 'geographic', 'planar'],
            separator: 'tab',
            header: true,
            expected: 'inverse_notations_all_tab_header.out',
            proposed: 'inverse_notations_wgs84.txt'
        },
        {
            name: 'the way back into GPX',
            input: 'inverse_notations.txt',
            inverse: true,
            layout: 'ascii',
            outputFormat: 'gpx',
            expected: 'inverse_notations.gpx',
            proposed: 'inverse_notations_wgs84.gpx'
        },
    ];
    for (const row of kFiles) {
        test(`${row.name} gives the command line's bytes`, async () => {
            const result = await convert(row);
            assert.equal(result.name, row.proposed);
            assert.ok(
                result.bytes.equals(readFileSync(join(fixtures, row.expected))),
                `${row.expected} differs:\n${result.bytes.toString('latin1')}`);
            assert.deepEqual(result.bad, row.bad ?? []);
        });
    }

    test('a file dropped on the input box converts as a chosen one', async () => {
        await choose(page, 'method', 'published');
        await tick(page, 'inverse', false);
        await choose(page, 'layout', 'ascii');
        await choose(page, 'outputFormat', 'text');
        await page.$$eval('#columns input', (boxes) => boxes.forEach((box) => {
            box.checked = box.value === 'planar';
        }));
        await tick(page, 'header', false);
        await tick(page, 'thirdQuadrant', false);
        await choose(page, 'separator', 'comma');
        const text = readFileSync(join(fixtures, 'ascii_two_lines.txt'), 'latin1');
        await page.$eval('#dropZone', (zone, content) => {
            const data = new DataTransfer();
            data.items.add(new File([content], 'upustene.txt', {type: 'text/plain'}));
            zone.dispatchEvent(
                new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
        }, text);
        assert.equal(await page.$eval('#fileName', (e) => e.textContent), 'upustene.txt');
        await page.click('#convertFile');
        await waitForResult(page);
        assert.equal(await page.$eval('#download', (link) => link.download), 'upustene_jtsk.txt');
        const bytes = await page.evaluate(async () => {
            const response = await fetch(document.getElementById('download').href);
            return Array.from(new Uint8Array(await response.arrayBuffer()));
        });
        assert.ok(Buffer.from(bytes).equals(readFileSync(join(fixtures, 'two_lines.out'))));
    });

    test('a broken file lists its bad lines with their numbers and the message', async () => {
        const result = await convert(
            {input: 'ascii_malformed.txt', layout: 'ascii', columns: ['planar', 'wgs']});
        assert.ok(result.bytes.equals(readFileSync(join(fixtures, 'malformed.out'))));
        assert.deepEqual(result.bad, [2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 17]);
        assert.match(result.report, /2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 17/);
    });
});

describe('offline and private', () => {
    test(
        'after one visit the page reloads and converts with the network cut, and every request went to its own origin',
        async () => {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            const foreign = [];
            page.on('request', (request) => {
                const url = request.url();
                if (!url.startsWith(`${origin}/`) && !url.startsWith('blob:') &&
                    !url.startsWith('data:')) {
                    foreign.push(url);
                }
            });
            // Anything the page's policy refused (a request elsewhere) is counted as well.
            await page.evaluateOnNewDocument(() => {
                window.refused = [];
                document.addEventListener(
                    'securitypolicyviolation', (event) => window.refused.push(event.blockedURI));
            });
            await page.goto(`${origin}/`, {waitUntil: 'load'});
            await page.waitForSelector('body[data-ready="true"]');
            await page.evaluate(async () => {
                await navigator.serviceWorker.ready;
            });
            await page.setOfflineMode(true);
            await page.reload({waitUntil: 'load'});
            await page.waitForSelector('body[data-ready="true"]', {timeout: 20000});
            assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
            await page.click('#Button1');
            await page.waitForFunction(() => document.getElementById('Jx').value !== '');
            assert.equal((await values(page, ['Jx']))['Jx'], '-1001120,16794044');
            const picker = await page.$('#file');
            await picker.uploadFile(join(fixtures, 'ascii_two_lines.txt'));
            await page.click('#convertFile');
            await waitForResult(page);
            await page.setOfflineMode(false);
            assert.deepEqual(foreign, []);
            assert.deepEqual(await page.evaluate(() => window.refused), []);
            await context.close();
        });
});

describe('installable', () => {
    test('chromium finds no fault in the manifest and can install the page as an app', async () => {
        const page = await openPage();
        await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
        });
        const session = await page.createCDPSession();
        const manifest = await session.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, []);
        const data = JSON.parse(manifest.data);
        assert.equal(data.short_name, 'Quelbex');
        assert.equal(data.name, 'Quelbex – převod souřadnic WGS84 do S-JTSK');
        for (const icon of data.icons) {
            const status = await page.evaluate(async (src) => (await fetch(src)).status, icon.src);
            assert.equal(status, 200, icon.src);
        }
        const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        await page.close();
    });
});

describe('layout and accessibility', () => {
    const kViewports = [
        {name: 'phone', width: 360, height: 640, picture: 'web-phone.png'},
        {name: 'desktop', width: 1280, height: 800, picture: 'web.png'},
    ];
    for (const viewport of kViewports) {
        test(
            `at ${viewport.width} × ${
                viewport.height} no control lies outside the page's width or over another`,
            async () => {
                const page = await openPage(viewport);
                await page.click('#Button1');
                await page.waitForFunction(() => document.getElementById('Jx').value !== '');
                const problems = await page.evaluate(() => {
                    const controls = [
                        ...document.querySelectorAll(
                            'input, select, button, progress, summary, label, a')
                    ].filter((e) => e.getClientRects().length > 0 && !e.closest('.sr'));
                    const width = document.documentElement.clientWidth;
                    const boxes = controls.map((e) => ({
                                                   id: e.id || e.textContent.trim().slice(0, 20),
                                                   tag: e.tagName,
                                                   box: e.getBoundingClientRect(),
                                                   element: e
                                               }));
                    const found = [];
                    for (const {id, box} of boxes) {
                        if (box.left < -0.5 || box.right > width + 0.5) {
                            found.push(`${id} outside: ${box.left}–${box.right} of ${width}`);
                        }
                    }
                    for (let i = 0; i < boxes.length; ++i) {
                        for (let j = i + 1; j < boxes.length; ++j) {
                            const a = boxes[i];
                            const b = boxes[j];
                            // a label holding its box, or a control inside its label, is no overlap
                            if (a.element.contains(b.element) || b.element.contains(a.element)) {
                                continue;
                            }
                            const overlapX = Math.min(a.box.right, b.box.right) -
                                Math.max(a.box.left, b.box.left);
                            const overlapY = Math.min(a.box.bottom, b.box.bottom) -
                                Math.max(a.box.top, b.box.top);
                            if (overlapX > 1 && overlapY > 1) {
                                found.push(`${a.tag}#${a.id} over ${b.tag}#${b.id}`);
                            }
                        }
                    }
                    if (document.documentElement.scrollWidth > width) {
                        found.push(`the page scrolls sideways: ${
                            document.documentElement.scrollWidth} > ${width}`);
                    }
                    return found;
                });
                assert.deepEqual(problems, []);
                await page.screenshot({path: join(out, viewport.picture)});
                await page.close();
            });
    }

    test('axe finds no violation (labels, contrast AA, names)', async () => {
        const page = await openPage(kDesktop, {bypassPolicy: true});
        await page.click('#Button1');
        await page.waitForFunction(() => document.getElementById('Jx').value !== '');
        await page.addScriptTag({content: axeSource});
        const violations = await page.evaluate(async () => {
            const result = await window.axe.run(document, {
                runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']},
            });
            return result.violations.map(
                (v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
        });
        assert.deepEqual(violations, []);
        await page.close();
    });

    test('the tab order follows the reading order', async () => {
        const page = await openPage();
        const order = [];
        for (let i = 0; i < 40; ++i) {
            await page.keyboard.press('Tab');
            order.push(await page.evaluate(() => {
                const e = document.activeElement;
                const box = e.getBoundingClientRect();
                return {
                    id: e.id,
                    top: box.top + window.scrollY,
                    section: e.closest('section')?.id ?? ''
                };
            }));
        }
        const sections = order.map((o) => o.section).filter((s, i, all) => s && s !== all[i - 1]);
        assert.deepEqual(sections.slice(0, 2), ['keyboard', 'files']);
        const ids = order.map((o) => o.id).filter(Boolean);
        for (const [earlier, later] of [
                 ['method', 'RadioDecimal'], ['Wsirka', 'Wdelka'], ['Wdelka', 'Button1'],
                 ['Button1', 'Jsirka'], ['Jx', 'Jy'], ['file', 'layout'],
                 ['outputFormat', 'convertFile']]) {
            assert.ok(
                ids.indexOf(earlier) >= 0 && ids.indexOf(earlier) < ids.indexOf(later),
                `${earlier} before ${later}: ${ids.join(' ')}`);
        }
        await page.close();
    });
});

// One test, lean: the million points run once through to the end (its time is written for the
// benchmarks page, not judged here) and once stopped.
describe('a million points', () => {
    test(
        'convert off the page\'s thread with progress; Stop ends it and leaves no download',
        async () => {
            const path = join(work, 'million.txt');
            await new Promise((done, fail) => {
                const file = createWriteStream(path);
                file.on('error', fail);
                file.on('finish', done);
                // Spread over the Czech Republic, 9 decimals like a GPS export; the same each run.
                let seed = 20240611;
                const next = () => {
                    seed = (seed * 1103515245 + 12345) % 2147483648;
                    return seed / 2147483648;
                };
                const lines = [];
                for (let i = 1; i <= 1000000; ++i) {
                    lines.push(`${i}, ${(12.1 + next() * 6.7).toFixed(9)}, ${
                        (48.6 + next() * 2.4).toFixed(9)}\n`);
                    if (lines.length === 10000) {
                        file.write(lines.join(''));
                        lines.length = 0;
                    }
                }
                file.end();
            });
            const page = await openPage();
            await choose(page, 'method', 'published');
            await tick(page, 'inverse', false);
            await choose(page, 'layout', 'ascii');
            const picker = await page.$('#file');
            await picker.uploadFile(path);

            await page.click('#convertFile');
            await page.waitForFunction(
                () => Number(document.body.dataset.progressEvents ?? 0) >= 1, {timeout: 20000});
            // The page answers a click elsewhere while the file is converted.
            await setField(page, 'Jx', '');
            await page.click('#Button1');
            await page.waitForFunction(
                () => document.getElementById('Jx').value !== '', {timeout: 5000});
            assert.equal(await page.$('#download'), null, 'the point came before the file ended');
            await waitForResult(page, 120000);
            const progressEvents =
                await page.evaluate(() => Number(document.body.dataset.progressEvents));
            assert.ok(progressEvents >= 2, `${progressEvents} progress events`);
            const seconds = await page.evaluate(() => document.body.dataset.lastFileSeconds);
            const size = await page.evaluate(
                async () =>
                    (await (await fetch(document.getElementById('download').href)).arrayBuffer())
                        .byteLength);
            assert.ok(size > 30000000, `${size} bytes`);
            writeFileSync(
                join(out, 'million-points.json'),
                JSON.stringify({points: 1000000, seconds: Number(seconds), progressEvents}) + '\n');

            await page.evaluate(() => {
                document.body.dataset.progressEvents = '0';
            });
            await page.click('#convertFile');
            await page.waitForFunction(
                () => Number(document.body.dataset.progressEvents) >= 1, {timeout: 20000});
            await page.click('#stop');
            assert.equal(await page.$('#download'), null);
            // nothing of the stopped run turns up later either
            await new Promise((done) => setTimeout(done, 500));
            assert.equal(await page.$('#download'), null);
            assert.equal(
                await page.$eval('#fileStatus', (e) => e.textContent), 'Převod byl zastaven.');
            assert.equal(await page.$eval('#convertFile', (e) => e.disabled), false);
            await page.close();
            rmSync(path);
        });
});

describe('the self-contained quelbex.html', () => {
    test('opened from disk, it converts a point and a file', async () => {
        const page = await browser.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        await page.goto(pathToFileURL(single).href, {waitUntil: 'load'});
        await page.waitForSelector('body[data-ready="true"]', {timeout: 20000});
        await page.click('#Button1');
        await page.waitForFunction(() => document.getElementById('Jx').value !== '');
        assert.equal((await values(page, ['Jx']))['Jx'], '-1001120,16794044');
        const picker = await page.$('#file');
        await picker.uploadFile(join(fixtures, 'ascii_two_lines.txt'));
        await page.click('#convertFile');
        await waitForResult(page);
        const bytes = await page.evaluate(async () => {
            const response = await fetch(document.getElementById('download').href);
            return Array.from(new Uint8Array(await response.arrayBuffer()));
        });
        assert.ok(Buffer.from(bytes).equals(readFileSync(join(fixtures, 'two_lines.out'))));
        assert.deepEqual(errors, []);
        await page.close();
    });
});
