#include "app/message_boxes.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quelbex {
namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A box owned by the application rather than by a window: modal for every window, closed
// before control returns. Its text may hold a typed field text or a file name, shown as it is
// and never read as markup.
int RunBox(QMessageBox& box) {
    // A box that opens while the window is busy (the wait cursor of a file conversion) gets the
    // ordinary pointer; the wait cursor returns when it closes.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    const auto restore = qScopeGuard([busy] {
        if (busy) {
            QApplication::restoreOverrideCursor();
        }
    });
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

// Qt's file dialog reads its history, last folder and view from the user's settings
// ("QtProject") when it opens and writes them back when it closes, and has no option against
// it. The program keeps nothing between runs, so those settings are pointed below the null
// device, where no file can be read or made.
void KeepFileDialogStateOutOfTheSettings() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, QProcess::nullDevice());
        }
    }
}

#ifdef Q_OS_WIN
// On Windows those settings are the registry, which no path redirects, and the dialog writes
// them as it is destroyed. This puts Qt's key back as it was found: gone if it was not there,
// else with the values it held (other Qt programs share it).
class QtRegistryKeyLeftAsFound {
  public:
    QtRegistryKeyLeftAsFound() {
        HKEY key = nullptr;
        existed_ = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (key != nullptr) {
            RegCloseKey(key);
        }
        if (existed_) {
            const QSettings settings(Path(), QSettings::NativeFormat);
            for (const QString& name : settings.allKeys()) {
                values_.emplace_back(name, settings.value(name));
            }
        }
    }
    ~QtRegistryKeyLeftAsFound() {
        if (!existed_) {
            RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
            RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
            return;
        }
        QSettings settings(Path(), QSettings::NativeFormat);
        settings.remove("");
        for (const auto& [name, value] : values_) {
            settings.setValue(name, value);
        }
    }
    QtRegistryKeyLeftAsFound(const QtRegistryKeyLeftAsFound&) = delete;
    QtRegistryKeyLeftAsFound& operator=(const QtRegistryKeyLeftAsFound&) = delete;

  private:
    static constexpr const wchar_t* kKey = L"Software\\QtProject";
    static QString Path() { return "HKEY_CURRENT_USER\\Software\\QtProject"; }

    bool existed_ = false;
    std::vector<std::pair<QString, QVariant>> values_;
};
#endif

std::optional<std::string> RunFileDialog(QFileDialog::AcceptMode mode, const std::string& name) {
    KeepFileDialogStateOutOfTheSettings();
#ifdef Q_OS_WIN
    const QtRegistryKeyLeftAsFound registry;  // outlives the dialog
#endif
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(mode);
    // Any name may be confirmed; the file conversion reports a missing input.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!name.empty()) {
        dialog.selectFile(FromUtf8(name));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    // A relative name typed later into Edit_Output is taken from the folder last used here,
    // as the file dialogs of the original platform do.
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return ToUtf8(QDir::toNativeSeparators(chosen));
}

}  // namespace

QString ApplicationTitle(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.isEmpty()) {
        return name;
    }
    // The first character may be a surrogate pair; it keeps its case either way.
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + '.';
    }
    return message;
}

QtWindowDialogs::QtWindowDialogs(QString title) : title_(std::move(title)) {}

std::optional<std::string> QtWindowDialogs::ShowOpenDialog(const std::string& fileName) {
    return RunFileDialog(QFileDialog::AcceptOpen, fileName);
}

std::optional<std::string> QtWindowDialogs::ShowSaveDialog(const std::string& fileName) {
    return RunFileDialog(QFileDialog::AcceptSave, fileName);
}

void QtWindowDialogs::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, title_, FromUtf8(text), QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    RunBox(box);
}

bool QtWindowDialogs::Confirm(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(text),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    return RunBox(box) == QMessageBox::Yes;
}

void QtWindowDialogs::ShowError(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(FromUtf8(message)),
                    QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    RunBox(box);
}

}  // namespace quelbex
