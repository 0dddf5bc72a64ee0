#include "fileconv/record_reader.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "transform/angle.h"

namespace quelbex {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a number that std::from_chars found out of range is too large (true) or too small.
// `mantissa` holds digits and at most one point; `exponent` is the decimal exponent as written.
bool TooLarge(std::string_view mantissa, long long exponent) {
    const std::size_t point = mantissa.find('.');
    const std::size_t integerEnd = point == std::string_view::npos ? mantissa.size() : point;
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return false;
    }
    // the value is 0.d1d2... times ten to the power `scale`
    const long long scale = first < integerEnd ? static_cast<long long>(integerEnd - first)
                                               : -static_cast<long long>(first - integerEnd - 1);
    return scale + exponent > 0;
}

}  // namespace

std::optional<char> LineReader::PeekNext() const {
    if (pos_ == line_.size()) {
        return std::nullopt;
    }
    return line_[pos_];
}

void LineReader::SkipBlanks() {
    while (pos_ < line_.size() && IsBlank(line_[pos_])) {
        ++pos_;
    }
}

bool LineReader::ReadNumber(double& value) {
    SkipBlanks();
    const std::size_t n = line_.size();
    bool negative = false;
    if (pos_ < n && (line_[pos_] == '+' || line_[pos_] == '-')) {
        negative = line_[pos_] == '-';
        ++pos_;
        SkipBlanks();
    }
    const std::size_t start = pos_;
    std::size_t digits = 0;
    std::size_t decimals = 0;
    std::uint64_t mantissa = 0;  // the digits as one integer, while at most 19 of them
    while (pos_ < n && IsDigit(line_[pos_])) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(line_[pos_] - '0');
        ++pos_;
        ++digits;
    }
    if (pos_ < n && line_[pos_] == '.') {
        ++pos_;
        while (pos_ < n && IsDigit(line_[pos_])) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(line_[pos_] - '0');
            ++pos_;
            ++digits;
            ++decimals;
        }
    }
    if (digits == 0) {
        return false;
    }
    const std::size_t mantissaEnd = pos_;
    long long exponent = 0;
    if (pos_ < n && (line_[pos_] == 'e' || line_[pos_] == 'E')) {
        ++pos_;
        bool negativeExponent = false;
        if (pos_ < n && (line_[pos_] == '+' || line_[pos_] == '-')) {
            negativeExponent = line_[pos_] == '-';
            ++pos_;
        }
        std::size_t exponentDigits = 0;
        while (pos_ < n && IsDigit(line_[pos_])) {
            // saturates far beyond any double's exponent; only the sign of the sum matters later
            if (exponent < 100000000) {
                exponent = exponent * 10 + (line_[pos_] - '0');
            }
            ++pos_;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    // Both the digits and the power of ten are exact doubles here, so one division rounds
    // correctly: the usual GPS number takes this way.
    constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (pos_ == mantissaEnd && digits <= 19 && mantissa <= kExactMantissa && decimals <= 22) {
        const double parsed = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        value = negative ? -parsed : parsed;
        return true;
    }
    // from_chars: no locale, no leading '+'; the sign was taken apart because blanks may follow it
    double parsed = 0;
    const char* first = line_.data() + start;
    const char* last = line_.data() + pos_;
    auto [ptr, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (TooLarge(line_.substr(start, mantissaEnd - start), exponent)) {
            return false;
        }
        parsed = 0;
    } else if (ec != std::errc() || ptr != last) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

std::string_view LineReader::ReadUpTo(char delimiter) {
    const std::size_t found = line_.find(delimiter, pos_);
    const std::size_t stop = found == std::string_view::npos ? line_.size() : found;
    std::string_view text = line_.substr(pos_, stop - pos_);
    pos_ = stop;
    return text;
}

bool LineReader::ReadComma() {
    SkipBlanks();
    if (pos_ < line_.size() && line_[pos_] == ',') {
        ++pos_;
        return true;
    }
    return false;
}

std::string_view LineReader::ReadRest() {
    std::string_view rest = line_.substr(pos_);
    pos_ = line_.size();
    return rest;
}

bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (!IsBlank(c)) {
            return false;
        }
    }
    return true;
}

namespace {

bool InRange(const PointRecord& r) {
    return r.Longitude >= -180.0 && r.Longitude <= 180.0 && r.Latitude >= -90.0 &&
           r.Latitude <= 90.0;
}

}  // namespace

std::optional<PointRecord> ParseAsciiLine(std::string_view line) {
    LineReader in(line);
    PointRecord r;
    r.Id = in.ReadUpTo(',');
    if (!in.ReadComma() || !in.ReadNumber(r.Longitude) || !in.ReadComma() ||
        !in.ReadNumber(r.Latitude) || !InRange(r)) {
        return std::nullopt;
    }
    r.Rest = in.ReadRest();
    return r;
}

std::optional<PointRecord> ParseWaypointPlusLine(std::string_view line) {
    LineReader in(line);
    PointRecord r;
    if (!in.ReadNumber(r.Longitude) || !in.ReadComma() || !in.ReadNumber(r.Latitude) ||
        !in.ReadComma() || !InRange(r)) {
        return std::nullopt;
    }
    r.Id = in.ReadUpTo(',');
    if (in.PeekNext() == ',') {
        in.ReadComma();
        r.Rest = in.ReadRest();
    }
    return r;
}

namespace {

// A record held back to be converted together with the next one. Its texts are copies: the line
// they came from is gone once the next line is read.
struct HeldRecord {
    bool Present = false;
    std::string Id;
    std::string Rest;
    double Longitude = 0;
    double Latitude = 0;
};

template <typename Parse>
ConversionSummary ConvertLines(TextInput& input, ResultOutput& output, const OutputOptions& options,
                               PointConversion& record, Parse parse) {
    ConversionSummary summary;
    const auto write = [&](std::string_view id, std::string_view rest,
                           const PointConversion& conversion) {
        WriteResultLine(output, id, rest, conversion, options);
        if (output.Failed()) {
            summary.WriteFailed = true;
            return false;
        }
        ++summary.RecordsWritten;
        return true;
    };
    // Records are converted in pairs, which overlaps their two chains of elementary functions.
    // Pairing holds one line back, so output that is flushed line by line (each line in the file
    // before the next one is read) converts one record at a time.
    const bool inPairs = !output.FlushesEveryLine();
    HeldRecord held;
    PointConversion heldConversion;

    std::string_view line;
    while (input.NextLine(line)) {
        ++summary.Lines;
        if (IsBlankLine(line)) {
            continue;
        }
        std::optional<PointRecord> r = parse(line);
        if (!r) {
            if (summary.FirstSkipped.size() < ConversionSummary::kKeptLineNumbers) {
                summary.FirstSkipped.push_back(input.LineNumber());
            }
            ++summary.SkippedCount;
            continue;
        }
        if (inPairs && !held.Present) {
            held.Present = true;
            held.Id.assign(r->Id);
            held.Rest.assign(r->Rest);
            held.Longitude = r->Longitude;
            held.Latitude = r->Latitude;
            continue;
        }
        record.LonWgs = r->Longitude;
        record.LatWgs = r->Latitude;
        if (!inPairs) {
            ConvertPoint(record, DegreesToRadians(r->Latitude), DegreesToRadians(r->Longitude));
            if (!write(r->Id, r->Rest, record)) {
                return summary;
            }
            continue;
        }
        heldConversion.LonWgs = held.Longitude;
        heldConversion.LatWgs = held.Latitude;
        ConvertPointPair(heldConversion, DegreesToRadians(held.Latitude),
                         DegreesToRadians(held.Longitude), record, DegreesToRadians(r->Latitude),
                         DegreesToRadians(r->Longitude));
        held.Present = false;
        if (!write(held.Id, held.Rest, heldConversion) || !write(r->Id, r->Rest, record)) {
            return summary;
        }
    }
    if (held.Present) {
        record.LonWgs = held.Longitude;
        record.LatWgs = held.Latitude;
        ConvertPoint(record, DegreesToRadians(held.Latitude), DegreesToRadians(held.Longitude));
        write(held.Id, held.Rest, record);
    }
    summary.ReadFailed = input.ReadFailed();
    return summary;
}

}  // namespace

ConversionSummary ConvertAsciiFile(TextInput& input, ResultOutput& output,
                                   const OutputOptions& options, PointConversion& record) {
    return ConvertLines(input, output, options, record, ParseAsciiLine);
}

ConversionSummary ConvertWaypointPlusFile(TextInput& input, ResultOutput& output,
                                          const OutputOptions& options, PointConversion& record) {
    return ConvertLines(input, output, options, record, ParseWaypointPlusLine);
}

}  // namespace quelbex
