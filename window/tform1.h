// The main window. It draws the window state and routes the events of its controls to the
// commands; the stored layout (tform1.ui) binds each event to its handler by name.
#pragma once

#include <QLocale>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window/window_dialogs.h"
#include "window/window_state.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
namespace Ui {
class TForm1;
}

namespace quelbex {

// The decimal symbol as the commands take it: "." where the locale's is not one character.
std::string DecimalSymbolFrom(const QString& localeSymbol);
std::string DecimalSymbolOf(const QLocale& locale);

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(WindowDialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    const WindowState& State() const { return state_; }

    // Where the decimal symbol comes from: the application's default locale, which is the
    // user's regional settings unless a test or tool sets another. Takes effect at once and
    // again on every locale change; the default point is rewritten only when the window opens.
    void SetLocaleSource(std::function<QLocale()> source);

  public slots:
    void Button1Click();
    void RadioDecimalClick(bool checked);
    void RadioDegreeClick(bool checked);
    void Edit_InputDblClick();
    void Button2Click();
    void Button3Click();
    void ZEdit_InputDblClick();
    void ZButton3Click();
    void ZFormatChange(int index);
    void CheckBoxCuzkClick(bool checked);

  protected:
    void changeEvent(QEvent* event) override;
    // Paste into the fields that take a whole pair, and the context menus of the input and
    // result fields.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct EditBinding {
        QLineEdit* Edit;
        EditField WindowState::*Field;
    };
    struct BoxBinding {
        QCheckBox* Box;
        bool WindowState::*Checked;
    };
    struct ButtonBinding {
        QRadioButton* Button;
        bool WindowState::*Checked;
    };

    // Reads what the user changed by hand, runs the command, and draws the state again, also
    // when the command failed half-way; the error box opens after that.
    void Handle(const std::function<void()>& command) noexcept;
    void ReadWidgets();
    void DrawState();
    int ShownComboIndex() const;
    void RefreshDecimalSymbol();
    // The clipboard's text into `edit` through `command`; the field's own paste for a plain
    // number.
    void PasteInto(QLineEdit* edit, bool (*command)(WindowState&, std::string_view));
    void ShowContextMenu(QLineEdit* edit, const QPoint& globalPos);
    void AddOutputFormatChoice();
    void AddInverseLayoutChoice();

    std::unique_ptr<Ui::TForm1> ui_;
    // The second tab's output format, made here and not in the stored layout.
    QComboBox* comboBox2_ = nullptr;
    QLabel* label10_ = nullptr;
    // The fourth tab's input layout, likewise.
    QComboBox* zLayout_ = nullptr;
    QLabel* zLabelLayout_ = nullptr;
    WindowDialogs& dialogs_;
    WindowState state_;
    std::vector<EditBinding> edits_;
    std::vector<BoxBinding> checkBoxes_;
    std::vector<ButtonBinding> separatorButtons_;
    std::function<QLocale()> localeSource_;
    bool drawing_ = false;
};

}  // namespace quelbex
