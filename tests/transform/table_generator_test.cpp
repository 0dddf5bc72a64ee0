// quelbex_table_generator run on small grids of both kinds (offset grids like the correction
// table, height grids like the quasigeoid) that this test writes with libtiff: sound ones in
// each storage layout, and damaged ones that must be refused with a message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <tiffio.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writable arrays, not string literals, because the name field of TIFFFieldInfo is a plain char
// pointer.
char kPixelScaleName[] = "ModelPixelScaleTag";
char kTiepointName[] = "ModelTiepointTag";
char kGeoKeysName[] = "GeoKeyDirectoryTag";
char kGdalMetadataName[] = "GDAL_METADATA";
char kGdalNoDataName[] = "GDAL_NODATA";

// The 1 before the name makes TIFFSetField take a count ahead of the data pointer; the two text
// tags have 0 there and take only the string. The calls in Write must match this, as a variadic
// call is not checked by the compiler.
const TIFFFieldInfo kGeoTags[] = {
    {33550, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, kPixelScaleName},
    {33922, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, kTiepointName},
    {34735, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_SHORT, FIELD_CUSTOM, 1, 1, kGeoKeysName},
    {42112, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 1, 0, kGdalMetadataName},
    {42113, TIFF_VARIABLE, TIFF_VARIABLE, TIFF_ASCII, FIELD_CUSTOM, 1, 0, kGdalNoDataName},
};

// The extender that was installed before ours, kept so that RegisterGeoTags can pass the call on.
TIFFExtendProc previousExtender = nullptr;

// libtiff calls this for a handle while opening it. Without the merge, TIFFSetField would reject
// the GeoTIFF and GDAL tags as unknown and the fixtures would lack their georeferencing and
// metadata.
void RegisterGeoTags(TIFF* tif) {
    TIFFMergeFieldInfo(tif, kGeoTags, sizeof kGeoTags / sizeof kGeoTags[0]);
    if (previousExtender != nullptr) {
        previousExtender(tif);
    }
}

// Must agree with the text in Fixture::noData, "-9999". The number is exact as a float, so no
// rounding comes between the two.
constexpr float kNoData = -9999.0f;

// What a fixture grid holds, row 0 northmost as stored. The node (1, 1) has no value.
float East(int column, int row) {
    // Within 20 by 18 nodes no two values coincide: a row step of 0.125 equals 12.5 column steps,
    // so the first match would need columns 25 apart. A swapped or shifted row or column therefore
    // shows. Node (2, 3) holds 0.02 + 0.375 = 0.395.
    return column == 1 && row == 1 ? kNoData : 0.01f * column + 0.125f * row;
}
// The column term falls where East's rises, so mixed-up bands are noticed as well: node (2, 3)
// holds -0.04 + 0.75 = 0.71 here.
float North(int column, int row) {
    return column == 1 && row == 1 ? kNoData : -0.02f * column + 0.25f * row;
}

// A height grid's node: no value only where a fixture asks for one (no-data or NaN).
float Height(int column, int row) {
    // The same steps as East on top of 40, so each node again has a value of its own.
    return 40.0f + 0.01f * column + 0.125f * row;
}

// What Write puts into a file. The defaults make a sound offset grid, and a test changes only the
// fields it is about. An empty optional leaves its tag, key or metadata item out of the file
// altogether. The size is a multiple of neither the tile side, 16, nor the strip height, 5, so
// partly filled tiles and a short last strip occur.
struct Fixture {
    std::uint32_t width = 20, height = 18;
    int bands = 2;
    bool tiled = false;
    bool separate = false;
    bool georeferenced = true;
    int rasterType = 2;  // pixel is point
    int modelType = 1;   // projected
    int crsKey = 3072;   // the projected system's key
    int crs = 5514;
    std::optional<int> angularUnit;
    std::string type = "HORIZONTAL_OFFSET";
    std::optional<std::string> interpolation = "biquadratic";
    std::optional<std::string> target;
    std::string band1 = "easting_offset", band2 = "northing_offset";
    std::string unit = "metre";
    std::optional<std::string> noData = "-9999";
    std::optional<float> missingHeight;  // stored at the height grid's node (1, 1)
};

// A height grid as the quasigeoid is one: one band, ETRS89 degrees, no interpolation named
// (bilinear), leading to Baltic 1957 heights, every node with a value.
Fixture HeightFixture() {
    Fixture f;
    f.bands = 1;
    f.modelType = 2;
    f.crsKey = 2048;
    f.crs = 4258;
    f.type = "VERTICAL_OFFSET_GEOGRAPHIC_TO_VERTICAL";
    f.interpolation.reset();
    f.target = "8357";
    // band2 keeps its default, but Metadata returns before it would write a second band for a
    // height grid.
    f.band1 = "geoid_undulation";
    f.noData.reset();
    return f;
}

// Decided by the type text alone, not by the number of bands. A damage that changes the type
// therefore also changes which metadata and values are written: an unknown type on the offset
// fixture gets a height grid's metadata while the file still has two bands.
bool IsHeightGrid(const Fixture& f) {
    return f.type != "HORIZONTAL_OFFSET";
}

// Builds the XML text of the GDAL metadata tag. Items without a sample attribute describe the
// whole grid; the others belong to the band with that number, counted from 0.
std::string Metadata(const Fixture& f) {
    std::ostringstream xml;
    xml << "<GDALMetadata>\n";
    if (f.interpolation) {
        xml << "  <Item name=\"interpolation_method\">" << *f.interpolation << "</Item>\n";
    }
    if (f.target) {
        xml << "  <Item name=\"target_crs_epsg_code\">" << *f.target << "</Item>\n";
    }
    xml << "  <Item name=\"TYPE\">" << f.type << "</Item>\n";
    if (IsHeightGrid(f)) {
        xml << "  <Item name=\"UNITTYPE\" sample=\"0\" role=\"unittype\">" << f.unit << "</Item>\n"
            << "  <Item name=\"DESCRIPTION\" sample=\"0\" role=\"description\">" << f.band1
            << "</Item>\n"
            << "</GDALMetadata>";
        return xml.str();
    }
    // Two bands are described whatever f.bands says, so the fixtures with one or three bands
    // differ from the sound one in their sample count, not in this text.
    const std::string names[] = {f.band1, f.band2};
    for (int band = 0; band < 2; ++band) {
        // The constant and the direction follow the band's name, not its position, so bands in the
        // other order still carry their own. A name that is neither offset gets the northing's.
        const bool east = names[band] == "easting_offset";
        xml << "  <Item name=\"constant_offset\" sample=\"" << band << "\">"
            << (east ? "-5000000" : "-4000000") << "</Item>\n"
            << "  <Item name=\"positive_value\" sample=\"" << band << "\">"
            << (east ? "east" : "north") << "</Item>\n"
            << "  <Item name=\"UNITTYPE\" sample=\"" << band
            << "\" role=\"unittype\">metre</Item>\n"
            << "  <Item name=\"DESCRIPTION\" sample=\"" << band << "\" role=\"description\">"
            << names[band] << "</Item>\n";
    }
    xml << "</GDALMetadata>";
    return xml.str();
}

// The value of band `band` of the fixture at (column, row); band 0 is band1.
float Value(const Fixture& f, int band, int column, int row) {
    if (IsHeightGrid(f)) {
        return f.missingHeight && column == 1 && row == 1 ? *f.missingHeight : Height(column, row);
    }
    // A third band repeats the first. A name other than the northing's gets East values, which is
    // enough for files that must be refused because of the name.
    const std::string& name = band == 0 ? f.band1 : band == 1 ? f.band2 : f.band1;
    return name == "northing_offset" ? North(column, row) : East(column, row);
}

void Write(const Fixture& f, const fs::path& path) {
    // The static initialiser runs on the first call only, ahead of the first TIFFOpen. Installing
    // the extender a second time would return RegisterGeoTags itself as the previous one, and it
    // would then call itself without end.
    static const bool registered = [] {
        previousExtender = TIFFSetTagExtender(RegisterGeoTags);
        return true;
    }();
    (void)registered;
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, f.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, f.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, f.bands);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 32);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    // A greyscale image has one sample per pixel of its own, so the remaining bands have to be
    // declared as extra samples. A one-band grid passes a count of 0.
    std::vector<std::uint16_t> extra(f.bands - 1, EXTRASAMPLE_UNSPECIFIED);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, f.bands - 1, extra.data());
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG,
                 f.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    // Compression comes before the predictor: libtiff knows the predictor tag only once a codec
    // that supports it is chosen. The floating-point predictor in turn relies on the IEEE sample
    // format set above.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_FLOATINGPOINT);
    if (f.georeferenced) {
        // Spacing and the corner that goes with it: column 0, row 0 lies at easting 100, northing
        // 500. Rows run south, so the last one, row 17, is at 500 - 17 * 20 = 160.
        const double scale[] = {10.0, 20.0, 0.0};
        const double tiepoint[] = {0, 0, 0, 100.0, 500.0, 0};
        const double degreeScale[] = {0.025, 1.0 / 60, 0.0};
        const double degreeTiepoint[] = {0, 0, 0, 11.7, 51.2, 0};
        // The GeoKey directory: a header of four numbers, the fourth being the count of keys, then
        // four numbers per key, namely its id, 0 for a value held in place, 1 for a single value,
        // and the value.
        std::vector<std::uint16_t> keys = {1,
                                           1,
                                           0,
                                           3,
                                           1024,
                                           0,
                                           1,
                                           static_cast<std::uint16_t>(f.modelType),
                                           1025,
                                           0,
                                           1,
                                           static_cast<std::uint16_t>(f.rasterType),
                                           static_cast<std::uint16_t>(f.crsKey),
                                           0,
                                           1,
                                           static_cast<std::uint16_t>(f.crs)};
        if (f.angularUnit) {
            keys.insert(keys.end(), {2054, 0, 1, static_cast<std::uint16_t>(*f.angularUnit)});
            // The header's key count must grow with the added entry, or a reader would stop before
            // the angular unit.
            keys[3] = 4;
        }
        // The model type picks degrees or metres, so a height fixture turned into a projected one
        // gets the metric scale and corner too.
        const bool degrees = f.modelType == 2;
        TIFFSetField(tif, 33550, 3, degrees ? degreeScale : scale);
        TIFFSetField(tif, 33922, 6, degrees ? degreeTiepoint : tiepoint);
        // The count is cast because libtiff reads an int from the variable arguments, while size()
        // gives a wider type on common 64-bit platforms.
        TIFFSetField(tif, 34735, static_cast<int>(keys.size()), keys.data());
    }
    const std::string xml = Metadata(f);
    TIFFSetField(tif, 42112, xml.c_str());
    if (f.noData) {
        TIFFSetField(tif, 42113, f.noData->c_str());
    }
    // With separate planes each band is a plane of one value per pixel; otherwise a single plane
    // holds all bands side by side. So in plane + s below one term is 0, and the sum is the band:
    // for two bands it runs over 0 and 1 in either layout.
    const int planes = f.separate ? f.bands : 1;
    const int perPixel = f.separate ? 1 : f.bands;
    if (f.tiled) {
        // TIFF requires tile sides to be multiples of 16, so this is the smallest tile there is.
        // The 20 by 18 grid takes four of them.
        const std::uint32_t tile = 16;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tile);
        std::vector<float> buffer(tile * tile * perPixel);
        for (int plane = 0; plane < planes; ++plane) {
            for (std::uint32_t y = 0; y < f.height; y += tile) {
                for (std::uint32_t x = 0; x < f.width; x += tile) {
                    for (std::uint32_t r = 0; r < tile; ++r) {
                        for (std::uint32_t c = 0; c < tile; ++c) {
                            for (int s = 0; s < perPixel; ++s) {
                                // A tile is written whole, even where it reaches past the grid:
                                // the second tile column covers columns 16 to 31, of which 20 to
                                // 31 are padding. Value fills them with plausible numbers, so a
                                // reader that fails to cut them off yields wrong nodes, not
                                // obvious zeros.
                                buffer[(r * tile + c) * perPixel + s] =
                                    Value(f, plane + s, x + c, y + r);
                            }
                        }
                    }
                    ASSERT_GE(TIFFWriteTile(tif, buffer.data(), x, y, 0, plane), 0);
                }
            }
        }
    } else {
        // Eighteen rows make strips of 5, 5, 5 and 3.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 5);
        std::vector<float> line(f.width * perPixel);
        for (int plane = 0; plane < planes; ++plane) {
            for (std::uint32_t row = 0; row < f.height; ++row) {
                for (std::uint32_t c = 0; c < f.width; ++c) {
                    for (int s = 0; s < perPixel; ++s) {
                        line[c * perPixel + s] = Value(f, plane + s, c, row);
                    }
                }
                ASSERT_GE(TIFFWriteScanline(tif, line.data(), row, plane), 0);
            }
        }
    }
    // Closing writes out what is buffered, including the directory, so it has to happen before the
    // generator is started on the file.
    TIFFClose(tif);
}

// The outcome of one generator process: its exit code, or -1 if it did not end by exiting, and all
// it wrote to standard error.
struct GeneratorRun {
    int exitCode;
    std::string errors;
};

// Runs the program through the shell with standard error sent to a file beside the input, which
// each run overwrites. The single quotes keep paths with spaces in one piece, but a path
// containing a single quote would break the command.
GeneratorRun Generate(const fs::path& input, const fs::path& output) {
    const fs::path errors = input.parent_path() / "errors.txt";
    const std::string command = std::string("'") + QUELBEX_TABLE_GENERATOR + "' '" +
                                input.string() + "' '" + output.string() + "' 2>'" +
                                errors.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// The generated source read back: the grid's numbers by name, the nodes in order (a height
// grid's in `first`, NaN in `second`).
struct Generated {
    std::map<std::string, double> numbers;
    std::vector<std::pair<float, float>> nodes;
};

// strtof stops at the first character that is not part of a number, so a suffix after the digits
// does no harm.
float Literal(const std::string& text) {
    return text == "kNoValue" ? NAN : std::strtof(text.c_str(), nullptr);
}

// Goes through the source line by line, with inNodes telling whether the node array is open.
// Outside it, only lines with a value, a comma and a trailing comment count, and the comment's
// first words name the value. The parser depends on this exact spacing, so a change in the
// generator's output format has to be matched here.
Generated ReadGenerated(const fs::path& path) {
    Generated g;
    std::ifstream in(path);
    std::string line;
    bool inNodes = false;
    while (std::getline(in, line)) {
        if (line.find("kNodes[] = {") != std::string::npos) {
            inNodes = true;
        } else if (inNodes && line == "};") {
            // Tested before the height case: the closing line has no opening brace either and
            // would otherwise be read as a node.
            inNodes = false;
        } else if (inNodes && line.find('{') == std::string::npos) {
            // A line without a brace is a height node, a single value from the first non-blank
            // character up to the comma.
            const std::size_t first = line.find_first_not_of(' '), comma = line.find(',');
            g.nodes.emplace_back(Literal(line.substr(first, comma - first)), NAN);
        } else if (inNodes) {
            // An offset node is a braced pair. In "{1.5, kNoValue}," the comma is at 4 and the
            // brace closes at 14, so the second value starts at 6, past the comma and one space,
            // and is 8 characters long.
            const std::size_t open = line.find('{'), comma = line.find(','), close = line.find('}');
            g.nodes.emplace_back(Literal(line.substr(open + 1, comma - open - 1)),
                                 Literal(line.substr(comma + 2, close - comma - 2)));
        } else if (const std::size_t c = line.find(",  // "); c != std::string::npos) {
            // Six characters make up the separator searched for. From "20,  // Columns, more" the
            // name is "Columns" and strtod reads 20, stopping at the comma. A comment without a
            // further comma is taken whole.
            std::string name = line.substr(c + 6);
            name = name.substr(0, name.find(','));
            g.numbers[name] = std::strtod(line.c_str(), nullptr);
        }
    }
    return g;
}

// Gives each test a folder of its own, named after the test, so that tests run at the same time do
// not overwrite each other's grids.
class TableGenerator : public testing::Test {
  protected:
    fs::path dir = fs::path(testing::TempDir()) /
                   ("table_generator_" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        // Clears what an interrupted run may have left behind; an old output would upset the
        // checks that a refused grid produces none.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Declared after dir because members are initialised in order of declaration and both paths
    // are built from it.
    fs::path input = dir / "grid.tif";
    fs::path output = dir / "grid.cpp";
};

// Every layout gives the same grid: south row first, each from the west, no-data as NaN.
void ExpectFixtureGrid(const Generated& g, const Fixture& f, double westEasting,
                       double southNorthing) {
    // at() throws for a name that was not found, so a missing number fails the test and is not
    // taken as 0.
    EXPECT_EQ(g.numbers.at("Columns"), f.width);
    EXPECT_EQ(g.numbers.at("Rows"), f.height);
    EXPECT_EQ(g.numbers.at("WestEasting"), westEasting);
    EXPECT_EQ(g.numbers.at("SouthNorthing"), southNorthing);
    EXPECT_EQ(g.numbers.at("EastSpacing"), 10.0);
    EXPECT_EQ(g.numbers.at("NorthSpacing"), 20.0);
    EXPECT_EQ(g.numbers.at("EastConstant"), -5000000.0);
    EXPECT_EQ(g.numbers.at("NorthConstant"), -4000000.0);
    ASSERT_EQ(g.nodes.size(), std::size_t{f.width} * f.height);
    for (std::uint32_t r = 0; r < f.height; ++r) {
        for (std::uint32_t c = 0; c < f.width; ++c) {
            const auto& node = g.nodes[r * f.width + c];
            // Generated rows count from the south, stored ones from the north: of 18 rows,
            // generated row 0 is stored row 17.
            const int storedRow = static_cast<int>(f.height - 1 - r);
            if (c == 1 && storedRow == 1) {
                EXPECT_TRUE(std::isnan(node.first) && std::isnan(node.second));
            } else {
                // Exact equality: the same float expression produced the stored value, and neither
                // the TIFF nor the decimal text may lose any of it.
                EXPECT_EQ(node.first, East(c, storedRow)) << c << ", " << r;
                EXPECT_EQ(node.second, North(c, storedRow)) << c << ", " << r;
            }
        }
    }
}

// One way of storing the same grid. The height grid test uses only the name and the tiled flag.
struct Layout {
    const char* name;
    bool tiled, separate;
    std::string band1, band2;
};

TEST_F(TableGenerator, ReadsEveryStorageLayoutAndBandOrderAlike) {
    const Layout layouts[] = {
        {"strips, interleaved", false, false, "easting_offset", "northing_offset"},
        {"strips, one plane per band", false, true, "easting_offset", "northing_offset"},
        {"tiles, interleaved", true, false, "easting_offset", "northing_offset"},
        {"tiles, one plane per band", true, true, "easting_offset", "northing_offset"},
        {"bands in the other order", false, false, "northing_offset", "easting_offset"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        Fixture f;
        f.tiled = layout.tiled;
        f.separate = layout.separate;
        f.band1 = layout.band1;
        f.band2 = layout.band2;
        Write(f, input);
        const GeneratorRun run = Generate(input, output);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // The arguments are the west edge and the southernmost row, 500 - 340 = 160, the same for
        // every layout.
        ExpectFixtureGrid(ReadGenerated(output), f, 100.0, 500.0 - 17 * 20.0);
    }
}

// With raster type 1 the corner given is that of the first cell, and its node lies half a cell
// inside: 100 + 5 = 105 east and 500 - 10 = 490 north. The southernmost row is then at 490 - 340 =
// 150.
TEST_F(TableGenerator, PlacesNodesAtCellCentresWhenValuesBelongToAreas) {
    Fixture f;
    f.rasterType = 1;
    Write(f, input);
    const GeneratorRun run = Generate(input, output);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectFixtureGrid(ReadGenerated(output), f, 105.0, 490.0 - 17 * 20.0);
}

// A height grid: south row first, each from the west, in degrees, values as stored.
void ExpectHeightGrid(const Generated& g, const Fixture& f, double westLongitude,
                      double southLatitude) {
    EXPECT_EQ(g.numbers.at("Columns"), f.width);
    EXPECT_EQ(g.numbers.at("Rows"), f.height);
    // The origin comes out of arithmetic on degrees and may differ in the last digits, so it gets
    // a tolerance; the spacings are expected back unchanged.
    EXPECT_NEAR(g.numbers.at("WestLongitude"), westLongitude, 1e-12);
    EXPECT_NEAR(g.numbers.at("SouthLatitude"), southLatitude, 1e-12);
    EXPECT_EQ(g.numbers.at("EastSpacing"), 0.025);
    EXPECT_EQ(g.numbers.at("NorthSpacing"), 1.0 / 60);
    // The constants belong to offset grids alone and must not appear here.
    EXPECT_EQ(g.numbers.count("EastConstant"), 0u);
    ASSERT_EQ(g.nodes.size(), std::size_t{f.width} * f.height);
    for (std::uint32_t r = 0; r < f.height; ++r) {
        for (std::uint32_t c = 0; c < f.width; ++c) {
            const int storedRow = static_cast<int>(f.height - 1 - r);
            const float node = g.nodes[r * f.width + c].first;
            if (f.missingHeight && c == 1 && storedRow == 1) {
                EXPECT_TRUE(std::isnan(node));
            } else {
                EXPECT_EQ(node, Height(c, storedRow)) << c << ", " << r;
            }
        }
    }
}

TEST_F(TableGenerator, ReadsAHeightGridInEveryStorageLayout) {
    const Layout layouts[] = {
        {"strips", false, false, "", ""},
        {"tiles", true, false, "", ""},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        Fixture f = HeightFixture();
        f.tiled = layout.tiled;
        Write(f, input);
        const GeneratorRun run = Generate(input, output);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ExpectHeightGrid(ReadGenerated(output), f, 11.7, 51.2 - 17.0 / 60);
    }
}

TEST_F(TableGenerator, ReadsAHeightGridsPixelAreasAndNoDataNodes) {
    Fixture f = HeightFixture();
    f.rasterType = 1;
    f.interpolation = "bilinear";  // named as well as meant
    f.angularUnit = 9102;          // degrees, named
    // Unlike -9999, this number has no exact float. The text read as a double differs slightly
    // from the stored node, so the two match only if compared as floats.
    f.noData = "-88.8888";
    f.missingHeight = -88.8888f;
    Write(f, input);
    const GeneratorRun run = Generate(input, output);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Half a cell inwards is 0.0125 degrees east and 0.5 / 60 south.
    ExpectHeightGrid(ReadGenerated(output), f, 11.7 + 0.0125, 51.2 - 0.5 / 60 - 17.0 / 60);
}

// One way to spoil a sound fixture, with a piece of the message the generator must then give. The
// plain function pointer accepts only lambdas that capture nothing.
struct Damage {
    const char* name;
    void (*apply)(Fixture&);
    const char* message;
};

// A row changes one thing about a sound grid, so the refusal can be traced to it. Its message is
// specific enough to show that the intended check answered, not merely some check.
const Damage kDamages[] = {
    {"three bands", [](Fixture& f) { f.bands = 3; }, "has 3 bands"},
    {"one band", [](Fixture& f) { f.bands = 1; }, "has 1 bands"},
    {"no georeferencing", [](Fixture& f) { f.georeferenced = false; }, "is not georeferenced"},
    {"other coordinate system", [](Fixture& f) { f.crs = 5513; }, "EPSG:5514"},
    {"no raster type", [](Fixture& f) { f.rasterType = 0; }, "points or areas"},
    {"bilinear", [](Fixture& f) { f.interpolation = "bilinear"; }, "biquadratic is expected"},
    {"no no-data value", [](Fixture& f) { f.noData.reset(); }, "no no-data value"},
    {"bad no-data value", [](Fixture& f) { f.noData = "none"; }, "not a number"},
    {"unknown band", [](Fixture& f) { f.band2 = "height_offset"; }, "band 2 is \"height_offset\""},
    {"same band twice", [](Fixture& f) { f.band2 = "easting_offset"; }, "band 2 is"},
    {"too small", [](Fixture& f) { f.height = 2; }, "3 to 100000"},
    {"other target", [](Fixture& f) { f.target = "5514"; }, "EPSG:5516 is expected"},
    {"unknown grid type", [](Fixture& f) { f.type = "DEFORMATION_MODEL"; },
     "a horizontal offset grid or a quasigeoid is expected"},
};

// The same for a height grid (the quasigeoid's kind).
const Damage kHeightDamages[] = {
    {"two bands", [](Fixture& f) { f.bands = 2; }, "has 2 bands; 1 band is expected"},
    {"projected",
     [](Fixture& f) {
         f.modelType = 1;
         f.crsKey = 3072;
         f.crs = 5514;
     },
     "is not georeferenced in ETRS89"},
    {"other datum", [](Fixture& f) { f.crs = 4326; }, "is not georeferenced in ETRS89"},
    {"grads", [](Fixture& f) { f.angularUnit = 9105; }, "angular unit"},
    {"no raster type", [](Fixture& f) { f.rasterType = 0; }, "points or areas"},
    {"biquadratic", [](Fixture& f) { f.interpolation = "biquadratic"; }, "bilinear is expected"},
    {"no target", [](Fixture& f) { f.target.reset(); }, "EPSG:8357 is expected"},
    {"other target", [](Fixture& f) { f.target = "5705"; }, "EPSG:8357 is expected"},
    {"other band", [](Fixture& f) { f.band1 = "hydroid"; }, "band 1 is \"hydroid\""},
    {"feet", [](Fixture& f) { f.unit = "US survey foot"; }, "not in metres"},
    {"offsets' type", [](Fixture& f) { f.type = "HORIZONTAL_OFFSET"; }, "has 1 bands"},
    {"node not a number", [](Fixture& f) { f.missingHeight = NAN; }, "no no-data value"},
    {"infinite node", [](Fixture& f) { f.missingHeight = INFINITY; }, "infinite"},
    {"bad no-data value", [](Fixture& f) { f.noData = "n/a"; }, "not a number"},
    {"too small", [](Fixture& f) { f.width = 2; }, "3 to 100000"},
};

TEST_F(TableGenerator, RefusesAnUnexpectedGridWithItsReason) {
    const struct {
        const char* kind;
        std::span<const Damage> damages;
        // A function, not a ready fixture: each damage starts from a fresh sound grid, so damages
        // do not add up.
        Fixture (*sound)();
    } kinds[] = {{"offset grid", kDamages, [] { return Fixture{}; }},
                 {"height grid", kHeightDamages, HeightFixture}};
    for (const auto& [kind, damages, sound] : kinds) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(kind) + ": " + d.name);
            Fixture f = sound();
            d.apply(f);
            Write(f, input);
            const GeneratorRun run = Generate(input, output);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.errors.find(d.message), std::string::npos) << run.errors;
            // A refused grid must leave no output. The folder starts empty and is not cleared
            // between rounds, so a file from an earlier round would show up here as well.
            EXPECT_FALSE(fs::exists(output));
        }
    }
}

TEST_F(TableGenerator, RefusesATruncatedTableOrQuasigeoid) {
    for (const char* shipped : {QUELBEX_CUZK_TABLE_TIFF, QUELBEX_QUASIGEOID_TIFF}) {
        std::ifstream in(shipped, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration; the empty
        // braces are the end iterator.
        const std::string whole((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(whole.size(), 100000u);
        // Half of the file is expected to open and then fail while its data is read; 16 bytes hold
        // hardly more than a TIFF header, so opening itself must fail.
        const struct {
            std::size_t keep;
            const char* message;
        } cuts[] = {{whole.size() / 2, "cannot be decoded"}, {16, "cannot be opened"}};
        for (const auto& cut : cuts) {
            SCOPED_TRACE(std::string(shipped) + ", " + std::to_string(cut.keep));
            // The temporary stream is destroyed at the end of the statement, which closes the file
            // before the generator reads it.
            std::ofstream(input, std::ios::binary) << whole.substr(0, cut.keep);
            const GeneratorRun run = Generate(input, output);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.errors.find(cut.message), std::string::npos) << run.errors;
            EXPECT_FALSE(fs::exists(output));
        }
    }
}

TEST_F(TableGenerator, RefusesWhatIsNoTiffFile) {
    std::ofstream(input) << "lat\tlon\n50\t14\n";
    GeneratorRun run = Generate(input, output);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("cannot be opened"), std::string::npos) << run.errors;
    run = Generate(dir / "missing.tif", output);
    EXPECT_EQ(run.exitCode, 1);
    // For a missing file the message must name the path.
    EXPECT_NE(run.errors.find("missing.tif"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(TableGenerator, ReportsAnOutputItCannotWrite) {
    // The input is sound, so the only thing left to fail is the output, whose folder does not
    // exist.
    Write(Fixture{}, input);
    const GeneratorRun run = Generate(input, dir / "no such folder" / "grid.cpp");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("cannot be written"), std::string::npos) << run.errors;
}

TEST_F(TableGenerator, NeedsAnInputAndAnOutput) {
    const std::string command = std::string("'") + QUELBEX_TABLE_GENERATOR + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // Wrong usage has its own exit code, 2, apart from the 1 that stands for a refused grid or an
    // output that cannot be written.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

}  // namespace
