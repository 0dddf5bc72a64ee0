// What happens to an existing output when a conversion fails: a full disk, a failed first write,
// a read-only folder and a killed run all leave it byte for byte, and nothing else behind.
#include "fileconv/replacing_output.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#endif
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fileconv/file_command.h"
#include "tests/fileconv/test_support.h"

namespace quelbex {
namespace {

namespace fs = std::filesystem;
using testing::DataPath;
using testing::PathOf;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedHost;
using testing::Utf8Of;
using testing::WriteBytes;

// Matches no conversion result, so even a partly replaced file differs from it. The \r\n would
// also give away a rewrite with changed line ends.
const std::string kOld = "the old result\r\nkept byte for byte\r\n";
// The tests expect this text joined with kDiskFull as a single message, the general failure first
// and the reason after the colon.
const std::string kWriteFailed = "Zápis do výstupního souboru se nezdařil";
const std::string kDiskFull = ": Na disku není dost místa";

// A directory is listed in no fixed order; the set makes the comparison independent of it. Names
// with a leading dot are included, which is what makes a forgotten temporary file visible.
// Subfolders are listed by name but not entered.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(Utf8Of(entry.path().filename()));
    }
    return names;
}

// `count` lines of the plain layout, each a point.
std::string PointLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i) + ", 14.5, 50.1\n";
    }
    return text;
}

// The request takes the output first and the input second, the reverse of the parameters here.
// Both are strings, so a mix-up would still compile.
FileConversionRequest PlainRequest(const std::string& input, const std::string& output) {
    return {output, input, InputLayout::Ascii, {}};
}

// A skipped line is no failure of the run: the good line alone makes up the new file, and the old
// content is gone.
TEST(ReplacingOutput, BadLinesStillReplaceTheOldFile) {
    ScratchDir dir;
    WriteBytes(dir / "in.txt", "1, 14.567, 50.345\nnot a point\n");
    WriteBytes(dir / "out.csv", kOld);
    ScriptedHost host;
    // out.csv is there already, so the script holds one yes for this run. The test that writes to
    // a free name in an empty place further down gives no answers.
    host.Answers = {true};
    PointConversion record;
    EXPECT_EQ(RunFileConversion(PlainRequest(dir / "in.txt", dir / "out.csv"), record, host),
              FileConversionOutcome::LinesSkipped);
    EXPECT_EQ(ReadBytes(dir / "out.csv"), "1,1016040.452852,728626.718022,\r\n");
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"in.txt", "out.csv"}));
}

TEST(ReplacingOutput, NamesThatAreNoOutputsAreRefusedWithTheReason) {
    ScratchDir dir;
    fs::create_directory(dir.Path() / "folder");
    // The reason follows the colon where there is one to name; the empty name gets the bare
    // message.
    const struct {
        std::string Output;
        std::string Message;
    } cases[] = {
        {"", "Výstupní soubor nelze otevřít"},
        {dir / "no/such/out.csv", "Výstupní soubor nelze otevřít: Složka neexistuje"},
        {dir / "folder", "Výstupní soubor nelze otevřít: Na místě souboru je složka"},
    };
    for (const auto& c : cases) {
        // A fresh host for each case, because its messages are compared as a complete list: a
        // second message, or one left from the case before, would fail the test.
        ScriptedHost host;
        PointConversion record;
        EXPECT_EQ(RunFileConversion(PlainRequest(Utf8Of(DataPath("ascii_two_lines.txt")), c.Output),
                                    record, host),
                  FileConversionOutcome::OutputUnwritable)
            << c.Output;
        EXPECT_EQ(host.Messages, std::vector<std::string>{c.Message});
    }
}

// A file left by a killed run is removed by the next run into the folder; a running one's, which
// it holds open (locked on POSIX, without leave to delete on Windows), is not.
TEST(ReplacingOutput, RemovesWhatAKilledRunLeftButNotARunningOnesFile) {
    ScratchDir dir;
    // The name is a dot, the output's name, the mark and six more characters. Of the three files
    // only this one is both marked and held by nobody; .hidden has a leading dot but no mark and
    // has to stay.
    WriteBytes(dir / ".out.csv.quelbex-tmp-k1ll3d", "half a li");
    WriteBytes(dir / ".other.csv.quelbex-tmp-runnin", "being written");
    WriteBytes(dir / ".hidden", "not ours");
#ifdef _WIN32
    // FILE_SHARE_DELETE is left out on purpose: while this handle is open, Windows refuses to
    // delete the file.
    const HANDLE running =
        ::CreateFileW((dir.Path() / ".other.csv.quelbex-tmp-runnin").c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
#else
    // A flock belongs to the open file description, not to the process. The test can therefore
    // hold the lock itself, and the conversion, though it runs in the same process, still finds
    // the file locked when it opens it anew.
    const int running = ::open((dir / ".other.csv.quelbex-tmp-runnin").c_str(), O_RDONLY);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
#endif
    ScriptedHost host;
    PointConversion record;
    EXPECT_EQ(
        RunFileConversion(PlainRequest(Utf8Of(DataPath("ascii_two_lines.txt")), dir / "out.csv"),
                          record, host),
        FileConversionOutcome::Converted);
#ifdef _WIN32
    ::CloseHandle(running);
#else
    ::close(running);
#endif
    // The handle was closed only after the run, so the lock was in force throughout it; nothing
    // has run since that could have removed the file.
    EXPECT_EQ(NamesIn(dir.Path()),
              (std::set<std::string>{".hidden", ".other.csv.quelbex-tmp-runnin", "out.csv"}));
    EXPECT_EQ(ReadBytes(dir / "out.csv"), ReadBytes(DataPath("two_lines.out")));
}

#ifndef _WIN32

// The link's target gets the result, and the link stays a link.
TEST(ReplacingOutput, ReplacesTheTargetOfASymbolicLink) {
    ScratchDir dir;
    fs::create_directory(dir.Path() / "real");
    WriteBytes(dir / "real/out.csv", kOld);
    // A relative target counts from the folder of the link, so both links lead into real/ below
    // the scratch folder.
    fs::create_symlink("real/out.csv", dir.Path() / "link.csv");
    // Its target does not exist yet: the run has to create real/new.csv and not put a plain file
    // in place of the link.
    fs::create_symlink("real/new.csv", dir.Path() / "dangling.csv");
    for (const char* link : {"link.csv", "dangling.csv"}) {
        ScriptedHost host;
        host.Answers = {true};
        PointConversion record;
        EXPECT_EQ(
            RunFileConversion(PlainRequest(Utf8Of(DataPath("ascii_two_lines.txt")), dir / link),
                              record, host),
            FileConversionOutcome::Converted);
        // is_symlink looks at the link itself and does not follow it. A new file renamed over the
        // link's own name would fail here, even with the right content.
        EXPECT_TRUE(fs::is_symlink(dir.Path() / link));
    }
    const std::string result = ReadBytes(DataPath("two_lines.out"));
    EXPECT_EQ(ReadBytes(dir / "real/out.csv"), result);
    EXPECT_EQ(ReadBytes(dir / "real/new.csv"), result);
    // Shows that no temporary file stays beside the targets either.
    EXPECT_EQ(NamesIn(dir.Path() / "real"), (std::set<std::string>{"new.csv", "out.csv"}));
}

// The old file's permission bits; the umask's for a new file.
TEST(ReplacingOutput, KeepsThePermissionBits) {
    ScratchDir dir;
    WriteBytes(dir / "old.csv", kOld);
    ::chmod((dir / "old.csv").c_str(), 0604);
    // A new file gets 0666 without the bits of 027, which is 0640. The old file's 0604 lets others
    // read, a bit this mask removes, so it can only survive if it is carried over to the new file.
    // The mask holds for the whole process, hence the old one is kept and put back.
    const mode_t umask = ::umask(027);
    for (const char* name : {"old.csv", "new.csv"}) {
        ScriptedHost host;
        host.Answers = {true};
        PointConversion record;
        EXPECT_EQ(
            RunFileConversion(PlainRequest(Utf8Of(DataPath("ascii_two_lines.txt")), dir / name),
                              record, host),
            FileConversionOutcome::Converted);
    }
    ::umask(umask);
    // The mask is restored by now; the ASSERTs below may leave the test early and would otherwise
    // pass 027 on to later tests.
    struct stat old {};
    struct stat fresh {};
    ASSERT_EQ(::stat((dir / "old.csv").c_str(), &old), 0);
    ASSERT_EQ(::stat((dir / "new.csv").c_str(), &fresh), 0);
    // st_mode also holds the file type; 07777 leaves the permission bits with setuid, setgid and
    // sticky.
    EXPECT_EQ(old.st_mode & 07777, 0604u);
    EXPECT_EQ(fresh.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(dir / "old.csv"), ReadBytes(DataPath("two_lines.out")));
}

// The window's run, and the command line's, buffered, on two threads.
std::vector<FileCommandSettings> WindowAndCommandLine() {
    FileCommandSettings threaded;
    threaded.FlushEveryLine = false;
    threaded.Threads = 2;
    threaded.BlockBytes = 4096;
    // The order matters: one test takes element 1 to get the threaded settings.
    return {FileCommandSettings{}, threaded};
}

// A folder of its own on a small tmpfs, so that the disk can be filled, made read-only or
// watched. Needs root (or the right to mount); skipped otherwise.
class SmallDisk : public ::testing::Test {
  protected:
    // Each test calls this first with the size it needs, which is why it is not in SetUp. A
    // refused mount only stores the reason, since a skip raised in here would leave just this
    // function and the test would go on without its disk.
    void Mount(const std::string& size) {
        disk_ = dir_.Path() / "disk";
        fs::create_directory(disk_);
        const std::string options = "size=" + size + ",mode=0755";
        if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            skip_ = std::string("no tmpfs can be mounted here (") + std::strerror(errno) +
                    "); run the tests as root to try a full and a read-only disk";
            return;
        }
        // Set only after the mount succeeded, so TearDown never unmounts a folder that is no mount
        // point of ours.
        mounted_ = true;
    }
    // Runs after a skip or a failed ASSERT too, and before dir_ is destroyed, so the disk is out
    // of the scratch folder by then. MNT_DETACH takes it out at once, even if a file on it is
    // still open.
    void TearDown() override {
        if (mounted_) {
            ::umount2(disk_.c_str(), MNT_DETACH);
        }
    }
    std::string OnDisk(const std::string& name) const { return Utf8Of(disk_ / name); }

    ScratchDir dir_;
    fs::path disk_;
    bool mounted_ = false;
    std::string skip_;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, and that
// has to be the test itself.
#define SKIP_WITHOUT_DISK()    \
    if (!mounted_) {           \
        GTEST_SKIP() << skip_; \
    }

TEST_F(SmallDisk, FillingUpMidwayLeavesTheOldFileAndNothingElse) {
    // Only the output lies on the small disk; the input is written to the scratch folder outside
    // it and takes none of the space.
    Mount("256k");
    SKIP_WITHOUT_DISK();
    // about 600 kB of results: more than the disk holds
    WriteBytes(dir_ / "in.txt", PointLines(20000));
    // Four runs share one disk, with and without an old file, each with both settings. Space that
    // a failed run did not give back would be seen as a leftover name.
    for (const bool oldFile : {true, false}) {
        for (const FileCommandSettings& settings : WindowAndCommandLine()) {
            // Brings each run to the same start. Removing a file that is not there is no error for
            // fs::remove, so the first round needs no check.
            fs::remove(disk_ / "out.csv");
            if (oldFile) {
                WriteBytes(OnDisk("out.csv"), kOld);
            }
            ScriptedHost host;
            host.Answers = {true};
            PointConversion record;
            EXPECT_EQ(RunFileConversion(PlainRequest(dir_ / "in.txt", OnDisk("out.csv")), record,
                                        host, settings),
                      FileConversionOutcome::WriteFailed);
            EXPECT_EQ(host.Messages, std::vector<std::string>{kWriteFailed + kDiskFull});
            if (oldFile) {
                EXPECT_EQ(ReadBytes(OnDisk("out.csv")), kOld);
                EXPECT_EQ(NamesIn(disk_), std::set<std::string>{"out.csv"});
            } else {
                // With no old file there is nothing to keep, so the disk has to be empty: no
                // partial out.csv under its own name.
                EXPECT_TRUE(NamesIn(disk_).empty());
            }
        }
    }
}

// Past the first megabytes the new file is synced to the disk on a thread of its own while it is
// written; a write that fails later still leaves the old file, and nothing waits forever.
TEST_F(SmallDisk, FillingUpAfterTheFirstSyncsLeavesTheOldFile) {
    // Room for the first megabytes, so syncing has begun, but not for all 20, so a write fails
    // while the second thread is at work.
    Mount("12m");
    SKIP_WITHOUT_DISK();
    // about 20 MB of results
    WriteBytes(dir_ / "in.txt", PointLines(600000));
    WriteBytes(OnDisk("out.csv"), kOld);
    ScriptedHost host;
    host.Answers = {true};
    PointConversion record;
    // Element 1 is the buffered run on two threads.
    EXPECT_EQ(RunFileConversion(PlainRequest(dir_ / "in.txt", OnDisk("out.csv")), record, host,
                                WindowAndCommandLine()[1]),
              FileConversionOutcome::WriteFailed);
    EXPECT_EQ(host.Messages, std::vector<std::string>{kWriteFailed + kDiskFull});
    EXPECT_EQ(ReadBytes(OnDisk("out.csv")), kOld);
    EXPECT_EQ(NamesIn(disk_), std::set<std::string>{"out.csv"});
}

TEST_F(SmallDisk, AWriteErrorOnTheFirstLineLeavesTheOldFile) {
    Mount("64k");
    SKIP_WITHOUT_DISK();
    // The output gets a folder of its own, so that the listing at the end holds only what the run
    // left and not the filler.
    fs::create_directory(disk_ / "results");
    // Has to be written before the filler, which leaves no room for it.
    WriteBytes(OnDisk("results/out.csv"), kOld);
    {  // the rest of the disk taken by another folder's file
        // Writes until the stream reports an error, which is the sign that the disk is full. The
        // stream closes at the end of the block, before the conversions start.
        std::ofstream filler(disk_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    // With a header the first line written is the header, without it the first result; the failure
    // has to end the same way in both.
    for (const bool header : {false, true}) {
        ScriptedHost host;
        host.Answers = {true};
        PointConversion record;
        FileConversionRequest request =
            PlainRequest(Utf8Of(DataPath("ascii_two_lines.txt")), OnDisk("results/out.csv"));
        request.Options.HeaderLine = header;
        // The outcome is WriteFailed and not OutputUnwritable: an empty file can still be opened
        // on a full tmpfs, and only the first data finds no room.
        EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::WriteFailed);
        EXPECT_EQ(host.Messages, std::vector<std::string>{kWriteFailed + kDiskFull});
        EXPECT_EQ(ReadBytes(OnDisk("results/out.csv")), kOld);
        EXPECT_EQ(NamesIn(disk_ / "results"), std::set<std::string>{"out.csv"});
    }
}

// Refused before anything is read or converted, with the reason.
TEST_F(SmallDisk, AReadOnlyFolderIsAClearErrorBeforeAnyWork) {
    Mount("64k");
    SKIP_WITHOUT_DISK();
    // Comes before the remount, after which nothing can be written here.
    WriteBytes(OnDisk("out.csv"), kOld);
    // Remounting changes the flags of the existing mount, so the old file stays on it. A read-only
    // mount refuses root as well, unlike a folder's permission bits, which root passes over.
    ASSERT_EQ(::mount(nullptr, disk_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    ScriptedHost host;
    host.Answers = {true};
    PointConversion record;
    // A mark in the record: had any point been converted, the 42 would have been overwritten.
    record.KrovakX = 42.0;
    EXPECT_EQ(
        RunFileConversion(PlainRequest(Utf8Of(DataPath("ascii_two_lines.txt")), OnDisk("out.csv")),
                          record, host),
        FileConversionOutcome::OutputUnwritable);
    EXPECT_EQ(host.Messages,
              std::vector<std::string>{"Výstupní soubor nelze otevřít: Disk je jen pro čtení"});
    EXPECT_EQ(record.KrovakX, 42.0) << "nothing was converted";
    EXPECT_EQ(ReadBytes(OnDisk("out.csv")), kOld);
}

// Without root, a folder without write permission shows the same.
TEST(ReplacingOutput, AFolderWithoutWritePermissionIsAClearErrorBeforeAnyWork) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere (the read-only disk shows this as root)";
    }
    ScratchDir dir;
    fs::create_directory(dir.Path() / "locked");
    WriteBytes(dir / "locked/out.csv", kOld);
    // Read and execute still allow listing the folder and opening out.csv; without write no entry
    // can be created, renamed or removed in it.
    fs::permissions(dir.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    ScriptedHost host;
    host.Answers = {true};
    PointConversion record;
    EXPECT_EQ(RunFileConversion(
                  PlainRequest(Utf8Of(DataPath("ascii_two_lines.txt")), dir / "locked/out.csv"),
                  record, host),
              FileConversionOutcome::OutputUnwritable);
    EXPECT_EQ(host.Messages,
              std::vector<std::string>{"Výstupní soubor nelze otevřít: Přístup byl odepřen"});
    // Entries of a folder without write permission cannot be deleted, so this has to come before
    // the scratch folder is cleared away. The checks above are EXPECTs, so a failure there does
    // not skip it.
    fs::permissions(dir.Path() / "locked", fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(dir / "locked/out.csv"), kOld);
}

#ifdef QUELBEX_CONVERT
// The size of the file that process `pid` has open on `folder`, or -1.
long long OpenFileSize(pid_t pid, const fs::path& folder) {
    // With the error code, a process that has already gone gives an empty loop and the result -1
    // instead of an exception.
    std::error_code ec;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const fs::directory_entry& entry : fs::directory_iterator(fds, ec)) {
        const fs::path target = fs::read_symlink(entry.path(), ec);
        // Each entry in fd is a link to an open file. The slash after the folder keeps a neighbour
        // such as "disk2" from matching "disk". The input lies outside the folder and is not
        // counted.
        if (!ec && target.string().rfind(folder.string() + "/", 0) == 0) {
            struct stat info {};
            // stat through the link reaches the open file itself, so the size is right even for a
            // file that has no name in the folder. The type check passes over a folder the process
            // holds open.
            if (::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
                return info.st_size;
            }
        }
    }
    return -1;
}

// A million points, killed once a few hundred kilobytes of results are written.
TEST_F(SmallDisk, AKilledConversionLeavesTheOldFileAndNothingElse) {
    // A million result lines of some 38 bytes come to about 38 MB, so the disk does not fill up
    // and the kill is what ends the run.
    Mount("64m");
    SKIP_WITHOUT_DISK();
    WriteBytes(dir_ / "in.txt", PointLines(1000000));
    WriteBytes(OnDisk("out.csv"), kOld);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child turns into the converter. execl returns only when it fails; _exit(127) then ends
    // the child at once, so that it does not go on running the tests as a second copy.
    if (child == 0) {
        const std::string input = dir_ / "in.txt";
        const std::string output = OnDisk("out.csv");
        ::execl(QUELBEX_CONVERT, "quelbex-convert", "file", "--force", "--layout", "ascii",
                input.c_str(), output.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    long long written = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline keeps a converter that never writes from hanging the test; it is then killed
    // all the same, and the size check below fails.
    while (std::chrono::steady_clock::now() < deadline) {
        written = OpenFileSize(child, disk_);
        // Waits for more than 262144 bytes, so the kill falls in the middle of the writing. With
        // WNOHANG waitpid gives 0 while the child runs and its pid once it has ended by itself,
        // which ends the wait early.
        if (written > 256 * 1024 || ::waitpid(child, nullptr, WNOHANG) == child) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(child, SIGKILL);
    // Stays 0 if the child was already collected in the loop. That reads as a normal exit, so the
    // ASSERT below reports a conversion that was over too soon.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the conversion ended before it was killed";
    EXPECT_GT(written, 256 * 1024);
    EXPECT_EQ(ReadBytes(OnDisk("out.csv")), kOld);
    EXPECT_EQ(NamesIn(disk_), std::set<std::string>{"out.csv"});
}
#endif

#endif  // !_WIN32

#if defined(_WIN32) && defined(QUELBEX_CONVERT)
// The size of the new file that a run is writing into `folder`, with its name; -1 when none.
long long UnfinishedFileSize(const fs::path& folder, std::string& name) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = Utf8Of(entry.path().filename());
        if (file.find(kUnfinishedMark) != std::string::npos) {
            name = file;
            const auto size = entry.file_size(ec);
            // A file that is found but whose size cannot be read counts as 0, not as -1: the name
            // is known and the caller goes on waiting.
            return ec ? 0 : static_cast<long long>(size);
        }
    }
    return -1;
}

// Windows has no nameless files: a killed run leaves its new file, under a name that says what
// it is, beside the old output, which stays; the next run into the folder removes it.
TEST(ReplacingOutput, AKilledConversionLeavesTheOldFileAndTheNextRunCleansUp) {
    ScratchDir dir;
    WriteBytes(dir / "in.txt", PointLines(1000000));
    // The output has a folder of its own, so the input does not show up in its listing.
    fs::create_directory(dir.Path() / "out");
    WriteBytes(dir / "out/out.csv", kOld);
    // One string with each path in quotes, since a space in the scratch folder's path would
    // otherwise split it into two arguments.
    std::wstring command = L"\"" + PathOf(QUELBEX_CONVERT).wstring() +
                           L"\" file --force --layout ascii \"" +
                           (dir.Path() / "in.txt").wstring() + L"\" \"" +
                           (dir.Path() / "out" / "out.csv").wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // With no program name given, Windows takes the first quoted part of the command line.
    // CreateProcessW may change that buffer, so it gets the data of a string that can be written
    // to.
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                 nullptr, nullptr, &startup, &process));
    std::string leftover;
    long long written = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        written = UnfinishedFileSize(dir.Path() / "out", leftover);
        // A timeout of 0 only asks: WAIT_OBJECT_0 means that the process has ended by itself.
        if (written > 256 * 1024 || ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::TerminateProcess(process.hProcess, 9);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    // TerminateProcess only starts the ending; after the wait the process is gone and its exit
    // code is final. 9 is the code handed to TerminateProcess, so another value means the run
    // ended before the kill.
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ASSERT_EQ(status, 9u) << "the conversion ended before it was killed";
    EXPECT_GT(written, 256 * 1024);
    EXPECT_EQ(ReadBytes(dir / "out/out.csv"), kOld);
    // rfind from position 0 tests for a prefix: the leftover carries the output's name behind a
    // dot, so it can be told whose it was.
    EXPECT_EQ(leftover.rfind(".out.csv.quelbex-tmp-", 0), 0u) << leftover;

    // The killed process holds nothing open any more, so this run can remove the leftover as well
    // as replace out.csv.
    ScriptedHost host;
    host.Answers = {true};
    PointConversion record;
    EXPECT_EQ(RunFileConversion(
                  PlainRequest(Utf8Of(DataPath("ascii_two_lines.txt")), dir / "out/out.csv"),
                  record, host),
              FileConversionOutcome::Converted);
    EXPECT_EQ(NamesIn(dir.Path() / "out"), std::set<std::string>{"out.csv"});
}
#endif

}  // namespace
}  // namespace quelbex
