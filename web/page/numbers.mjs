// Numbers as the page shows and reads them: the decimal comma out, comma or point in.

// 15 significant digits, half away from zero, trailing zeros dropped, as the window's fields show
// a double (toPrecision rounds the exact binary value, ties away from zero).
export function numberText(value) {
    if (Number.isNaN(value)) {
        return 'NAN';
    }
    if (!Number.isFinite(value)) {
        return value < 0 ? '-INF' : 'INF';
    }
    if (value === 0) {
        return '0';
    }
    const [mantissa, exponentText] = Math.abs(value).toPrecision(15).split('e');
    let digits = mantissa.replace('.', '');
    // toPrecision gives d.ddd (e±x) or a positional form; count the exponent ourselves
    const point = mantissa.indexOf('.');
    let exponent = exponentText !== undefined ? Number(exponentText) + 1 :
                                                (point < 0 ? mantissa.length : point);
    const leading = digits.match(/^0*/)[0].length;
    if (exponentText === undefined && leading > 0) {
        exponent -= leading;
        digits = digits.slice(leading);
    }
    digits = digits.replace(/0+$/, '') || '0';
    const sign = value < 0 ? '-' : '';
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            return `${sign}0,${'0'.repeat(-exponent)}${digits}`;
        }
        if (digits.length <= exponent) {
            return sign + digits + '0'.repeat(exponent - digits.length);
        }
        return `${sign}${digits.slice(0, exponent)},${digits.slice(exponent)}`;
    }
    const rest = digits.length > 1 ? `,${digits.slice(1)}` : '';
    return `${sign}${digits[0]}${rest}E${exponent - 1}`;
}

// One number typed with either decimal symbol, blanks around it: "50,5", " -14.25 ", "1e3".
// Anything else gives undefined.
export function readNumber(text) {
    const trimmed = String(text).trim();
    if (!/^[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?$/.test(trimmed)) {
        return undefined;
    }
    const value = Number(trimmed.replace(',', '.'));
    return Number.isFinite(value) ? value : undefined;
}

// Whole degrees, minutes and seconds of `degrees`, counted upward from the whole degree below
// (as the window does: -14.5 is -15° 30′ 0″). The seconds are rounded once, as the window's
// extended arithmetic does: the fraction is split into halves whose products with 3600 are exact.
export function splitDegrees(degrees) {
    const whole = Math.floor(degrees);
    const fraction = degrees - whole;  // exact
    const minutes = Math.floor(fraction * 60);
    const high = Math.round(fraction * 2 ** 26) / 2 ** 26;
    const low = fraction - high;  // exact, as is each product with 3600 below
    return {degrees: whole, minutes, seconds: (high * 3600 - minutes * 60) + low * 3600};
}

// As splitDegrees, the seconds rounded to 1e-6″, for a point that was pasted: 56.419″ shows as
// such, without the noise of base 2.
export function splitDegreesRounded(degrees) {
    let whole = Math.floor(degrees);
    let micro = Math.round((degrees - whole) * 3600e6);
    if (micro >= 3600e6) {
        whole += 1;
        micro -= 3600e6;
    }
    return {degrees: whole, minutes: Math.floor(micro / 60e6), seconds: (micro % 60e6) / 1e6};
}

export function joinDegrees(degrees, minutes, seconds) {
    return degrees + (minutes * 60 + seconds) / 3600;
}

// The name a result is offered under: the input's name without its extension, and the ending
// of the chosen output ("body.gpx" and "_jtsk.txt" give "body_jtsk.txt").
export function proposedName(inputName, ending) {
    const dot = inputName.lastIndexOf('.');
    return (dot > 0 ? inputName.slice(0, dot) : inputName) + ending;
}
