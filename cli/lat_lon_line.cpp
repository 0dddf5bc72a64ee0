/*
 * Reads points and S-JTSK pairs from input lines or from command-line operands. Both kinds try
 * plain numbers first and hand other text to the notation readers; lines with a height take plain
 * numbers alone. The line parsers answer nullopt for a line they can't read, while the operand
 * readers return a reading whose Error holds the message.
 */
#include "cli/lat_lon_line.h"

#include <cmath>

#include "cli/value_lines.h"
#include "fileconv/readers/line_reader.h"
#include "fileconv/readers/number_reader.h"
#include "transform/coordinate_check.h"

namespace quelbex {

namespace {

// Reads the next number into `value`, after what parts it from the one before (for all but the
// first): white space, at most one comma.
bool ReadPartedNumber(LineReader& in, double& value, bool first) {
    if (!first) {
        // Something must part the numbers: "50-14" is no point.
        const std::optional<char> next = in.PeekNext();
        if (!next || !(IsBlank(*next) || *next == ',')) {
            return false;
        }
        // The result is not needed, since white space alone also parts numbers. One comma at most
        // is taken: in "50,,14" the second is left for ReadNumber, which fails on it.
        in.ReadComma();
    }
    return in.ReadNumber(value);
}

template <class Record>
std::optional<Record> ReadTwoNumbers(std::string_view line, double Record::*first,
                                     double Record::*second, bool withHeight = false) {
    LineReader in(line);
    Record r;
    if (!ReadPartedNumber(in, r.*first, true) || !ReadPartedNumber(in, r.*second, false)) {
        return std::nullopt;
    }
    if (withHeight) {
        double height = 0;
        if (!ReadPartedNumber(in, height, false) || !std::isfinite(height)) {
            return std::nullopt;
        }
        r.Height = height;
    }
    // Leftover text refuses the line. This is what sends "738666,78 1001120,17" on to the notation
    // reader: 738666 and 78 are read as the two numbers and 1001120,17 remains.
    if (!in.OnlyBlanksLeft()) {
        return std::nullopt;
    }
    return r;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

}  // namespace

// Plain numbers come back as read, with no range check here.
std::optional<PointRecord> ParseLatLonLine(std::string_view line) {
    if (std::optional<PointRecord> r =
            ReadTwoNumbers(line, &PointRecord::Latitude, &PointRecord::Longitude)) {
        return r;
    }
    const WgsReading reading = ReadWgsNotation(line);
    if (!reading.Error.empty()) {
        return std::nullopt;
    }
    PointRecord r;
    r.Latitude = reading.Latitude;
    r.Longitude = reading.Longitude;
    return r;
}

std::optional<SjtskRecord> ParseSjtskPairLine(std::string_view line) {
    if (std::optional<SjtskRecord> r = ReadTwoNumbers(line, &SjtskRecord::X, &SjtskRecord::Y)) {
        return r;
    }
    const SjtskReading reading = ReadSjtskNotation(line);
    // A pair that the reader refuses for its numbers alone (mixed signs, outside the area) is
    // passed on as written, so that the line's message says so as for two plain numbers.
    const bool numbersRead =
        reading.Error.empty() || reading.Error == SjtskPairErrorText(reading.Pair.error);
    // Any other error text did not come from the check of the pair, so First and Second can't be
    // relied on.
    if (!numbersRead) {
        return std::nullopt;
    }
    SjtskRecord r;
    // The written order is kept; which of the two numbers is X is not settled here.
    r.X = reading.First;
    r.Y = reading.Second;
    return r;
}

WgsReading ReadPointOperands(const std::vector<std::string>& operands) {
    if (operands.size() == 2) {
        const std::optional<double> lat = ParseNumberWord(operands[0]);
        const std::optional<double> lon = ParseNumberWord(operands[1]);
        // Both words must be plain numbers; otherwise they are joined with a space and read as one
        // notation.
        if (lat && lon) {
            WgsReading reading;
            if (!IsWgsCoordinate(*lat, *lon)) {
                reading.Error =
                    "šířka a délka musí být stupně WGS84, šířka od -90 do 90, "
                    "délka od -180 do 180";
                return reading;
            }
            reading.Latitude = *lat;
            reading.Longitude = *lon;
            return reading;
        }
    }
    return ReadWgsNotation(Joined(operands));
}

SjtskReading ReadPairOperands(const std::vector<std::string>& operands) {
    if (operands.size() == 2) {
        const std::optional<double> first = ParseNumberWord(operands[0]);
        const std::optional<double> second = ParseNumberWord(operands[1]);
        if (first && second) {
            SjtskReading reading;
            reading.First = *first;
            reading.Second = *second;
            reading.Pair = ReadSjtskPair(*first, *second);
            // The text has to be empty for a valid pair, because RunInverseMode takes a non-empty
            // Error as a refusal.
            reading.Error = SjtskPairErrorText(reading.Pair.error);
            return reading;
        }
    }
    return ReadSjtskNotation(Joined(operands));
}

std::optional<PointRecord> ParseLatLonHeightLine(std::string_view line) {
    return ReadTwoNumbers(line, &PointRecord::Latitude, &PointRecord::Longitude, true);
}

// There is no fallback to a notation as in ParseSjtskPairLine: "738666,78 1001120,17 250" gives
// 738666, 78 and 1001120, and the rest refuses the line.
std::optional<SjtskRecord> ParseSjtskPairHeightLine(std::string_view line) {
    return ReadTwoNumbers(line, &SjtskRecord::X, &SjtskRecord::Y, true);
}

}  // namespace quelbex
