// Build-time tool: decodes one of the ČÚZK grids in the GeoTIFF form in which the PROJ project
// redistributes them, and writes it as a C++ source that the transform library compiles in, so
// that the program needs neither libtiff nor a data file at run time.
//
//   quelbex_table_generator INPUT.tif OUTPUT.cpp
//
// Two kinds of grid, told apart by the file's own TYPE: the correction table (a horizontal
// offset grid, two bands, in S-JTSK east-north, EPSG:5514, interpolated biquadratically) and
// the quasigeoid (one band of heights of the quasigeoid above the ETRS89 ellipsoid in ETRS89
// degrees, to Baltic 1957 heights, EPSG:8357, interpolated bilinearly). Both go through the one
// reader below; everything the grid means is taken from the file: size, node positions and
// spacing (GeoTIFF tie point, pixel scale and raster type), coordinate system, the meaning of
// each band, its unit, sign and constant offset (GDAL metadata), the no-data value (GDAL no-data
// tag) and the interpolation method. Anything else is refused with a message and exit code 1;
// the output is then not written.
#include <tiffio.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// GeoTIFF and GDAL tags that libtiff does not know by itself.
constexpr ttag_t kModelPixelScaleTag = 33550;
constexpr ttag_t kModelTiepointTag = 33922;
constexpr ttag_t kModelTransformationTag = 34264;
constexpr ttag_t kGeoKeyDirectoryTag = 34735;
constexpr ttag_t kGeoDoubleParamsTag = 34736;
constexpr ttag_t kGeoAsciiParamsTag = 34737;
constexpr ttag_t kGdalMetadataTag = 42112;
constexpr ttag_t kGdalNoDataTag = 42113;

// GeoTIFF keys and values used here.
constexpr int kModelTypeKey = 1024;
constexpr int kModelTypeProjected = 1;
constexpr int kModelTypeGeographic = 2;
constexpr int kRasterTypeKey = 1025;
constexpr int kRasterPixelIsArea = 1;
constexpr int kRasterPixelIsPoint = 2;
constexpr int kGeographicCrsKey = 2048;
constexpr int kAngularUnitsKey = 2054;
constexpr int kAngularUnitDegree = 9102;
constexpr int kProjectedCrsKey = 3072;
constexpr int kSjtskEastNorth = 5514;
constexpr int kEtrs89 = 4258;

char kPixelScaleName[] = "ModelPixelScaleTag";
char kTiepointName[] = "ModelTiepointTag";
char kTransformationName[] = "ModelTransformationTag";
char kGeoKeysName[] = "GeoKeyDirectoryTag";
char kGeoDoublesName[] = "GeoDoubleParamsTag";
char kGeoAsciiName[] = "GeoAsciiParamsTag";
char kGdalMetadataName[] = "GDAL_METADATA";
char kGdalNoDataName[] = "GDAL_NODATA";

const TIFFFieldInfo kExtraTags[] = {
    {kModelPixelScaleTag, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1,
     kPixelScaleName},
    {kModelTiepointTag, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1,
     kTiepointName},
    {kModelTransformationTag, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1,
     kTransformationName},
    {kGeoKeyDirectoryTag, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_SHORT, FIELD_CUSTOM, 1, 1,
     kGeoKeysName},
    {kGeoDoubleParamsTag, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1,
     kGeoDoublesName},
    {kGeoAsciiParamsTag, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 1, 0,
     kGeoAsciiName},
    {kGdalMetadataTag, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 1, 0,
     kGdalMetadataName},
    {kGdalNoDataTag, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 1, 0, kGdalNoDataName},
};

TIFFExtendProc previousExtender = nullptr;

void RegisterExtraTags(TIFF* tif) {
    TIFFMergeFieldInfo(tif, kExtraTags, sizeof kExtraTags / sizeof kExtraTags[0]);
    if (previousExtender != nullptr) {
        previousExtender(tif);
    }
}

// libtiff reports through a global handler; the last error becomes part of our message.
std::string lastTiffError;

void KeepTiffError(const char* module, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    lastTiffError = module != nullptr ? std::string(module) + ": " + text : text;
}

void IgnoreTiffWarning(const char*, const char*, va_list) {}

struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Refuse(const std::string& why) {
    throw TableError(why);
}

[[noreturn]] void RefuseWithTiffError(const std::string& why) {
    Refuse(lastTiffError.empty() ? why : why + " (" + lastTiffError + ")");
}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

template <class T>
std::vector<T> ArrayTag(TIFF* tif, ttag_t tag) {
    std::uint16_t count = 0;
    T* values = nullptr;
    if (TIFFGetField(tif, tag, &count, &values) != 1 || values == nullptr) {
        return {};
    }
    return std::vector<T>(values, values + count);
}

std::optional<std::string> TextTag(TIFF* tif, ttag_t tag) {
    char* text = nullptr;
    if (TIFFGetField(tif, tag, &text) != 1 || text == nullptr) {
        return std::nullopt;
    }
    return std::string(text);
}

// GeoKey id -> its short value; keys stored in other tags (doubles, text) are not needed here.
std::map<int, int> ShortGeoKeys(const std::vector<std::uint16_t>& directory) {
    if (directory.size() < 4 || directory[0] != 1) {
        Refuse("the GeoTIFF key directory is damaged");
    }
    const std::size_t keys = directory[3];
    if (directory.size() < 4 + 4 * keys) {
        Refuse("the GeoTIFF key directory is shorter than it says");
    }
    std::map<int, int> result;
    for (std::size_t k = 0; k < keys; ++k) {
        const std::uint16_t* entry = &directory[4 + 4 * k];
        if (entry[1] == 0 && entry[2] == 1) {
            result[entry[0]] = entry[3];
        }
    }
    return result;
}

// One <Item> of GDAL's metadata: its attributes and its text.
struct MetadataItem {
    std::map<std::string, std::string> attributes;
    std::string value;
};

std::string XmlText(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        static const std::pair<const char*, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        bool known = false;
        for (const auto& [entity, c] : kEntities) {
            if (raw.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                out += c;
                i += std::char_traits<char>::length(entity) - 1;
                known = true;
                break;
            }
        }
        if (!known) {
            Refuse("the GDAL metadata holds an unknown XML entity");
        }
    }
    return out;
}

// GDAL writes a flat list of <Item name=".." [sample=".."] [role=".."]>text</Item>.
std::vector<MetadataItem> ParseGdalMetadata(const std::string& xml) {
    std::vector<MetadataItem> items;
    std::size_t pos = 0;
    while ((pos = xml.find("<Item", pos)) != std::string::npos) {
        const std::size_t tagEnd = xml.find('>', pos);
        const std::size_t close = xml.find("</Item>", pos);
        if (tagEnd == std::string::npos || close == std::string::npos || close < tagEnd) {
            Refuse("the GDAL metadata is not well formed");
        }
        MetadataItem item;
        std::size_t a = pos + 5;
        while (true) {
            while (a < tagEnd && xml[a] == ' ') {
                ++a;
            }
            if (a >= tagEnd) {
                break;
            }
            const std::size_t eq = xml.find("=\"", a);
            const std::size_t endQuote = eq == std::string::npos ? eq : xml.find('"', eq + 2);
            if (eq == std::string::npos || endQuote == std::string::npos || endQuote > tagEnd) {
                Refuse("the GDAL metadata is not well formed");
            }
            item.attributes[xml.substr(a, eq - a)] = XmlText(xml.substr(eq + 2, endQuote - eq - 2));
            a = endQuote + 1;
        }
        item.value = XmlText(xml.substr(tagEnd + 1, close - tagEnd - 1));
        items.push_back(std::move(item));
        pos = close + 7;
    }
    return items;
}

// The metadata item `name` of band `sample` (-1: of the whole grid), if present.
std::optional<std::string> Metadata(const std::vector<MetadataItem>& items, const std::string& name,
                                    int sample) {
    for (const MetadataItem& item : items) {
        const auto n = item.attributes.find("name");
        const auto s = item.attributes.find("sample");
        const bool sampleMatches =
            sample < 0 ? s == item.attributes.end()
                       : s != item.attributes.end() && s->second == std::to_string(sample);
        if (n != item.attributes.end() && n->second == name && sampleMatches) {
            return item.value;
        }
    }
    return std::nullopt;
}

double ParseNumber(const std::string& text, const std::string& what) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    while (*end == ' ') {
        ++end;
    }
    if (end == begin || *end != '\0' || errno == ERANGE) {
        Refuse(what + " is not a number: \"" + text + "\"");
    }
    return value;
}

// What one kind of grid must be, and how it is written out.
struct BandRule {
    const char* meaning;   // the band's DESCRIPTION
    const char* positive;  // the positive_value it may state; nullptr: it may state none
};

struct GridKind {
    const char* type;  // GDAL metadata TYPE
    int bands;
    int modelType;          // GeoTIFF model type
    int crsKey;             // the GeoKey that names the coordinate system
    int crs;                // its EPSG code
    const char* crsName;    // for the refusal
    const char* method;     // interpolation_method the program's interpolation implements
    bool methodStated;      // the file must name it (otherwise its absence means `method`)
    const char* targetCrs;  // target_crs_epsg_code: the system the grid leads to
    bool targetStated;      // the file must name it (otherwise it may, and then this one)
    bool noDataRequired;
    bool constantOffsets;  // whether a band may carry a constant_offset
    BandRule bandRules[2];
    // The generated source.
    const char* header;
    const char* typeName;
    const char* variable;
    const char* axisUnit;
    const char* axisNames[4];  // west, south, east spacing, north spacing
    const char* valueComment;
};

const GridKind kKinds[] = {
    {"HORIZONTAL_OFFSET",
     2,
     kModelTypeProjected,
     kProjectedCrsKey,
     kSjtskEastNorth,
     "S-JTSK / Krovak East North (EPSG:5514)",
     "biquadratic",
     true,
     "5516",
     false,
     true,
     true,
     {{"easting_offset", "east"}, {"northing_offset", "north"}},
     "transform/cuzk_table.h",
     "OffsetGrid",
     "kCuzkTable",
     "m",
     {"WestEasting", "SouthNorthing", "EastSpacing", "NorthSpacing"},
     "east offset, north offset (m)"},
    {"VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL",
     1,
     kModelTypeGeographic,
     kGeographicCrsKey,
     kEtrs89,
     "ETRS89 degrees (EPSG:4258)",
     "bilinear",
     false,
     "8357",
     true,
     false,
     false,
     {{"geoid_undulation", nullptr}, {nullptr, nullptr}},
     "transform/quasigeoid.h",
     "HeightGrid",
     "kQuasigeoid",
     "deg",
     {"WestLongitude", "SouthLatitude", "EastSpacing", "NorthSpacing"},
     "height of the quasigeoid above the ellipsoid (m)"},
};

struct Grid {
    const GridKind* kind = nullptr;
    int columns = 0;             // nodes west to east
    int rows = 0;                // nodes south to north
    double west = 0, south = 0;  // the south-west node, in the grid's axes
    double eastSpacing = 0, northSpacing = 0;
    double constants[2] = {0, 0};  // per band, in kind order: added to every value
    std::vector<float> values[2];  // per band, in kind order; row 0 southmost, west to east;
                                   // NaN where no value
    std::string description, copyright;
};

// Reads `count` float32 bands, band-major, row 0 northmost as stored.
std::vector<std::vector<float>> ReadBands(TIFF* tif, std::uint32_t width, std::uint32_t height,
                                          int count, int planar) {
    std::vector<std::vector<float>> bands(count, std::vector<float>(std::size_t{width} * height));
    const auto store = [&](int band, std::uint32_t row, std::uint32_t column, float value) {
        bands[band][std::size_t{row} * width + column] = value;
    };
    const int planes = planar == PLANARCONFIG_SEPARATE ? count : 1;
    const int perPixel = planes == 1 ? count : 1;
    if (TIFFIsTiled(tif)) {
        std::uint32_t tileWidth = 0, tileHeight = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
        if (tileWidth == 0 || tileHeight == 0) {
            Refuse("the tile size is missing");
        }
        std::vector<float> tile(TIFFTileSize(tif) / sizeof(float));
        if (tile.size() < std::size_t{tileWidth} * tileHeight * perPixel) {
            Refuse("the tile size does not fit the tiles");
        }
        for (int plane = 0; plane < planes; ++plane) {
            for (std::uint32_t y = 0; y < height; y += tileHeight) {
                for (std::uint32_t x = 0; x < width; x += tileWidth) {
                    if (TIFFReadTile(tif, tile.data(), x, y, 0, plane) < 0) {
                        RefuseWithTiffError("the grid cannot be decoded");
                    }
                    for (std::uint32_t r = 0; r < tileHeight && y + r < height; ++r) {
                        for (std::uint32_t c = 0; c < tileWidth && x + c < width; ++c) {
                            const std::size_t i = std::size_t{r} * tileWidth + c;
                            for (int s = 0; s < perPixel; ++s) {
                                store(plane + s, y + r, x + c, tile[i * perPixel + s]);
                            }
                        }
                    }
                }
            }
        }
        return bands;
    }
    std::vector<float> line(TIFFScanlineSize(tif) / sizeof(float));
    if (line.size() < std::size_t{width} * perPixel) {
        Refuse("the line size does not fit the grid");
    }
    for (int plane = 0; plane < planes; ++plane) {
        for (std::uint32_t row = 0; row < height; ++row) {
            if (TIFFReadScanline(tif, line.data(), row, plane) < 0) {
                RefuseWithTiffError("the grid cannot be decoded");
            }
            for (std::uint32_t c = 0; c < width; ++c) {
                for (int s = 0; s < perPixel; ++s) {
                    store(plane + s, row, c, line[std::size_t{c} * perPixel + s]);
                }
            }
        }
    }
    return bands;
}

Grid ReadGrid(const char* path) {
    previousExtender = TIFFSetTagExtender(RegisterExtraTags);
    TIFFSetErrorHandler(KeepTiffError);
    TIFFSetWarningHandler(IgnoreTiffWarning);

    std::unique_ptr<TIFF, TiffCloser> file(TIFFOpen(path, "r"));
    if (file == nullptr) {
        RefuseWithTiffError("cannot be opened as a TIFF file");
    }
    TIFF* tif = file.get();
    if (TIFFNumberOfDirectories(tif) != 1) {
        Refuse("holds more than one grid; one is expected");
    }

    // What the grid is decides everything else that is expected of it.
    const std::optional<std::string> xml = TextTag(tif, kGdalMetadataTag);
    if (!xml) {
        Refuse("has no GDAL metadata (grid type, band meanings, interpolation method)");
    }
    const std::vector<MetadataItem> items = ParseGdalMetadata(*xml);
    const std::optional<std::string> type = Metadata(items, "TYPE", -1);
    const GridKind* kind = nullptr;
    for (const GridKind& k : kKinds) {
        if (type == k.type) {
            kind = &k;
        }
    }
    if (kind == nullptr) {
        Refuse("is a grid of type \"" + type.value_or("") +
               "\"; a horizontal offset grid or a quasigeoid is expected");
    }

    std::uint32_t width = 0, height = 0;
    std::uint16_t samples = 0, bits = 0, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (samples != kind->bands) {
        Refuse("has " + std::to_string(samples) + " bands; " + std::to_string(kind->bands) +
               (kind->bands == 1 ? " band is" : " bands are") + " expected of a " + kind->type +
               " grid");
    }
    if (bits != 32 || format != SAMPLEFORMAT_IEEEFP) {
        Refuse("holds no 32-bit floating-point values");
    }
    if (width < 3 || height < 3 || width > 100000 || height > 100000) {
        Refuse("has " + std::to_string(width) + " x " + std::to_string(height) +
               " nodes; 3 to 100000 along each axis are expected");
    }

    // Georeferencing: the kind's coordinate system, one tie point, a pixel scale.
    const std::vector<std::uint16_t> directory = ArrayTag<std::uint16_t>(tif, kGeoKeyDirectoryTag);
    const std::vector<double> scale = ArrayTag<double>(tif, kModelPixelScaleTag);
    const std::vector<double> tiepoint = ArrayTag<double>(tif, kModelTiepointTag);
    if (directory.empty() || scale.empty() || tiepoint.empty()) {
        Refuse("is not georeferenced (GeoTIFF keys, tie point or pixel scale missing)");
    }
    if (!ArrayTag<double>(tif, kModelTransformationTag).empty()) {
        Refuse("is georeferenced by a transformation matrix; a tie point is expected");
    }
    const std::map<int, int> keys = ShortGeoKeys(directory);
    const auto key = [&](int id) {
        const auto k = keys.find(id);
        return k == keys.end() ? -1 : k->second;
    };
    if (key(kModelTypeKey) != kind->modelType || key(kind->crsKey) != kind->crs) {
        Refuse(std::string("is not georeferenced in ") + kind->crsName);
    }
    if (kind->modelType == kModelTypeGeographic && key(kAngularUnitsKey) != -1 &&
        key(kAngularUnitsKey) != kAngularUnitDegree) {
        Refuse("gives its nodes in another angular unit than degrees");
    }
    const int rasterType = key(kRasterTypeKey);
    if (rasterType != kRasterPixelIsPoint && rasterType != kRasterPixelIsArea) {
        Refuse("does not say whether its values belong to points or areas");
    }
    if (scale.size() < 2 || !(scale[0] > 0) || !(scale[1] > 0) || !std::isfinite(scale[0]) ||
        !std::isfinite(scale[1])) {
        Refuse("has no valid node spacing");
    }
    if (tiepoint.size() != 6 || tiepoint[0] != 0 || tiepoint[1] != 0 ||
        !std::isfinite(tiepoint[3]) || !std::isfinite(tiepoint[4])) {
        Refuse("has no single tie point at the first node");
    }
    // With pixel-is-area the tie point is the corner of the first cell, its node the centre.
    const double half = rasterType == kRasterPixelIsArea ? 0.5 : 0.0;
    Grid grid;
    grid.kind = kind;
    grid.columns = static_cast<int>(width);
    grid.rows = static_cast<int>(height);
    grid.eastSpacing = scale[0];
    grid.northSpacing = scale[1];
    grid.west = tiepoint[3] + half * scale[0];
    const double north = tiepoint[4] - half * scale[1];
    grid.south = north - (height - 1) * scale[1];
    if (kind->modelType == kModelTypeGeographic &&
        !(grid.west >= -180 && grid.west + (width - 1) * scale[0] <= 360 && grid.south >= -90 &&
          north <= 90)) {
        Refuse("has nodes beyond the poles or more than once around the earth");
    }

    // Interpolation, target, band meanings, units, signs and constants.
    const std::optional<std::string> method = Metadata(items, "interpolation_method", -1);
    if (method ? *method != kind->method : kind->methodStated) {
        Refuse("asks for interpolation \"" + method.value_or("") + "\"; " + kind->method +
               " is expected");
    }
    const std::optional<std::string> target = Metadata(items, "target_crs_epsg_code", -1);
    if (target ? *target != kind->targetCrs : kind->targetStated) {
        Refuse("leads to EPSG:" + target.value_or("?") + "; EPSG:" + kind->targetCrs +
               " is expected");
    }
    int order[2] = {-1, -1};  // the file's band of each band of the kind
    for (int band = 0; band < kind->bands; ++band) {
        const std::string number = std::to_string(band + 1);
        const std::optional<std::string> meaning = Metadata(items, "DESCRIPTION", band);
        int rule = -1;
        for (int r = 0; r < kind->bands; ++r) {
            if (meaning == kind->bandRules[r].meaning && order[r] < 0) {
                rule = r;
            }
        }
        if (rule < 0) {
            std::string expected = kind->bandRules[0].meaning;
            if (kind->bands == 2) {
                expected += std::string(" and ") + kind->bandRules[1].meaning + " are";
            } else {
                expected += " is";
            }
            Refuse("band " + number + " is \"" + meaning.value_or("") + "\"; " + expected +
                   " expected");
        }
        order[rule] = band;
        if (Metadata(items, "UNITTYPE", band) != "metre") {
            Refuse("band " + number + " is not in metres");
        }
        const std::optional<std::string> positive = Metadata(items, "positive_value", band);
        const char* expectedSign = kind->bandRules[rule].positive;
        if (positive && (expectedSign == nullptr || *positive != expectedSign)) {
            Refuse("band " + number + " grows towards the " + *positive +
                   (expectedSign ? std::string("; the ") + expectedSign + " is expected"
                                 : std::string("; no direction is expected")));
        }
        const std::optional<std::string> constant = Metadata(items, "constant_offset", band);
        if (constant && !kind->constantOffsets) {
            Refuse("band " + number + " carries a constant offset; none is expected");
        }
        grid.constants[rule] = ParseNumber(constant.value_or("0"), "a constant offset");
    }

    const std::optional<std::string> noDataText = TextTag(tif, kGdalNoDataTag);
    if (!noDataText && kind->noDataRequired) {
        Refuse("has no no-data value");
    }
    const bool hasNoData = noDataText.has_value();
    // Compared as the nodes are stored: -88.8888 is no float, but the nodes hold its float.
    const float noData =
        hasNoData ? static_cast<float>(ParseNumber(*noDataText, "the no-data value")) : NAN;

    const std::vector<std::vector<float>> bands =
        ReadBands(tif, width, height, kind->bands, planar);
    const std::size_t nodes = std::size_t{width} * height;
    for (int b = 0; b < kind->bands; ++b) {
        grid.values[b].resize(nodes);
    }
    std::size_t valid = 0;
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::size_t from = std::size_t{row} * width;
        const std::size_t to = std::size_t{height - 1 - row} * width;  // southmost row first
        for (std::uint32_t c = 0; c < width; ++c) {
            int missing = 0;
            for (int b = 0; b < kind->bands; ++b) {
                const float v = bands[order[b]][from + c];
                if (std::isnan(v) && !hasNoData) {
                    Refuse("has a node that is not a number, and no no-data value");
                }
                const bool absent = std::isnan(v) || v == noData;
                if (!absent && !std::isfinite(v)) {
                    Refuse("has an infinite value");
                }
                grid.values[b][to + c] = absent ? NAN : v;
                missing += absent ? 1 : 0;
            }
            if (missing != 0 && missing != kind->bands) {
                Refuse("has a node with only one of its two offsets");
            }
            valid += missing == 0 ? 1 : 0;
        }
    }
    if (valid == 0) {
        Refuse("holds no values");
    }
    grid.description = TextTag(tif, TIFFTAG_IMAGEDESCRIPTION).value_or("");
    grid.copyright = TextTag(tif, TIFFTAG_COPYRIGHT).value_or("");
    return grid;
}

std::string FloatLiteral(float value) {
    if (std::isnan(value)) {
        return "kNoValue";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%af", static_cast<double>(value));
    return text;
}

std::string DoubleLiteral(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    std::string s = text;
    if (s.find_first_of(".e") == std::string::npos) {
        s += ".0";
    }
    return s;
}

// A comment line may hold any text but a line break.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

void WriteSource(const Grid& grid, const std::string& inputName, const std::string& output) {
    const GridKind& kind = *grid.kind;
    const std::string temporary = output + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "// Generated at build time from " << inputName << " by quelbex_table_generator;\n"
            << "// do not edit.\n";
        if (!grid.description.empty()) {
            out << "// " << OneLine(grid.description) << "\n";
        }
        if (!grid.copyright.empty()) {
            out << "// " << OneLine(grid.copyright) << "\n";
        }
        out << "#include <limits>\n\n#include \"" << kind.header << "\"\n\n"
            << "namespace quelbex {\nnamespace {\n\n"
            // A grid without gaps (the quasigeoid) never names it; clang would warn.
            << "[[maybe_unused]] constexpr float kNoValue = "
               "std::numeric_limits<float>::quiet_NaN();\n\n"
            << "// " << grid.rows << " rows from the south, " << grid.columns
            << " nodes each from the west: " << kind.valueComment << ".\n";
        if (kind.bands == 2) {
            out << "constexpr GridOffset kNodes[] = {\n";
            for (std::size_t i = 0; i < grid.values[0].size(); ++i) {
                out << "    {" << FloatLiteral(grid.values[0][i]) << ", "
                    << FloatLiteral(grid.values[1][i]) << "},\n";
            }
        } else {
            out << "constexpr float kNodes[] = {\n";
            for (const float value : grid.values[0]) {
                out << "    " << FloatLiteral(value) << ",\n";
            }
        }
        const double axes[] = {grid.west, grid.south, grid.eastSpacing, grid.northSpacing};
        out << "};\n\n}  // namespace\n\n"
            << "const " << kind.typeName << " " << kind.variable << " = {\n"
            << "    " << grid.columns << ",  // Columns\n"
            << "    " << grid.rows << ",  // Rows\n";
        for (int a = 0; a < 4; ++a) {
            out << "    " << DoubleLiteral(axes[a]) << ",  // " << kind.axisNames[a] << ", "
                << kind.axisUnit << "\n";
        }
        if (kind.constantOffsets) {
            out << "    " << DoubleLiteral(grid.constants[0]) << ",  // EastConstant, m\n"
                << "    " << DoubleLiteral(grid.constants[1]) << ",  // NorthConstant, m\n";
        }
        out << "    kNodes,\n};\n\n}  // namespace quelbex\n";
        out.close();
        if (!out) {
            std::filesystem::remove(temporary);
            Refuse("the output " + output + " cannot be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) {
        std::filesystem::remove(temporary);
        Refuse("the output " + output + " cannot be written: " + error.message());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT.tif OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    try {
        const Grid grid = ReadGrid(argv[1]);
        WriteSource(grid, std::filesystem::path(argv[1]).filename().string(), argv[2]);
    } catch (const TableError& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
