#include "window/tform1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <exception>
#include <optional>
#include <stdexcept>

#include "fileconv/layouts.h"
#include "fileconv/methods.h"
#include "fileconv/output_options.h"
#include "fileconv/writers/column_groups.h"
#include "ui_tform1.h"
#include "window/window_commands.h"

namespace quelbex {
namespace {

// "MS Sans Serif" is a Windows bitmap font; elsewhere the first installed of these takes its
// place, in the order in which the captions fit their fixed boxes: its own TrueType cut, then
// the fonts with Arial's or Helvetica's widths (every caption fits, the tightest by 1 px), then
// those that clip "Do výstupu zobrazit:" by a pixel or more (DejaVu Sans Condensed, Tahoma,
// and DejaVu Sans, which clips several).
void SubstituteWindowsFont() {
    QFont::insertSubstitutions("MS Sans Serif",
                               {"Microsoft Sans Serif", "Liberation Sans", "Arimo", "Nimbus Sans",
                                "DejaVu Sans Condensed", "Tahoma", "DejaVu Sans"});
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The output formats of `way`, in the order of the conversions table: item i is ConversionAt(way,
// i).
void AddFormatItems(QComboBox& box, Direction way) {
    for (int i = 0; const ConversionRow* row = ConversionAt(way, i); ++i) {
        box.addItem(FromUtf8(row->WindowLabel));
    }
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The control of the stored layout called `name`; a table that names a control the layout lacks
// is a fault of the build, not of the user.
template <class Control>
Control* StoredControl(QWidget& form, std::string_view name) {
    auto* control = form.findChild<Control*>(FromUtf8(name));
    if (control == nullptr) {
        throw std::runtime_error("The stored layout has no control " + std::string(name));
    }
    return control;
}

// The captions of the column groups' boxes, from the groups' rows.
template <class Groups>
void LabelGroupBoxes(QWidget& form, const Groups& groups) {
    for (const auto& group : groups) {
        if (!group.WindowBox.empty()) {
            StoredControl<QCheckBox>(form, group.WindowBox)->setText(FromUtf8(group.WindowLabel));
        }
    }
}

// `text` written with "." as the decimal symbol, rewritten with `symbol`.
std::string WithDecimalSymbol(const std::string& text, const std::string& symbol) {
    std::string rewritten;
    for (const char c : text) {
        if (c == '.') {
            rewritten += symbol;
        } else {
            rewritten += c;
        }
    }
    return rewritten;
}

// The application's wait cursor for the life of the object.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

std::string DecimalSymbolFrom(const QString& localeSymbol) {
    if (localeSymbol.toUcs4().size() != 1) {
        return ".";
    }
    return ToUtf8(localeSymbol);
}

std::string DecimalSymbolOf(const QLocale& locale) {
    return DecimalSymbolFrom(locale.decimalPoint());
}

TForm1::TForm1(WindowDialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      dialogs_(dialogs),
      localeSource_([] { return QLocale(); }) {
    SubstituteWindowsFont();
    ui_->setupUi(this);
    // Widths as the fonts were designed, whatever hinting the desktop asks for: full hinting
    // rounds every glyph's advance and pushes "Do výstupu zobrazit:" past its box.
    QFont designWidths = font();
    designWidths.setHintingPreference(QFont::PreferVerticalHinting);
    setFont(designWidths);

    // What the stored layout cannot say: the outer position, the platform's close glyph, the
    // system's highlight colour, and the combo box's prompt, which is not one of its items.
    move(230, 159);
    ui_->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ui_->Label8->setForegroundRole(QPalette::Highlight);
    ui_->Label9->setForegroundRole(QPalette::Highlight);
    // The lists, captions and items that the tables hold.
    for (const LayoutRow& layout : Layouts()) {
        ui_->ComboBox1->addItem(FromUtf8(layout.WindowLabel));
    }
    LabelGroupBoxes(*this, ColumnGroups());
    LabelGroupBoxes(*this, InverseColumnGroups());
    for (const SeparatorRow& separator : kSeparators) {
        StoredControl<QRadioButton>(*this, separator.WindowButton)
            ->setText(FromUtf8(separator.ButtonLabel));
        ui_->ZSeparator->addItem(FromUtf8(separator.ListLabel));
    }
    for (const MethodRow& method : kMethods) {
        if (!method.WindowLabel.empty()) {  // the method that the tick chooses
            for (QCheckBox* tick : {ui_->CheckBoxCuzk1, ui_->CheckBoxCuzk2, ui_->CheckBoxCuzk4}) {
                tick->setText(FromUtf8(method.WindowLabel));
            }
        }
    }
    ui_->ComboBox1->setCurrentIndex(-1);
    ui_->ComboBox1->setEditText(FromUtf8(kComboBox1Prompt));
    AddOutputFormatChoice();
    AddInverseLayoutChoice();
    {
        const QSignalBlocker quiet(ui_->ZFormat);
        AddFormatItems(*ui_->ZFormat, Direction::Inverse);
    }

    for (const NamedCheckBox& named : kCheckBoxes) {
        checkBoxes_.push_back({StoredControl<QCheckBox>(*this, named.Name), named.Checked});
    }
    for (const NamedRadioButton& named : kSeparatorButtons) {
        separatorButtons_.push_back(
            {StoredControl<QRadioButton>(*this, named.Name), named.Checked});
    }
    for (const NamedEditField& named : kEditFields) {
        auto* edit = StoredControl<QLineEdit>(*this, named.Name);
        edits_.push_back({edit, named.Field});
        // Made here, not in the stored layout: the fields keep the layout's form and gain a
        // paste of whole pairs and, on the result fields, "Kopírovat jako".
        if (PasteCommandFor(named.Name) != nullptr || OffersCopyForms(named.Name)) {
            edit->installEventFilter(this);
        }
    }
    RefreshDecimalSymbol();
    // The layout's initial texts and flags are the state's; read them rather than impose ours.
    ReadWidgets();
    for (const EditBinding& binding : edits_) {
        (state_.*binding.Field).Enabled = binding.Edit->isEnabled();
    }
    // The layout writes the default point with "."; where the user's decimal symbol is another,
    // the program's own first conversion would refuse it, so it is shown in the user's symbol.
    for (EditField* field : {&state_.Wsirka, &state_.Wdelka, &state_.ZJ1, &state_.ZJ2}) {
        field->Text = WithDecimalSymbol(field->Text, state_.DecimalSymbol);
    }
    DrawState();
}

TForm1::~TForm1() = default;

void TForm1::AddOutputFormatChoice() {
    // In the free column right of the file's group box, under the method tick.
    label10_ = new QLabel(QStringLiteral("Výstup:"), ui_->TabSheet2);
    label10_->setObjectName(QStringLiteral("Label10"));
    label10_->setGeometry(489, 232, 112, 16);
    comboBox2_ = new QComboBox(ui_->TabSheet2);
    comboBox2_->setObjectName(QStringLiteral("ComboBox2"));
    comboBox2_->setGeometry(489, 250, 112, 21);
    AddFormatItems(*comboBox2_, Direction::Forward);
    for (QWidget* control : std::initializer_list<QWidget*>{label10_, comboBox2_}) {
        control->setFont(ui_->Label4->font());
    }
    QWidget::setTabOrder(ui_->RadioButton3, comboBox2_);
    // Greys the choices that do not apply as soon as the format changes.
    connect(comboBox2_, &QComboBox::currentIndexChanged, this, [this] {
        if (!drawing_) {
            Handle([] {});
        }
    });
}

void TForm1::AddInverseLayoutChoice() {
    // In the free corner of the file section, right of the output's choices; in the order of
    // InverseLayouts().
    zLabelLayout_ = new QLabel(QStringLiteral("Vstup:"), ui_->ZGroupBox4);
    zLabelLayout_->setObjectName(QStringLiteral("ZLabelLayout"));
    zLabelLayout_->setGeometry(508, 86, 72, 16);
    zLayout_ = new QComboBox(ui_->ZGroupBox4);
    zLayout_->setObjectName(QStringLiteral("ZLayout"));
    zLayout_->setGeometry(508, 112, 72, 21);
    for (const InverseLayoutRow& layout : InverseLayouts()) {
        zLayout_->addItem(FromUtf8(layout.WindowLabel));
    }
    zLabelLayout_->setFont(ui_->ZLabelFormat->font());
    zLayout_->setFont(ui_->ZFormat->font());
    QWidget::setTabOrder(ui_->ZFormat, zLayout_);
    connect(zLayout_, &QComboBox::currentIndexChanged, this, [this] {
        if (!drawing_) {
            Handle([] {});
        }
    });
}

void TForm1::SetLocaleSource(std::function<QLocale()> source) {
    localeSource_ = std::move(source);
    RefreshDecimalSymbol();
}

void TForm1::RefreshDecimalSymbol() {
    state_.DecimalSymbol = DecimalSymbolOf(localeSource_());
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        RefreshDecimalSymbol();
    }
    QWidget::changeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        if (const PastePair command = PasteCommandFor(ToUtf8(edit->objectName()))) {
            PasteInto(edit, command);
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu) {
        ShowContextMenu(edit, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::PasteInto(QLineEdit* edit, bool (*command)(WindowState&, std::string_view)) {
    if (edit->isReadOnly() || !edit->isEnabled()) {
        return;
    }
    const std::string text = ToUtf8(QGuiApplication::clipboard()->text());
    bool plain = false;
    Handle([&] { plain = !command(state_, text); });
    if (plain) {
        edit->paste();
    }
}

void TForm1::ShowContextMenu(QLineEdit* edit, const QPoint& globalPos) {
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    const std::string name = ToUtf8(edit->objectName());
    if (const PastePair command = PasteCommandFor(name)) {
        // The field's own "Paste", known by its text in the field's translation.
        const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* paste : menu->actions()) {
            if (paste->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
                paste->setObjectName(QStringLiteral("edit-paste"));
                QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
                connect(paste, &QAction::triggered, this,
                        [this, edit, command] { PasteInto(edit, command); });
            }
        }
    }
    if (OffersCopyForms(name)) {
        std::vector<NotationForm> forms;
        Handle([&] { forms = CopyForms(state_, name); });
        QMenu* copyAs = menu->addMenu(QStringLiteral("Kopírovat jako"));
        copyAs->setObjectName(QStringLiteral("CopyAs"));
        copyAs->setEnabled(!forms.empty());
        for (const NotationForm& form : forms) {
            const QString text = FromUtf8(form.Text);
            QAction* action =
                copyAs->addAction(FromUtf8(std::string(form.Label)) + QStringLiteral(": ") + text);
            action->setObjectName(FromUtf8(std::string(form.Name)));
            connect(action, &QAction::triggered, this,
                    [text] { QGuiApplication::clipboard()->setText(text); });
        }
    }
    menu->exec(globalPos);
}

void TForm1::Button1Click() {
    Handle([this] {
        // A whole file can take a while: the wait cursor shows it until the command ends, on
        // whichever way it ends, and is gone before an error box opens.
        std::optional<WaitCursor> busy;
        if (ConvertsAFile(state_)) {
            busy.emplace();
        }
        quelbex::Button1Click(state_, dialogs_);
    });
}

void TForm1::RadioDecimalClick(bool checked) {
    // Runs only when the button turns checked, and not when the state is being drawn.
    if (checked && !drawing_) {
        Handle([this] { quelbex::RadioDecimalClick(state_); });
    }
}

void TForm1::RadioDegreeClick(bool checked) {
    if (checked && !drawing_) {
        Handle([this] { quelbex::RadioDegreeClick(state_); });
    }
}

void TForm1::Edit_InputDblClick() {
    Handle([this] { quelbex::Edit_InputDblClick(state_, dialogs_); });
}

void TForm1::Button2Click() {
    Handle([this] { quelbex::Button2Click(state_); });
}

void TForm1::Button3Click() {
    Handle([this] { quelbex::Button3Click(state_, dialogs_); });
}

void TForm1::ZEdit_InputDblClick() {
    Handle([this] { quelbex::ZEdit_InputDblClick(state_, dialogs_); });
}

void TForm1::ZButton3Click() {
    Handle([this] { quelbex::ZButton3Click(state_, dialogs_); });
}

void TForm1::ZFormatChange(int) {
    // Not while the state is being drawn: then the state already holds the format.
    if (!drawing_) {
        Handle([this] { quelbex::ZFormatChange(state_); });
    }
}

void TForm1::CheckBoxCuzkClick(bool checked) {
    Handle([this, checked] { quelbex::CheckBoxCuzkClick(state_, checked); });
}

void TForm1::Handle(const std::function<void()>& command) noexcept {
    // An error is shown only once the window shows what the handler wrote before it.
    std::exception_ptr error;
    RunHandler(dialogs_, [&] {
        try {
            ReadWidgets();
            command();
        } catch (...) {
            error = std::current_exception();
        }
    });
    RunHandler(dialogs_, [this] { DrawState(); });
    if (error) {
        RunHandler(dialogs_, [&error] { std::rethrow_exception(error); });
    }
}

int TForm1::ShownComboIndex() const {
    // A text typed over a chosen item means no item is chosen any more.
    const int index = ui_->ComboBox1->currentIndex();
    if (index >= 0 && ui_->ComboBox1->currentText() != ui_->ComboBox1->itemText(index)) {
        return -1;
    }
    return index;
}

void TForm1::ReadWidgets() {
    for (const EditBinding& binding : edits_) {
        (state_.*binding.Field).Text = ToUtf8(binding.Edit->text());
    }
    state_.RadioDecimal = ui_->RadioDecimal->isChecked();
    for (const BoxBinding& box : checkBoxes_) {
        state_.*box.Checked = box.Box->isChecked();
    }
    for (const ButtonBinding& button : separatorButtons_) {
        state_.*button.Checked = button.Button->isChecked();
    }
    state_.ComboBox1 = ShownComboIndex();
    state_.ComboBox2 = comboBox2_->currentIndex();
    state_.PageControl1 = ui_->PageControl1->currentIndex();
    state_.ZSeparator = ui_->ZSeparator->currentIndex();
    state_.ZFormat = ui_->ZFormat->currentIndex();
    state_.ZLayout = zLayout_->currentIndex();
}

void TForm1::DrawState() {
    drawing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{drawing_};

    for (const EditBinding& binding : edits_) {
        const EditField& field = state_.*binding.Field;
        const QString text = FromUtf8(field.Text);
        // Only a changed text is replaced, so that the cursor and undo of the others stay.
        if (binding.Edit->text() != text) {
            binding.Edit->setText(text);
            // Long numbers show their leading digits, not their tail.
            binding.Edit->setCursorPosition(0);
        }
        binding.Edit->setEnabled(field.Enabled);
    }
    (state_.RadioDecimal ? ui_->RadioDecimal : ui_->RadioDegree)->setChecked(true);
    for (const BoxBinding& box : checkBoxes_) {
        box.Box->setChecked(state_.*box.Checked);
    }
    // One of an exclusive group is set, the others follow; the last ticked in the state wins, as
    // it does for the request.
    for (auto button = separatorButtons_.rbegin(); button != separatorButtons_.rend(); ++button) {
        if (state_.*button->Checked) {
            button->Button->setChecked(true);
            break;
        }
    }
    if (state_.ComboBox1 != ShownComboIndex()) {
        ui_->ComboBox1->setCurrentIndex(state_.ComboBox1);
        if (state_.ComboBox1 < 0) {
            ui_->ComboBox1->setEditText(FromUtf8(kComboBox1Prompt));
        }
    }
    comboBox2_->setCurrentIndex(state_.ComboBox2);
    // The coordinate list has its own columns and no header: those choices do not apply to it.
    const ConversionRow* format = ConversionAt(Direction::Forward, state_.ComboBox2);
    for (QWidget* control : std::initializer_list<QWidget*>{ui_->Label4, ui_->CheckBox1,
                                                            ui_->CheckBox2, ui_->CheckBox3}) {
        control->setEnabled(format == nullptr || format->Columns);
    }
    ui_->CheckBox4->setEnabled(format == nullptr || format->Header);
    for (QWidget* control : std::initializer_list<QWidget*>{ui_->Label6, ui_->RadioButton1,
                                                            ui_->RadioButton2, ui_->RadioButton3}) {
        control->setEnabled(format == nullptr || format->Separator);
    }
    ui_->PageControl1->setCurrentIndex(state_.PageControl1);
    ui_->ZSeparator->setCurrentIndex(state_.ZSeparator);
    ui_->ZFormat->setCurrentIndex(state_.ZFormat);
    zLayout_->setCurrentIndex(state_.ZLayout);
    // One choice, shown on each tab that converts.
    for (QCheckBox* method : {ui_->CheckBoxCuzk1, ui_->CheckBoxCuzk2, ui_->CheckBoxCuzk4}) {
        method->setChecked(state_.Method == ConversionMethod::Cuzk);
    }
    // Heights are the ČÚZK method's: without it the window is as it always was.
    for (QWidget* height : std::initializer_list<QWidget*>{
             ui_->LabelWvyska, ui_->Wvyska, ui_->LabelJvyska, ui_->Jvyska, ui_->CheckBoxVysky,
             ui_->ZLabelJvyska, ui_->ZJvyska, ui_->ZLabelWvyska, ui_->ZWvyska, ui_->ZCheckVysky}) {
        height->setVisible(state_.Method == ConversionMethod::Cuzk);
    }
    // A GPX file holds waypoints: the columns, header and separator do not apply to it.
    const ConversionRow* zFormat = ConversionAt(Direction::Inverse, state_.ZFormat);
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui_->ZLabel4, ui_->ZCheckWgs, ui_->ZCheckGeographic, ui_->ZCheckPlanar}) {
        control->setEnabled(zFormat == nullptr || zFormat->Columns);
    }
    ui_->ZCheckHeader->setEnabled(zFormat == nullptr || zFormat->Header);
    for (QWidget* control : std::initializer_list<QWidget*>{ui_->ZLabel6, ui_->ZSeparator}) {
        control->setEnabled(zFormat == nullptr || zFormat->Separator);
    }
}

}  // namespace quelbex
