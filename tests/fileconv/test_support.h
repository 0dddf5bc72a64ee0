// Helpers shared by the file conversion tests: a scratch folder, whole-file reads and writes, and
// a scripted stand-in for the window's dialogs.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "fileconv/file_command.h"
#include "fileconv/platform_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#endif

namespace quelbex::testing {

// The command takes UTF-8 names. A std::string turned into a path is read in the ANSI code page
// on Windows, so names cross between the two only through these.
inline std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path DataPath(const std::string& name) {
    return PathOf(QUELBEX_FILECONV_DATA) / name;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::string ReadBytes(const std::string& utf8Name) {
    return ReadBytes(PathOf(utf8Name));
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline void WriteBytes(const std::string& utf8Name, const std::string& bytes) {
    WriteBytes(PathOf(utf8Name), bytes);
}

// A nameless read-write file, gone when closed. The C library's tmpfile() on Windows picks a
// name and only then opens it, so test programs running side by side may lose that race and get
// no file; here the name is random and opened exclusively.
inline std::FILE* AnonymousFile() {
#ifdef _WIN32
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("quelbex-" + std::to_string(random()) + std::to_string(random()) + ".tmp");
        int fd = -1;
        if (_wsopen_s(&fd, path.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
                      _SH_DENYNO, _S_IREAD | _S_IWRITE) == 0) {
            std::FILE* file = _fdopen(fd, "w+b");
            if (file == nullptr) {
                _close(fd);
            }
            return file;
        }
    }
    return nullptr;
#else
    return std::tmpfile();
#endif
}

// A fresh folder per test, removed afterwards.
class ScratchDir {
  public:
    ScratchDir() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("quelbex-fileconv-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // The UTF-8 name of `name` (UTF-8) in this folder.
    std::string operator/(const std::string& name) const { return Utf8Of(path_ / PathOf(name)); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Answers the confirmation boxes from a script and records everything shown.
class ScriptedHost : public FileCommandHost {
  public:
    struct Question {
        std::string Text;
        std::string Caption;
    };

    std::deque<bool> Answers;  // consumed by Confirm; an unscripted question fails the test
    std::vector<Question> Questions;
    std::vector<std::string> Messages;

    bool Confirm(const std::string& text, const std::string& caption) override {
        Questions.push_back({text, caption});
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return false;
        }
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
};

// The parts of `text` between the separators (a last empty part is dropped).
inline std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

// The whole of `text` as a number, failing the test otherwise.
inline double Number(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

}  // namespace quelbex::testing
