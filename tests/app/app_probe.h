// Drives the application as a person would: regional settings as a desktop session gives them,
// the real start path with a script, and answers to the modal message boxes.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QtGlobal>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Readable failures for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

#include "app/application.h"
#include "window/tform1.h"

namespace quelbex::testing {

// The regional settings of a desktop session whose language is `lang` (for example
// "cs_CZ.UTF-8"), as Qt reads them from the environment. Call before the application object
// exists. The C library need not have the locale generated: Qt reads the name itself.
//
// On Windows Qt takes the language from LANG too, but the decimal symbol from the user's
// settings in the registry. Under Wine, whose prefix belongs to the tests, those are set to the
// language's symbols; on a real Windows the user's own settings stay.
inline void UseRegionalSettings(const char* lang) {
    qputenv("LANG", lang);
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"}) {
        qunsetenv(variable);
    }
#ifdef Q_OS_WIN
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr) {
        const bool czech = QByteArray(lang).startsWith("cs_");
        QSettings international("HKEY_CURRENT_USER\\Control Panel\\International",
                                QSettings::NativeFormat);
        international.setValue("sDecimal", czech ? "," : ".");
        international.setValue("sThousand", czech ? "\u00a0" : ",");
    }
#endif
}

// Starts the application as main() does, runs `script` on the shown window from inside the
// event loop, then closes the window. Gives the exit code.
inline int RunScripted(const std::function<void(TForm1&)>& script) {
    return RunQuelbex(*qApp, [&](TForm1& form) {
        QTimer::singleShot(0, &form, [&] {
            script(form);
            form.close();
        });
    });
}

struct SeenBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
    Qt::WindowModality Modality = Qt::NonModal;
    std::map<QMessageBox::StandardButton, QString> ButtonTexts;
    Qt::TextFormat Format = Qt::AutoText;
    // The label that shows the text, as it was set up to draw it.
    Qt::TextFormat LabelFormat = Qt::AutoText;
    QString LabelText;
    // The application's override cursor while the box was open, if there was one.
    std::optional<Qt::CursorShape> Cursor;
};

// Runs `show`, waits for the modal box it opens, notes what it looks like and presses `answer`.
inline SeenBox Answer(QMessageBox::StandardButton answer, const std::function<void()>& show) {
    SeenBox seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        poll.stop();
        seen.Title = box->windowTitle();
        seen.Text = box->text();
        seen.Icon = box->icon();
        seen.Buttons = box->standardButtons();
        seen.Default = box->standardButton(box->defaultButton());
        seen.Modality = box->windowModality();
        for (QAbstractButton* button : box->buttons()) {
            seen.ButtonTexts[box->standardButton(button)] = button->text();
        }
        seen.Format = box->textFormat();
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            seen.LabelFormat = label->textFormat();
            seen.LabelText = label->text();
        }
        if (const QCursor* cursor = QApplication::overrideCursor()) {
            seen.Cursor = cursor->shape();
        }
        box->button(answer)->click();
    });
    poll.start(5);
    show();
    return seen;
}

// Runs `show`, waits for the file dialog it opens, and confirms `name` in it; an empty name
// cancels it instead.
template <typename Show>
auto AnswerFileDialog(const QString& name, Show show) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        poll.stop();
        if (name.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(name);
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, by the slot
        }
    });
    poll.start(5);
    return show();
}

}  // namespace quelbex::testing
