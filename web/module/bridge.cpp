// The WebAssembly module's entry points: the command line's own modes run on words handed over
// from JavaScript, with their output and messages kept for JavaScript to pick up. The file
// conversion streams: its input is pulled from JavaScript (quelbex_read_input, which may wait
// for a promise through Asyncify) and its result handed over in pieces (quelbex_write_output).
// Numbers go straight to the C library (library/quelbex.h), whose calls the module exports too.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/file_mode.h"
#include "cli/mode.h"
#include "fileconv/readers/text_input.h"
#include "fileconv/stream_conversion.h"
#include "fileconv/writers/result_output.h"
#include "library/quelbex.h"
#include "transform/point_conversion.h"
#include "transform/sjtsk_notation.h"

extern "C" {
// Up to `size` bytes of the input into `into`: their count, 0 at its end, -1 when it could not
// be read.
int quelbex_read_input(char* into, int size);
// The next piece of the result.
void quelbex_write_output(const char* bytes, int size);
}

namespace quelbex {

namespace {

// What the last call left for JavaScript.
struct LastCall {
    std::string Out;
    std::string Err;
    std::vector<std::uint64_t> BadLines;  // the numbers the messages name, in their order
};
LastCall last;

// Words separated by NUL bytes, `size` bytes in all.
std::vector<std::string> Words(const char* words, int size) {
    std::vector<std::string> result;
    std::string_view rest(words, static_cast<std::size_t>(size));
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        result.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return result;
}

// The messages of the file mode, one line each, as the command line prints them.
class MessageLines : public MessageHost {
  public:
    void ShowMessage(const std::string& text) override {
        last.Err += "quelbex-convert: " + text + "\n";
    }
};

ssize_t ReadInput(void*, char* into, size_t size) {
    const int got = quelbex_read_input(into, static_cast<int>(size));
    return got < 0 ? -1 : got;
}

ssize_t WriteOutput(void*, const char* bytes, size_t size) {
    quelbex_write_output(bytes, static_cast<int>(size));
    return static_cast<ssize_t>(size);
}

int ConvertFile(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    std::variant<FileCall, int> read = ReadFileCall(args, out, err);
    last.Out = out.str();
    last.Err = err.str();
    if (const int* status = std::get_if<int>(&read)) {
        return *status;
    }
    const FileConversionRequest& file = std::get<FileCall>(read).Request;
    ConversionRequest request;
    request.Layout = file.Layout;
    request.Options = file.Options;
    request.Method = file.Method;
    request.Direction = file.Direction;
    request.Format = file.Format;
    request.Heights = file.Heights;
    request.InverseLayout = file.InverseLayout;

    MessageLines host;
    if (const auto refused = RefusedRequest(request, host)) {
        return FileModeStatus(*refused);
    }
    if (const auto missing = MissingLayout(request, host)) {
        return FileModeStatus(*missing);
    }
    std::FILE* in = fopencookie(nullptr, "r", {ReadInput, nullptr, nullptr, nullptr});
    std::FILE* result = fopencookie(nullptr, "w", {nullptr, WriteOutput, nullptr, nullptr});
    if (in == nullptr || result == nullptr) {
        if (in != nullptr) {
            std::fclose(in);
        }
        if (result != nullptr) {
            std::fclose(result);
        }
        host.ShowMessage("Nedostatek paměti");
        return 2;
    }
    FileConversionOutcome outcome;
    {
        TextInput input(in);
        ResultOutput output(result, false);
        PointConversion record;
        const ConversionSummary summary =
            ConvertRequestRecords(request, input, output, record, nullptr);
        const bool written = output.Flush();
        outcome = ReportSummary(summary, written, host);
        last.BadLines = summary.FirstSkipped;
        last.BadLines.insert(last.BadLines.end(), summary.FirstOutside.begin(),
                             summary.FirstOutside.end());
    }
    std::fclose(in);
    std::fclose(result);
    return FileModeStatus(outcome);
}

}  // namespace

}  // namespace quelbex

extern "C" {

// Runs the mode `mode` ("point", "inverse", "notation") of the command line on `words`; returns
// its exit status.
EMSCRIPTEN_KEEPALIVE int quelbex_run_mode(const char* mode, const char* words, int size) {
    using namespace quelbex;
    last = {};
    const std::vector<std::string> args = Words(words, size);
    for (const Mode& row : Modes()) {
        if (row.Name == mode && row.Name != "file") {
            std::istringstream in;
            std::ostringstream out;
            std::ostringstream err;
            const int status = row.Run(args, in, out, err);
            last.Out = out.str();
            last.Err = err.str();
            return status;
        }
    }
    last.Err = "quelbex-convert: neznámý režim " + std::string(mode) + "\n";
    return 2;
}

// The file mode on `words` (its options, then "-" "-"), with the input and the result through
// the two imports; returns its exit status.
EMSCRIPTEN_KEEPALIVE int quelbex_convert_file(const char* words, int size) {
    using namespace quelbex;
    last = {};
    return ConvertFile(Words(words, size));
}

EMSCRIPTEN_KEEPALIVE const char* quelbex_last_out() {
    return quelbex::last.Out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quelbex_last_err() {
    return quelbex::last.Err.c_str();
}

EMSCRIPTEN_KEEPALIVE int quelbex_bad_line_count() {
    return static_cast<int>(quelbex::last.BadLines.size());
}

// Line numbers fit a double exactly up to 2^53.
EMSCRIPTEN_KEEPALIVE double quelbex_bad_line(int index) {
    return static_cast<double>(quelbex::last.BadLines[static_cast<std::size_t>(index)]);
}

// The way back for two numbers read as `quelbex-convert inverse A B` reads them (either order and
// sign, the larger magnitude X), so that inverse() with numbers takes the very pair the command
// line would. -1 for a pair that reading refuses: the command line's path then says why.
EMSCRIPTEN_KEEPALIVE int quelbex_inverse_numbers(int method, double first, double second,
                                                 const double* height,
                                                 quelbex_inverse_values* values) {
    const quelbex::SjtskPair pair = quelbex::ReadSjtskPair(first, second);
    if (pair.error != quelbex::SjtskPairError::None) {
        return -1;
    }
    return quelbex_inverse(static_cast<quelbex_method>(method), pair.X, pair.Y, height, values);
}

}  // extern "C"
