// The page's numbers: shown as the window shows them, with the decimal comma; read with either
// decimal symbol.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {numberText, proposedName, readNumber, splitDegrees, splitDegreesRounded} from '../../../web/page/numbers.mjs';

test('numbers are shown to 15 significant digits with the decimal comma', () => {
    const table = [
        [-1001120.1679404435, '-1001120,16794044'],
        [738666.7817861433, '738666,781786143'],
        [50.466498659634894, '50,4664986596349'],
        [1559.375129504852, '1559,37512950485'],
        [0, '0'],
        [-0, '0'],
        [50, '50'],
        [14.25, '14,25'],
        [0.00123, '0,00123'],
        [0.000123, '0,000123'],
        [0.0000123, '1,23E-5'],  // the window's general format turns to the exponent here
        [1e15, '1E15'],
        [123456789012345, '123456789012345'],
        [999999999999999.9, '1E15'],
        [0.5, '0,5'],
        [Infinity, 'INF'],
        [NaN, 'NAN'],
    ];
    for (const [value, text] of table) {
        assert.equal(numberText(value), text, String(value));
    }
});

test('a typed number is read with either decimal symbol, anything else is none', () => {
    const table = [
        ['50,465671925', 50.465671925],
        [' 14.3986261361111 ', 14.3986261361111],
        ['-738666,78', -738666.78],
        ['+3', 3],
        [',5', 0.5],
        ['1e3', 1000],
        ['50,4x', undefined],
        ['', undefined],
        ['1.000,5', undefined],
        ['N 50', undefined],
    ];
    for (const [text, value] of table) {
        assert.equal(readNumber(text), value, text);
    }
});

test('degrees split into whole degrees, minutes and seconds from the degree below', () => {
    assert.deepEqual(splitDegrees(50.5), {degrees: 50, minutes: 30, seconds: 0});
    assert.deepEqual(splitDegrees(-14.5), {degrees: -15, minutes: 30, seconds: 0});
    // 50°27′56,419″ pasted: rounded to a millionth of a second
    assert.deepEqual(
        splitDegreesRounded(50 + 27 / 60 + 56.419 / 3600),
        {degrees: 50, minutes: 27, seconds: 56.419});
    assert.deepEqual(splitDegreesRounded(14.999999999999), {degrees: 15, minutes: 0, seconds: 0});
    const {seconds} = splitDegrees(50.465671925);
    // the double nearest 50.465671925 lies 8.3e-12″ above it, and the window shows that too
    assert.equal(numberText(seconds), '56,4189300000083');
});

test('the result is offered under the input\'s name with the output\'s ending', () => {
    assert.equal(proposedName('body.gpx', '_jtsk.txt'), 'body_jtsk.txt');
    assert.equal(proposedName('body.v2.txt', '_wgs84.gpx'), 'body.v2_wgs84.gpx');
    assert.equal(proposedName('.hidden', '_jtsk.txt'), '.hidden_jtsk.txt');
    assert.equal(proposedName('README', '_jtsk.txt'), 'README_jtsk.txt');
});
