/*
 * Opens files by UTF-8 name, tells regular files from directories, and gives a volume and index
 * pair by which two names or streams can be recognised as the same file. The code is written
 * twice, for Windows and for POSIX; WideName is defined for Windows only. On Windows each name
 * passes through Wide before a system call, and identities of names and streams both come from
 * IdentityOfHandle. On POSIX both come from FromStat.
 */
#include "fileconv/platform_file.h"

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace quelbex::platform {

namespace {

// Converts in two passes, the first to learn the length and the second to fill the string.
// MB_ERR_INVALID_CHARS makes malformed UTF-8 fail, so it cannot turn into the name of some other
// file.
std::optional<std::wstring> Wide(const std::string& utf8) {
    if (utf8.empty()) {
        return std::nullopt;
    }
    const int size = static_cast<int>(utf8.size());
    // The size is passed explicitly, so the length counts no terminating null: "a.txt" gives 5.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    // c_str() would end at an embedded null, and a name such as "a", null, "b" would open "a".
    if (wide.find(L'\0') != std::wstring::npos) {
        return std::nullopt;
    }
    return wide;
}

std::FILE* Open(const std::string& name, const wchar_t* mode) {
    const std::optional<std::wstring> wide = Wide(name);
    return wide ? ::_wfopen(wide->c_str(), mode) : nullptr;
}

std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
        return std::nullopt;
    }
    const bool disk = ::GetFileType(handle) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!disk) {
        // consoles, pipes and NUL have no file index; they are never the same file as anything
        return FileIdentity{0, 0, false};
    }
    if (!::GetFileInformationByHandle(handle, &info)) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.Volume = info.dwVolumeSerialNumber;
    // The high half is widened before the shift, which would otherwise lose it: high 1 and low 5
    // give 4294967301.
    identity.Index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    identity.RegularFile = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return identity;
}

// The handle still belongs to the stream, so callers must not close it.
HANDLE StreamHandle(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

}  // namespace

std::optional<std::wstring> WideName(const std::string& utf8) {
    return Wide(utf8);
}

std::FILE* OpenForReading(const std::string& name) {
    return Open(name, L"rb");
}

// Mode "wb" empties an existing file at once, so a check that it is not also the input has to come
// before this call.
std::FILE* OpenForWriting(const std::string& name) {
    return Open(name, L"wb");
}

// In text mode the C library would write each "\n" as "\r\n".
void UseBinaryMode(std::FILE* stream) {
    ::_setmode(::_fileno(stream), _O_BINARY);
}

bool IsRegularFile(const std::string& name) {
    const std::optional<FileIdentity> identity = IdentityOf(name);
    return identity && identity->RegularFile;
}

// Reads the attributes itself, because RegularFile is false for pipes and consoles as well as for
// directories.
bool IsDirectory(std::FILE* stream) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(StreamHandle(stream), &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<FileIdentity> IdentityOf(const std::string& name) {
    const std::optional<std::wstring> wide = Wide(name);
    if (!wide) {
        return std::nullopt;
    }
    // Attributes only, shared with everybody: this must not disturb a file that is in use.
    // Backup semantics lets a directory be opened too (and then be told apart from a file).
    const HANDLE handle = ::CreateFileW(
        wide->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    const std::optional<FileIdentity> identity = IdentityOfHandle(handle);
    ::CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> IdentityOf(std::FILE* stream) {
    return IdentityOfHandle(StreamHandle(stream));
}

// A pipe or console gives nothing rather than 0, which is kept for a file that is really empty.
std::optional<std::uint64_t> RegularFileSize(std::FILE* stream) {
    const HANDLE handle = StreamHandle(stream);
    const std::optional<FileIdentity> identity = IdentityOfHandle(handle);
    LARGE_INTEGER size{};
    if (!identity || !identity->RegularFile || !::GetFileSizeEx(handle, &size)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

}  // namespace quelbex::platform

#else  // POSIX

#include <sys/stat.h>

namespace quelbex::platform {

namespace {

// Inode numbers are unique only within one device, so both values are needed to compare files.
FileIdentity FromStat(const struct stat& info) {
    FileIdentity identity;
    identity.Volume = static_cast<std::uint64_t>(info.st_dev);
    identity.Index = static_cast<std::uint64_t>(info.st_ino);
    identity.RegularFile = S_ISREG(info.st_mode);
    return identity;
}

}  // namespace

std::FILE* OpenForReading(const std::string& name) {
    return name.empty() ? nullptr : std::fopen(name.c_str(), "rb");
}

std::FILE* OpenForWriting(const std::string& name) {
    return name.empty() ? nullptr : std::fopen(name.c_str(), "wb");
}

// POSIX streams treat text and binary alike, so there is nothing to switch.
void UseBinaryMode(std::FILE*) {}

bool IsRegularFile(const std::string& name) {
    const std::optional<FileIdentity> identity = IdentityOf(name);
    return identity && identity->RegularFile;
}

// fopen with "rb" can succeed on a directory, so an open stream does not prove there is a file to
// read.
bool IsDirectory(std::FILE* stream) {
    struct stat info {};
    return ::fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode);
}

// stat follows symbolic links, and hard links share the inode.
std::optional<FileIdentity> IdentityOf(const std::string& name) {
    struct stat info {};
    if (name.empty() || ::stat(name.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FromStat(info);
}

// Asks about the open descriptor, so the answer holds even if the file has been renamed since.
std::optional<FileIdentity> IdentityOf(std::FILE* stream) {
    struct stat info {};
    if (::fstat(fileno(stream), &info) != 0) {
        return std::nullopt;
    }
    return FromStat(info);
}

std::optional<std::uint64_t> RegularFileSize(std::FILE* stream) {
    struct stat info {};
    if (::fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace quelbex::platform

#endif
