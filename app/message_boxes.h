// The desktop side of the window's dialogs: the two file dialogs and the three message surfaces
// (simple message, confirmation, error box) drawn with Qt.
#pragma once

#include <QString>

#include "window/window_dialogs.h"

class QWidget;

namespace quelbex {

// The executable's name without its folder, cut at its first ".", every character after the
// first in lower case: "/opt/bin/Quelbex.exe" gives "Quelbex".
QString ApplicationTitle(const QString& executablePath);

// The error box's text: a "." is appended unless the message is empty or its last character is
// one of the codes up to "." (so ".", "!", ")", "," and a blank get nothing).
QString ErrorBoxText(const QString& message);

class QtWindowDialogs : public WindowDialogs {
  public:
    // `title` is the caption of the simple message dialog and of the error box.
    explicit QtWindowDialogs(QString title);

    std::optional<std::string> ShowOpenDialog(const std::string& fileName) override;
    std::optional<std::string> ShowSaveDialog(const std::string& fileName) override;
    void ShowMessage(const std::string& text) override;
    bool Confirm(const std::string& text, const std::string& caption) override;
    void ShowError(const std::string& message) override;

    const QString& Title() const { return title_; }

  private:
    QString title_;
};

}  // namespace quelbex
