#include "fileconv/writers/surveyor_points_writer.h"

#include <fmt/format.h>

#include <iterator>
#include <string>

#include "fileconv/readers/number_reader.h"

namespace quelbex {

namespace {

// Width of a text in characters (UTF-8 continuation bytes not counted).
std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

void PutPadded(ResultOutput& output, std::string_view text, std::size_t width, bool right) {
    const std::size_t length = Characters(text);
    const std::string padding(length < width ? width - length : 0, ' ');
    if (right) {
        output.Put(padding);
    }
    output.Put(text);
    if (!right) {
        output.Put(padding);
    }
}

void PutMetres(ResultOutput& output, double metres, std::size_t width) {
    // {fmt}: exact digits and no locale, the same bytes on every platform.
    fmt::memory_buffer buffer;
    fmt::format_to(std::back_inserter(buffer), "{:.2f}", metres);
    std::string_view text(buffer.data(), buffer.size());
    // A height a few millimetres below zero is at zero in a list of centimetres.
    if (text == "-0.00") {
        text.remove_prefix(1);
    }
    PutPadded(output, text, width, true);
}

}  // namespace

void WriteSurveyorPointsLine(ResultOutput& output, std::string_view id, std::string_view rest,
                             const PointConversion& conversion, const OutputOptions& options) {
    const double sign = options.ThirdQuadrant ? -1 : 1;
    // The point number is one field of the list: blanks around it go, blanks inside it become
    // '_', so that the line reads back with the same number of fields.
    while (!id.empty() && IsBlank(id.front())) {
        id.remove_prefix(1);
    }
    while (!id.empty() && IsBlank(id.back())) {
        id.remove_suffix(1);
    }
    std::string number(id.empty() ? std::string_view("-") : id);
    for (char& c : number) {
        if (IsBlank(c)) {
            c = '_';
        }
    }
    PutPadded(output, number, 10, false);
    output.Put(' ');
    PutMetres(output, sign * conversion.KrovakY, 10);
    output.Put(' ');
    PutMetres(output, sign * conversion.KrovakX, 11);
    if (options.Heights) {
        // H in Bpv: the list's Z, which the way back reads as the height.
        output.Put(' ');
        PutMetres(output, conversion.HeightBpv, 8);
    }
    while (!rest.empty() && IsBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    if (!rest.empty() && (rest.front() == ',' || rest.front() == ';')) {
        rest.remove_prefix(1);
        while (!rest.empty() && IsBlank(rest.front())) {
            rest.remove_prefix(1);
        }
    }
    if (!rest.empty()) {
        output.Put(' ');
        output.Put(rest);
    }
    output.EndLine();
}

}  // namespace quelbex
