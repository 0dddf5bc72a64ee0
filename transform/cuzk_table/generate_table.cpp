// Build-time tool: decodes a horizontal offset grid in the GeoTIFF form (the ČÚZK correction
// table) and writes it as a C++ source that the transform library compiles in, so that the
// program needs neither libtiff nor a data file at run time.
//
//   quelbex_table_generator INPUT.tif OUTPUT.cpp
//
// Everything the grid means is taken from the file: size, node positions and spacing
// (GeoTIFF tie point, pixel scale and raster type), the meaning of each band, its unit, sign and
// constant offset (GDAL metadata), the no-data value (GDAL no-data tag) and the interpolation
// method. Anything else than a single two-band float32 offset grid in S-JTSK east-north
// (EPSG:5514) with biquadratic interpolation is refused with a message and exit code 1; the
// output is then not written.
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
constexpr int kRasterTypeKey = 1025;
constexpr int kRasterPixelIsArea = 1;
constexpr int kRasterPixelIsPoint = 2;
constexpr int kProjectedCrsKey = 3072;
constexpr int kSjtskEastNorth = 5514;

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

struct Table {
    int columns = 0;                             // nodes west to east
    int rows = 0;                                // nodes south to north
    double westEasting = 0, southNorthing = 0;   // m, the south-west node
    double eastSpacing = 0, northSpacing = 0;    // m
    double eastConstant = 0, northConstant = 0;  // m, added to every interpolated offset
    std::vector<float> east, north;  // row 0 southmost, west to east; NaN where no value
    std::string description, copyright;
};

// Reads the two float32 bands into band-major order, row 0 northmost as stored.
std::vector<std::vector<float>> ReadBands(TIFF* tif, std::uint32_t width, std::uint32_t height,
                                          int planar) {
    std::vector<std::vector<float>> bands(2, std::vector<float>(std::size_t{width} * height));
    const auto store = [&](int band, std::uint32_t row, std::uint32_t column, float value) {
        bands[band][std::size_t{row} * width + column] = value;
    };
    if (TIFFIsTiled(tif)) {
        std::uint32_t tileWidth = 0, tileHeight = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
        if (tileWidth == 0 || tileHeight == 0) {
            Refuse("the tile size is missing");
        }
        std::vector<float> tile(TIFFTileSize(tif) / sizeof(float));
        const int planes = planar == PLANARCONFIG_SEPARATE ? 2 : 1;
        for (int plane = 0; plane < planes; ++plane) {
            for (std::uint32_t y = 0; y < height; y += tileHeight) {
                for (std::uint32_t x = 0; x < width; x += tileWidth) {
                    if (TIFFReadTile(tif, tile.data(), x, y, 0, plane) < 0) {
                        RefuseWithTiffError("the grid cannot be decoded");
                    }
                    for (std::uint32_t r = 0; r < tileHeight && y + r < height; ++r) {
                        for (std::uint32_t c = 0; c < tileWidth && x + c < width; ++c) {
                            const std::size_t i = std::size_t{r} * tileWidth + c;
                            if (planes == 2) {
                                store(plane, y + r, x + c, tile[i]);
                            } else {
                                store(0, y + r, x + c, tile[2 * i]);
                                store(1, y + r, x + c, tile[2 * i + 1]);
                            }
                        }
                    }
                }
            }
        }
        return bands;
    }
    std::vector<float> line(TIFFScanlineSize(tif) / sizeof(float));
    if (planar == PLANARCONFIG_SEPARATE) {
        for (int band = 0; band < 2; ++band) {
            for (std::uint32_t row = 0; row < height; ++row) {
                if (TIFFReadScanline(tif, line.data(), row, band) < 0) {
                    RefuseWithTiffError("the grid cannot be decoded");
                }
                for (std::uint32_t c = 0; c < width; ++c) {
                    store(band, row, c, line[c]);
                }
            }
        }
    } else {
        for (std::uint32_t row = 0; row < height; ++row) {
            if (TIFFReadScanline(tif, line.data(), row, 0) < 0) {
                RefuseWithTiffError("the grid cannot be decoded");
            }
            for (std::uint32_t c = 0; c < width; ++c) {
                store(0, row, c, line[2 * c]);
                store(1, row, c, line[2 * c + 1]);
            }
        }
    }
    return bands;
}

Table ReadTable(const char* path) {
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

    std::uint32_t width = 0, height = 0;
    std::uint16_t samples = 0, bits = 0, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (samples != 2) {
        Refuse("has " + std::to_string(samples) + " bands; the two offset bands are expected");
    }
    if (bits != 32 || format != SAMPLEFORMAT_IEEEFP) {
        Refuse("holds no 32-bit floating-point values");
    }
    if (width < 3 || height < 3 || width > 100000 || height > 100000) {
        Refuse("has " + std::to_string(width) + " x " + std::to_string(height) +
               " nodes; 3 to 100000 along each axis are expected");
    }

    // Georeferencing: S-JTSK east-north, one tie point, a pixel scale.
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
    if (key(kModelTypeKey) != kModelTypeProjected || key(kProjectedCrsKey) != kSjtskEastNorth) {
        Refuse("is not georeferenced in S-JTSK / Krovak East North (EPSG:5514)");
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
    Table table;
    table.columns = static_cast<int>(width);
    table.rows = static_cast<int>(height);
    table.eastSpacing = scale[0];
    table.northSpacing = scale[1];
    table.westEasting = tiepoint[3] + half * scale[0];
    const double northNorthing = tiepoint[4] - half * scale[1];
    table.southNorthing = northNorthing - (height - 1) * scale[1];

    // Band meanings, units, signs and constants.
    const std::optional<std::string> xml = TextTag(tif, kGdalMetadataTag);
    if (!xml) {
        Refuse("has no GDAL metadata (band meanings, interpolation method)");
    }
    const std::vector<MetadataItem> items = ParseGdalMetadata(*xml);
    if (Metadata(items, "TYPE", -1) != "HORIZONTAL_OFFSET") {
        Refuse("is not a horizontal offset grid");
    }
    const std::optional<std::string> method = Metadata(items, "interpolation_method", -1);
    if (method != "biquadratic") {
        Refuse("asks for interpolation \"" + method.value_or("") + "\"; biquadratic is expected");
    }
    int eastBand = -1, northBand = -1;
    for (int band = 0; band < 2; ++band) {
        const std::optional<std::string> meaning = Metadata(items, "DESCRIPTION", band);
        const std::string expectedSign = meaning == "easting_offset" ? "east" : "north";
        if (meaning == "easting_offset" && eastBand < 0) {
            eastBand = band;
        } else if (meaning == "northing_offset" && northBand < 0) {
            northBand = band;
        } else {
            Refuse("band " + std::to_string(band + 1) + " is \"" + meaning.value_or("") +
                   "\"; easting_offset and northing_offset are expected");
        }
        if (Metadata(items, "UNITTYPE", band) != "metre") {
            Refuse("band " + std::to_string(band + 1) + " is not in metres");
        }
        if (Metadata(items, "positive_value", band).value_or(expectedSign) != expectedSign) {
            Refuse("band " + std::to_string(band + 1) + " does not grow towards the " +
                   expectedSign);
        }
        const double constant = ParseNumber(Metadata(items, "constant_offset", band).value_or("0"),
                                            "a constant offset");
        (band == eastBand ? table.eastConstant : table.northConstant) = constant;
    }

    const std::optional<std::string> noDataText = TextTag(tif, kGdalNoDataTag);
    if (!noDataText) {
        Refuse("has no no-data value");
    }
    const double noData = ParseNumber(*noDataText, "the no-data value");

    const std::vector<std::vector<float>> bands = ReadBands(tif, width, height, planar);
    const std::size_t nodes = std::size_t{width} * height;
    table.east.resize(nodes);
    table.north.resize(nodes);
    std::size_t valid = 0;
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::size_t from = std::size_t{row} * width;
        const std::size_t to = std::size_t{height - 1 - row} * width;  // southmost row first
        for (std::uint32_t c = 0; c < width; ++c) {
            const float e = bands[eastBand][from + c];
            const float n = bands[northBand][from + c];
            const bool eMissing = std::isnan(e) || e == noData;
            const bool nMissing = std::isnan(n) || n == noData;
            if (eMissing != nMissing) {
                Refuse("has a node with only one of its two offsets");
            }
            if (!eMissing && (!std::isfinite(e) || !std::isfinite(n))) {
                Refuse("has an infinite offset");
            }
            table.east[to + c] = eMissing ? NAN : e;
            table.north[to + c] = nMissing ? NAN : n;
            valid += eMissing ? 0 : 1;
        }
    }
    if (valid == 0) {
        Refuse("holds no values");
    }
    table.description = TextTag(tif, TIFFTAG_IMAGEDESCRIPTION).value_or("");
    table.copyright = TextTag(tif, TIFFTAG_COPYRIGHT).value_or("");
    return table;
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

void WriteSource(const Table& table, const std::string& inputName, const std::string& output) {
    const std::string temporary = output + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "// Generated at build time from " << inputName << " by quelbex_table_generator;\n"
            << "// do not edit.\n";
        if (!table.description.empty()) {
            out << "// " << OneLine(table.description) << "\n";
        }
        if (!table.copyright.empty()) {
            out << "// " << OneLine(table.copyright) << "\n";
        }
        out << "#include <limits>\n\n#include \"transform/cuzk_table.h\"\n\n"
            << "namespace quelbex {\nnamespace {\n\n"
            << "constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();\n\n"
            << "// " << table.rows << " rows from the south, " << table.columns
            << " nodes each from the west: east offset, north offset (m).\n"
            << "constexpr GridOffset kNodes[] = {\n";
        for (std::size_t i = 0; i < table.east.size(); ++i) {
            out << "    {" << FloatLiteral(table.east[i]) << ", " << FloatLiteral(table.north[i])
                << "},\n";
        }
        out << "};\n\n}  // namespace\n\n"
            << "const OffsetGrid kCuzkTable = {\n"
            << "    " << table.columns << ",  // Columns\n"
            << "    " << table.rows << ",  // Rows\n"
            << "    " << DoubleLiteral(table.westEasting) << ",  // WestEasting, m\n"
            << "    " << DoubleLiteral(table.southNorthing) << ",  // SouthNorthing, m\n"
            << "    " << DoubleLiteral(table.eastSpacing) << ",  // EastSpacing, m\n"
            << "    " << DoubleLiteral(table.northSpacing) << ",  // NorthSpacing, m\n"
            << "    " << DoubleLiteral(table.eastConstant) << ",  // EastConstant, m\n"
            << "    " << DoubleLiteral(table.northConstant) << ",  // NorthConstant, m\n"
            << "    kNodes,\n};\n\n}  // namespace quelbex\n";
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
        const Table table = ReadTable(argv[1]);
        WriteSource(table, std::filesystem::path(argv[1]).filename().string(), argv[2]);
    } catch (const TableError& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
