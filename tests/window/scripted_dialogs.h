// A WindowDialogs that answers from a script and records what it was asked, so that every
// command runs without a display.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "window/window_dialogs.h"

namespace quelbex::testing {

class ScriptedDialogs : public WindowDialogs {
  public:
    // Answers, taken in order; a dialog shown with no answer left is cancelled / answered No.
    std::deque<std::optional<std::string>> OpenAnswers;
    std::deque<std::optional<std::string>> SaveAnswers;
    std::deque<bool> ConfirmAnswers;

    // What was shown.
    std::vector<std::string> OpenShownWith;
    std::vector<std::string> SaveShownWith;
    std::vector<std::string> Messages;
    std::vector<std::pair<std::string, std::string>> Confirmations;  // text, caption
    std::vector<std::string> Errors;

    // Runs as each dialog or box opens, before it answers, with the box's kind ("open", "save",
    // "message", "confirm", "error"): tests look at the window at that moment.
    std::function<void(const std::string& kind)> WhenShown;

    std::optional<std::string> ShowOpenDialog(const std::string& fileName) override {
        Shown("open");
        OpenShownWith.push_back(fileName);
        return Take(OpenAnswers, std::optional<std::string>{});
    }
    std::optional<std::string> ShowSaveDialog(const std::string& fileName) override {
        Shown("save");
        SaveShownWith.push_back(fileName);
        return Take(SaveAnswers, std::optional<std::string>{});
    }
    void ShowMessage(const std::string& text) override {
        Shown("message");
        Messages.push_back(text);
    }
    bool Confirm(const std::string& text, const std::string& caption) override {
        Shown("confirm");
        Confirmations.emplace_back(text, caption);
        return Take(ConfirmAnswers, false);
    }
    void ShowError(const std::string& message) override {
        Shown("error");
        Errors.push_back(message);
    }

  private:
    void Shown(const std::string& kind) {
        if (WhenShown) {
            WhenShown(kind);
        }
    }

    template <typename T>
    static T Take(std::deque<T>& answers, T otherwise) {
        if (answers.empty()) {
            return otherwise;
        }
        T answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};

}  // namespace quelbex::testing
