// The characters of a single-byte text encoding named in a file (the encoding of an XML
// declaration, such as windows-1250 or ISO-8859-2), from the system's own converter: iconv on
// POSIX, Windows' code pages on Windows.
#pragma once

#include <array>
#include <optional>

namespace quelbex::platform {

// The Unicode code point of every byte, -1 where the encoding leaves the byte undefined. Empty
// when the system doesn't know the name or the encoding has characters of several bytes.
std::optional<std::array<int, 256>> SingleByteEncoding(const char* name);

}  // namespace quelbex::platform
