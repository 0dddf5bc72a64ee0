/*
 * Reads a point from free text: a named ETRS89 or S-JTSK/05 form, a UTM or MGRS reference,
 * latitude and longitude, or an S-JTSK pair. ReadWgsNotation tries the first three in that order:
 * the first two are told by how the text starts, the third takes what is left. Latitude and
 * longitude pass through ScanWgs (tokens), Chunk and perhaps SplitInTwo (two coordinates) and
 * ValueOf (degrees) before the axes are chosen. An error travels up as a message, with the empty
 * string for success, and the first one ends the reading. Positions are byte offsets into UTF-8
 * text.
 */
#include "transform/point_notation.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

#include <fast_float/fast_float.h>

#include "transform/angle.h"
#include "transform/cuzk_conversion.h"
#include "transform/etrs89_grids.h"
#include "transform/mgrs.h"
#include "transform/notation_forms.h"
#include "transform/utm.h"

namespace quelbex {

namespace {

// ---- The characters -----------------------------------------------------------------------

bool IsDigit(char c) {
    // Plain comparisons rather than std::isdigit, whose behaviour is undefined for the negative
    // char values that bytes of UTF-8 letters have where char is signed.
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// `text` at `pos` starts with `what`.
bool At(std::string_view text, std::size_t pos, std::string_view what) {
    // substr shortens itself at the end of the text, so a `what` that does not fit compares
    // unequal. `pos` may equal the size but not exceed it, or substr throws.
    return text.substr(pos, what.size()) == what;
}

// Length of the white space at `pos`, 0 for none: ASCII blanks and line ends (a pair copied from
// two cells or lines), the no-break and thin spaces that documents part thousands with.
std::size_t SpaceAt(std::string_view text, std::size_t pos) {
    // `pos` must lie inside the text, as this reads the byte there unchecked.
    const char c = text[pos];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
        return 1;
    }
    // These take two or three bytes each, so a caller has to advance by the returned length and
    // not by one.
    for (const std::string_view space : {"\u00A0", "\u202F", "\u2009", "\u2007"}) {
        if (At(text, pos, space)) {
            return space.size();
        }
    }
    return 0;
}

// A sign at `pos` (- + or the typographic minus), its length; 0 for none.
std::size_t SignAt(std::string_view text, std::size_t pos, bool& negative) {
    // Needs `pos` inside the text. `negative` is written only when a sign is found, so the callers
    // set it to false beforehand.
    if (text[pos] == '-' || text[pos] == '+') {
        negative = text[pos] == '-';
        return 1;
    }
    if (At(text, pos, "\u2212")) {
        negative = true;
        // U+2212 is three bytes long in UTF-8.
        return 3;
    }
    return 0;
}

// The whole character at `pos`, for a message.
std::string_view CharacterAt(std::string_view text, std::size_t pos) {
    // The lead byte of a UTF-8 character tells its length: 0xC0 and up two bytes, 0xE0 and up
    // three, 0xF0 and up four. Without this a message would quote half a letter; "š", for one, is
    // two bytes. Other bytes count as one, and substr stops at the end of the text if the
    // character is cut short.
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    return text.substr(pos, length);
}

std::string Quoted(std::string_view text) {
    return "„" + std::string(text) + "“";
}

// ---- Numbers --------------------------------------------------------------------------------

struct Number {
    // Holds no sign: "-0.5" is stored as "0.5" with Negative set, so that the minus of "-0" is not
    // lost.
    std::string Digits;   // the digits with '.' for the decimal symbol, as from_chars reads them
    std::string Written;  // as in the text, sign included, for messages
    bool Negative = false;
    // True for a written plus as well. ValueOf refuses any sign before minutes or seconds, and
    // JoinThousands never takes a signed number as a further group.
    bool Signed = false;
    bool Fraction = false;
    // Counts the digits before the decimal symbol, leading zeros included: "001" counts three,
    // which is what makes it a full group for JoinThousands.
    std::size_t IntegerDigits = 0;
    bool SingleSpaceBefore = false;  // one space (or no-break space) parts it from a number
    bool DecimalComma = false;
    char Label = 0;  // S-JTSK: 'X', 'Y' or none

    double Value() const {
        double value = 0;
        const char* first = Digits.data();
        const char* last = first + Digits.size();
        // Digits only and at most one point: the value is always in range or rounds to zero.
        const auto result =
            fast_float::from_chars(first, last, value, fast_float::chars_format::fixed);
        if (result.ec != std::errc() || !std::isfinite(value)) {
            value = 0;
        }
        return Negative ? -value : value;
    }
};

// Whether the text writes its decimals with the point: then a comma is always a separator.
bool HasDecimalPoint(std::string_view text) {
    // A digit is required on both sides, so the dots of "s. š." or a full stop at the end do not
    // count as decimal points.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '.' && IsDigit(text[i + 1]) && i > 0 && IsDigit(text[i - 1])) {
            return true;
        }
    }
    return false;
}

// Reads digits[(.|,)digits] at `pos`, the sign already taken. An error text, empty when read.
std::string ReadNumber(std::string_view text, std::size_t& pos, bool decimalPoint, Number& n) {
    // Written is appended to, not assigned, because the caller has already put the sign there.
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) {
        n.Digits += text[pos++];
        ++n.IntegerDigits;
    }
    // A decimal symbol needs a digit right after it, so "50, 14" ends the number at the comma. A
    // comma counts only if the text has no decimal point: "50.1,14.2" is two numbers, "50,1 14,2"
    // two as well, but "50,14" is the single number 50.14.
    const auto decimalAt = [&](std::size_t at) {
        if (at + 1 >= text.size() || !IsDigit(text[at + 1])) {
            return false;
        }
        return text[at] == '.' || (text[at] == ',' && !decimalPoint);
    };
    if (pos < text.size() && decimalAt(pos)) {
        n.DecimalComma = text[pos] == ',';
        n.Fraction = true;
        n.Digits += '.';
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            n.Digits += text[pos++];
        }
        // A second symbol right after the decimals leaves no clear reading: in "50,1,14,2" any of
        // the commas might part the coordinates. The quoted piece runs to the first digit after
        // that symbol, hence pos + 2.
        if (pos < text.size() && decimalAt(pos)) {
            n.Written += std::string(text.substr(start, pos + 2 - start));
            return text[pos] == ','
                       ? "nelze rozhodnout, která čárka v " + Quoted(n.Written) +
                             " je desetinná (oddělte souřadnice mezerou nebo středníkem)"
                       : "číslo " + Quoted(n.Written) + " má více desetinných teček";
        }
    }
    n.Written += std::string(text.substr(start, pos - start));
    return "";
}

// ---- WGS84 ----------------------------------------------------------------------------------

enum class Unit { None = -1, Degree = 0, Minute = 1, Second = 2 };

// Numbers, unit marks, hemispheres and separators are the whole vocabulary that Chunk works on;
// white space has been dropped by then.
enum class WgsTokenKind { Number, Mark, Hemisphere, Separator };

// Kind says which of the other fields count; the rest keep their defaults. Written serves the
// messages of Chunk, while a number carries its own text in Value.
struct WgsToken {
    WgsTokenKind Kind = WgsTokenKind::Number;
    Number Value;            // Number
    Unit Mark = Unit::None;  // Mark
    char Hemisphere = 0;     // 'N', 'S', 'E', 'W'
    bool Czech = false;      // "s. š." and its kin, always after the number
    std::string Written;     // the mark or hemisphere as written
};

// "s. š.", "j. š.", "v. d.", "z. d." (dots and the space optional) at `pos`: its length, 0 if
// none. `hemisphere` gets N, S, E or W.
std::size_t CzechHemisphereAt(std::string_view text, std::size_t pos, char& hemisphere) {
    // Setting the bit 0x20 lowers an ASCII letter, so either case matches. `hemisphere` may be
    // written even when the result is 0, and is to be used only with a length above 0.
    const char first = static_cast<char>(text[pos] | 0x20);
    std::string_view second;
    switch (first) {
        case 's':
            hemisphere = 'N';
            second = "š";
            break;
        case 'j':
            hemisphere = 'S';
            second = "š";
            break;
        case 'v':
            hemisphere = 'E';
            second = "d";
            break;
        case 'z':
            hemisphere = 'W';
            second = "d";
            break;
        default:
            return 0;
    }
    std::size_t at = pos + 1;
    if (at < text.size() && text[at] == '.') {
        ++at;
    }
    // Plain blanks only are passed over here; the length returned covers them, so the scanner
    // moves past the whole abbreviation.
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    // The capitals are as long as the small letters in UTF-8 (Š and š two bytes, D and d one), so
    // second.size() is the right step for both.
    const bool upper = second == "š" && At(text, at, "Š");
    if (!At(text, at, second) && !upper && !(second == "d" && At(text, at, "D"))) {
        return 0;
    }
    at += second.size();
    if (at < text.size() && text[at] == '.') {
        ++at;
    }
    // "sš" inside a word is no hemisphere.
    if (at < text.size() && IsAsciiLetter(text[at])) {
        return 0;
    }
    return at - pos;
}

// The mark at `pos`: its unit and length; 0 for none.
std::size_t MarkAt(std::string_view text, std::size_t pos, Unit& unit) {
    struct MarkText {
        std::string_view Text;
        Unit Mark;
    };
    // Two minute marks make a second mark, so they are tried first.
    static constexpr MarkText kMarks[] = {
        {"''", Unit::Second},
        {"\u2019\u2019", Unit::Second},
        {"\u2032\u2032", Unit::Second},
        {"\u00B0", Unit::Degree},
        {"\u00BA", Unit::Degree},
        {"\u02DA", Unit::Degree},
        {"d", Unit::Degree},
        {"D", Unit::Degree},
        {"'", Unit::Minute},
        {"\u2032", Unit::Minute},
        {"\u2019", Unit::Minute},
        {"\u00B4", Unit::Minute},
        {"m", Unit::Minute},
        {"M", Unit::Minute},
        {"\"", Unit::Second},
        {"\u2033", Unit::Second},
        {"\u201D", Unit::Second},
        {"s", Unit::Second},
    };
    // The first entry that fits wins: at 12'' the two-character entry gives seconds, where the
    // single ' tried first would give two minute marks in a row. Capital S is not in the table,
    // because ScanWgs takes it for south before it gets here, while a small s remains for seconds.
    for (const MarkText& mark : kMarks) {
        if (At(text, pos, mark.Text)) {
            unit = mark.Mark;
            return mark.Text.size();
        }
    }
    return 0;
}

// Cuts the text into tokens from left to right; at each place the first test that fits takes the
// characters. The order therefore carries meaning, as several letters could be read in more than
// one way. It checks single tokens only; whether their sequence makes sense is for Chunk to say.
std::string ScanWgs(std::string_view text, std::vector<WgsToken>& tokens) {
    // Decided once for the whole text, as the meaning of a comma in the first coordinate may
    // depend on a point in the second.
    const bool decimalPoint = HasDecimalPoint(text);
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (const std::size_t space = SpaceAt(text, pos)) {
            pos += space;
            continue;
        }
        bool negative = false;
        const std::size_t sign = SignAt(text, pos, negative);
        // A sign counts only directly before a digit. "50-14" gives 50 and then -14, since the
        // sign is looked for afresh after each number.
        if (IsDigit(text[pos]) ||
            (sign > 0 && pos + sign < text.size() && IsDigit(text[pos + sign]))) {
            WgsToken token;
            token.Kind = WgsTokenKind::Number;
            token.Value.Negative = negative;
            token.Value.Signed = sign > 0;
            token.Value.Written = std::string(text.substr(pos, sign));
            pos += sign;
            if (std::string error = ReadNumber(text, pos, decimalPoint, token.Value);
                !error.empty()) {
                return error;
            }
            tokens.push_back(std::move(token));
            continue;
        }
        if (sign > 0) {
            return "znaménko " + Quoted(text.substr(pos, sign)) + " nestojí před číslem";
        }
        char hemisphere = 0;
        // Comes before the single letters and the marks: the "S" of "S. Š." would otherwise be
        // read as south although it means north, and a small "s" as a mark for seconds.
        if (const std::size_t length = CzechHemisphereAt(text, pos, hemisphere)) {
            WgsToken token;
            token.Kind = WgsTokenKind::Hemisphere;
            token.Hemisphere = hemisphere;
            token.Czech = true;
            token.Written = std::string(text.substr(pos, length));
            tokens.push_back(std::move(token));
            pos += length;
            continue;
        }
        const char c = text[pos];
        // "1e5" is a number with an exponent, not 1 deg east and then 5.
        if ((c == 'e' || c == 'E') && pos > 0 && IsDigit(text[pos - 1]) && pos + 1 < text.size() &&
            (IsDigit(text[pos + 1]) || text[pos + 1] == '-' || text[pos + 1] == '+')) {
            // The letter must touch a digit on its left and a digit or sign on its right. In
            // "14.4E 50.1" the blank after E keeps it a hemisphere.
            return "číslo s exponentem není souřadnice";
        }
        // A small s is left out on purpose of the list: it goes on to MarkAt as seconds. Clearing
        // the bit 0x20 below makes the stored letter a capital, the only form that AxisOf and
        // ValueOf compare with.
        if (c == 'N' || c == 'S' || c == 'E' || c == 'W' || c == 'n' || c == 'e' || c == 'w') {
            WgsToken token;
            token.Kind = WgsTokenKind::Hemisphere;
            token.Hemisphere = static_cast<char>(c & ~0x20);
            token.Written = std::string(1, c);
            tokens.push_back(std::move(token));
            ++pos;
            continue;
        }
        Unit unit = Unit::None;
        if (const std::size_t length = MarkAt(text, pos, unit)) {
            WgsToken token;
            token.Kind = WgsTokenKind::Mark;
            token.Mark = unit;
            token.Written = std::string(text.substr(pos, length));
            tokens.push_back(std::move(token));
            pos += length;
            continue;
        }
        // A comma that gets here was not taken by ReadNumber as a decimal symbol, so it can only
        // part coordinates.
        if (c == ',' || c == ';' || c == '/') {
            WgsToken token;
            token.Kind = WgsTokenKind::Separator;
            token.Written = std::string(1, c);
            tokens.push_back(std::move(token));
            ++pos;
            continue;
        }
        return "neznámý znak " + Quoted(CharacterAt(text, pos));
    }
    return "";
}

// One number of a coordinate with the unit its mark, or its place, gives it.
struct Part {
    Number Value;
    Unit Mark = Unit::None;
};

// Hemisphere stays 0 when none was written; the sign and the axis then come from the minus and
// from the order.
struct Coordinate {
    std::vector<Part> Parts;
    char Hemisphere = 0;
};

// Units by mark, or by place after the one before (degrees, then minutes, then seconds).
std::string AssignUnits(std::vector<Part>& parts) {
    // None is -1, so one more than the previous unit gives Degree for the first number. "50 27 56"
    // becomes degrees, minutes and seconds this way, and a number after the seconds has no unit
    // left.
    Unit previous = Unit::None;
    for (Part& part : parts) {
        if (part.Mark == Unit::None) {
            if (previous == Unit::Second) {
                return "souřadnice má víc čísel než stupně, minuty a vteřiny";
            }
            part.Mark = static_cast<Unit>(static_cast<int>(previous) + 1);
        } else if (part.Mark <= previous) {
            // Units must rise strictly but may skip one: 50° 56" passes without minutes, while 50°
            // 27' 56' is refused.
            return "stupně, minuty a vteřiny jedné souřadnice nejdou po sobě";
        }
        if (previous == Unit::None && part.Mark != Unit::Degree) {
            return "souřadnici chybějí stupně";
        }
        previous = part.Mark;
    }
    return "";
}

// One chunk of numbers with no hemisphere and no separator in it: two coordinates, parted
// where a degree begins again (by its mark or its place), or halved when nothing is marked.
std::string SplitInTwo(const Coordinate& chunk, std::vector<Coordinate>& coordinates) {
    // Only finds where the second coordinate begins. The parts are handed on with the marks as
    // written, and AssignUnits in ValueOf settles the units of each coordinate later.
    const std::vector<Part>& parts = chunk.Parts;
    bool marked = false;
    for (const Part& part : parts) {
        marked = marked || part.Mark != Unit::None;
    }
    if (!marked) {
        // 2, 4 or 6 numbers: degrees, degrees and minutes, or all three, for each coordinate.
        if (parts.size() == 1) {
            return "text obsahuje jen jedno číslo, ne dvojici souřadnic";
        }
        if (parts.size() % 2 != 0 || parts.size() > 6) {
            return "čísla nelze bez značek ° ' \" rozdělit na dvě souřadnice";
        }
        // "50 27.940 14 23.918" has four numbers, so each coordinate gets two: degrees and
        // minutes.
        const std::size_t half = parts.size() / 2;
        coordinates.push_back({{parts.begin(), parts.begin() + static_cast<long>(half)}, 0});
        coordinates.push_back({{parts.begin() + static_cast<long>(half), parts.end()}, 0});
        return "";
    }
    Unit previous = Unit::None;
    for (const Part& part : parts) {
        Unit unit = part.Mark;
        // An unmarked number takes the unit after the one before it, and after seconds a degree
        // again: in 50 27 56" 14 23 55" the number 14 follows seconds and so opens the second
        // coordinate.
        if (unit == Unit::None) {
            unit = previous == Unit::None || previous == Unit::Second
                       ? Unit::Degree
                       : static_cast<Unit>(static_cast<int>(previous) + 1);
        }
        // The first part opens a coordinate whatever its unit; if that is not a degree,
        // AssignUnits reports the missing degrees later.
        if (coordinates.empty() || (unit == Unit::Degree && previous != Unit::None)) {
            coordinates.push_back({});
        } else if (unit <= previous) {
            return "stupně, minuty a vteřiny jedné souřadnice nejdou po sobě";
        }
        coordinates.back().Parts.push_back(part);
        previous = unit;
    }
    // A marked degree may open any number of coordinates above, so the count is checked only here,
    // after the loop.
    if (coordinates.size() != 2) {
        return coordinates.size() < 2 ? "text obsahuje jen jednu souřadnici"
                                      : "text obsahuje víc než dvě souřadnice";
    }
    return "";
}

// The chunks parted by separators and hemispheres. Hemispheres stand either all before their
// numbers or all after them; which one is told by the first token.
std::string Chunk(const std::vector<WgsToken>& tokens, std::vector<Coordinate>& chunks) {
    // Reads the first token unchecked, so `tokens` must not be empty; ReadWgs makes sure of that.
    // A Czech abbreviation always follows its number and never makes the text one with hemispheres
    // in front. On success there is at least one chunk, and each holds at least one number.
    const bool prefix = tokens.front().Kind == WgsTokenKind::Hemisphere && !tokens.front().Czech;
    Coordinate current;
    bool open = false;  // `current` holds a prefixed hemisphere or numbers
    bool closedBySuffix = false;
    // `current` is assigned afresh because a moved-from object has no specified content; a
    // hemisphere left in it would pass to the next chunk.
    const auto close = [&] {
        chunks.push_back(std::move(current));
        current = {};
        open = false;
    };
    for (const WgsToken& token : tokens) {
        // True only for the token right after a closing hemisphere. In "50.1N, 14.2E" the N has
        // already closed the chunk, so the comma finds no numbers and must be passed over; a
        // second comma would be an error.
        const bool afterSuffix = closedBySuffix;
        closedBySuffix = false;
        switch (token.Kind) {
            case WgsTokenKind::Number:
                current.Parts.push_back({token.Value, Unit::None});
                open = true;
                break;
            case WgsTokenKind::Mark:
                // A mark belongs to the number just before it, and a number takes one mark only.
                if (current.Parts.empty() || current.Parts.back().Mark != Unit::None) {
                    return "značka " + Quoted(token.Written) + " nestojí za číslem";
                }
                current.Parts.back().Mark = token.Mark;
                break;
            case WgsTokenKind::Hemisphere:
                if (prefix) {
                    if (token.Czech) {
                        return "světové strany stojí jednou před a jednou za číslem";
                    }
                    // With hemispheres in front, the next one ends the coordinate before it: in "N
                    // 50 27.9 E 14 23.9" the E closes the chunk of N. After a separator the chunk
                    // is already closed and nothing is left to close.
                    if (!current.Parts.empty()) {
                        close();
                    } else if (current.Hemisphere != 0) {
                        return "dvě světové strany za sebou";
                    }
                    current.Hemisphere = token.Hemisphere;
                    open = true;
                } else {
                    if (current.Parts.empty()) {
                        // In "50N E14" the N closes its chunk and E finds no number. As a chunk
                        // exists already, the message names the mixed order rather than a stray
                        // letter.
                        return chunks.empty()
                                   ? "světová strana " + Quoted(token.Written) + " nestojí u čísla"
                                   : "světové strany stojí jednou před a jednou za číslem";
                    }
                    current.Hemisphere = token.Hemisphere;
                    close();
                    closedBySuffix = true;
                }
                break;
            case WgsTokenKind::Separator:
                if (current.Parts.empty()) {
                    if (afterSuffix) {
                        break;
                    }
                    return "oddělovač " + Quoted(token.Written) + " nestojí mezi souřadnicemi";
                }
                // Keeps a hemisphere in front together with its numbers, as `current` holds both
                // at this point.
                close();
                break;
        }
    }
    // `open` is false after a closing hemisphere or separator, so no empty chunk is added at the
    // end. It is true for "N50 E", where E still waits for its number.
    if (open) {
        if (current.Parts.empty()) {
            return "za světovou stranou chybí číslo";
        }
        close();
    }
    return "";
}

// The coordinate in degrees, its sign from the minus or the hemisphere.
std::string ValueOf(Coordinate& c, double& degrees) {
    // Must come first: afterwards every part has a unit, the units rise, and the first part is the
    // degrees, which the code below relies on. It also needs at least one part, as Chunk and
    // SplitInTwo provide.
    if (std::string error = AssignUnits(c.Parts); !error.empty()) {
        return error;
    }
    double parts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < c.Parts.size(); ++i) {
        const Part& part = c.Parts[i];
        if (i > 0 && part.Value.Signed) {
            return "znaménko smí stát jen před stupni, ne před " + Quoted(part.Value.Written);
        }
        // Only the last number may have decimals: 50.5° 30' is refused, since the fraction of a
        // degree would compete with the minutes.
        if (i + 1 < c.Parts.size() && part.Value.Fraction) {
            return "desetinná " + std::string(part.Mark == Unit::Degree ? "stupně " : "minuty ") +
                   Quoted(part.Value.Written) + " nemohou mít za sebou další čísla";
        }
        const double value = part.Value.Value();
        // Exactly 60 is refused too; 59.999 passes. Degrees have no limit here, because ReadWgs
        // checks the range once it knows the axis.
        if (part.Mark != Unit::Degree && value >= 60) {
            return std::string(part.Mark == Unit::Minute ? "minuty " : "vteřiny ") +
                   Quoted(part.Value.Written) + " nejsou menší než 60";
        }
        // Indexed by unit and not by position, so minutes that were skipped stay 0. The sign is
        // dropped here and put on the whole sum below: "-50 30" is -(50 + 0.5) = -50.5, not -49.5.
        parts[static_cast<int>(part.Mark)] = std::fabs(value);
    }
    const Number& lead = c.Parts.front().Value;
    // "-50 S" could mean either half of the globe, so it is refused; a plus beside a hemisphere is
    // accepted.
    if (lead.Negative && c.Hemisphere != 0) {
        return "záporné číslo " + Quoted(lead.Written) + " se světovou stranou";
    }
    // A lone number is taken as written, rounded once; minutes and seconds are added as the
    // window's degrees, minutes and seconds are.
    const double magnitude = c.Parts.size() == 1
                                 ? parts[0]
                                 : static_cast<double>(DmsToDegrees(parts[0], parts[1], parts[2]));
    // The minus is taken from the text and not from the value: in -0° 30' the degrees are zero,
    // and a test for a value below zero would lose the sign of -0.5.
    const bool negative = lead.Negative || c.Hemisphere == 'S' || c.Hemisphere == 'W';
    degrees = negative ? -magnitude : magnitude;
    return "";
}

// The axis a hemisphere letter stands for; None, for a coordinate without one, leaves the choice
// to the other coordinate or to the order.
enum class Axis { None, Latitude, Longitude };

Axis AxisOf(char hemisphere) {
    if (hemisphere == 'N' || hemisphere == 'S') {
        return Axis::Latitude;
    }
    return hemisphere == 0 ? Axis::None : Axis::Longitude;
}

// The steps depend on each other: Chunk needs tokens, ValueOf needs exactly two coordinates with
// numbers in them, and the ranges can be checked only after the axes are known. `reading` may
// already be filled when a range error is returned; ReadWgsNotation resets it.
std::string ReadWgs(std::string_view text, WgsReading& reading) {
    std::vector<WgsToken> tokens;
    if (std::string error = ScanWgs(text, tokens); !error.empty()) {
        return error;
    }
    if (tokens.empty()) {
        return "text neobsahuje žádné číslo";
    }
    std::vector<Coordinate> chunks;
    if (std::string error = Chunk(tokens, chunks); !error.empty()) {
        return error;
    }
    std::vector<Coordinate> coordinates;
    // No separator or hemisphere has split the text, so the numbers themselves must show where the
    // second coordinate begins. A hemisphere covers its whole chunk: "N 50.1 14.4" is one
    // coordinate and is refused.
    if (chunks.size() == 1) {
        if (chunks[0].Hemisphere != 0) {
            return "text obsahuje jen jednu souřadnici se světovou stranou";
        }
        if (std::string error = SplitInTwo(chunks[0], coordinates); !error.empty()) {
            return error;
        }
    } else if (chunks.size() == 2) {
        coordinates = std::move(chunks);
    } else {
        return "text obsahuje víc než dvě souřadnice";
    }
    double values[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (std::string error = ValueOf(coordinates[static_cast<std::size_t>(i)], values[i]);
            !error.empty()) {
            return error;
        }
    }
    const Axis first = AxisOf(coordinates[0].Hemisphere);
    const Axis second = AxisOf(coordinates[1].Hemisphere);
    if (first != Axis::None && first == second) {
        return first == Axis::Latitude ? "obě souřadnice jsou zeměpisné šířky (N/S)"
                                       : "obě souřadnice jsou zeměpisné délky (E/W)";
    }
    // One hemisphere is enough to settle both axes: "14.4E 50.1" has a longitude first, so the
    // values are swapped. With none at all, latitude is taken to come first.
    const bool latitudeFirst = first == Axis::Latitude || second == Axis::Longitude ||
                               (first == Axis::None && second == Axis::None);
    reading.Latitude = latitudeFirst ? values[0] : values[1];
    reading.Longitude = latitudeFirst ? values[1] : values[0];
    // Written as a negated <= so that NaN would be refused as well; the poles and the 180th
    // meridian are accepted.
    if (!(std::fabs(reading.Latitude) <= 90)) {
        return "zeměpisná šířka leží mimo rozsah -90° až 90°";
    }
    if (!(std::fabs(reading.Longitude) <= 180)) {
        return "zeměpisná délka leží mimo rozsah -180° až 180°";
    }
    return "";
}

// ---- S-JTSK ---------------------------------------------------------------------------------

// "X", "Y" (either case), then optionally ':' or '='.
std::size_t LabelAt(std::string_view text, std::size_t pos, char& label) {
    // Clearing the bit 0x20 makes an ASCII letter a capital. `label` is written only on success.
    const char c = static_cast<char>(text[pos] & ~0x20);
    if (c != 'X' && c != 'Y') {
        return 0;
    }
    std::size_t at = pos + 1;
    // A letter right after it means a word or "XY", not a label.
    if (at < text.size() && IsAsciiLetter(text[at])) {
        return 0;
    }
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    if (at < text.size() && (text[at] == ':' || text[at] == '=')) {
        ++at;
    }
    label = c;
    return at - pos;
}

// Numbers written with thousands parted by single spaces ("1 001 120.17") made whole again:
// a group of one to three digits and then groups of exactly three, the last with the decimals,
// up to the seven whole digits that an S-JTSK coordinate has at most.
std::vector<Number> JoinThousands(const std::vector<Number>& numbers) {
    // Groups are joined from left to right: "650 123.45 1 001 120.17" has five numbers. 123.45
    // completes 650; 1 is no group of three and begins anew; 001 and 120.17 follow it, giving
    // 650123.45 and 1001120.17.
    std::vector<Number> joined;
    for (const Number& n : numbers) {
        if (!joined.empty()) {
            Number& last = joined.back();
            // Equal sizes mean that Digits holds no decimal point, so the number can still grow.
            const bool firstGroup =
                last.Digits.size() == last.IntegerDigits && last.IntegerDigits <= 3;
            // A number joined before has a blank four characters from its end, put there below: "1
            // 001" may take another group, while "1001" written in one piece may not.
            const bool laterGroup =
                last.Written.size() >= 4 && last.Written[last.Written.size() - 4] == ' ';
            // The limit of seven digits also parts pairs of full groups: in "1 001 120 650 123"
            // the number 1001120 is complete, so 650 begins the second coordinate.
            if (n.SingleSpaceBefore && n.Label == 0 && !n.Signed && n.IntegerDigits == 3 &&
                last.IntegerDigits + 3 <= 7 && !last.Fraction && (firstGroup || laterGroup)) {
                last.Digits += n.Digits;
                last.Written += " " + n.Written;
                last.IntegerDigits += 3;
                last.Fraction = n.Fraction;
                last.DecimalComma = n.DecimalComma;
                continue;
            }
        }
        joined.push_back(n);
    }
    return joined;
}

// Collects the numbers with their labels in one pass, joins thousands if there are too many
// numbers, and then needs exactly two. First and Second keep the order of the text; labels only
// decide which value goes to ReadSjtskPair as X.
std::string ReadSjtsk(std::string_view text, SjtskReading& reading) {
    const bool decimalPoint = HasDecimalPoint(text);
    std::vector<Number> numbers;
    char pendingLabel = 0;
    // Starts as true so that a separator at the very start is refused like the second of two in a
    // row.
    bool separated = true;  // a separator or the start: a separator may not come now
    std::size_t pos = 0;
    std::size_t spaces = 0;
    bool singleSpace = false;  // the white space just passed was one space
    while (pos < text.size()) {
        if (const std::size_t space = SpaceAt(text, pos)) {
            // Holds only for the first white space after something else, and not for a tab or a
            // line end, which part cells and lines rather than thousands. `spaces` counts on, so
            // two blanks do not qualify either.
            singleSpace =
                spaces == 0 && text[pos] != '\t' && text[pos] != '\n' && text[pos] != '\r';
            ++spaces;
            pos += space;
            continue;
        }
        const bool afterSingleSpace = spaces == 1 && singleSpace;
        spaces = 0;
        bool negative = false;
        const std::size_t sign = SignAt(text, pos, negative);
        if (IsDigit(text[pos]) ||
            (sign > 0 && pos + sign < text.size() && IsDigit(text[pos + sign]))) {
            Number n;
            n.Negative = negative;
            n.Signed = sign > 0;
            n.Written = std::string(text.substr(pos, sign));
            // A label or a separator in between shows that a new coordinate begins, so such a
            // number must not be joined to the one before it.
            n.SingleSpaceBefore =
                afterSingleSpace && !numbers.empty() && pendingLabel == 0 && !separated;
            n.Label = pendingLabel;
            pos += sign;
            if (std::string error = ReadNumber(text, pos, decimalPoint, n); !error.empty()) {
                return error;
            }
            numbers.push_back(std::move(n));
            pendingLabel = 0;
            separated = false;
            continue;
        }
        if (sign > 0) {
            return "znaménko " + Quoted(text.substr(pos, sign)) + " nestojí před číslem";
        }
        char label = 0;
        if (const std::size_t length = LabelAt(text, pos, label)) {
            // Two labels without a number between them, as in "X Y 650123".
            if (pendingLabel != 0) {
                return "za označením " + std::string(1, pendingLabel) + " chybí číslo";
            }
            pendingLabel = label;
            pos += length;
            continue;
        }
        const char c = text[pos];
        // The unit is accepted only after a number, and not as the beginning of a word.
        if (c == 'm' && !numbers.empty() && !separated && pendingLabel == 0 &&
            (pos + 1 == text.size() || !IsAsciiLetter(text[pos + 1]))) {
            ++pos;  // metres
            continue;
        }
        if (c == ',' || c == ';' || c == '/') {
            if (separated || pendingLabel != 0) {
                return "oddělovač " + Quoted(std::string(1, c)) + " nestojí mezi souřadnicemi";
            }
            separated = true;
            ++pos;
            continue;
        }
        return "neznámý znak " + Quoted(CharacterAt(text, pos));
    }
    if (pendingLabel != 0) {
        return "za označením " + std::string(1, pendingLabel) + " chybí číslo";
    }
    if (numbers.empty()) {
        return "text neobsahuje žádné číslo";
    }
    // Two numbers are already a pair and are left alone: joining might turn them into one.
    if (numbers.size() > 2) {
        numbers = JoinThousands(numbers);
    }
    if (numbers.size() != 2) {
        return numbers.size() == 1 ? "text obsahuje jen jedno číslo, ne dvojici souřadnic"
                                   : "text obsahuje víc než dvě čísla";
    }
    reading.First = numbers[0].Value();
    reading.Second = numbers[1].Value();
    const char first = numbers[0].Label;
    const char second = numbers[1].Label;
    // The comparison is true when just one of the two labels is 0.
    if ((first == 0) != (second == 0)) {
        return "označena je jen jedna souřadnice";
    }
    if (first != 0) {
        if (first == second) {
            return "obě souřadnice jsou označeny " + std::string(1, first);
        }
        const double x = first == 'X' ? reading.First : reading.Second;
        const double y = first == 'X' ? reading.Second : reading.First;
        // Magnitudes are compared, as both values may be written with a minus. Without labels
        // there is nothing to contradict, and the pair goes to ReadSjtskPair in the order of the
        // text.
        if (std::fabs(x) < std::fabs(y)) {
            return "souřadnice označená X je menší než Y (v S-JTSK je X vždy větší)";
        }
        reading.Pair = ReadSjtskPair(x, y);
    } else {
        reading.Pair = ReadSjtskPair(reading.First, reading.Second);
    }
    return SjtskPairErrorText(reading.Pair.error);
}

// ---- UTM and MGRS ---------------------------------------------------------------------------

enum class GridForm { None, Utm, Mgrs };

// Accepts a `pos` at or past the end and returns it unchanged, so callers may pass pos + 1 without
// a check.
std::size_t SkipSpaces(std::string_view text, std::size_t pos) {
    while (pos < text.size() && SpaceAt(text, pos) > 0) {
        pos += SpaceAt(text, pos);
    }
    return pos;
}

// Gives 0 past the end, which equals no letter, so letters ahead can be compared without a check
// of the length. Clearing the bit 0x20 suits letters only; other characters come out changed.
char UpperAt(std::string_view text, std::size_t pos) {
    return pos < text.size() ? static_cast<char>(text[pos] & ~0x20) : 0;
}

// Where a grid reference starts: after "UTM" and the spaces before it. `form` says which one the
// text starts as: a zone number and a letter, then two letters (MGRS) or a number of four or
// more whole digits, perhaps labelled E (UTM). Latitudes and longitudes never start so.
std::size_t GridStart(std::string_view text, GridForm& form) {
    form = GridForm::None;
    std::size_t start = SkipSpaces(text, 0);
    // "UTM" must be followed by something other than a letter or digit, so there is a character
    // after it to go on from.
    if (UpperAt(text, start) == 'U' && UpperAt(text, start + 1) == 'T' &&
        UpperAt(text, start + 2) == 'M' && start + 3 < text.size() && !IsDigit(text[start + 3]) &&
        !IsAsciiLetter(text[start + 3])) {
        start = SkipSpaces(text, start + 3);
    }
    std::size_t pos = start;
    // Takes up to three digits so that a third one shows: a zone has one or two, and "123" is then
    // refused below.
    while (pos < text.size() && IsDigit(text[pos]) && pos - start < 3) {
        ++pos;
    }
    if (pos == start || pos - start > 2 || (pos < text.size() && IsDigit(text[pos]))) {
        return start;
    }
    pos = SkipSpaces(text, pos);
    if (pos >= text.size() || !IsAsciiLetter(text[pos])) {
        return start;
    }
    pos = SkipSpaces(text, pos + 1);
    // Two letters after the band, as in "33U VR", make it MGRS. A single E before a digit is the
    // label of a UTM easting and is stepped over before the digits are counted.
    if (pos < text.size() && IsAsciiLetter(text[pos])) {
        const std::size_t second = SkipSpaces(text, pos + 1);
        if (second < text.size() && IsAsciiLetter(text[second])) {
            form = GridForm::Mgrs;
        } else if (UpperAt(text, pos) == 'E') {
            pos = second;
        }
    }
    if (form == GridForm::None) {
        std::size_t digits = 0;
        while (pos + digits < text.size() && IsDigit(text[pos + digits])) {
            ++digits;
        }
        // Four digits keep latitude and longitude apart from UTM: "50N 14E" also has a number and
        // a letter, but only two digits follow.
        if (digits >= 4) {
            form = GridForm::Utm;
        }
    }
    return start;
}

// A number at `pos` of a UTM reference: digits with a decimal point or comma.
bool ReadGridNumber(std::string_view text, std::size_t& pos, double& value, std::string& written) {
    // Without a digit at `pos` nothing is changed and the result is false. A sign is not read
    // here; ReadFormNumbers handles it.
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
    }
    if (pos == start) {
        return false;
    }
    std::string digits(text.substr(start, pos - start));
    // A comma directly before a digit is a decimal symbol, so "449123,4" is one number, while in
    // "449123, 5591234" the blank makes it a separator. It is stored as a point, the only symbol
    // from_chars takes here.
    if (pos + 1 < text.size() && (text[pos] == '.' || text[pos] == ',') && IsDigit(text[pos + 1])) {
        digits += '.';
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            digits += text[pos++];
        }
    }
    written = std::string(text.substr(start, pos - start));
    fast_float::from_chars(digits.data(), digits.data() + digits.size(), value,
                           fast_float::chars_format::fixed);
    return true;
}

// "33U 449123 5591234", "33N 449123,4 5591234,5", "UTM 33U E 449123 N 5591234": a zone, a band
// or N or S for the hemisphere, the easting and the northing, in metres.
std::string ReadUtm(std::string_view text, WgsReading& reading) {
    std::size_t pos = 0;
    int zone = 0;
    // Runs without a check of the length because GridStart has found one or two digits and a
    // letter after them. So the loop stops inside the text and `zone` is at most 99.
    while (IsDigit(text[pos])) {
        zone = zone * 10 + (text[pos++] - '0');
    }
    if (zone < 1 || zone > 60) {
        return "zóna UTM " + Quoted(text.substr(0, pos)) + " neexistuje (zóny jsou 1 až 60)";
    }
    pos = SkipSpaces(text, pos);
    const std::size_t letterAt = pos;
    const char letter = UpperAt(text, pos);
    pos = SkipSpaces(text, pos + 1);
    // N and S are bands too, in the north both, and receivers write them for the hemisphere.
    // Band N is in the north either way; S is taken as the band where the point lies in it.
    bool hemisphere = letter == 'N' || letter == 'S';
    double south = 0;
    double north = 0;
    if (!hemisphere && !UtmBandLimits(letter, south, north)) {
        return "šířkové pásmo " + Quoted(text.substr(letterAt, 1)) +
               " neexistuje (pásma jsou C až X bez I a O, N a S pro polokouli)";
    }
    UtmPoint point;
    point.Zone = zone;
    // The band letters rise from south to north, and N is the first one north of the equator: U
    // gives north, H south. A lone N or S is first taken as the hemisphere.
    point.North = hemisphere ? letter == 'N' : letter >= 'N';
    std::string easting;
    std::string northing;
    const auto labelled = [&](char label) {
        // A label counts only if no letter follows it, and it may be missing: then `pos` stays and
        // the number is read directly.
        if (UpperAt(text, pos) == label && pos + 1 < text.size() && !IsAsciiLetter(text[pos + 1])) {
            pos = SkipSpaces(text, pos + 1);
        }
    };
    labelled('E');
    if (!ReadGridNumber(text, pos, point.Easting, easting)) {
        return "souřadnicím UTM chybí východní souřadnice";
    }
    pos = SkipSpaces(text, pos);
    if (pos < text.size() && (text[pos] == ',' || text[pos] == ';')) {
        pos = SkipSpaces(text, pos + 1);
    }
    labelled('N');
    if (!ReadGridNumber(text, pos, point.Northing, northing)) {
        return "souřadnicím UTM chybí severní souřadnice";
    }
    pos = SkipSpaces(text, pos);
    if (pos < text.size() && text[pos] == 'm') {
        pos = SkipSpaces(text, pos + 1);
    }
    if (pos < text.size()) {
        return "za souřadnicemi UTM je navíc " + Quoted(text.substr(pos));
    }
    // Checked before the point is computed, with the lower limit included and the upper one not.
    if (!(point.Easting >= 100000 && point.Easting < 900000)) {
        return "východní souřadnice " + Quoted(easting) +
               " je mimo rozsah zóny (100 000 až 900 000 m)";
    }
    if (!(point.Northing <= 10000000)) {
        return "severní souřadnice " + Quoted(northing) + " je větší než 10 000 000 m";
    }
    // S is tried as the band first, which lies in the north from 32° to 40°. A northing of 4000000
    // gives about 36° N, inside the band, so the point is northern; 6200000 gives about 56° N,
    // outside it, so S means the southern hemisphere. Clearing `hemisphere` marks the letter as a
    // band for the check below.
    if (letter == 'S') {
        UtmPoint inBand = point;
        inBand.North = true;
        double latitude = 0;
        double longitude = 0;
        WgsFromUtm(inBand, latitude, longitude);
        if (InUtmBand('S', latitude, 1.0)) {
            point.North = true;
            hemisphere = false;
        }
    }
    WgsFromUtm(point, reading.Latitude, reading.Longitude);
    // Whole metres cut off may name a corner a metre across the band's edge.
    if (!hemisphere && !InUtmBand(letter, reading.Latitude, 1.0)) {
        return "severní souřadnice " + Quoted(northing) + " neleží v šířkovém pásmu " +
               Quoted(std::string(1, letter));
    }
    return "";
}

// The text as a grid reference if it starts as one: `form` None when it does not.
std::string ReadGridReference(std::string_view text, WgsReading& reading, GridForm& form) {
    const std::size_t start = GridStart(text, form);
    // The empty text here means "not a grid reference", not success; the caller tells the two
    // apart by `form`.
    if (form == GridForm::None) {
        return "";
    }
    std::size_t end = text.size();
    while (end > start && SpaceAt(text, end - 1) > 0) {
        --end;
    }
    const std::string_view reference = text.substr(start, end - start);
    if (form == GridForm::Utm) {
        return ReadUtm(reference, reading);
    }
    const MgrsReading mgrs = ReadMgrs(reference);
    if (!mgrs.Error.empty()) {
        return mgrs.Error;
    }
    // ReadMgrs gives a UTM point, so both grid forms end in the same conversion to degrees.
    WgsFromUtm(mgrs.Point, reading.Latitude, reading.Longitude);
    return "";
}

// ---- The ETRS89 family and S-JTSK/05, as Etrs89Forms writes them ------------------------------

// The form whose name (any case) starts the text, followed by a blank or nothing; empty for none.
std::optional<Etrs89Form> Etrs89FormAt(std::string_view text, std::size_t& pos) {
    const std::size_t start = SkipSpaces(text, 0);
    for (std::size_t i = 0; i < std::size(kEtrs89FormNames); ++i) {
        const std::string_view name = kEtrs89FormNames[i];
        const std::size_t end = start + name.size();
        // The name must end the text or be followed by white space, so that a longer word
        // beginning with it is not taken for the form.
        if (text.size() < end || (text.size() > end && SpaceAt(text, end) == 0)) {
            continue;
        }
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k) {
            same = UpperAt(text, start + k) == (name[k] & ~0x20) ||
                   (!IsAsciiLetter(name[k]) && text[start + k] == name[k]);
        }
        if (same) {
            pos = start + name.size();
            // Index and enumerator agree because the names stand in the order of Etrs89Form.
            return static_cast<Etrs89Form>(i);
        }
    }
    return std::nullopt;
}

// Its numbers: a minus or none, digits and a decimal point, parted by blanks or by a comma or a
// semicolon and blanks.
std::string ReadFormNumbers(std::string_view text, std::size_t pos, std::vector<double>& values) {
    while ((pos = SkipSpaces(text, pos)) < text.size()) {
        // A separator is accepted only once a number has been read; one in front is reported as an
        // unknown character.
        if (!values.empty() && (text[pos] == ',' || text[pos] == ';')) {
            pos = SkipSpaces(text, pos + 1);
        }
        const bool negative = pos < text.size() && text[pos] == '-';
        pos += negative ? 1 : 0;
        double value = 0;
        std::string written;
        if (!ReadGridNumber(text, pos, value, written)) {
            return "neznámý znak " + Quoted(CharacterAt(text, pos));
        }
        values.push_back(negative ? -value : value);
    }
    return "";
}

std::string ReadEtrs89Form(std::string_view text, Etrs89Form form, std::size_t pos,
                           WgsReading& reading) {
    std::vector<double> v;
    if (std::string error = ReadFormNumbers(text, pos, v); !error.empty()) {
        return error;
    }
    // XYZ is geocentric and needs three numbers; every other form is a pair in a plane.
    const std::size_t wanted = form == Etrs89Form::Xyz ? 3 : 2;
    if (v.size() != wanted) {
        return std::string(wanted == 3 ? "čekám tři čísla" : "čekám dvě čísla") + " za " +
               Quoted(kEtrs89FormNames[static_cast<int>(form)]);
    }
    Geographic point;
    switch (form) {
        case Etrs89Form::Sjtsk05:
            point = Etrs89FromSjtsk05({v[0], v[1]});
            break;
        case Etrs89Form::Xyz: {
            const GeodeticPoint g = Grs80GeographicFromGeocentric({v[0], v[1], v[2]});
            point = {g.Latitude, g.Longitude};
            break;
        }
        case Etrs89Form::Tm33:
        case Etrs89Form::Tm34:
        case Etrs89Form::Laea:
        case Etrs89Form::Lcc: {
            // The index is the distance from Tm33, so this list must follow the order of the
            // enumerators from Tm33 to Lcc, and those four must stay next to each other.
            const Etrs89Grid grids[] = {Etrs89Grid::Tm33, Etrs89Grid::Tm34, Etrs89Grid::Laea,
                                        Etrs89Grid::Lcc};
            point = GeographicFromEtrs89Grid(
                grids[static_cast<int>(form) - static_cast<int>(Etrs89Form::Tm33)], {v[0], v[1]});
            break;
        }
    }
    reading.Latitude = static_cast<double>(RadiansToDegrees(point.Latitude));
    reading.Longitude = static_cast<double>(RadiansToDegrees(point.Longitude));
    // Negated so that NaN, which an inverse projection gives where it finds no point, is refused
    // too.
    if (!(std::abs(reading.Latitude) <= 90 && std::abs(reading.Longitude) <= 180)) {
        return "souřadnice nedávají žádný bod";
    }
    // A point on the area's edge reads back from its millimetres (1e-6 degree is 0.1 m).
    if (!InEtrs89FormArea(form, reading.Latitude, reading.Longitude, 1e-6)) {
        return "bod leží mimo oblast soustavy " + Quoted(kEtrs89FormNames[static_cast<int>(form)]);
    }
    return "";
}

}  // namespace

WgsReading ReadWgsNotation(std::string_view text) {
    WgsReading reading;
    std::size_t formEnd = 0;
    // The names come first: read as plain coordinates, the E that begins "ETRS89" would be taken
    // for a hemisphere. Once a name is found, its result stands, error or not, and no other
    // notation is tried.
    if (const std::optional<Etrs89Form> form = Etrs89FormAt(text, formEnd)) {
        reading.Error = ReadEtrs89Form(text, *form, formEnd, reading);
        if (!reading.Error.empty()) {
            reading.Latitude = 0;
            reading.Longitude = 0;
        }
        return reading;
    }
    GridForm grid = GridForm::None;
    reading.Error = ReadGridReference(text, reading, grid);
    // Only text that does not start as a grid reference is read as latitude and longitude. A
    // faulty UTM or MGRS text keeps its own message, which says more than one about odd numbers
    // would.
    if (grid == GridForm::None) {
        reading.Error = ReadWgs(text, reading);
    }
    // The readers may have stored a point before they found the error, such as a latitude out of
    // range, so it is set back to 0 here.
    if (!reading.Error.empty()) {
        reading.Latitude = 0;
        reading.Longitude = 0;
    }
    return reading;
}

// Looks at the name alone; the numbers after it may still be missing or wrong.
bool LooksLikeEtrs89Form(std::string_view text) {
    std::size_t end = 0;
    return Etrs89FormAt(text, end).has_value();
}

// Tells only how the text starts, by the same test that ReadWgsNotation uses, so the two agree on
// what counts as a grid reference.
bool LooksLikeGridReference(std::string_view text) {
    GridForm form = GridForm::None;
    GridStart(text, form);
    return form != GridForm::None;
}

// Error has to be looked at first: unlike ReadWgsNotation, this does not reset the fields, and
// First and Second may be filled although the pair was refused.
SjtskReading ReadSjtskNotation(std::string_view text) {
    SjtskReading reading;
    reading.Error = ReadSjtsk(text, reading);
    return reading;
}

}  // namespace quelbex
