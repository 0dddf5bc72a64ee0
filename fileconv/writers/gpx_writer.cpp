/*
 * Writes waypoints as XML text into a ResultOutput. Begin puts the declaration and the opening
 * tag, WriteWaypoint one element per point and End the closing tag; nothing here checks that they
 * are called in that order. Coordinates pass through PutDegrees, names and descriptions through
 * PutXmlText, which walks the bytes and asks ValidSequence wherever one is 0x80 or above. The
 * writer's one piece of state is its reference to the output.
 */
#include "fileconv/writers/gpx_writer.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <iterator>

#include "fileconv/writers/fixed_point.h"
#include "transform/coordinate_check.h"

namespace quelbex {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at the start of `text` that XML allows, 0 if there is
// none. Overlong forms, surrogates, values past U+10FFFF and U+FFFE/U+FFFF are refused.
std::size_t ValidSequence(std::string_view text) {
    // The cast matters where char is signed: byte 0xC3 would be negative and fall below every
    // bound here. `text` must not be empty, since at(0) is read unchecked.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would encode a value under U+0800, which fits in two
        // bytes.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // ED A0 80 would be U+D800, the first surrogate, so 0xED stops at 0x9F.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        // F4 8F BF BF is U+10FFFF, the last code point.
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off by the end of the text is refused before its
    // second byte is read.
    if (text.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(at(i))) {
            return 0;
        }
    }
    if (length == 3 && lead == 0xEF && at(1) == 0xBF && (at(2) == 0xBE || at(2) == 0xBF)) {
        return 0;
    }
    return length;
}

// Nine decimals, point as decimal separator whatever the locale; never "-0.000000000".
void PutDegrees(ResultOutput& output, double value, bool longitude) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "{:.9f}", value);
    std::string_view digits(text.data(), text.size());
    // Compared after rounding, so that -0.0000000001 loses its sign and a longitude of
    // 179.9999999999 becomes -180 as well.
    if (digits == "-0.000000000") {
        digits.remove_prefix(1);
    } else if (longitude && digits == "180.000000000") {
        digits = "-180.000000000";
    }
    output.Put(digits);
}

}  // namespace

void PutXmlText(ResultOutput& output, std::string_view text) {
    while (!text.empty()) {
        const char c = text.front();
        const auto byte = static_cast<unsigned char>(c);
        // A broken sequence is passed one byte at a time: E2 82 followed by 'A' gives two
        // replacement characters and then the 'A'.
        std::size_t taken = 1;
        if (byte < 0x80) {
            switch (c) {
                case '&':
                    output.Put("&amp;");
                    break;
                case '<':
                    output.Put("&lt;");
                    break;
                case '>':
                    output.Put("&gt;");
                    break;
                case '\t':
                    output.Put("&#9;");
                    break;
                case '\n':
                    output.Put("&#10;");
                    break;
                // A literal CR would be turned into LF by an XML parser; the reference survives.
                case '\r':
                    output.Put("&#13;");
                    break;
                default:
                    if (byte < 0x20) {
                        output.Put(kReplacement);
                    } else {
                        output.Put(c);
                    }
            }
        } else if (const std::size_t length = ValidSequence(text); length != 0) {
            output.Put(text.substr(0, length));
            taken = length;
        } else {
            output.Put(kReplacement);
        }
        text.remove_prefix(taken);
    }
}

void GpxWriter::Begin() {
    output_.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    output_.EndLine();
    output_.Put(
        "<gpx version=\"1.1\" creator=\"Quelbex\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
        "http://www.topografix.com/GPX/1/1/gpx.xsd\">");
    output_.EndLine();
}

bool GpxWriter::WriteWaypoint(std::string_view name, double longitude, double latitude,
                              std::string_view description, std::optional<double> elevation) {
    // Checked before the first Put, so a refused point leaves no half-written element. The check
    // takes latitude first, this method longitude first.
    if (!IsWgsCoordinate(latitude, longitude)) {
        return false;
    }
    output_.Put("  <wpt lat=\"");
    PutDegrees(output_, latitude, false);
    output_.Put("\" lon=\"");
    PutDegrees(output_, longitude, true);
    output_.Put("\">");
    output_.EndLine();
    // A non-finite elevation only drops the ele; the waypoint is still written and counts as a
    // success.
    if (elevation && std::isfinite(*elevation)) {  // ele comes first in a wpt
        output_.Put("    <ele>");
        PutFixed(output_, *elevation, 3);
        output_.Put("</ele>");
        output_.EndLine();
    }
    if (!name.empty()) {
        output_.Put("    <name>");
        PutXmlText(output_, name);
        output_.Put("</name>");
        output_.EndLine();
    }
    if (!description.empty()) {
        output_.Put("    <desc>");
        PutXmlText(output_, description);
        output_.Put("</desc>");
        output_.EndLine();
    }
    output_.Put("  </wpt>");
    output_.EndLine();
    return true;
}

void GpxWriter::End() {
    output_.Put("</gpx>");
    output_.EndLine();
}

}  // namespace quelbex
