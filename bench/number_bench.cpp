// The number reader and the fixed-point writer on their own, against the standard library's
// std::from_chars and std::to_chars on the same numbers, for counting instructions per number
// with callgrind (bench/number_bench.sh), which are stable where times on a shared machine are
// not:
//   number_bench none|read|from_chars|write|to_chars [N]
// "none" only makes the N numbers (default 1000000): GPS degrees with 9 decimals as texts, each
// followed by ", " and the next as in a point file's line, and the same as doubles. Prints a
// checksum so that nothing is optimised away.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fileconv/readers/number_reader.h"
#include "fileconv/writers/fixed_point.h"
#include "fileconv/writers/result_output.h"

int main(int argc, char** argv) {
    const std::string_view mode = argc >= 2 ? argv[1] : "";
    const std::size_t n = argc >= 3 ? std::stoul(argv[2]) : 1000000;
    if (mode != "none" && mode != "read" && mode != "from_chars" && mode != "write" &&
        mode != "to_chars") {
        std::fprintf(stderr, "usage: number_bench none|read|from_chars|write|to_chars [N]\n");
        return 2;
    }
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> degrees(12.0, 51.0);
    std::vector<double> values(n);
    std::string texts;
    std::vector<std::size_t> starts(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = degrees(random);
        char text[32];
        const int length = std::snprintf(text, sizeof text, "%.9f, ", values[i]);
        starts[i] = texts.size();
        texts.append(text, static_cast<std::size_t>(length));
    }
    starts[n] = texts.size();

    double sum = 0;
    std::size_t bytes = 0;
    if (mode == "read") {
        for (std::size_t i = 0; i < n; ++i) {
            // the rest of the "line" from the number on, as a point file's reader sees it
            const std::string_view text(texts.data() + starts[i], texts.size() - starts[i]);
            std::size_t pos = 0;
            double value = 0;
            quelbex::ReadDecimalNumber(text, pos, value);
            sum += value;
        }
    } else if (mode == "from_chars") {
        for (std::size_t i = 0; i < n; ++i) {
            double value = 0;
            std::from_chars(texts.data() + starts[i], texts.data() + texts.size(), value);
            sum += value;
        }
    } else if (mode == "write") {
        std::FILE* sink = std::fopen("/dev/null", "wb");
        {
            quelbex::ResultOutput output(sink, false);
            for (std::size_t i = 0; i < n; ++i) {
                quelbex::PutFixed(output, values[i]);
            }
            output.Flush();
        }
        std::fclose(sink);
    } else if (mode == "to_chars") {
        char text[64];
        for (std::size_t i = 0; i < n; ++i) {
            const auto result =
                std::to_chars(text, text + sizeof text, values[i], std::chars_format::fixed, 6);
            bytes += static_cast<std::size_t>(result.ptr - text);
        }
    }
    std::printf("%zu %.6f %zu\n", n, sum, bytes);
    return 0;
}
