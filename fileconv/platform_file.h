// The few file operations that differ between POSIX and Windows. Names are UTF-8 everywhere; on
// Windows they go to the wide (UTF-16) functions, since the narrow ones read names in the ANSI
// code page and fail on Czech letters. Files are always opened in binary mode: the readers and
// the writer handle line ends themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace quelbex::platform {

#ifdef _WIN32
// The name for the wide functions; empty for an empty name or invalid UTF-8, which get no
// guessed name.
std::optional<std::wstring> WideName(const std::string& utf8);
#endif

// Opens an existing file for reading; nullptr on failure or for an empty name.
std::FILE* OpenForReading(const std::string& name);

// Creates the file or empties it, for writing; nullptr on failure or for an empty name.
std::FILE* OpenForWriting(const std::string& name);

// Stops the C library from translating line ends (and, on reading, from ending the data at
// Ctrl-Z) on a stream it opened itself, such as stdin or stdout. Nothing to do on POSIX.
void UseBinaryMode(std::FILE* stream);

// True only for an existing regular file (following symbolic links); false for a missing name,
// a directory or a device.
bool IsRegularFile(const std::string& name);

// True when the open stream is a directory (POSIX lets fopen open one for reading).
bool IsDirectory(std::FILE* stream);

// The size in bytes of the regular file open as `stream`; empty for a pipe, a terminal, a
// device or a directory, whose size says nothing about what is still to come.
std::optional<std::uint64_t> RegularFileSize(std::FILE* stream);

// What tells two names of one file apart from two files: device and inode on POSIX, volume
// serial number and file index on Windows. Two names with equal identities are the same file,
// whatever their spelling, and also when one is a hard or symbolic link to the other.
struct FileIdentity {
    std::uint64_t Volume = 0;
    std::uint64_t Index = 0;
    bool RegularFile = false;  // a file on disk, not a directory, device, pipe or terminal

    bool operator==(const FileIdentity&) const = default;
};

// Empty when the name can't be opened or examined (a missing file, an empty name).
std::optional<FileIdentity> IdentityOf(const std::string& name);
std::optional<FileIdentity> IdentityOf(std::FILE* stream);

}  // namespace quelbex::platform
