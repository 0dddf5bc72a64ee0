// The notation reader's own tables (tests/transform/point_notation_test.cpp), read from that
// file and put through the module's point, inverse and notation: texts cross into the module as
// they were written, and come back with the reader's values and messages.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { quelbex, source } from './support.mjs';

const { point, inverse, notation, QuelbexError } = quelbex;

const cpp = readFileSync(source('tests', 'transform', 'point_notation_test.cpp'), 'utf8');
const kLat = 50.465671925;
const kLon = 14.3986261361111;

// The entries of `const Type name[] = { {…}, … };`, each as its fields: C++ string literals
// (adjacent ones joined) as strings, the rest as the text of the expression.
function table(name) {
    const start = cpp.indexOf(`${name}[] = {`);
    assert.ok(start >= 0, `${name} is not in point_notation_test.cpp`);
    const entries = [];
    let fields = null;
    let field = '';
    let literal = null;
    let depth = 0;
    for (let i = cpp.indexOf('{', start) + 1; i < cpp.length; ++i) {
        const c = cpp[i];
        if (c === '"') {
            let text = '';
            for (++i; cpp[i] !== '"'; ++i) {
                if (cpp[i] !== '\\') {
                    text += cpp[i];
                    continue;
                }
                const e = cpp[++i];
                if (e === 'u') {
                    text += String.fromCharCode(parseInt(cpp.slice(i + 1, i + 5), 16));
                    i += 4;
                } else {
                    text += { n: '\n', t: '\t', r: '\r' }[e] ?? e;
                }
            }
            literal = (literal ?? '') + text;
        } else if (c === '/' && cpp[i + 1] === '/') {
            i = cpp.indexOf('\n', i);
        } else if (c === '{') {
            if (depth++ === 0) {
                fields = [];
            } else {
                field += c;
            }
        } else if (c === '}' || (c === ',' && depth === 1)) {
            if (c === '}' && depth === 0) {
                break;
            }
            if (c === ',' || depth === 1) {
                fields.push(literal ?? field.trim());
                literal = null;
                field = '';
            } else {
                field += c;
            }
            if (c === '}' && --depth === 0) {
                entries.push(fields);
            }
        } else if (depth > 0) {
            field += c;
        }
    }
    return entries;
}

// A number as the table writes it: a literal, kLat, kLon, or a little arithmetic on them.
function value(expression) {
    const text = expression.replaceAll('kLat', String(kLat)).replaceAll('kLon', String(kLon));
    assert.match(text, /^[-+*/(). 0-9e]+$/, expression);
    return Function(`return (${text});`)();
}

test('every accepted WGS84 notation gives its point', () => {
    const rows = table('kAccepted');
    assert.ok(rows.length > 20);
    for (const [text, latitude, longitude, tolerance] of rows) {
        const degrees = notation(text).find(([name]) => name === 'Degrees')[1];
        const [lat, lon] = degrees.split(', ').map(Number);
        // the notation writes nine decimals
        const within = value(tolerance) + 5e-10;
        assert.ok(Math.abs(lat - value(latitude)) <= within, `${text}: ${degrees}`);
        assert.ok(Math.abs(lon - value(longitude)) <= within, `${text}: ${degrees}`);
        assert.ok(Number.isFinite(point(text).KrovakX), text);
    }
});

test('every refused WGS84 text is refused with the reader\'s message', () => {
    for (const [text, message] of table('kRefusedWgs')) {
        if (text.trim() === '') {
            continue;  // the command line asks for a point before the reader sees the text
        }
        assert.throws(() => point(text), (e) => e instanceof QuelbexError &&
            e.message === message, text);
    }
});

test('every accepted S-JTSK notation gives its pair', () => {
    for (const [text, , , x, y] of table('kAcceptedSjtsk')) {
        const c = inverse(text);
        assert.equal(c.KrovakX, value(x), text);
        assert.equal(c.KrovakY, value(y), text);
    }
});

test('every refused S-JTSK text is refused with the reader\'s message', () => {
    for (const [text, message] of table('kRefusedSjtsk')) {
        if (text.trim() === '') {
            continue;
        }
        assert.throws(() => inverse(text), (e) => e instanceof QuelbexError &&
            e.message === message, text);
    }
});
