// The same input gives the same bytes on every machine: a million generated points through
// quelbex-convert, both methods and both ways, with heights (one point at a time) and without
// (the ČÚZK method four points at a time), must hash to the values that the
// Linux build gives, here and in the Windows build under Wine (and in the WebAssembly module:
// tests/web/module/same_bytes.test.mjs reads the same table); on Linux again with glibc held to
// the processor features of an older CPU, which picks other C library routines. The fixture
// table runs under the same restriction.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/fileconv/fixture_table.h"

namespace {

using quelbex::testing::CliTest;
using quelbex::testing::Data;
using quelbex::testing::ReadBytes;
using quelbex::testing::RunResult;
using quelbex::testing::WriteBytes;

constexpr int kPoints = 1000000;

// FNV-1a, 64 bits.
std::uint64_t HashOf(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    }
    return hash;
}

// Points over the Czech Republic and a little beyond, written from 64-bit integers (Windows'
// long has 32 bits) so that the input itself is the same bytes everywhere: "id, a, b, height" with
// a and b in [low, low + span].
std::string GeneratedPoints(long long aLow, long long aSpan, long long bLow, long long bSpan,
                            int decimals) {
    std::uint64_t state = 88172645463325252u;
    auto next = [&state] {  // xorshift64
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(kPoints) * 48);
    char line[256];
    for (int i = 1; i <= kPoints; ++i) {
        const long long a =
            static_cast<long long>(next() % static_cast<std::uint64_t>(aSpan * scale));
        const long long b =
            static_cast<long long>(next() % static_cast<std::uint64_t>(bSpan * scale));
        const long long h = static_cast<long long>(next() % 1600000);
        std::snprintf(line, sizeof line, "%d, %lld.%0*lld, %lld.%0*lld, %lld.%03lld\n", i,
                      aLow + a / scale, decimals, a % scale, bLow + b / scale, decimals, b % scale,
                      100 + h / 1000, h % 1000);
        text += line;
    }
    return text;
}

struct Conversion {
    std::string name;
    quelbex::Direction direction;
    std::string options;
    std::uint64_t hash;  // of the Linux build's result
};

// data/same_bytes.tsv, which the WebAssembly module's test reads too. Forward: longitude,
// latitude in degrees; back: X, Y in metres. A changed hash is printed.
std::vector<Conversion> LoadConversions() {
    std::vector<Conversion> rows;
    std::ifstream in(QUELBEX_CLI_DATA "/same_bytes.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Conversion row;
        std::string direction, hash;
        std::getline(fields, row.name, '\t');
        std::getline(fields, direction, '\t');
        std::getline(fields, row.options, '\t');
        std::getline(fields, hash);
        row.direction =
            direction == "back" ? quelbex::Direction::Inverse : quelbex::Direction::Forward;
        row.hash = std::stoull(hash, nullptr, 16);
        rows.push_back(row);
    }
    return rows;
}

#ifndef _WIN32
// glibc without AVX, AVX2 and FMA: its libm then takes its SSE2 routines.
constexpr const char* kOlderProcessor = "glibc.cpu.hwcaps=-AVX2,-FMA,-AVX";

class OlderProcessor {
  public:
    OlderProcessor() { setenv("GLIBC_TUNABLES", kOlderProcessor, 1); }
    ~OlderProcessor() { unsetenv("GLIBC_TUNABLES"); }
};
#endif

class SameBytes : public CliTest {
  protected:
    std::uint64_t ConvertedHash(const Conversion& run, const std::string& input) {
        std::vector<std::string> args = {"file"};
        if (run.direction == quelbex::Direction::Forward) {
            args.insert(args.end(), {"--layout", "ascii"});
        }
        for (const std::string& option :
             quelbex::testing::CommandLineOptions(run.options, run.direction)) {
            args.push_back(option);
        }
        args.insert(args.end(), {"--force", input, At("result.csv")});
        // Points beyond the ČÚZK table's reach are reported, the same way everywhere.
        const RunResult result = Convert(args);
        EXPECT_LE(result.status, 1) << result.err;
        return HashOf(ReadBytes(At("result.csv")));
    }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST_F(SameBytes, AMillionPointsEverywhere) {
    if (kSanitized) {
        GTEST_SKIP() << "eight million-point runs take minutes in an instrumented build; the "
                        "fixture table covers its paths";
    }
    WriteBytes(At("forward.txt"), GeneratedPoints(11, 8, 48, 3, 9));
    WriteBytes(At("back.txt"), GeneratedPoints(900000, 360000, 420000, 520000, 3));
    const std::vector<Conversion> conversions = LoadConversions();
    ASSERT_FALSE(conversions.empty()) << "no rows in same_bytes.tsv";
    for (const Conversion& run : conversions) {
        const std::string input =
            At(run.direction == quelbex::Direction::Forward ? "forward.txt" : "back.txt");
        const std::uint64_t hash = ConvertedHash(run, input);
        EXPECT_EQ(hash, run.hash) << run.name << ": 0x" << std::hex << hash;
#ifndef _WIN32
        const OlderProcessor older;
        EXPECT_EQ(ConvertedHash(run, input), hash) << run.name << " on an older processor";
#endif
    }
}

#ifndef _WIN32
TEST_F(SameBytes, FixtureTableOnAnOlderProcessor) {
    const OlderProcessor older;
    for (const quelbex::testing::FixtureRow& c :
         quelbex::testing::LoadFixtureTable(quelbex::testing::DataPath("cases.tsv"))) {
        std::vector<std::string> args = {"file", "--layout", c.Layout, "--force"};
        for (const std::string& option : quelbex::testing::CommandLineOptions(c.Options)) {
            args.push_back(option);
        }
        args.insert(args.end(), {Data(c.Input), At("result.csv")});
        Convert(args);
        EXPECT_EQ(ReadBytes(At("result.csv")), ReadBytes(Data(c.Expected))) << c.Input;
    }
}
#endif

}  // namespace
