#include "fileconv/platform_encoding.h"

#ifdef _WIN32

#include <windows.h>

#include <cctype>
#include <string>
#include <string_view>

namespace quelbex::platform {

namespace {

struct CodePage {
    std::string_view Name;  // lower case, without "-", "_" and spaces
    UINT Number;
    // Windows fills the bytes its ANSI code pages leave undefined with the C1 control of the
    // same value; other converters, and the encodings' own tables, leave them undefined.
    bool C1Undefined;
};

// Windows has no lookup of code pages by name: the single-byte encodings met in Czech and
// neighbouring files, under their usual names and aliases.
constexpr CodePage kCodePages[] = {
    {"windows1250", 1250, true},
    {"cp1250", 1250, true},
    {"windows1251", 1251, true},
    {"cp1251", 1251, true},
    {"windows1252", 1252, true},
    {"cp1252", 1252, true},
    {"windows1253", 1253, true},
    {"cp1253", 1253, true},
    {"windows1254", 1254, true},
    {"cp1254", 1254, true},
    {"windows1257", 1257, true},
    {"cp1257", 1257, true},
    {"iso88592", 28592, false},
    {"latin2", 28592, false},
    {"l2", 28592, false},
    {"iso88593", 28593, false},
    {"iso88594", 28594, false},
    {"iso88595", 28595, false},
    {"iso88597", 28597, false},
    {"iso88599", 28599, false},
    {"latin5", 28599, false},
    {"iso885913", 28603, false},
    {"latin7", 28603, false},
    {"iso885915", 28605, false},
    {"latin9", 28605, false},
    {"cp852", 852, false},
    {"ibm852", 852, false},
    {"cp850", 850, false},
    {"ibm850", 850, false},
    {"cp437", 437, false},
    {"ibm437", 437, false},
    {"cp866", 866, false},
    {"ibm866", 866, false},
    {"koi8r", 20866, false},
    {"koi8u", 21866, false},
    {"macintosh", 10000, false},
    {"maccentraleurope", 10029, false},
    {"xmacce", 10029, false},
};

std::string Simplified(const char* name) {
    std::string simple;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c != '-' && *c != '_' && *c != ' ') {
            simple += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
    }
    return simple;
}

}  // namespace

std::optional<std::array<int, 256>> SingleByteEncoding(const char* name) {
    const std::string simple = Simplified(name);
    for (const CodePage& page : kCodePages) {
        if (page.Name != simple) {
            continue;
        }
        std::array<int, 256> map{};
        for (int byte = 0; byte < 256; ++byte) {
            const char in = static_cast<char>(byte);
            wchar_t out[2];
            const int n = ::MultiByteToWideChar(page.Number, MB_ERR_INVALID_CHARS, &in, 1, out, 2);
            const bool c1Fill = page.C1Undefined && byte >= 0x80 && out[0] == byte;
            map[byte] = n == 1 && !c1Fill ? static_cast<int>(out[0]) : -1;
        }
        return map;
    }
    return std::nullopt;
}

}  // namespace quelbex::platform

#else

#include <iconv.h>

#include <cerrno>
#include <cstddef>

namespace quelbex::platform {

std::optional<std::array<int, 256>> SingleByteEncoding(const char* name) {
    const iconv_t converter = iconv_open("UTF-32LE", name);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::array<int, 256> map{};
    bool singleByte = true;
    for (int byte = 0; byte < 256 && singleByte; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[8];
        char* inPos = &in;
        char* outPos = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &inPos, &inLeft, &outPos, &outLeft) == static_cast<std::size_t>(-1)) {
            map[byte] = -1;                // a byte the encoding leaves undefined
            singleByte = errno == EILSEQ;  // not the first byte of a longer character
            continue;
        }
        singleByte = outLeft == sizeof out - 4;
        map[byte] = out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24;
    }
    iconv_close(converter);
    if (!singleByte) {
        return std::nullopt;
    }
    return map;
}

}  // namespace quelbex::platform

#endif
