// The user's choices for the columns of a result file, and the separators by name.
#pragma once

#include <array>
#include <string_view>

namespace quelbex {

// Which way a file is converted; each has its own table of column groups.
enum class Direction {
    Forward,  // WGS84 -> S-JTSK
    Inverse,  // S-JTSK -> WGS84, the way back
};

// Which texts of a result line are quoted where they would shift the columns, as spreadsheets
// quote: a text that holds the separator, a double quote or a line break is written in double
// quotes with each quote inside doubled; any other text as it is. Set from the input layout: the
// line layouts keep their ids and rests byte for byte.
enum class TextQuoting {
    None,
    Id,         // the id is one field; the rest is further columns as the input wrote them
    IdAndRest,  // both are one field each
};

struct OutputOptions {
    bool PlanarColumns = true;       // "-xkrov", "-ykrov": KrovakX, KrovakY
    bool ThirdQuadrant = false;      // write the planar values negated; acts only with them
    bool GeographicColumns = false;  // "ljtsk", "fijtsk": Bessel longitude, latitude in degrees
    bool WgsColumns = false;         // "lwgs84", "fiwgs84": the input's numbers as read
    bool UtmColumns = false;         // "zonautm", "eutm", "nutm": the input's point as UTM
    // The way back's groups. By default only the WGS84 one, so that the result is a point file of
    // the ASCII layout that the forward conversion reads back.
    bool InverseWgsColumns = true;          // "lwgs84", "fiwgs84": WGS84 longitude, latitude
    bool InverseGeographicColumns = false;  // "ljtsk", "fijtsk": Bessel longitude, latitude
    bool InversePlanarColumns = false;      // "xkrov", "ykrov": X, Y as understood, positive
    // With heights (the ČÚZK method): the height of the other system, metres.
    bool HeightColumn = false;         // "Hbpv" forward: H (Bpv)
    bool InverseHeightColumn = false;  // "hetrs" back: h (ETRS89)
    bool HeaderLine = false;
    char Separator = ',';
    TextQuoting Quoting = TextQuoting::None;  // from the input layout, not a choice of the user
    bool Heights = false;  // the records carry heights (from the request): GPX writes H as ele,
                           // the coordinate list as Z
};

struct SeparatorRow {
    std::string_view Name;  // the command line's word for it
    char Value;
    // The second tab's radio button for it, by its control name, and the button's caption, which
    // completes "Jako oddělovník použít:"; the fourth tab's list item, which follows
    // "Oddělovník:".
    std::string_view WindowButton;
    std::string_view ButtonLabel;
    std::string_view ListLabel;
};

// In the order of the window's lists. The first is the default.
inline constexpr std::array<SeparatorRow, 3> kSeparators = {{
    {"comma", ',', "RadioButton1", "Čárku", "Čárka"},
    {"semicolon", ';', "RadioButton2", "Středník", "Středník"},
    {"tab", '\t', "RadioButton3", "Tabelátor", "Tabelátor"},
}};

}  // namespace quelbex
