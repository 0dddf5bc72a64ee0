// The application shell: one main window, the event loop, and the error box for anything that
// goes wrong while the window is being built.
#pragma once

#include <functional>
#include <memory>

class QApplication;
class QLocale;
class QTranslator;

namespace quelbex {

class TForm1;

// Builds and shows the main window and runs the event loop until the window is closed.
// `started` runs once the window is shown, before the loop (tests drive the window from it).
// Returns the process's exit code, which is 0 however the window was closed, and also after an
// error at start-up, which the error box has shown.
int RunQuelbex(QApplication& application, const std::function<void(TForm1&)>& started = {});

// Qt's own texts (standard buttons, file dialogs, context menus of the edit fields) in the
// language of `locale`, from the translations installed with Qt (on Windows, those built into the
// program); null where there are none.
std::unique_ptr<QTranslator> LoadQtTranslation(const QLocale& locale);

}  // namespace quelbex
