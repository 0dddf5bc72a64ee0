// quelbex-convert inverse with --method: the ČÚZK method's way back against its reference points,
// and pairs outside its table refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/inverse_mode.h"
#include "tests/fileconv/test_support.h"
#include "tests/transform/cuzk_vectors.h"
#include "transform/conversion_method.h"
#include "transform/result_fields.h"

namespace quelbex {
namespace {

using testing::Split;

// Drives RunInverseMode in process on string streams, so exit status, output and messages can be
// compared without starting the program. The first test sends one reference vector as arguments,
// then the vectors not marked outside as lines of standard input, with a pair beyond the table as
// the last line. The second gives that pair alone and sets the cuzk method against the published
// one. Both show the two ways of refusing: a stream skips the line and ends with 1, a single pair
// ends with 2 and prints no result.
struct InverseRun {
    int status;
    std::string out;
    std::string err;
};

InverseRun RunInverse(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunInverseMode(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Wien as the published method places it (outside the ČÚZK table).
const std::vector<std::string> kWien = {"1267963.977", "627260.179"};

// Seventeen significant digits are enough for a double to read back unchanged, so the tolerance is
// spent on the conversion and not on the text. The longest such text has 24 characters, which fits
// the buffer.
std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

TEST(InverseMode, CuzkMethodMeetsTheReferenceVectorsBackwards) {
    const std::vector<testing::CuzkVector> vectors = testing::ReadCuzkVectors(QUELBEX_CUZK_VECTORS);
    const testing::CuzkVector& first = vectors.front();
    const InverseRun single = RunInverse({"--method", "cuzk", Text(first.x), Text(first.y)});
    ASSERT_EQ(single.status, 0) << single.err;
    const std::vector<std::string> lines = Split(single.out, '\n');
    ASSERT_EQ(lines.size(), kInverseResultFields.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(Split(lines[i], '\t')[0], kInverseResultFields[i].Name);
    }
    EXPECT_NEAR(std::stod(Split(lines[10], '\t')[1]), first.lat, testing::kCuzkDegreeTolerance);
    EXPECT_NEAR(std::stod(Split(lines[11], '\t')[1]), first.lon, testing::kCuzkDegreeTolerance);

    // Every covered vector from standard input, in the Y X notation, and Wien last.
    std::string input;
    std::vector<const testing::CuzkVector*> covered;
    for (const testing::CuzkVector& v : vectors) {
        if (!v.outside) {
            input += Text(v.y) + " " + Text(v.x) + "\n";
            covered.push_back(&v);
        }
    }
    // This pair is written X first, unlike the lines before it. Each covered vector took one line,
    // so the message has to name line covered.size() + 1.
    input += kWien[0] + " " + kWien[1] + "\n";
    const InverseRun stream = RunInverse({"-", "--method=cuzk"}, input);
    EXPECT_EQ(stream.status, 1);
    EXPECT_EQ(stream.err, "quelbex-convert inverse: řádek " + std::to_string(covered.size() + 1) +
                              ": " + std::string(kOutsideTableMessage) + ", vynechán\n");
    const std::vector<std::string> rows = Split(stream.out, '\n');
    ASSERT_EQ(rows.size(), covered.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(covered[i]->place);
        const std::vector<std::string> cells = Split(rows[i], '\t');
        ASSERT_EQ(cells.size(), kInverseResultFields.size());
        // Rows from a stream carry bare values without names, so the cell index is the field
        // index: 10 is the latitude, 11 the longitude.
        EXPECT_NEAR(std::stod(cells[10]), covered[i]->lat, testing::kCuzkDegreeTolerance);
        EXPECT_NEAR(std::stod(cells[11]), covered[i]->lon, testing::kCuzkDegreeTolerance);
    }
}

TEST(InverseMode, CuzkMethodRefusesAPairInVienna) {
    const InverseRun run = RunInverse({"--method", "cuzk", kWien[0], kWien[1]});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quelbex-convert inverse: " + std::string(kOutsideTableMessage) + "\n");
    EXPECT_EQ(RunInverse(kWien).status, 0);  // the published method converts it
    // Equal bytes with and without the option show that published is the default method.
    EXPECT_EQ(RunInverse({"--method", "published", kWien[0], kWien[1]}).out, RunInverse(kWien).out);
    EXPECT_EQ(RunInverse({"--method", "bessel", kWien[0], kWien[1]}).status, 2);
    EXPECT_NE(RunInverse({"--help"}).out.find("--method published|cuzk"), std::string::npos);
}

}  // namespace
}  // namespace quelbex
