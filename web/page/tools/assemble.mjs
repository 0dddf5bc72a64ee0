// Assembles the page at build time: the static site folder and the self-contained quelbex.html.
//   node assemble.mjs --page DIR --ui tform1.ui --forms notation_forms.cpp --choices choices.json
//                     --module quelbex.js --wasm quelbex-core.wasm --icons DIR --site OUT_DIR
//                     --single OUT.html
// --module is the module's entry; the files it imports from beside it are carried along.
// The captions come from the window's stored layout and the choices from the conversion tables,
// so that nothing of either is kept twice.
import {createHash} from 'node:crypto';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {basename, dirname, join} from 'node:path';
import {parseArgs} from 'node:util';

import {notationLabels, windowTexts} from './window_texts.mjs';

const {values: args} = parseArgs({
    options: Object.fromEntries([
        'page', 'ui', 'forms', 'choices', 'module', 'wasm', 'icons', 'site', 'single'
    ].map((name) => [name, {type: 'string'}])),
});
for (const [name, value] of Object.entries(args)) {
    if (!value) {
        throw new Error(`--${name} is missing`);
    }
}

const ui = windowTexts(readFileSync(args.ui, 'utf8'));
const texts = {
    ui,
    choices: JSON.parse(readFileSync(args.choices, 'utf8')),
    notationLabels: notationLabels(readFileSync(args.forms, 'utf8')),
    // the module's own names: it finds its .wasm by the name it was built with
    engineFiles: {module: basename(args.module), wasm: basename(args.wasm)},
};

function escapeHtml(text) {
    return text.replace(
        /[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
}

// {{Widget.key}} becomes that caption (a missing one stops the build, so that no control loses
// its label unnoticed); a line break of the fixed-size window becomes a space, except in the help.
// {{method.name}} is the window's caption of that method's tick.
function fillCaptions(template, escape) {
    return template.replace(/\{\{([A-Za-z0-9_]+)\.([a-zA-Z]+)\}\}/g, (whole, name, key) => {
        const value = name === 'method' ?
            texts.choices.methods.find((row) => row.name === key)?.windowLabel || undefined :
            ui[name]?.[key];
        if (value === undefined) {
            throw new Error(`no ${key} of ${name} in the window's layout`);
        }
        return escape(name === 'Memo1' ? value : value.replace(/\s*\n\s*/g, ' '));
    });
}

// JSON inside a <script> element: no "</script" or "<!--" can appear in it.
function scriptJson(value) { return JSON.stringify(value).replace(/</g, '\\u003c'); }

const read = (name) => readFileSync(join(args.page, name));
// The module's entry and the files it imports from its own folder ("./quelbex-core.mjs").
const moduleDir = dirname(args.module);
const moduleSource = readFileSync(args.module, 'utf8');
const moduleImports = [...moduleSource.matchAll(/\bfrom\s+'\.\/([^'\/]+)'/g)].map((m) => m[1]);
const readText = (name) => readFileSync(join(args.page, name), 'utf8');

// Everything from the page's own origin; the results are offered as blob: URLs.
const kPolicy = [
    `default-src 'self'`,
    `script-src 'self' 'wasm-unsafe-eval'`,
    `style-src 'self'`,
    `img-src 'self' data: blob:`,
    `connect-src 'self' blob:`,
    `worker-src 'self'`,
    `manifest-src 'self'`,
    `object-src 'none'`,
    `base-uri 'none'`,
    `form-action 'none'`,
].join('; ');

const page =
    fillCaptions(readText('index.html'), escapeHtml).replace('{{texts}}', scriptJson(texts));
const manifest =
    fillCaptions(readText('manifest.webmanifest'), (v) => JSON.stringify(v).slice(1, -1));

// ---- The site folder ---------------------------------------------------------------------------

const site = new Map([
    [
        'index.html',
        Buffer.from(page.replace(
            '<!--csp-->', `<meta http-equiv="Content-Security-Policy" content="${kPolicy}">`))
    ],
    ['style.css', read('style.css')],
    ['page.mjs', read('page.mjs')],
    ['numbers.mjs', read('numbers.mjs')],
    ['file-worker.mjs', read('file-worker.mjs')],
    ['manifest.webmanifest', Buffer.from(manifest)],
    [basename(args.module), Buffer.from(moduleSource)],
    ...moduleImports.map((name) => [name, readFileSync(join(moduleDir, name))]),
    [basename(args.wasm), readFileSync(args.wasm)],
    ['quelbex.svg', readFileSync(join(args.icons, 'quelbex.svg'))],
    ['icon-192.png', readFileSync(join(args.icons, 'icon-192.png'))],
    ['icon-512.png', readFileSync(join(args.icons, 'icon-512.png'))],
]);
// A new build is a new cache: the version is the hash of everything the worker keeps.
const hash = createHash('sha256');
for (const [name, bytes] of site) {
    hash.update(name).update(bytes);
}
const files = ['./', ...site.keys()];
site.set(
    'sw.js',
    Buffer.from(readText('sw.js')
                    .replace('@VERSION@', hash.digest('hex').slice(0, 16))
                    .replace('\'@FILES@\'', files.map((name) => JSON.stringify(name)).join(', '))));

mkdirSync(args.site, {recursive: true});
for (const [name, bytes] of site) {
    writeFileSync(join(args.site, name), bytes);
}

// ---- The self-contained page -------------------------------------------------------------------

// The page's own module and its one import as one inline script: numbers.mjs's exports become
// plain declarations ahead of the page's code.
const numbers = readText('numbers.mjs').replace(/^export /gm, '');
const pageCode = readText('page.mjs').replace(/^import \{[^}]*\} from '\.\/numbers\.mjs';\n/m, '');
if (pageCode.includes('from \'./')) {
    throw new Error('page.mjs imports a file that the self-contained page does not carry');
}
// A module opened from a data: URL has no folder to import from: its imports become data: URLs.
// Nor can a data: URL be the base of another URL, as import.meta.url is to the compiled core (for
// its .wasm, which the page hands over as bytes): the inline copies take the page's address,
// which the page sets before it imports them.
const withPageBase = (source) =>
    source.replaceAll('import.meta.url', 'globalThis.quelbexInlineBase');
let inlineModule = withPageBase(moduleSource);
for (const name of moduleImports) {
    const core = withPageBase(readFileSync(join(moduleDir, name), 'utf8'));
    const url = `data:text/javascript;base64,${Buffer.from(core).toString('base64')}`;
    inlineModule = inlineModule.replaceAll(`'./${name}'`, () => `'${url}'`);
}
const inlineFiles = {
    [basename(args.module)]: Buffer.from(inlineModule).toString('base64'),
    [basename(args.wasm)]: readFileSync(args.wasm).toString('base64'),
    'file-worker.mjs': read('file-worker.mjs').toString('base64'),
};
const icon =
    `data:image/svg+xml;base64,${readFileSync(join(args.icons, 'quelbex.svg')).toString('base64')}`;
const single = page.replace('<!--csp-->\n', '')
                   .replace(/<link rel="manifest"[^>]*>\n/, '')
                   .replace(/<link rel="apple-touch-icon"[^>]*>\n/, '')
                   .replaceAll('"quelbex.svg"', `"${icon}"`)
                   .replace(
                       '<link rel="stylesheet" href="style.css">',
                       () => `<style>\n${readText('style.css')}</style>`)
                   .replace(
                       '<script type="module" src="page.mjs"></script>',
                       () => `<script type="application/json" id="inline-files">${
                           scriptJson(inlineFiles)}</script>\n<script type="module">\n${
                           (numbers + pageCode).replace(/<\/script/gi, '<\\/script')}</script>`);
writeFileSync(args.single, single);
console.log(
    `${basename(args.site)}: ${site.size} files; ${basename(args.single)}: ${single.length} bytes`);
