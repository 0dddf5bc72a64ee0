// The window's Czech texts, read from its stored layout (a Qt .ui file), so that the page shows the
// same captions without a second copy kept by hand. Returns { name: { text, title, toolTip,
// items } } for every widget that carries any of them.

function unescapeXml(text) {
    return text.replace(
        /&(lt|gt|amp|quot|apos|#(\d+)|#x([0-9a-fA-F]+));/g, (whole, name, dec, hex) => {
            if (dec)
                return String.fromCodePoint(Number(dec));
            if (hex)
                return String.fromCodePoint(parseInt(hex, 16));
            return {lt: '<', gt: '>', amp: '&', quot: '"', apos: '\''}[name];
        });
}

export function windowTexts(ui) {
    const texts = {};
    // Each widget's own part: from its opening tag to the next widget's, so that a group box's
    // title is not taken for the first child's.
    const opening = /<widget class="[^"]+" name="([^"]+)">/g;
    const starts = [...ui.matchAll(opening)];
    for (let i = 0; i < starts.length; ++i) {
        const name = starts[i][1];
        const end = i + 1 < starts.length ? starts[i + 1].index : ui.length;
        const part = ui.slice(starts[i].index, end);
        const entry = {};
        for (
            const m of part.matchAll(
                /<(?:property|attribute) name="(text|title|toolTip|plainText)">\s*<string>([^<]*)<\/string>/g)) {
            const key = m[1] === 'plainText' ? 'text' : m[1];
            // A combo box's items are "text" properties inside <item>; they are gathered below.
            if (key === 'text' && /<item>/.test(part.slice(0, m.index))) {
                continue;
            }
            if (entry[key] === undefined) {
                entry[key] = unescapeXml(m[2]);
            }
        }
        const items =
            [...part.matchAll(/<item>\s*<property name="text">\s*<string>([^<]*)<\/string>/g)].map(
                (m) => unescapeXml(m[1]));
        if (items.length > 0) {
            entry.items = items;
        }
        if (Object.keys(entry).length > 0) {
            texts[name] = entry;
        }
    }
    return texts;
}

// The labels of the written notation forms ({"Degrees", "stupně", …} rows of the C++ table).
export function notationLabels(source) {
    const labels = {};
    for (const m of source.matchAll(/\{"([A-Za-z0-9]+)",\s*"([^"]+)"/g)) {
        labels[m[1]] = m[2];
    }
    return labels;
}
