#include "app/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

#include "app/message_boxes.h"
#include "window/tform1.h"

namespace quelbex {

std::unique_ptr<QTranslator> LoadQtTranslation(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
#ifdef QUELBEX_QT_TRANSLATIONS
    // Carried inside the program: Windows has no Qt installed beside it.
    const QString folder = QStringLiteral(QUELBEX_QT_TRANSLATIONS);
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    if (!translator->load(locale, "qtbase", "_", folder)) {
        return nullptr;
    }
    return translator;
}

int RunQuelbex(QApplication& application, const std::function<void(TForm1&)>& started) {
    QtWindowDialogs dialogs(ApplicationTitle(QCoreApplication::applicationFilePath()));
    try {
        // Before the window is built, so that every text Qt makes for it is translated.
        const std::unique_ptr<QTranslator> translation = LoadQtTranslation(QLocale());
        if (translation) {
            QCoreApplication::installTranslator(translation.get());
        }
        TForm1 form(dialogs);
        form.show();
        if (started) {
            started(form);
        }
        application.exec();
    } catch (const std::exception& error) {
        dialogs.ShowError(error.what());
    }
    return 0;
}

}  // namespace quelbex
