// A WindowDialogs that answers from a script and records what it was asked, so that every
// command runs without a display.
#pragma once

#include <deque>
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

    std::optional<std::string> ShowOpenDialog(const std::string& fileName) override {
        OpenShownWith.push_back(fileName);
        return Take(OpenAnswers, std::optional<std::string>{});
    }
    std::optional<std::string> ShowSaveDialog(const std::string& fileName) override {
        SaveShownWith.push_back(fileName);
        return Take(SaveAnswers, std::optional<std::string>{});
    }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    bool Confirm(const std::string& text, const std::string& caption) override {
        Confirmations.emplace_back(text, caption);
        return Take(ConfirmAnswers, false);
    }
    void ShowError(const std::string& message) override { Errors.push_back(message); }

  private:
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
