// What the window's commands need from the desktop: the two file dialogs and the three message
// surfaces. The application supplies the Qt ones; tests supply a scripted fake.
#pragma once

#include <optional>
#include <string>

namespace quelbex {

class WindowDialogs {
  public:
    virtual ~WindowDialogs() = default;

    // OpenDialog1. `fileName` is the name it holds from its last choice. Empty optional when
    // the user cancels; a name that names no file is returned like any other.
    virtual std::optional<std::string> ShowOpenDialog(const std::string& fileName) = 0;

    // SaveDialog1, opened on `fileName`. Adds no extension and asks nothing about an existing
    // file. Empty optional when the user cancels.
    virtual std::optional<std::string> ShowSaveDialog(const std::string& fileName) = 0;

    // The simple message dialog: the application title as caption, no icon, one "OK".
    virtual void ShowMessage(const std::string& text) = 0;

    // The confirmation box: Yes and No, no icon, Yes the default. True for Yes.
    virtual bool Confirm(const std::string& text, const std::string& caption) = 0;

    // The error box for an error that ended a handler; `message` is the error's own message.
    virtual void ShowError(const std::string& message) = 0;
};

}  // namespace quelbex
