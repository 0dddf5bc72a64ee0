#include "fileconv/replacing_output.h"

#include <cerrno>
#include <random>

#include "fileconv/platform_file.h"

namespace quelbex {

std::string FailureReason(int error) {
    switch (error) {
        case 0:
            return {};
        case ENOSPC:
            return "Na disku není dost místa";
#ifdef EDQUOT
        case EDQUOT:
            return "Je překročena disková kvóta";
#endif
        case EACCES:
        case EPERM:
            return "Přístup byl odepřen";
#ifdef EROFS
        case EROFS:
            return "Disk je jen pro čtení";
#endif
        case EIO:
            return "Chyba při zápisu na disk";
        case ENOENT:
        case ENOTDIR:
            return "Složka neexistuje";
        case EISDIR:
            return "Na místě souboru je složka";
        case EFBIG:
            return "Soubor je příliš velký";
        case ENAMETOOLONG:
            return "Název souboru je příliš dlouhý";
#ifdef ELOOP
        case ELOOP:
            return "Příliš mnoho symbolických odkazů";
#endif
        case EBUSY:
#ifdef ETXTBSY
        case ETXTBSY:
#endif
            return "Soubor je používán";
        default:
            return "Systémová chyba č. " + std::to_string(error);
    }
}

namespace {

// The output's name, cut short at a whole UTF-8 letter so that the new file's name stays within
// the file system's limit (255 bytes on Linux, 255 UTF-16 units on Windows).
std::string ShortName(const std::string& name) {
    constexpr std::size_t kKept = 200;
    if (name.size() <= kKept) {
        return name;
    }
    std::size_t end = kKept;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

// ".<name>.quelbex-tmp-XXXXXX", a new random end each time.
std::string UnfinishedName(const std::string& name) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string text = "." + ShortName(name) + kUnfinishedMark;
    for (int i = 0; i < 6; ++i) {
        text += kLetters[pick(random)];
    }
    return text;
}

constexpr int kNameAttempts = 100;

}  // namespace

bool ReplacingOutput::Fail(int error) {
    reason_ = FailureReason(error);
    Abandon();
    return false;
}

}  // namespace quelbex

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace quelbex {

namespace {

// The errno value that the C library gives the same fault, so that both have one text.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_CRC:
        case ERROR_WRITE_FAULT:
        case ERROR_GEN_FAILURE:
            return EIO;
        default:
            return static_cast<int>(error) + 10000;  // no errno of its own: shown by its number
    }
}

std::wstring Wide(const std::string& utf8) {
    return platform::WideName(utf8).value_or(std::wstring());
}

}  // namespace

struct ReplacingOutput::Place {
    std::wstring Target;     // the file that is replaced, symbolic links followed
    std::wstring Temporary;  // the new file while it is written
};

ReplacingOutput::ReplacingOutput() = default;

ReplacingOutput::~ReplacingOutput() {
    Abandon();
}

bool ReplacingOutput::Open(const std::string& name) {
    Abandon();
    reason_.clear();
    const std::optional<std::wstring> wide = platform::WideName(name);
    if (!wide) {
        return false;
    }
    place_ = std::make_unique<Place>();
    place_->Target = *wide;
    const HANDLE existing = ::CreateFileW(
        wide->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        const bool disk = ::GetFileType(existing) == FILE_TYPE_DISK;
        BY_HANDLE_FILE_INFORMATION info{};
        const bool known = disk && ::GetFileInformationByHandle(existing, &info);
        const bool folder = known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (disk && !folder) {
            // a symbolic link's target is what is replaced
            const DWORD size = ::GetFinalPathNameByHandleW(existing, nullptr, 0, 0);
            std::wstring final(size, L'\0');
            if (size > 0 && ::GetFinalPathNameByHandleW(existing, final.data(), size, 0) < size) {
                final.resize(final.find(L'\0'));
                place_->Target = final;
            }
        }
        ::CloseHandle(existing);
        if (folder) {
            return Fail(EISDIR);
        }
        // A move would replace a file its owner made read-only; opening it for writing never did.
        if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return Fail(EACCES);
        }
        if (!disk) {  // NUL, a console or a pipe
            direct_ = true;
            stream_ = platform::OpenForWriting(name);
            return stream_ != nullptr || Fail(errno);
        }
    }
    const std::size_t slash = place_->Target.find_last_of(L"\\/");
    const std::wstring folder =
        slash == std::wstring::npos ? std::wstring(L".\\") : place_->Target.substr(0, slash + 1);
    const std::wstring base =
        slash == std::wstring::npos ? place_->Target : place_->Target.substr(slash + 1);

    // What a killed run left here; a running one keeps its file open without leave to delete.
    WIN32_FIND_DATAW found{};
    const std::wstring mark = Wide(kUnfinishedMark);
    const HANDLE search = ::FindFirstFileW((folder + L".*" + mark + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            ::DeleteFileW((folder + found.cFileName).c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }

    int size = ::WideCharToMultiByte(CP_UTF8, 0, base.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8Base(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, base.c_str(), -1, utf8Base.data(), size, nullptr, nullptr);
    utf8Base.resize(utf8Base.find('\0'));
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        place_->Temporary = folder + Wide(UnfinishedName(utf8Base));
        // No leave to delete: the next run's clean-up must pass it by while it is written.
        file = ::CreateFileW(place_->Temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) {
            const DWORD error = ::GetLastError();
            place_->Temporary.clear();
            return Fail(ErrnoOf(error));
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        place_->Temporary.clear();
        return Fail(EEXIST);
    }
    const int descriptor =
        ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (descriptor == -1) {
        ::CloseHandle(file);
        return Fail(EMFILE);
    }
    stream_ = ::_fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        ::_close(descriptor);
        return Fail(EMFILE);
    }
    return true;
}

bool ReplacingOutput::Finish() {
    if (stream_ == nullptr) {
        return false;
    }
    if (direct_) {
        const bool closed = std::fclose(stream_) == 0;
        stream_ = nullptr;
        return closed || Fail(errno);
    }
    if (std::fflush(stream_) != 0) {
        return Fail(errno);
    }
    const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream_)));
    if (!::FlushFileBuffers(file)) {
        return Fail(ErrnoOf(::GetLastError()));
    }
    // The hidden mark goes before the name does: the result is an ordinary file.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    if (std::fclose(stream_) != 0) {
        stream_ = nullptr;
        return Fail(errno);
    }
    stream_ = nullptr;
    // ReplaceFileW keeps the old file's attributes and permissions; a new output is moved in.
    const bool replaced = ::ReplaceFileW(place_->Target.c_str(), place_->Temporary.c_str(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) ||
                          ::MoveFileExW(place_->Temporary.c_str(), place_->Target.c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced) {
        return Fail(ErrnoOf(::GetLastError()));
    }
    place_.reset();
    return true;
}

void ReplacingOutput::Abandon() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (place_ && !place_->Temporary.empty()) {
        ::DeleteFileW(place_->Temporary.c_str());
    }
    place_.reset();
    direct_ = false;
}

}  // namespace quelbex

#else  // POSIX

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace quelbex {

namespace {

// The folder part of `path`: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that writing to `path` reaches, symbolic links followed; the name of a missing file
// stays as it is (a dangling link's target is created, as opening it for writing would).
int FollowLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(info.st_mode)) {
            return 0;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            return errno;
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return ELOOP;
}

bool IsUnfinishedName(const std::string& name) {
    return name.size() > 1 && name[0] == '.' && name.find(kUnfinishedMark) != std::string::npos;
}

// What killed runs left in the folder. A running one holds a lock on its file until the file
// has its final name.
void RemoveLeftovers(int folder) {
    const int listing = ::dup(folder);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsUnfinishedName(entry->d_name)) {
            continue;
        }
        const int file = ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (file < 0) {
            continue;
        }
        struct stat info {};
        if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode) &&
            ::flock(file, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(folder, entry->d_name, 0);
        }
        ::close(file);
    }
    ::closedir(entries);
}

// The new file's data made durable a few megabytes at a time, on a thread of its own, while the
// conversion goes on: on a disk with a write cache, fsync waits for everything written since the
// last one, so Finish's fsync then has little left to wait for.
class SyncedFile {
  public:
    explicit SyncedFile(int file) : file_(file) {}
    SyncedFile(const SyncedFile&) = delete;
    SyncedFile& operator=(const SyncedFile&) = delete;
    ~SyncedFile() {
        Stop();
        ::close(file_);
    }

    int File() const { return file_; }

    // Waits for a sync under way and stops the thread. The errno value of the first sync that
    // failed, 0 if none: the system reports a lost write to one fsync only, which may have been
    // this thread's.
    int Stop() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                stopping_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        return error_;
    }

    // A stream's write and close functions (fopencookie).
    static ssize_t Write(void* cookie, const char* data, std::size_t size) {
        return static_cast<SyncedFile*>(cookie)->WriteAll(data, size);
    }
    static int Close(void* cookie) {
        delete static_cast<SyncedFile*>(cookie);
        return 0;  // the stream is flushed and synced before it is closed, or abandoned
    }

  private:
    static constexpr std::size_t kSyncEvery = std::size_t{8} << 20;

    ssize_t WriteAll(const char* data, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(file_, data + done, size - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (n == 0) {
                errno = EIO;
                break;
            } else if (errno != EINTR) {
                break;
            }
        }
        unsynced_ += done;
        // only after a whole write: errno tells the caller why a short one failed
        if (done == size && unsynced_ >= kSyncEvery) {
            unsynced_ = 0;
            AskForSync();
        }
        return static_cast<ssize_t>(done);
    }

    void AskForSync() {
        {
            std::lock_guard lock(mutex_);
            wanted_ = true;
        }
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                return;  // no thread: Finish's fsync does it all
            }
        }
        wake_.notify_one();
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return wanted_ || stopping_; });
            if (stopping_) {
                return;
            }
            wanted_ = false;
            lock.unlock();
            const int failed = ::fdatasync(file_) == 0 ? 0 : errno;
            lock.lock();
            if (error_ == 0) {
                error_ = failed;
            }
        }
    }

    int file_;
    std::size_t unsynced_ = 0;  // written since the last sync was asked for
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    int error_ = 0;
};

}  // namespace

struct ReplacingOutput::Place {
    SyncedFile* File = nullptr;  // the new file, owned by the stream
    int Folder = -1;
    std::string Name;       // the output's name in Folder
    std::string Temporary;  // the new file's name in Folder while it has one
    bool Nameless = false;  // O_TMPFILE: linked in only when whole

    ~Place() {
        if (Folder >= 0) {
            ::close(Folder);
        }
    }
};

ReplacingOutput::ReplacingOutput() = default;

ReplacingOutput::~ReplacingOutput() {
    Abandon();
}

bool ReplacingOutput::Open(const std::string& name) {
    Abandon();
    reason_.clear();
    if (name.empty()) {
        return false;
    }
    struct stat old {};
    const bool exists = ::stat(name.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        return Fail(EISDIR);
    }
    if (exists && !S_ISREG(old.st_mode)) {  // a device or pipe has no folder to be replaced in
        direct_ = true;
        stream_ = platform::OpenForWriting(name);
        return stream_ != nullptr || Fail(errno);
    }
    std::string path = name;
    if (const int error = FollowLinks(path); error != 0) {
        return Fail(error);
    }
    // A rename would replace a file its owner made read-only; opening it for writing never did.
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        return Fail(errno);
    }
    place_ = std::make_unique<Place>();
    place_->Name = NameOf(path);
    place_->Folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (place_->Folder < 0) {
        return Fail(errno);
    }
    RemoveLeftovers(place_->Folder);

    int file = -1;
#ifdef O_TMPFILE
    // Linking it in later goes through /proc (linkat with AT_EMPTY_PATH needs a privilege).
    if (::access("/proc/self/fd", X_OK) == 0) {
        file = ::openat(place_->Folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (file < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return Fail(errno);  // a read-only folder, a full disk: not worth a second try
        }
        place_->Nameless = file >= 0;
    }
#endif
    for (int attempt = 0; file < 0 && attempt < kNameAttempts; ++attempt) {
        place_->Temporary = UnfinishedName(place_->Name);
        file = ::openat(place_->Folder, place_->Temporary.c_str(),
                        O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file < 0 && errno != EEXIST) {
            const int error = errno;
            place_->Temporary.clear();
            return Fail(error);
        }
    }
    if (file < 0) {
        place_->Temporary.clear();
        return Fail(EEXIST);
    }
    ::flock(file, LOCK_EX);
    if (exists) {
        struct stat fresh {};
        if (::fstat(file, &fresh) == 0 &&
            (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)) {
            // only root may give the file away; everybody else keeps the old group at most
            [[maybe_unused]] const int ignored = ::fchown(file, old.st_uid, old.st_gid);
        }
        ::fchmod(file, old.st_mode & 07777);
    }
    auto* synced = new (std::nothrow) SyncedFile(file);
    if (synced == nullptr) {
        ::close(file);
        return Fail(ENOMEM);
    }
    stream_ =
        ::fopencookie(synced, "wb", {nullptr, &SyncedFile::Write, nullptr, &SyncedFile::Close});
    if (stream_ == nullptr) {
        const int error = errno;
        delete synced;
        return Fail(error);
    }
    place_->File = synced;
    return true;
}

bool ReplacingOutput::Finish() {
    if (stream_ == nullptr) {
        return false;
    }
    if (direct_) {
        const bool closed = std::fclose(stream_) == 0;
        stream_ = nullptr;
        return closed || Fail(errno);
    }
    const int file = place_->File->File();
    if (std::fflush(stream_) != 0) {
        return Fail(errno);
    }
    if (const int error = place_->File->Stop(); error != 0) {
        return Fail(error);
    }
    if (::fsync(file) != 0) {
        return Fail(errno);
    }
    if (place_->Nameless) {
        // linkat can't replace a name, so the file gets a name of its own first
        const std::string self = "/proc/self/fd/" + std::to_string(file);
        for (int attempt = 0; place_->Temporary.empty() && attempt < kNameAttempts; ++attempt) {
            const std::string name = UnfinishedName(place_->Name);
            if (::linkat(AT_FDCWD, self.c_str(), place_->Folder, name.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                place_->Temporary = name;
            } else if (errno != EEXIST) {
                return Fail(errno);
            }
        }
        if (place_->Temporary.empty()) {
            return Fail(EEXIST);
        }
    }
    if (::renameat(place_->Folder, place_->Temporary.c_str(), place_->Folder,
                   place_->Name.c_str()) != 0) {
        return Fail(errno);
    }
    place_->Temporary.clear();
    // The new name on the disk too. Some file systems can't sync a folder; the file is in place
    // all the same, so that is no failure.
    ::fsync(place_->Folder);
    std::fclose(stream_);  // flushed and synced: closing loses nothing
    stream_ = nullptr;
    place_.reset();
    return true;
}

void ReplacingOutput::Abandon() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (place_ && !place_->Temporary.empty()) {
        ::unlinkat(place_->Folder, place_->Temporary.c_str(), 0);
    }
    place_.reset();
    direct_ = false;
}

}  // namespace quelbex

#endif
