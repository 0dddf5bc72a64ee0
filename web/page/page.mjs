// The page: reads what the user typed, hands it to the conversion module (points here, files to a
// worker) and draws the results. It converts nothing itself.
import {joinDegrees, numberText, proposedName, readNumber, splitDegrees, splitDegreesRounded} from './numbers.mjs';

const texts = JSON.parse(document.getElementById('texts').textContent);
const choices = texts.choices;
const $ = (id) => document.getElementById(id);

// Where the module and the worker come from: files beside the page, or (the self-contained
// page) sources carried inside it.
function engineSources() {
    const inline = document.getElementById('inline-files');
    if (!inline) {
        return {
            engineUrl: new URL(texts.engineFiles.module, document.baseURI).href,
            workerUrl: new URL('file-worker.mjs', document.baseURI).href,
            wasm: undefined,
        };
    }
    // data: URLs, because a page opened from disk has an opaque origin: its blob: URLs cannot be
    // imported by a worker.
    const files = JSON.parse(inline.textContent);
    const script = (name) => `data:text/javascript;base64,${files[name]}`;
    return {
        engineUrl: script(texts.engineFiles.module),
        workerUrl: script('file-worker.mjs'),
        wasm: Uint8Array.from(atob(files[texts.engineFiles.wasm]), (c) => c.charCodeAt(0)),
    };
}

const sources = engineSources();
// the address the inline copies of the module resolve against, in place of their data: URL
globalThis.quelbexInlineBase = document.baseURI;
let engine;  // the module, once initialised
const engineReady = (async () => {
    const module = await import(sources.engineUrl);
    await module.init(sources.wasm ? {wasm: sources.wasm} : undefined);
    engine = module;
    $('version').textContent = `Quelbex ${module.version()}`;
    document.body.dataset.ready = 'true';
    return module;
})();
engineReady.catch((error) => {
    $('pointError').textContent = `Převodní modul se nepodařilo načíst: ${error.message ?? error}`;
});

function method() { return $('method').value; }

function showMethod() {
    document.body.classList.toggle('cuzk', method() === 'cuzk');
    updateFileChoices();
}

// ---- One point -------------------------------------------------------------------------------

const dmsFields = {
    W: [['Wfi_s', 'Wfi_m', 'Wfi_v'], ['Wl_s', 'Wl_m', 'Wl_v']],
    J: [['Jfi_s', 'Jfi_m', 'Jfi_v'], ['Jl_s', 'Jl_m', 'Jl_v']],
    ZW: [['ZWfi_s', 'ZWfi_m', 'ZWfi_v'], ['ZWl_s', 'ZWl_m', 'ZWl_v']],
};

function writeDms(ids, dms) {
    $(ids[0]).value = numberText(dms.degrees);
    $(ids[1]).value = numberText(dms.minutes);
    $(ids[2]).value = numberText(dms.seconds);
}

// A field's number; a text that is none is reported with the text, as the window does.
function fieldNumber(id) {
    const text = $(id).value;
    const value = readNumber(text);
    if (value === undefined) {
        throw new Error(`'${text}' není platné číslo`);
    }
    return value;
}

function enableInputNotation() {
    const decimal = $('RadioDecimal').checked;
    for (const id of ['Wsirka', 'Wdelka']) {
        $(id).disabled = !decimal;
    }
    for (const id of dmsFields.W.flat()) {
        $(id).disabled = decimal;
    }
}

// A pasted notation is converted from its own text, so that the result is the command line's
// for that text, while the fields still show what the paste wrote.
let pastedPoint;
let pastedPair;

function pastedStillShown(pasted, ids) {
    return pasted !== undefined && ids.every((id, i) => $(id).value === pasted.shown[i]);
}

function heightOption(fieldId) {
    return method() === 'cuzk' ? {method: 'cuzk', height: fieldNumber(fieldId)} :
                                 {method: 'published'};
}

// The shown result's text, and its degrees, minutes and seconds from that text, as the window
// writes both notations of the same rounded value.
function writeDegrees(id, value, dmsIds) {
    const text = numberText(value);
    $(id).value = text;
    if (dmsIds) {
        writeDms(dmsIds, splitDegrees(readNumber(text)));
    }
}

function convertPoint() {
    const options = heightOption('height');
    const decimal = $('RadioDecimal').checked;
    const inputIds = decimal ? ['Wsirka', 'Wdelka'] : dmsFields.W.flat();
    let result;
    if (pastedStillShown(pastedPoint, inputIds) && pastedPoint.decimal === decimal) {
        result = engine.point(pastedPoint.text, options);
        // the other notation, from the point as the fields show it
        if (decimal) {
            writeDms(dmsFields.W[0], splitDegrees(pastedPoint.latitude));
            writeDms(dmsFields.W[1], splitDegrees(pastedPoint.longitude));
        } else {
            $('Wsirka').value = numberText(pastedPoint.latitude);
            $('Wdelka').value = numberText(pastedPoint.longitude);
        }
    } else {
        let latitude;
        let longitude;
        if (decimal) {
            latitude = fieldNumber('Wsirka');
            longitude = fieldNumber('Wdelka');
        } else {
            const [fi, l] = dmsFields.W;
            latitude = joinDegrees(...fi.map(fieldNumber));
            longitude = joinDegrees(...l.map(fieldNumber));
        }
        result = engine.point(latitude, longitude, options);
        if (decimal) {
            writeDms(dmsFields.W[0], splitDegrees(latitude));
            writeDms(dmsFields.W[1], splitDegrees(longitude));
        } else {
            $('Wsirka').value = numberText(latitude);
            $('Wdelka').value = numberText(longitude);
        }
    }
    writeDegrees('Jsirka', result.LatBessel, dmsFields.J[0]);
    writeDegrees('Jdelka', result.LonBessel, dmsFields.J[1]);
    $('Jx').value = numberText(-result.KrovakX);
    $('Jy').value = numberText(-result.KrovakY);
    $('Jvyska').value = result.HeightBpv !== undefined ? numberText(result.HeightBpv) : '';
}

function convertPair() {
    const options = heightOption('ZJvyska');
    const result = pastedStillShown(pastedPair, ['ZJ1', 'ZJ2']) ?
        engine.inverse(pastedPair.text, options) :
        engine.inverse(fieldNumber('ZJ1'), fieldNumber('ZJ2'), options);
    writeDegrees('ZWsirka', result.LatWgs, dmsFields.ZW[0]);
    writeDegrees('ZWdelka', result.LonWgs, dmsFields.ZW[1]);
    writeDegrees('ZJsirka', result.LatBessel);
    writeDegrees('ZJdelka', result.LonBessel);
    $('ZWvyska').value = result.HeightEtrs !== undefined ? numberText(result.HeightEtrs) : '';
}

// Runs a command of a form; its failure is shown in the form's message line, and fields already
// written stay, as in the window.
async function runReported(errorId, command) {
    $(errorId).textContent = '';
    try {
        await engineReady;
        command();
    } catch (error) {
        $(errorId).textContent = error?.message ?? String(error);
    }
}

// The pasted point as the module writes it back: in decimal degrees to 1e-9° from its "Degrees"
// form ("50.465600000, 14.398600000"), or from its degrees, minutes and seconds to 0.001″
// ("50°27'56.160\"N 14°23'54.960\"E"), whichever the fields show. Either is finer than what a
// pasted text usually holds; the conversion itself reads the pasted text.
function pastedDegrees(forms, decimal) {
    const text = new Map(forms).get(decimal ? 'Degrees' : 'DegreesMinutesSeconds');
    if (decimal) {
        return text.split(',').map((part) => Number(part.trim()));
    }
    return [...text.matchAll(/(\d+)°(\d+)'([\d.]+)"([NSEW])/g)].map(([, d, m, s, side]) => {
        const value = Number(d) + (Number(m) * 60 + Number(s)) / 3600;
        return side === 'S' || side === 'W' ? -value : value;
    });
}

function pasteWgs(event) {
    const text = event.clipboardData?.getData('text/plain') ?? '';
    if (text.trim() === '' || readNumber(text) !== undefined) {
        return;  // one number: the field takes it as it is
    }
    event.preventDefault();
    runReported('pointError', () => {
        engine.point(text, {method: 'published'});  // throws the reader's message
        const decimal = $('RadioDecimal').checked;
        const [latitude, longitude] = pastedDegrees(engine.notation(text), decimal);
        if (decimal) {
            $('Wsirka').value = numberText(latitude);
            $('Wdelka').value = numberText(longitude);
        } else {
            writeDms(dmsFields.W[0], splitDegreesRounded(latitude));
            writeDms(dmsFields.W[1], splitDegreesRounded(longitude));
        }
        const ids = decimal ? ['Wsirka', 'Wdelka'] : dmsFields.W.flat();
        pastedPoint = {text, decimal, latitude, longitude, shown: ids.map((id) => $(id).value)};
    });
}

function pasteSjtsk(event) {
    const text = event.clipboardData?.getData('text/plain') ?? '';
    if (text.trim() === '' || readNumber(text) !== undefined) {
        return;
    }
    event.preventDefault();
    runReported('inverseError', () => {
        engine.inverse(text, {method: 'published'});
        const row = engine.notation(text).find(([name]) => name === 'XY');
        const [x, y] = row[1].split(' ').map(Number);
        $('ZJ1').value = numberText(x);
        $('ZJ2').value = numberText(y);
        pastedPair = {text, shown: [$('ZJ1').value, $('ZJ2').value]};
    });
}

// "Kopírovat jako": the notations of the shown pair, written by the module.
function fillCopyMenu(details) {
    const list = details.querySelector('.copy-list');
    list.replaceChildren();
    const [a, b] = details.dataset.from.split(' ').map((id) => readNumber($(id).value));
    if (a === undefined || b === undefined || !engine) {
        list.textContent = 'Nejdříve převeďte bod.';
        return;
    }
    const kind = details.dataset.copy;
    // -x and -y show the projection's values negated
    const text = kind === 'planar' ? `${- a} ${- b}` : `${a} ${b}`;
    let forms = engine.notation(text);
    if (kind === 'geographic') {
        // Bessel angles: their notations only, no grid or system taken for WGS84/ETRS89
        forms = forms.filter(
            ([name]) => ['Degrees', 'Geocaching', 'DegreesMinutesSeconds'].includes(name));
    }
    for (const [name, value] of forms) {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.form = name;
        button.textContent = `${texts.notationLabels[name] ?? name}: ${value}`;
        button.addEventListener('click', () => copyText(value, details));
        list.append(button);
    }
}

async function copyText(text, details) {
    try {
        await navigator.clipboard.writeText(text);
    } catch {
        // Pages opened from disk may have no clipboard API.
        const area = document.createElement('textarea');
        area.value = text;
        document.body.append(area);
        area.select();
        document.execCommand('copy');
        area.remove();
    }
    details.open = false;
}

// ---- Files -------------------------------------------------------------------------------------

function direction() { return $('inverse').checked ? 'inverse' : 'forward'; }

function conversionRow() {
    return choices.conversions.find(
        (row) => row.direction === direction() && row.format === $('outputFormat').value);
}

function fillSelect(select, items) {
    const previous = select.value;
    select.replaceChildren(...items.map(([value, label]) => new Option(label, value)));
    if (items.some(([value]) => value === previous)) {
        select.value = previous;
    }
}

function fillDirection() {
    const way = direction();
    const layouts = choices.layouts[way];
    // the window's items; the way back's are terse ("id A B"), its fields say more
    fillSelect(
        $('layout'),
        layouts.map(
            (row) =>
                [row.name,
                 way === 'forward' ? row.windowLabel : `${row.windowLabel} (${row.fields})`]));
    fillSelect(
        $('outputFormat'),
        choices.conversions.filter((row) => row.direction === way)
            .map((row) => [row.format, row.label]));
    const legend = $('columns').querySelector('legend');
    const boxes =
        choices.columnGroups[way].filter((group) => group.name !== 'height').map((group) => {
            const label = document.createElement('label');
            const box = document.createElement('input');
            box.type = 'checkbox';
            box.name = 'columns';
            box.value = group.name;
            box.id = `columns-${group.name}`;
            box.checked = group.chosen;
            // the window's caption, or for a group it has no box for, the help's
            label.append(box, ` ${group.windowLabel || group.help}`);
            return label;
        });
    $('columns').replaceChildren(legend, ...boxes);
    updateFileChoices();
}

// Greys what does not apply to the chosen output and method, as the window does.
function updateFileChoices() {
    const row = conversionRow();
    const applies = (name) => row?.options.includes(name) ?? false;
    for (const box of $('columns').querySelectorAll('input')) {
        box.disabled = !applies('columns');
    }
    $('header').disabled = !applies('header');
    $('separator').disabled = !applies('separator');
    $('thirdQuadrant').disabled = !applies('third-quadrant');
    $('heights').disabled = method() !== 'cuzk' || $('layout').value === 'gpx';
}

function fileOptions() {
    const row = conversionRow();
    const applies = (name) => row.options.includes(name);
    const heights = method() === 'cuzk' && !$('heights').disabled && $('heights').checked;
    const options = {
        layout: $('layout').value,
        method: method(),
        inverse: direction() === 'inverse',
        outputFormat: row.format,
        heights,
    };
    if (applies('columns')) {
        const chosen = [...$('columns').querySelectorAll('input:checked')].map((box) => box.value);
        if (heights) {
            chosen.push('height');
        }
        options.columns = chosen.length > 0 ? chosen.join(',') : 'none';
    }
    if (applies('header')) {
        options.header = $('header').checked;
    }
    if (applies('separator')) {
        options.separator = $('separator').value;
    }
    if (applies('third-quadrant')) {
        options.thirdQuadrant = $('thirdQuadrant').checked;
    }
    return options;
}

let chosenFile;
let running;  // { worker, resultUrl }
let resultUrl;

function clearResult() {
    $('result').replaceChildren();
    $('report').replaceChildren();
    $('fileStatus').textContent = '';
    if (resultUrl) {
        URL.revokeObjectURL(resultUrl);
        resultUrl = undefined;
    }
}

function chooseFile(file) {
    chosenFile = file;
    clearResult();
    $('fileName').textContent = file ? file.name : 'Není vybrán žádný soubor';
}

function finishRun() {
    running?.worker.terminate();
    running = undefined;
    $('convertFile').disabled = false;
    $('stop').disabled = true;
}

function showReport(outcome) {
    const parts = [];
    if (outcome.message) {
        const message = document.createElement('p');
        message.textContent = outcome.message;
        parts.push(message);
    }
    if (outcome.badLines.length > 0) {
        const list = document.createElement('ol');
        list.setAttribute('aria-label', 'Nepřevedené řádky');
        for (const bad of outcome.badLines) {
            const item = document.createElement('li');
            item.value = bad.line;
            item.textContent = bad.text;
            list.append(item);
        }
        parts.push(list);
    }
    $('report').replaceChildren(...parts);
}

function offerResult(outcome, name) {
    const type = name.endsWith('.gpx') ? 'application/gpx+xml' : 'text/plain';
    resultUrl = URL.createObjectURL(new Blob([outcome.output], {type}));
    const link = document.createElement('a');
    link.id = 'download';
    link.href = resultUrl;
    link.download = name;
    link.textContent = `Stáhnout ${name} (${outcome.output.length} B)`;
    $('result').replaceChildren(link);
}

function convertFile() {
    if (running) {
        return;
    }
    clearResult();
    if (!chosenFile) {
        $('fileStatus').textContent = 'Vyberte vstupní soubor.';
        return;
    }
    const options = fileOptions();
    const name = proposedName(chosenFile.name, conversionRow().fileEnding);
    const worker = new Worker(sources.workerUrl, {type: 'module'});
    running = {worker};
    $('convertFile').disabled = true;
    $('stop').disabled = false;
    $('progress').value = 0;
    $('fileStatus').textContent = 'Převádím…';
    const started = performance.now();
    worker.onmessage = ({data}) => {
        if (data.type === 'progress') {
            $('progress').value = data.total > 0 ? data.read / data.total : 0;
            document.body.dataset.progressEvents =
                String(Number(document.body.dataset.progressEvents ?? 0) + 1);
        } else if (data.type === 'done') {
            finishRun();
            $('progress').value = 1;
            const seconds = (performance.now() - started) / 1000;
            document.body.dataset.lastFileSeconds = seconds.toFixed(3);
            $('fileStatus').textContent = 'Hotovo.';
            offerResult(data.outcome, name);
            showReport(data.outcome);
        } else if (data.type === 'error') {
            finishRun();
            $('fileStatus').textContent = data.message;
        }
    };
    worker.onerror = (event) => {
        finishRun();
        $('fileStatus').textContent = `Převod selhal: ${event.message ?? ''}`;
    };
    worker.postMessage({
        base: document.baseURI,
        engineUrl: sources.engineUrl,
        wasm: sources.wasm,
        file: chosenFile,
        options,
    });
}

function stopConversion() {
    if (!running) {
        return;
    }
    finishRun();
    clearResult();
    $('progress').value = 0;
    $('fileStatus').textContent = 'Převod byl zastaven.';
}

// ---- Help --------------------------------------------------------------------------------------

function fillHelp() {
    const methodNames = {
        published: $('method').options[0].textContent,
        cuzk: $('method').options[1].textContent,
    };
    const terms = (rows, term, description) => rows.flatMap((row) => {
        const dt = document.createElement('dt');
        dt.textContent = term(row);
        const dd = document.createElement('dd');
        dd.textContent = description(row);
        return [dt, dd];
    });
    $('methodHelp')
        .replaceChildren(...terms(
            choices.methods, (row) => methodNames[row.name] ?? row.name,
            (row) => row.help.replaceAll('\n', ' ')));
    $('layoutHelp')
        .replaceChildren(
            ...terms(
                choices.layouts.forward, (row) => row.name,
                (row) => row.origin ? `${row.fields}\n${row.origin}` : row.fields),
            ...terms(
                choices.layouts.inverse,
                (row) => `${row.name} (${$('inverse').labels[0].textContent.trim()})`,
                (row) => (row.origin ? `${row.fields}\n${row.origin}` : row.fields)));
}

// ---- Wiring ------------------------------------------------------------------------------------

function start() {
    // the window's default point and pair, in the page's decimal comma
    $('Wsirka').value = numberText(Number(texts.ui.Wsirka.text));
    $('Wdelka').value = numberText(Number(texts.ui.Wdelka.text));
    $('ZJ1').value = numberText(Number(texts.ui.ZJ1.text));
    $('ZJ2').value = numberText(Number(texts.ui.ZJ2.text));
    fillSelect($('separator'), choices.separators.map((row) => [row.name, row.buttonLabel]));
    fillDirection();
    fillHelp();
    showMethod();
    enableInputNotation();

    $('method').addEventListener('change', showMethod);
    $('RadioDecimal').addEventListener('change', enableInputNotation);
    $('RadioDegree').addEventListener('change', enableInputNotation);
    $('pointForm').addEventListener('submit', (event) => {
        event.preventDefault();
        runReported('pointError', convertPoint);
    });
    $('inverseForm').addEventListener('submit', (event) => {
        event.preventDefault();
        runReported('inverseError', convertPair);
    });
    for (const id of ['Wsirka', 'Wdelka', ...dmsFields.W.flat()]) {
        $(id).addEventListener('paste', pasteWgs);
    }
    for (const id of ['ZJ1', 'ZJ2']) {
        $(id).addEventListener('paste', pasteSjtsk);
    }
    for (const details of document.querySelectorAll('details.copy')) {
        details.addEventListener('toggle', () => {
            if (details.open) {
                fillCopyMenu(details);
            }
        });
    }

    $('inverse').addEventListener('change', fillDirection);
    $('outputFormat').addEventListener('change', updateFileChoices);
    $('layout').addEventListener('change', updateFileChoices);
    $('file').addEventListener('change', () => chooseFile($('file').files[0]));
    $('fileForm').addEventListener('submit', (event) => {
        event.preventDefault();
        convertFile();
    });
    $('stop').addEventListener('click', stopConversion);
    const zone = $('dropZone');
    zone.addEventListener('dragover', (event) => {
        event.preventDefault();
        zone.classList.add('dragging');
    });
    zone.addEventListener('dragleave', () => zone.classList.remove('dragging'));
    zone.addEventListener('drop', (event) => {
        event.preventDefault();
        zone.classList.remove('dragging');
        const file = event.dataTransfer?.files?.[0];
        if (file) {
            chooseFile(file);
        }
    });

    // Offline after the first visit; a page opened from disk has no service worker to keep.
    if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
        navigator.serviceWorker.register('sw.js').catch((error) => {
            console.warn(`Stránka nebude fungovat bez připojení: ${error.message}`);
        });
    }
}

start();
