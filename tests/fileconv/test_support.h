// Helpers shared by the file conversion tests: a scratch folder, whole-file reads and writes, and
// a scripted stand-in for the window's dialogs.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fileconv/file_command.h"

namespace quelbex::testing {

inline std::filesystem::path DataPath(const std::string& name) {
    return std::filesystem::path(QUELBEX_FILECONV_DATA) / name;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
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

}  // namespace quelbex::testing
