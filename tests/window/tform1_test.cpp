// The real form, headless: the stored layout, the routing of events, and the error boundary.
#include "window/tform1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "fileconv/layouts.h"
#include "fileconv/methods.h"
#include "fileconv/output_options.h"
#include "fileconv/stream_conversion.h"
#include "fileconv/writers/column_groups.h"
#include "tests/window/scripted_dialogs.h"
#include "window/window_commands.h"

// Readable failures for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quelbex {
namespace {

using testing::ScriptedDialogs;

// Fixture for the tests that run under the C locale. gtest builds a new instance per test, so each
// starts with a fresh form, empty answer queues and empty records. A test acts on the form through
// named widgets, then compares the widgets, State() and what dialogs_ recorded.
class FormTest : public ::testing::Test {
  protected:
    // Runs before each test body. A fatal failure here keeps the body from running, so a window
    // that never gets exposed is reported once instead of as a string of unrelated mismatches.
    void SetUp() override {
        form_ = std::make_unique<TForm1>(dialogs_);
        // Fixes the source of regional settings to the C locale, so the expected numbers can be
        // written with a point. A test that needs another locale replaces this source and then
        // sends a LocaleChange event.
        form_->SetLocaleSource([] { return QLocale::c(); });
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    // Finds a descendant of the form by object name and type. An ASSERT cannot be used in a
    // function that returns a value, so a wrong name or type is recorded with EXPECT and null is
    // returned. The named failure is then printed before a caller that dereferences the result
    // crashes.
    template <typename T>
    T* Get(const char* name) {
        T* widget = form_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit(const char* name) { return Get<QLineEdit>(name); }
    // Sends a press and release to the middle of the button, so the form's own click handling runs
    // as it does for a user. The events go straight to the widget, which lets tests click controls
    // on a tab page that is not the current one.
    void Click(const char* name) { QTest::mouseClick(Get<QAbstractButton>(name), Qt::LeftButton); }

    // Declared before form_ because the form is constructed on it and keeps asking it. Members are
    // destroyed in reverse order, so the form goes first and the dialogs outlive it.
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
};

// One expected row of a layout table. Geometry is x, y, width, height relative to the parent, as
// QWidget::geometry reports it, so moving a group box leaves the rows of its children valid.
struct Control {
    const char* Name;
    const char* Class;
    const char* Parent;
    QRect Geometry;
    QString Text;
};

// Returns the text a user reads on a widget, whatever its class calls it. Push buttons, check
// boxes and radio buttons share the QAbstractButton branch, and subclasses such as DoubleClickEdit
// match through their base. A widget of another kind gives an empty string, so the empty Text in
// the rows of PageControl1 and Memo1 says nothing about their content.
QString TextOf(QWidget* widget) {
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        return box->title();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText();
    }
    return {};
}

// Compares the first three tabs with a table of class, parent, geometry and text, then checks what
// the table cannot hold: window size and position, tab captions, enabled and checked states, list
// items, the starting WindowState, tooltips and stacking order.
TEST_F(FormTest, LoadsWithEveryControlInItsInitialState) {
    // The text of ComboBox1 is a prompt in its edit line and not one of its items, which is why
    // the row has a text although the current index is checked to be -1 further down.
    const std::vector<Control> controls = {
        {"PageControl1", "QTabWidget", "TForm1", {20, 16, 609, 353}, ""},
        {"Button1", "QPushButton", "TForm1", {380, 388, 121, 33}, "Převeď"},
        {"BitBtn1", "QPushButton", "TForm1", {524, 388, 105, 33}, "&Konec"},
        {"Label11", "QLabel", "TForm1", {24, 384, 129, 13}, "Projekt Quelbex"},
        {"Label7",
         "QLabel",
         "TForm1",
         {24, 404, 309, 13},
         "Quelbex – převod souřadnic WGS84 do S-JTSK"},
        {"Format", "QGroupBox", "TabSheet1", {8, 24, 393, 57}, "Volba vstupního formátu"},
        {"GroupBox1", "QGroupBox", "TabSheet1", {8, 96, 393, 97}, "WGS84"},
        {"Krovak_geodetic", "QGroupBox", "TabSheet1", {8, 204, 569, 89}, "S-JTSK"},
        {"RadioDecimal", "QRadioButton", "TabSheet1", {56, 48, 121, 25}, "Desetinné číslo"},
        {"RadioDegree", "QRadioButton", "TabSheet1", {212, 48, 157, 25}, "Stupně, minuty, vteřiny"},
        {"Label3", "QLabel", "GroupBox1", {8, 24, 31, 16}, "Šířka"},
        {"Label5", "QLabel", "GroupBox1", {8, 56, 36, 16}, "Délka"},
        {"Wsirka", "QLineEdit", "GroupBox1", {48, 24, 121, 24}, "50.465671925"},
        {"Wdelka", "QLineEdit", "GroupBox1", {48, 56, 121, 24}, "14.3986261361111"},
        {"Wfi_s", "QLineEdit", "GroupBox1", {192, 24, 33, 24}, ""},
        {"Wfi_m", "QLineEdit", "GroupBox1", {240, 24, 33, 24}, ""},
        {"Wfi_v", "QLineEdit", "GroupBox1", {288, 24, 81, 24}, ""},
        {"Wl_s", "QLineEdit", "GroupBox1", {192, 56, 33, 24}, ""},
        {"Wl_m", "QLineEdit", "GroupBox1", {240, 56, 33, 24}, ""},
        {"Wl_v", "QLineEdit", "GroupBox1", {288, 56, 81, 24}, ""},
        {"Label1", "QLabel", "Krovak_geodetic", {8, 24, 31, 16}, "Šířka"},
        {"Label2", "QLabel", "Krovak_geodetic", {8, 56, 36, 16}, "Délka"},
        {"Label8", "QLabel", "Krovak_geodetic", {400, 24, 17, 20}, "-x"},
        {"Label9", "QLabel", "Krovak_geodetic", {400, 54, 17, 20}, "-y"},
        {"Jsirka", "QLineEdit", "Krovak_geodetic", {48, 24, 121, 24}, ""},
        {"Jdelka", "QLineEdit", "Krovak_geodetic", {48, 56, 121, 24}, ""},
        {"Jx", "QLineEdit", "Krovak_geodetic", {424, 24, 137, 24}, ""},
        {"Jy", "QLineEdit", "Krovak_geodetic", {424, 56, 137, 24}, ""},
        {"Jfi_s", "QLineEdit", "Krovak_geodetic", {192, 24, 33, 24}, ""},
        {"Jfi_m", "QLineEdit", "Krovak_geodetic", {240, 24, 33, 24}, ""},
        {"Jfi_v", "QLineEdit", "Krovak_geodetic", {288, 24, 81, 24}, ""},
        {"Jl_s", "QLineEdit", "Krovak_geodetic", {192, 56, 33, 24}, ""},
        {"Jl_m", "QLineEdit", "Krovak_geodetic", {240, 56, 33, 24}, ""},
        {"Jl_v", "QLineEdit", "Krovak_geodetic", {288, 56, 81, 24}, ""},
        {"GroupBox2", "QGroupBox", "TabSheet2", {24, 16, 457, 97}, "Vstupní soubor"},
        {"GroupBox3", "QGroupBox", "TabSheet2", {24, 128, 457, 185}, "Výstupní soubor"},
        {"Edit_Input",
         "quelbex::DoubleClickEdit",
         "GroupBox2",
         {16, 24, 369, 24},
         "Dvojklikem vložíte jméno souboru"},
        {"ComboBox1",
         "QComboBox",
         "GroupBox2",
         {16, 64, 241, 21},
         "Vyber formát vstupního souboru"},
        {"Button2", "QPushButton", "GroupBox2", {272, 64, 29, 21}, "?"},
        {"Edit_Output", "QLineEdit", "GroupBox3", {16, 24, 369, 24}, ""},
        {"Label4", "QLabel", "GroupBox3", {16, 60, 119, 16}, "Do výstupu zobrazit:"},
        {"Label6", "QLabel", "GroupBox3", {280, 64, 141, 16}, "Jako oddělovník použít:"},
        {"CheckBox4", "QCheckBox", "GroupBox3", {16, 88, 185, 17}, "Hlavičku"},
        {"CheckBox5", "QCheckBox", "GroupBox3", {104, 88, 137, 17}, "S-JTSK 3. kvadrant"},
        {"CheckBox1", "QCheckBox", "GroupBox3", {16, 112, 201, 17}, "Rovinné souřadnice S-JTSK"},
        {"CheckBox2", "QCheckBox", "GroupBox3", {16, 136, 217, 17}, "Zeměpisné souřadnice S-JTSK"},
        {"CheckBox3", "QCheckBox", "GroupBox3", {16, 160, 209, 17}, "Původní souřadnice WGS84"},
        {"RadioButton1", "QRadioButton", "GroupBox3", {316, 104, 121, 17}, "Čárku"},
        {"RadioButton2", "QRadioButton", "GroupBox3", {316, 128, 97, 17}, "Středník"},
        {"RadioButton3", "QRadioButton", "GroupBox3", {316, 152, 105, 17}, "Tabelátor"},
        {"Button3", "QPushButton", "GroupBox3", {392, 24, 29, 25}, "...."},
        {"Memo1", "QPlainTextEdit", "TabSheet3", {28, 36, 529, 257}, ""},
    };
    for (const Control& c : controls) {
        auto* widget = form_->findChild<QWidget*>(c.Name);
        // Fatal, since the next lines dereference the widget. The name in the message tells which
        // row of the table stopped the test.
        ASSERT_NE(widget, nullptr) << c.Name;
        // className gives the exact dynamic class, so a plain QLineEdit in place of
        // quelbex::DoubleClickEdit fails here even though TextOf would treat both alike.
        EXPECT_STREQ(widget->metaObject()->className(), c.Class) << c.Name;
        EXPECT_EQ(widget->parentWidget()->objectName(), c.Parent) << c.Name;
        EXPECT_EQ(widget->geometry(), c.Geometry) << c.Name;
        EXPECT_EQ(TextOf(widget), c.Text) << c.Name;
    }

    EXPECT_EQ(form_->windowTitle(), "Quelbex 1.0");
    EXPECT_EQ(form_->size(), QSize(644, 437));
    EXPECT_EQ(form_->pos(), QPoint(230, 159));
    // Equal minimum and maximum sizes mean that the user cannot resize the window. The fixed
    // geometries in the tables depend on that.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());

    auto* tabs = Get<QTabWidget>("PageControl1");
    // Fatal, because the loop below indexes the four pages and captions directly. The order
    // matters too: handlers and tests address the tabs by index.
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);
    const QStringList captions = {"Data z klávesnice", "Převod souboru", "O programu",
                                  "S-JTSK → WGS84"};
    const QStringList pages = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs->tabText(i), captions[i]);
        EXPECT_EQ(tabs->widget(i)->objectName(), pages[i]);
    }

    // Decimal input mode; every result field empty and enabled.
    for (const char* name : {"Wsirka", "Wdelka"}) {
        EXPECT_TRUE(Edit(name)->isEnabled()) << name;
    }
    // The degree, minute and second fields are disabled while decimal input is chosen. A click on
    // RadioDegree swaps the two sets, which InputModeEnablesTheMatchingFields checks.
    for (const char* name : {"Wfi_s", "Wfi_m", "Wfi_v", "Wl_s", "Wl_m", "Wl_v"}) {
        EXPECT_FALSE(Edit(name)->isEnabled()) << name;
    }
    for (const char* name :
         {"Jsirka", "Jdelka", "Jx", "Jy", "Jfi_s", "Jfi_m", "Jfi_v", "Jl_s", "Jl_m", "Jl_v"}) {
        EXPECT_TRUE(Edit(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Get<QRadioButton>("RadioDecimal")->isChecked());
    EXPECT_FALSE(Get<QRadioButton>("RadioDegree")->isChecked());
    const std::vector<std::pair<const char*, bool>> checks = {
        {"CheckBox1", true},     {"CheckBox2", false},   {"CheckBox3", false},
        {"CheckBox4", false},    {"CheckBox5", false},   {"RadioButton1", true},
        {"RadioButton2", false}, {"RadioButton3", false}};
    for (const auto& [name, checked] : checks) {
        EXPECT_EQ(Get<QAbstractButton>(name)->isChecked(), checked) << name;
    }
    auto* combo = Get<QComboBox>("ComboBox1");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(combo->isEditable());
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), "ASCII (id, délka, šířka)");
    EXPECT_EQ(combo->itemText(1), "Waypoint+ (export pro CartaLinx)");
    EXPECT_EQ(combo->itemText(2), "GPX (body, trasy, stopy)");
    EXPECT_EQ(combo->itemText(3), "CSV z tabulkového procesoru (středník, desetinná čárka)");

    // The state the commands start from is the one drawn.
    const WindowState& state = form_->State();
    // A default-constructed state is the reference. Comparing it with the form's state shows that
    // building the widgets neither lost nor changed one of the starting texts or enabled flags.
    const WindowState fresh;
    // Each entry of kEditFields pairs a field's name with a pointer to its member in WindowState,
    // so one loop compares the same member in both states, and a field added to the table is
    // covered without a change here.
    for (const NamedEditField& field : kEditFields) {
        EXPECT_EQ((state.*field.Field).Text, (fresh.*field.Field).Text) << field.Name;
        EXPECT_EQ((state.*field.Field).Enabled, (fresh.*field.Field).Enabled) << field.Name;
    }
    EXPECT_EQ(state.ComboBox1, -1);
    EXPECT_EQ(state.DecimalSymbol, ".");

    // Only two hints.
    for (QWidget* widget : form_->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name == "RadioDecimal") {
            EXPECT_EQ(widget->toolTip(),
                      "Jako oddělovník desetinných čísel je nutné použít tečku \".\"");
        } else if (name == "CheckBox5") {
            EXPECT_EQ(widget->toolTip(), "ukládá rovinné souřadnice S-JTSK jako záporné hodnoty");
        } else {
            EXPECT_TRUE(widget->toolTip().isEmpty()) << name.toStdString();
        }
    }
    EXPECT_FALSE(Get<QPushButton>("Button1")->isDefault());
    EXPECT_FALSE(Get<QPushButton>("BitBtn1")->isDefault());
    EXPECT_FALSE(Get<QPushButton>("BitBtn1")->icon().isNull());

    // Where the two check boxes overlap, "S-JTSK 3. kvadrant" lies on top.
    EXPECT_EQ(Get<QWidget>("GroupBox3")->childAt(150, 96), Get<QWidget>("CheckBox5"));
}

// The fourth tab, the way back, in the style of the first two: the pair, the results in both
// notations, and a file section.
TEST_F(FormTest, FourthTabLayout) {
    // Names on this tab start with Z, so they stay distinct from those of the first two tabs. That
    // matters because findChild searches the whole form and would otherwise return whichever match
    // it met first.
    const std::vector<Control> controls = {
        {"ZGroupBox1",
         "QGroupBox",
         "TabSheet4",
         {8, 8, 393, 57},
         "S-JTSK (X Y, Y X, −Y −X nebo −X −Y)"},
        {"ZJ1", "QLineEdit", "ZGroupBox1", {8, 24, 137, 24}, "-1001120.16794044"},
        {"ZJ2", "QLineEdit", "ZGroupBox1", {152, 24, 137, 24}, "-738666.781786143"},
        {"ZGroupBox2", "QGroupBox", "TabSheet4", {8, 72, 393, 89}, "WGS84"},
        {"ZLabel3", "QLabel", "ZGroupBox2", {8, 24, 31, 16}, "Šířka"},
        {"ZLabel5", "QLabel", "ZGroupBox2", {8, 56, 36, 16}, "Délka"},
        {"ZWsirka", "QLineEdit", "ZGroupBox2", {48, 24, 121, 24}, ""},
        {"ZWdelka", "QLineEdit", "ZGroupBox2", {48, 56, 121, 24}, ""},
        {"ZWfi_s", "QLineEdit", "ZGroupBox2", {192, 24, 33, 24}, ""},
        {"ZWfi_m", "QLineEdit", "ZGroupBox2", {240, 24, 33, 24}, ""},
        {"ZWfi_v", "QLineEdit", "ZGroupBox2", {288, 24, 81, 24}, ""},
        {"ZWl_s", "QLineEdit", "ZGroupBox2", {192, 56, 33, 24}, ""},
        {"ZWl_m", "QLineEdit", "ZGroupBox2", {240, 56, 33, 24}, ""},
        {"ZWl_v", "QLineEdit", "ZGroupBox2", {288, 56, 81, 24}, ""},
        {"ZGroupBox3", "QGroupBox", "TabSheet4", {408, 72, 185, 89}, "S-JTSK (Bessel)"},
        {"ZLabel1", "QLabel", "ZGroupBox3", {8, 24, 31, 16}, "Šířka"},
        {"ZLabel2", "QLabel", "ZGroupBox3", {8, 56, 36, 16}, "Délka"},
        {"ZJsirka", "QLineEdit", "ZGroupBox3", {48, 24, 129, 24}, ""},
        {"ZJdelka", "QLineEdit", "ZGroupBox3", {48, 56, 129, 24}, ""},
        {"ZGroupBox4", "QGroupBox", "TabSheet4", {8, 168, 585, 145}, "Převod souboru"},
        {"ZLabelInput", "QLabel", "ZGroupBox4", {8, 26, 113, 16}, "Vstupní soubor:"},
        {"ZEdit_Input",
         "quelbex::DoubleClickEdit",
         "ZGroupBox4",
         {128, 22, 401, 24},
         "Dvojklikem vložíte jméno souboru"},
        {"ZLabelOutput", "QLabel", "ZGroupBox4", {8, 56, 113, 16}, "Výstupní soubor:"},
        {"ZEdit_Output", "QLineEdit", "ZGroupBox4", {128, 52, 401, 24}, ""},
        {"ZButton3", "QPushButton", "ZGroupBox4", {536, 52, 29, 25}, "...."},
        {"ZLabel4", "QLabel", "ZGroupBox4", {8, 86, 135, 16}, "Do výstupu zobrazit:"},
        {"ZCheckWgs", "QCheckBox", "ZGroupBox4", {144, 86, 73, 17}, "WGS84"},
        {"ZCheckGeographic", "QCheckBox", "ZGroupBox4", {224, 86, 145, 17}, "Zeměpisné S-JTSK"},
        {"ZCheckPlanar", "QCheckBox", "ZGroupBox4", {376, 86, 129, 17}, "Rovinné S-JTSK"},
        {"ZCheckHeader", "QCheckBox", "ZGroupBox4", {8, 114, 97, 17}, "Hlavičku"},
        {"ZLabel6", "QLabel", "ZGroupBox4", {112, 115, 77, 16}, "Oddělovník:"},
        {"ZSeparator", "QComboBox", "ZGroupBox4", {192, 112, 97, 21}, "Čárka"},
        {"ZLabelFormat", "QLabel", "ZGroupBox4", {304, 115, 53, 16}, "Formát:"},
        {"ZFormat", "QComboBox", "ZGroupBox4", {360, 112, 145, 21}, "Text (sloupce)"},
    };
    for (const Control& c : controls) {
        auto* widget = form_->findChild<QWidget*>(c.Name);
        ASSERT_NE(widget, nullptr) << c.Name;
        EXPECT_STREQ(widget->metaObject()->className(), c.Class) << c.Name;
        EXPECT_EQ(widget->parentWidget()->objectName(), c.Parent) << c.Name;
        EXPECT_EQ(widget->geometry(), c.Geometry) << c.Name;
        EXPECT_EQ(TextOf(widget), c.Text) << c.Name;
    }
    const std::vector<std::pair<const char*, bool>> checks = {{"ZCheckWgs", true},
                                                              {"ZCheckGeographic", false},
                                                              {"ZCheckPlanar", false},
                                                              {"ZCheckHeader", false}};
    for (const auto& [name, checked] : checks) {
        EXPECT_EQ(Get<QCheckBox>(name)->isChecked(), checked) << name;
    }
    // The order of the items counts as well as their texts, since the form's state stores the
    // chosen index.
    const std::vector<std::pair<const char*, QStringList>> lists = {
        {"ZSeparator", {"Čárka", "Středník", "Tabelátor"}},
        {"ZFormat", {"Text (sloupce)", "GPX (body pro GPS)"}}};
    for (const auto& [name, items] : lists) {
        auto* combo = Get<QComboBox>(name);
        EXPECT_FALSE(combo->isEditable()) << name;
        QStringList shown;
        // Collects the items into a list first, so a missing, added or moved item shows up as one
        // comparison of whole lists.
        for (int i = 0; i < combo->count(); ++i) {
            shown << combo->itemText(i);
        }
        EXPECT_EQ(shown, items) << name;
    }
    for (const char* name : {"ZGroupBox1", "ZGroupBox2", "ZGroupBox3"}) {
        EXPECT_TRUE(Get<QWidget>(name)->font().bold()) << name;
        // A child inherits its parent's font unless it sets its own, so a bold group title would
        // turn its contents bold. The first child stands for the contents here, and the group must
        // have at least one child for front() to be valid.
        EXPECT_FALSE(Get<QWidget>(name)->findChildren<QWidget*>().front()->font().bold()) << name;
    }
}

// Every control of the fourth tab lies inside its parent and clear of its siblings, so the page
// holds it without growing the window.
TEST_F(FormTest, FourthTabControlsFitAndDoNotOverlap) {
    auto* page = Get<QWidget>("TabSheet4");
    auto* tabs = Get<QTabWidget>("PageControl1");
    // Makes the page current and lets Qt process the pending layout work, so the geometries read
    // below are the ones on screen.
    tabs->setCurrentWidget(page);
    QApplication::processEvents();
    // A std::function rather than auto, because the lambda calls itself by name to go down the
    // widget tree.
    const std::function<void(QWidget*)> check = [&](QWidget* parent) {
        // Direct children only: their geometries share the parent's coordinate system and can be
        // compared with each other, while grandchildren are handled by the recursion. Hidden
        // children are returned too, so the height fields count although their tick is off.
        const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            if (child->objectName().isEmpty() || child->objectName().startsWith("qt_")) {
                continue;  // Qt's own parts of a control
            }
            EXPECT_TRUE(parent->rect().contains(child->geometry()))
                << child->objectName().toStdString() << " in "
                << parent->objectName().toStdString();
            for (QWidget* other : children) {
                if (other != child && !other->objectName().isEmpty() &&
                    !other->objectName().startsWith("qt_")) {
                    // Edges may touch without intersecting. For example, ZLabelWvyska starts at x
                    // 408 and is 77 wide, so it ends before 485 and clears CheckBoxCuzk4, which
                    // starts at 489. Each pair is compared twice, once from either side.
                    EXPECT_FALSE(child->geometry().intersects(other->geometry()))
                        << child->objectName().toStdString() << " and "
                        << other->objectName().toStdString();
                }
            }
            // Repeats both checks one level down with the child as the parent, so the contents of
            // each group box are measured against that box and not against the page.
            check(child);
        }
    };
    check(page);
    // The window still has the size that the first layout test expects, so the page was fitted
    // into the existing space.
    EXPECT_EQ(form_->size(), QSize(644, 437));
}

// Checks the font each listed control asks for. Whether the text then fits in the font the machine
// really supplies is the concern of EveryCaptionFitsItsControl.
TEST_F(FormTest, FontsOfTheLayout) {
    struct Font {
        const char* Name;
        int Points;
        bool Bold;
    };
    const std::vector<Font> fonts = {
        {"TForm1", 8, false},
        {"Label7", 8, false},
        {"BitBtn1", 8, false},
        {"PageControl1", 10, false},
        {"Format", 10, false},
        {"Memo1", 10, false},
        {"Button1", 10, false},
        {"GroupBox1", 10, true},
        {"Krovak_geodetic", 10, true},
        {"Wsirka", 10, false},
        {"Label3", 10, false},
        {"Jfi_v", 10, false},
        {"Jx", 10, true},
        {"Jy", 10, true},
        {"Label8", 12, true},
        {"Label9", 12, true},
        {"ComboBox1", 9, false},
        {"Button3", 14, true},
    };
    for (const Font& f : fonts) {
        // findChild searches below the form and never returns the form itself, so the row named
        // TForm1 is mapped to the form by hand.
        QWidget* widget =
            QString(f.Name) == "TForm1" ? form_.get() : form_->findChild<QWidget*>(f.Name);
        ASSERT_NE(widget, nullptr) << f.Name;
        // QFont::family returns the requested name even when the machine has no such font and
        // substitutes another, so the check does not depend on the fonts installed.
        EXPECT_EQ(widget->font().family(), "MS Sans Serif") << f.Name;
        EXPECT_EQ(widget->font().pointSize(), f.Points) << f.Name;
        EXPECT_EQ(widget->font().bold(), f.Bold) << f.Name;
    }
    // alignment() combines horizontal and vertical flags. The mask leaves the horizontal part, so
    // the vertical setting does not affect the comparison.
    EXPECT_EQ(Get<QLabel>("Label9")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Get<QLabel>("Label8")->foregroundRole(), QPalette::Highlight);
}

// Every caption fits its control in the font that resolved on this machine, with the room that
// the style takes for a check box's or radio button's indicator or a button's frame and glyph.
TEST_F(FormTest, EveryCaptionFitsItsControl) {
    // One measured caption. A control passes when Needed is at most Available, both in pixels of
    // the font that was resolved.
    struct Room {
        QString Caption;
        int Needed = 0;     // the caption's width
        int Available = 0;  // the width the style leaves it
    };
    const auto captionWidth = [](const QWidget* widget, const QString& text) {
        // An ampersand marks the access key and is not drawn.
        QString shown = text;
        // Removes each ampersand that is not followed by another one. "&Konec" is measured as
        // "Konec", and a doubled "&&", which Qt draws as one ampersand, keeps exactly one.
        shown.remove(QRegularExpression("&(?!&)"));
        // A caption of several lines needs the width of its longest.
        int widest = 0;
        for (const QString& line : shown.split('\n')) {
            widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
        }
        return widest;
    };
    // A kind of control with its way of measuring. Measure returns an empty list for a widget of
    // another class or without a caption, so each widget can be offered to each kind, and a tab
    // control can return several rooms, one for each tab.
    struct Kind {
        const char* Name;
        std::function<std::vector<Room>(QWidget*)> Measure;
    };
    const std::vector<Kind> kinds = {
        {"label",
         [&](QWidget* widget) -> std::vector<Room> {
             auto* label = qobject_cast<QLabel*>(widget);
             if (label == nullptr || label->text().isEmpty()) {
                 return {};
             }
             // A label draws inside its contents rectangle less its margin on both sides, hence
             // the margin counted twice.
             return {{label->text(), captionWidth(label, label->text()),
                      label->contentsRect().width() - 2 * label->margin()}};
         }},
        {"check box or radio button",
         [&](QWidget* widget) -> std::vector<Room> {
             const bool isCheck = qobject_cast<QCheckBox*>(widget) != nullptr;
             if (!isCheck && qobject_cast<QRadioButton*>(widget) == nullptr) {
                 return {};
             }
             // The two casts above have established that the widget is a check box or a radio
             // button, and both derive from QAbstractButton.
             auto* button = static_cast<QAbstractButton*>(widget);
             QStyleOptionButton option;
             option.initFrom(button);
             option.text = button->text();
             // Asks the style for the area it leaves beside the indicator. The indicator's size
             // depends on the style, so a constant here would tie the test to one look.
             const QRect contents = button->style()->subElementRect(
                 isCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option,
                 button);
             return {{button->text(), captionWidth(button, button->text()), contents.width()}};
         }},
        {"push button",
         [&](QWidget* widget) -> std::vector<Room> {
             auto* button = qobject_cast<QPushButton*>(widget);
             if (button == nullptr || button->text().isEmpty()) {
                 return {};
             }
             QStyleOptionButton option;
             option.initFrom(button);
             option.text = button->text();
             option.icon = button->icon();
             option.iconSize = button->iconSize();
             // The contents rectangle already excludes the frame. It still includes the space the
             // glyph takes, which is subtracted below when the button has an icon.
             int available = button->style()
                                 ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                                 .width();
             if (!button->icon().isNull()) {
                 available -= button->iconSize().width() + 4;  // the glyph and its gap
             }
             return {{button->text(), captionWidth(button, button->text()), available}};
         }},
        {"group title",
         [&](QWidget* widget) -> std::vector<Room> {
             auto* box = qobject_cast<QGroupBox*>(widget);
             if (box == nullptr || box->title().isEmpty()) {
                 return {};
             }
             QStyleOptionGroupBox option;
             option.initFrom(box);
             option.text = box->title();
             option.textAlignment = box->alignment();
             // The style needs to know that both the label and the frame are drawn, because the
             // position of the title depends on them.
             option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
             const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                              QStyle::SC_GroupBoxLabel, box);
             // The style sizes the title to its text; what counts is that it stays inside.
             const QRect inside = title.intersected(box->rect());
             return {{box->title(), title.width(), inside.width()}};
         }},
        {"tab",
         [&](QWidget* widget) -> std::vector<Room> {
             auto* tabs = qobject_cast<QTabWidget*>(widget);
             if (tabs == nullptr) {
                 return {};
             }
             QTabBar* bar = tabs->tabBar();
             // The style adds this horizontal space to a tab beside its text, so the text alone
             // would understate the width a tab needs.
             const int padding =
                 bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
             std::vector<Room> rooms;
             for (int i = 0; i < tabs->count(); ++i) {
                 const QRect tab = bar->tabRect(i);
                 // A tab rectangle is in the tab bar's coordinates. Mapping its right edge into
                 // the tab control shows whether the tab still lies within the control.
                 const int right = bar->mapTo(tabs, tab.topRight()).x();
                 // A tab that reaches past the control's right edge gets an available width of 0.
                 // That fails the comparison even though the bar itself gave the tab its full
                 // width.
                 rooms.push_back({tabs->tabText(i), captionWidth(bar, tabs->tabText(i)) + padding,
                                  right < tabs->width() ? tab.width() : 0});
             }
             return rooms;
         }},
    };

    // Every tab shown once, so that every control has its final geometry.
    auto* tabs = Get<QTabWidget>("PageControl1");
    // Counts down so that the first tab is the current one again when the loop ends.
    for (int i = tabs->count() - 1; i >= 0; --i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
    }
    int measured = 0;
    // Hidden widgets are returned too, so the captions of the height controls are measured as
    // well, although those controls show only with the ČÚZK tick.
    for (QWidget* widget : form_->findChildren<QWidget*>()) {
        for (const Kind& kind : kinds) {
            for (const Room& room : kind.Measure(widget)) {
                ++measured;
                EXPECT_LE(room.Needed, room.Available)
                    << kind.Name << " " << widget->objectName().toStdString() << " \""
                    << room.Caption.toStdString() << "\" in "
                    << QFontInfo(widget->font()).family().toStdString() << " "
                    << QFontInfo(widget->font()).pixelSize() << " px";
            }
        }
    }
    // Without this the test would also pass if no widget matched a kind, since the loops above
    // would then compare nothing.
    EXPECT_GT(measured, 0);
}

// Checks how the read-only help memo is set up and then its text line by line. The memo wraps on
// screen, but toPlainText returns the stored lines, so the line numbers below do not depend on the
// width or the font.
TEST_F(FormTest, HelpTextHasItsLinesAndExplainsEveryLayout) {
    auto* memo = Get<QPlainTextEdit>("Memo1");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByMouse);

    const QStringList lines = memo->toPlainText().split('\n');
    // The original 38 lines, and after line 20 the ten that explain the GPX and spreadsheet
    // layouts; after them all the ČÚZK table's paragraph (its own test below).
    constexpr int kAdded = 10;
    // The highest line number used below is 38 + 10 = 48. The fatal check keeps the indexing
    // within the list when lines are missing.
    ASSERT_GE(lines.size(), 38 + kAdded);
    // The lines given word for word; the others are this project's credits.
    const std::vector<std::pair<int, QString>> fixed = {
        {1, "Prográmek slouží k převodu zeměpisných souřadnic v systému WGS84 do rovinných "},
        {2, "souřadnic systému S-JTSK (tzv. Křováka, podle autora "},
        {3, "zobrazení)."},
        {4, "Je určen především pro majitele outdoorových GPS, které tradičně "},
        {5, "data v tomto systému ukládají.Rovinné souřadnice lze využít buď pro import do GIS "},
        {6, "software, "},
        {7,
         "který tuto transformaci přímo nepodporuje, nebo obecně pro jakýkoliv výpočet "
         "pracují "},
        {8, "se vzdáleností zaměřených bodů "},
        {9, ""},
        {10,
         "Jako vstupní soubor lze použít textový ASCII soubor ve formátu id, délka, šířka, "
         "tedy "},
        {11, "např.:"},
        {12, "1, 14.567, 50.345"},
        {13, "2, 14.875980, 50.54"},
        {14, "(jako oddělovník desetinných míst je nutné používat tečku !!!)"},
        {15, ""},
        {16, "nebo soubor který generuje freewarový software pro komunikaci s GPS "},
        {17, "GARMIN Waypoint+ (v něm je potřeba data uložit jako export pro CartaLinx)"},
        {19, "V případě zájmu uživatelů budu postupně počet vstupních formátů "},
        {20, "rozšiřovat"},
        {21 + kAdded, ""},
        {22 + kAdded,
         "Algoritmus převodu nehlídá zda vstupní hodnoty souřadnic odpovídají poloze bodu "},
        {23 + kAdded, "na území ČR. Vždy vám tedy spočte nějaké hausnumero,"},
        {24 + kAdded, "ale mimo území ČR nemá valného významu. Odchylka polohy při převodu "},
        {25 + kAdded, "nepřesahuje  1 m na celém území ČR."},
        {26 + kAdded, ""},
        {30 + kAdded, ""},
        {31 + kAdded,
         "Autor nenese žádnou odpovědnost za škody vzniklé v souvislosti s užíváním tohoto "},
        {32 + kAdded, "programu."},
        {33 + kAdded, ""},
        {34 + kAdded, "Připomínky k programu a ukázky formátu vasich dat mi prosím "},
        // This project's own ending of the sentence: it names no person, address or web site.
        {35 + kAdded, "zasílejte prostřednictvím stránek projektu Quelbex."},
        {36 + kAdded, ""},
        {37 + kAdded, "Přeji příjemné chvilky s převody souřadnic"},
    };
    // Converts the 1-based number to the 0-based index, and reports the 1-based one so that it can
    // be found in the table above.
    for (const auto& [number, text] : fixed) {
        EXPECT_EQ(lines[number - 1], text) << "line " << number;
    }
    EXPECT_EQ(lines[20], "");
    EXPECT_TRUE(lines[21].startsWith("Formát GPX (body, trasy, stopy) čte soubory "));
    EXPECT_TRUE(
        lines[24].startsWith("Formát CSV z tabulkového procesoru čte řádky id;délka;šířka "));
    EXPECT_EQ(lines[26], "1;14,567;50,345");
    EXPECT_TRUE(lines[17].startsWith("Program lze zdarma stáhnout na stránkách "));
    EXPECT_TRUE(lines[17].endsWith(" v sekci CartaLinx. "));
    // Lines whose full wording is not fixed here, apart from the one that ends the sentence about
    // comments. They must hold text but no e-mail or web address.
    for (int number : {18, 27 + kAdded, 28 + kAdded, 29 + kAdded, 35 + kAdded, 38 + kAdded}) {
        EXPECT_FALSE(lines[number - 1].contains('@')) << "line " << number;
        EXPECT_FALSE(lines[number - 1].contains("http")) << "line " << number;
        EXPECT_FALSE(lines[number - 1].trimmed().isEmpty()) << "line " << number;
    }
}

// The ČÚZK correction table ships with the program under CC BY 4.0: the help says what it is for
// and gives its credit, after the lines that were always there.
TEST_F(FormTest, HelpTextCreditsTheCuzkTable) {
    const QStringList lines = Get<QPlainTextEdit>("Memo1")->toPlainText().split('\n');
    // The help's last line before the paragraph names the authors.
    const qsizetype authors = lines.indexOf("Autoři projektu Quelbex");
    ASSERT_GT(authors, 0);
    // Makes sure that the empty line and at least one line of the paragraph follow, so the access
    // and the slice below have something to take.
    ASSERT_GT(lines.size(), authors + 2);
    EXPECT_EQ(lines[authors + 1], "");
    const QString paragraph = lines.mid(authors + 2).join('\n');
    EXPECT_TRUE(paragraph.startsWith("Volba „Přesný převod ČÚZK (ETRS89)“"))
        << paragraph.toStdString();
    EXPECT_TRUE(paragraph.contains("table_-y-x_3_v1710"));
    EXPECT_TRUE(paragraph.contains("převést nelze"));
    // The quasigeoid of the heights, credited beside the table.
    EXPECT_TRUE(paragraph.contains("kvazigeoid ČÚZK CR-2005"));
    EXPECT_EQ(lines[lines.size() - 2], "Opravná tabulka: © ČÚZK, CC BY 4.0.");
    EXPECT_EQ(lines.back(), "Kvazigeoid CR-2005: © ČÚZK, CC BY 4.0.");
}

// The heights: shown only with the ČÚZK tick, each in free space of its tab, and working there.
TEST_F(FormTest, HeightFieldsShowOnlyWithTheCuzkMethod) {
    const struct {
        const char* Name;
        const char* Parent;
        QRect Geometry;
        const char* Text;
    } heights[] = {
        {"LabelWvyska", "TabSheet1", {432, 100, 137, 16}, "Výška h (ETRS89)"},
        {"Wvyska", "TabSheet1", {432, 118, 137, 24}, "0"},
        {"LabelJvyska", "TabSheet1", {432, 150, 137, 16}, "Výška H (Bpv)"},
        {"Jvyska", "TabSheet1", {432, 168, 137, 24}, ""},
        {"CheckBoxVysky", "GroupBox2", {176, 0, 265, 18}, "Výšky (první sloupec za souřadnicemi)"},
        {"ZLabelJvyska", "ZGroupBox1", {300, 3, 85, 16}, "H (Bpv)"},
        {"ZJvyska", "ZGroupBox1", {300, 24, 85, 24}, "0"},
        {"ZLabelWvyska", "TabSheet4", {408, 12, 77, 16}, "h (ETRS89)"},
        {"ZWvyska", "TabSheet4", {408, 32, 77, 24}, ""},
        {"ZCheckVysky", "ZGroupBox4", {232, 0, 265, 18}, "Výšky (první sloupec za souřadnicemi)"},
    };
    auto* tabs = Get<QTabWidget>("PageControl1");
    for (const auto& h : heights) {
        auto* widget = Get<QWidget>(h.Name);
        EXPECT_EQ(widget->parentWidget()->objectName(), h.Parent) << h.Name;
        EXPECT_EQ(widget->geometry(), h.Geometry) << h.Name;
        EXPECT_EQ(TextOf(widget), h.Text) << h.Name;
        // In free space: inside its parent, clear of every other control there.
        QWidget* parent = widget->parentWidget();
        EXPECT_TRUE(parent->rect().contains(widget->geometry())) << h.Name;
        // Hidden siblings are included, so two controls that are never shown together still may
        // not share space.
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != widget && !other->objectName().startsWith("qt_")) {
                EXPECT_FALSE(widget->geometry().intersects(other->geometry()))
                    << h.Name << " and " << other->objectName().toStdString();
            }
        }
    }
    // Checks the visibility of each height control with its own page brought to the front.
    // isVisible is false for a widget whose page is not current, so without the switch a control
    // that is meant to show would be reported as hidden.
    const auto shown = [&](bool expected) {
        for (const auto& h : heights) {
            QWidget* page = Get<QWidget>(h.Name);
            // Climbs to the tab page that holds the control: ZJvyska leads to ZGroupBox1 and then
            // to TabSheet4. The name compared is the one Qt gives the stack that holds the pages
            // of a tab control, so the loop needs a control that sits on some page.
            while (page->parentWidget()->objectName() != "qt_tabwidget_stackedwidget") {
                page = page->parentWidget();
            }
            tabs->setCurrentWidget(page);
            QApplication::processEvents();
            EXPECT_EQ(Get<QWidget>(h.Name)->isVisible(), expected) << h.Name;
        }
        // Leaves the keyboard tab current. The conversion after the last call relies on it,
        // because Button1 acts on the tab that is shown.
        tabs->setCurrentIndex(KeyboardTab);
    };
    shown(false);
    Click("CheckBoxCuzk1");
    shown(true);

    // Sněžka at 1,603 m: H of the reference vectors, and the way back to h.
    Edit("Wsirka")->setText("50.7358");
    Edit("Wdelka")->setText("15.7397");
    Edit("Wvyska")->setText("1603");
    Click("Button1");
    EXPECT_TRUE(dialogs_.Errors.empty());
    // The input height 1603 and the result 1559.375130 differ by 43.624870 m, so a height passed
    // through unchanged would fail by far more than the tolerance.
    EXPECT_NEAR(Edit("Jvyska")->text().toDouble(), 1559.375130, 1e-4);
    EXPECT_NEAR(Edit("Jx")->text().toDouble(), -983443.770770, 1e-4);
    tabs->setCurrentIndex(InverseTab);
    // Feeds the printed results back in as typed text, so the way back is tested on the rounded
    // strings a user would copy, not on the full internal values.
    Edit("ZJ1")->setText(Edit("Jx")->text());
    Edit("ZJ2")->setText(Edit("Jy")->text());
    Edit("ZJvyska")->setText(Edit("Jvyska")->text());
    Click("Button1");
    EXPECT_TRUE(dialogs_.Errors.empty());
    // The round trip must return the starting height to 0.1 mm and the latitude to 1e-9 of a
    // degree, which is also about 0.1 mm on the ground.
    EXPECT_NEAR(Edit("ZWvyska")->text().toDouble(), 1603, 1e-4);
    EXPECT_NEAR(Edit("ZWsirka")->text().toDouble(), 50.7358, 1e-9);

    // Unticking on the fourth tab must hide the heights on the other tabs as well, although the
    // tick was set on the first.
    Click("CheckBoxCuzk4");
    shown(false);
}

// The method tick: in free space on each tab that converts, the published method at start, one
// choice whichever tab it is ticked on.
TEST_F(FormTest, TheMethodTickOnEveryConvertingTab) {
    // The line break is part of the caption. The box is 112 wide and 34 high, which gives it two
    // lines of text, and EveryCaptionFitsItsControl measures the longer one.
    const QString caption = "Přesný převod\nČÚZK (ETRS89)";
    for (const char* name : {"CheckBoxCuzk1", "CheckBoxCuzk2", "CheckBoxCuzk4"}) {
        auto* box = Get<QCheckBox>(name);
        // The same place on each of the three pages, so the tick does not jump when the user
        // changes tabs.
        EXPECT_EQ(box->geometry(), QRect(489, 24, 112, 34)) << name;
        EXPECT_EQ(box->text(), caption) << name;
        EXPECT_EQ(box->font().pointSize(), 9) << name;
        EXPECT_FALSE(box->isChecked()) << name;
        // Inside its page and clear of every other control on it.
        QWidget* page = box->parentWidget();
        EXPECT_TRUE(page->rect().contains(box->geometry())) << name;
        for (QWidget* other : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != box) {
                EXPECT_FALSE(box->geometry().intersects(other->geometry()))
                    << name << " and " << other->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(Get<QWidget>("CheckBoxCuzk1")->parentWidget()->objectName(), "TabSheet1");
    EXPECT_EQ(Get<QWidget>("CheckBoxCuzk2")->parentWidget()->objectName(), "TabSheet2");
    EXPECT_EQ(Get<QWidget>("CheckBoxCuzk4")->parentWidget()->objectName(), "TabSheet4");
    EXPECT_EQ(form_->State().Method, ConversionMethod::Published);

    Click("CheckBoxCuzk1");
    EXPECT_EQ(form_->State().Method, ConversionMethod::Cuzk);
    for (const char* name : {"CheckBoxCuzk1", "CheckBoxCuzk2", "CheckBoxCuzk4"}) {
        EXPECT_TRUE(Get<QCheckBox>(name)->isChecked()) << name;
    }
    Click("Button1");
    // The method's reference values for the default point, to their 0.1 mm.
    const QString x = Edit("Jx")->text();
    // The published method gives -1001120.16794044 for the same point, about 11 cm away, so with a
    // tolerance of 0.1 mm this fails unless the tick really reaches the conversion.
    EXPECT_NEAR(x.toDouble(), -1001120.056608, 1e-4) << x.toStdString();
    EXPECT_NEAR(Edit("Jy")->text().toDouble(), -738666.732107, 1e-4);

    // Wien: refused in the error box; the results stay.
    Edit("Wsirka")->setText("48.2082");
    Edit("Wdelka")->setText("16.3738");
    Click("Button1");
    // The comparison of the whole list also shows that the successful conversion above raised no
    // error.
    EXPECT_EQ(dialogs_.Errors,
              std::vector<std::string>{"Bod leží mimo oblast opravné tabulky ČÚZK"});
    // x was read before the failed conversion. A refused point must leave the earlier result
    // standing instead of clearing it or writing half of a new one.
    EXPECT_EQ(Edit("Jx")->text(), x);

    // Unticked on the fourth tab: the published method everywhere again.
    Get<QTabWidget>("PageControl1")->setCurrentIndex(InverseTab);
    Click("CheckBoxCuzk4");
    EXPECT_EQ(form_->State().Method, ConversionMethod::Published);
    EXPECT_FALSE(Get<QCheckBox>("CheckBoxCuzk1")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>("CheckBoxCuzk2")->isChecked());
}

// PageControl1 leads the chain by being created first: Qt 6.4's setTabOrder splits the focus
// chain when the first widget is a tab control, so the layout lists the order from Wsirka on.
TEST_F(FormTest, TabOrderFollowsTheLayout) {
    const QStringList order = {"PageControl1",
                               "Wsirka",
                               "Wdelka",
                               "Wfi_s",
                               "Wfi_m",
                               "Wfi_v",
                               "Wl_s",
                               "Wl_m",
                               "Wl_v",
                               "Wvyska",
                               "Jsirka",
                               "Jdelka",
                               "Jx",
                               "Jy",
                               "Jfi_s",
                               "Jfi_m",
                               "Jfi_v",
                               "Jl_s",
                               "Jl_m",
                               "Jl_v",
                               "Jvyska",
                               "RadioDecimal",
                               "RadioDegree",
                               "CheckBoxCuzk1",
                               "Edit_Input",
                               "ComboBox1",
                               "Button2",
                               "CheckBoxVysky",
                               "Edit_Output",
                               "CheckBox4",
                               "CheckBox5",
                               "CheckBox1",
                               "CheckBox2",
                               "CheckBox3",
                               "RadioButton1",
                               "RadioButton2",
                               "RadioButton3",
                               "Button3",
                               "CheckBoxCuzk2",
                               "Memo1",
                               "ZJ1",
                               "ZJ2",
                               "ZJvyska",
                               "ZWvyska",
                               "ZWsirka",
                               "ZWdelka",
                               "ZWfi_s",
                               "ZWfi_m",
                               "ZWfi_v",
                               "ZWl_s",
                               "ZWl_m",
                               "ZWl_v",
                               "ZJsirka",
                               "ZJdelka",
                               "ZEdit_Input",
                               "ZEdit_Output",
                               "ZButton3",
                               "ZCheckWgs",
                               "ZCheckGeographic",
                               "ZCheckPlanar",
                               "ZCheckHeader",
                               "ZSeparator",
                               "ZFormat",
                               "ZLayout",
                               "ZCheckVysky",
                               "CheckBoxCuzk4",
                               "Button1",
                               "BitBtn1"};
    // Compares neighbours, so the first mismatch names the control after which the order breaks.
    // The last entry has no successor in the list, hence the i + 1 in the condition.
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget* widget = form_->findChild<QWidget*>(order[i]);
        ASSERT_NE(widget, nullptr);
        // Skip the widgets Qt inserts for itself (the tab bar, the combo's line edit).
        QWidget* next = widget->nextInFocusChain();
        // Stops at the first listed name, even a wrong one, so that a listed control in the wrong
        // place is reported and not skipped. The focus chain is a ring: reaching the starting
        // widget again ends the search when no listed control follows.
        while (next != nullptr && next->objectName() != order[i + 1] &&
               !order.contains(next->objectName()) && next != widget) {
            next = next->nextInFocusChain();
        }
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->objectName(), order[i + 1]) << "after " << order[i].toStdString();
    }
}

// Converts the point the window starts with. The latitude 50.465671925 splits into 50°,
// 0.465671925 × 60 = 27.9403155, so 27 minutes, and 0.9403155 × 60 = 56.41893 seconds. The long
// expected strings also fix the number of digits written.
TEST_F(FormTest, ConvertClickFillsTheResultFields) {
    Click("Button1");
    EXPECT_EQ(Edit("Wfi_s")->text(), "50");
    EXPECT_EQ(Edit("Wfi_m")->text(), "27");
    EXPECT_EQ(Edit("Wl_v")->text(), "55.0540899999579");
    EXPECT_EQ(Edit("Jsirka")->text(), "50.4664986596349");
    EXPECT_EQ(Edit("Jdelka")->text(), "14.3997449966713");
    EXPECT_EQ(Edit("Jx")->text(), "-1001120.16794044");
    EXPECT_EQ(Edit("Jy")->text(), "-738666.781786143");
    EXPECT_EQ(Edit("Jfi_v")->text(), "59.3951746856436");
    EXPECT_EQ(Edit("Jl_v")->text(), "59.0819880166809");
    EXPECT_TRUE(dialogs_.Errors.empty());

    // A point typed by hand.
    Edit("Wsirka")->selectAll();
    QTest::keyClicks(Edit("Wsirka"), "-49.5");
    Click("Button1");
    EXPECT_EQ(Edit("Wsirka")->text(), "-49.5");
    // The degrees are rounded down and not towards zero, so the minutes and seconds stay positive:
    // -49.5 is written as -50° 30′ 0″, since -50 + 30/60 = -49.5.
    EXPECT_EQ(Edit("Wfi_s")->text(), "-50");
    EXPECT_EQ(Edit("Wfi_m")->text(), "30");
    EXPECT_EQ(Edit("Wfi_v")->text(), "0");
}

// Opens the context menu of `edit` and, once it shows, triggers the action found by `pick`.
void ChooseFromContextMenu(QLineEdit* edit, const std::function<QAction*(QMenu*)>& pick) {
    bool chosen = false;
    // Queued before the menu is opened, because sendEvent below does not return until the menu
    // closes. The menu's own event loop fires the timer. The lambda holds references to locals of
    // this function, so it must run before the function returns.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A fatal check inside a lambda leaves the lambda only. The flag chosen then stays false,
        // and the function reports that at its end.
        ASSERT_NE(menu, nullptr);
        QAction* action = pick(menu);
        // Closing comes before the null check, so the menu's event loop ends and sendEvent can
        // return even when pick found nothing.
        menu->close();
        ASSERT_NE(action, nullptr);
        action->trigger();
        chosen = true;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            edit->mapToGlobal(QPoint(2, 2)));
    // Blocks while the menu is open, and the action has been triggered by the time it returns.
    // Callers can therefore check the clipboard or the fields straight afterwards.
    QApplication::sendEvent(edit, &event);
    EXPECT_TRUE(chosen);
}

// Covers the output choice of the second tab: where it sits, and which options the coordinate list
// turns off. CheckBox5 stays enabled there because the sign choice still applies to such a list.
TEST_F(FormTest, TheSecondTabChoosesTheCoordinateListAsOutput) {
    auto* combo = Get<QComboBox>("ComboBox2");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(PointListFormat), "Seznam Y X");
    EXPECT_EQ(combo->parentWidget(), Get<QWidget>("TabSheet2"));
    // beside the file's group box and under the method tick, inside the tab
    const QRect place = combo->geometry().united(Get<QLabel>("Label10")->geometry());
    for (const char* other : {"GroupBox2", "GroupBox3", "CheckBoxCuzk2"}) {
        EXPECT_FALSE(place.intersects(Get<QWidget>(other)->geometry())) << other;
    }
    EXPECT_TRUE(Get<QWidget>("TabSheet2")->rect().contains(place));

    EXPECT_TRUE(Get<QCheckBox>("CheckBox1")->isEnabled());
    // Setting the index from code also runs the form's handler, so the state and the enabled flags
    // are already up to date on the next line.
    combo->setCurrentIndex(PointListFormat);
    EXPECT_EQ(form_->State().ComboBox2, PointListFormat);
    for (const char* name : {"CheckBox1", "CheckBox4", "RadioButton1"}) {
        EXPECT_FALSE(Get<QWidget>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Get<QCheckBox>("CheckBox5")->isEnabled());  // -Y -X
    combo->setCurrentIndex(ColumnsFormat);
    EXPECT_TRUE(Get<QCheckBox>("CheckBox1")->isEnabled());
}

// The lists and captions of the choices are the rows of their tables, and each box or button
// chooses its own row by name, not by its place among the others.
TEST_F(FormTest, EveryChoiceIsItsTableRow) {
    const auto items = [&](const char* name) {
        QStringList texts;
        auto* combo = Get<QComboBox>(name);
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
        return texts;
    };
    // A string_view carries its length and need not end in a null character, so the size is passed
    // along. The labels are UTF-8.
    const auto text = [](std::string_view label) {
        return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    };
    // Any handler copies the ticks into the state first; "?" changes nothing else they decide.
    const auto state = [&]() -> const WindowState& {
        Click("Button2");
        return form_->State();
    };
    QStringList layouts;
    for (const LayoutRow& row : Layouts()) {
        layouts << text(row.WindowLabel);
    }
    EXPECT_EQ(items("ComboBox1"), layouts);
    QStringList inverseLayouts;
    for (const InverseLayoutRow& row : InverseLayouts()) {
        inverseLayouts << text(row.WindowLabel);
    }
    EXPECT_EQ(items("ZLayout"), inverseLayouts);
    // The conversion table holds rows of both directions. Each list must show the rows of its own
    // direction in table order.
    for (const auto& [name, way] :
         {std::pair{"ComboBox2", Direction::Forward}, std::pair{"ZFormat", Direction::Inverse}}) {
        QStringList formats;
        for (const ConversionRow& row : ConversionRows()) {
            if (row.Way == way) {
                formats << text(row.WindowLabel);
            }
        }
        EXPECT_EQ(items(name), formats);
    }
    QStringList separators;
    for (const SeparatorRow& row : kSeparators) {
        separators << text(row.ListLabel);
        // The string copy adds the terminating null that findChild's name needs. The temporary
        // lives until the end of the full expression, which covers the whole call to Get.
        auto* button = Get<QRadioButton>(std::string(row.WindowButton).c_str());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), text(row.ButtonLabel));
        button->click();
        // Goes through the file request and not only the state, so it proves that the button leads
        // to the separator the writer receives.
        EXPECT_EQ(GatherFileRequest(state()).Options.Separator, row.Value) << row.Name;
    }
    EXPECT_EQ(items("ZSeparator"), separators);

    // Works for both tables of column groups. Chosen is a pointer to a member of the options, so
    // the same code reads the flag that belongs to each row, and gather selects the request of the
    // matching direction.
    const auto checkGroups = [&](const auto& groups, auto gather) {
        for (const auto& group : groups) {
            // A group without a box in the window has nothing to click.
            if (group.WindowBox.empty()) {
                continue;
            }
            auto* box = Get<QCheckBox>(std::string(group.WindowBox).c_str());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), text(group.WindowLabel));
            const bool before = gather(state()).Options.*group.Chosen;
            box->click();
            // Compares with the earlier value instead of a fixed one, because some boxes start
            // ticked and others do not. A box wired to another row's flag would leave this flag
            // unchanged.
            EXPECT_NE(gather(state()).Options.*group.Chosen, before) << group.Name;
            // Restores the box, so each row is tested against the same starting choices.
            box->click();
        }
    };
    checkGroups(ColumnGroups(), GatherFileRequest);
    checkGroups(InverseColumnGroups(), GatherInverseFileRequest);

    for (const MethodRow& row : kMethods) {
        // A method without a label has no tick of its own; it is the one in force while the box is
        // unticked.
        if (row.WindowLabel.empty()) {
            continue;
        }
        for (const char* tick : {"CheckBoxCuzk1", "CheckBoxCuzk2", "CheckBoxCuzk4"}) {
            EXPECT_EQ(Get<QCheckBox>(tick)->text(), text(row.WindowLabel)) << tick;
        }
        Get<QCheckBox>("CheckBoxCuzk2")->click();
        EXPECT_EQ(form_->State().Method, row.Value);
        Get<QCheckBox>("CheckBoxCuzk2")->click();
        // Unticking returns to the first row of the table, so the order of kMethods matters: the
        // default method has to stay first.
        EXPECT_EQ(form_->State().Method, kMethods[0].Value);
    }
}

// A pasted coordinate pair fills both fields whichever of the two has the focus, while a single
// number goes into the focused field alone. Both ways of pasting are covered, the keyboard
// shortcut and the context menu.
TEST_F(FormTest, PastingAWholePairFillsBothFields) {
    QGuiApplication::clipboard()->setText("N 50° 27.940 E 014° 23.918");
    Edit("Wdelka")->setFocus();
    QTest::keyClick(Edit("Wdelka"), Qt::Key_V, Qt::ControlModifier);
    // Degrees and decimal minutes are turned into degrees: 50 + 27.940 / 60 = 50.4656666666667,
    // and 14 + 23.918 / 60 = 14.3986333333333.
    EXPECT_EQ(Edit("Wsirka")->text(), "50.4656666666667");
    EXPECT_EQ(Edit("Wdelka")->text(), "14.3986333333333");

    // in the degree form, through the field's context menu
    Click("RadioDegree");
    QGuiApplication::clipboard()->setText("50°27′56,419″ s. š., 14°23′55,054″ v. d.");
    ChooseFromContextMenu(Edit("Wl_m"), [](QMenu* menu) {
        // "edit-paste" is the object name Qt gives the paste action in a line edit's standard
        // menu. Searching by it does not depend on the language of the menu.
        return menu->findChild<QAction*>(QStringLiteral("edit-paste"));
    });
    // The seconds were pasted with a decimal comma and appear with a point, the decimal symbol of
    // this form's locale. The conversion can therefore read back what the paste wrote.
    EXPECT_EQ(Edit("Wfi_v")->text(), "56.419");
    EXPECT_EQ(Edit("Wl_s")->text(), "14");
    EXPECT_EQ(Edit("Wl_v")->text(), "55.054");
    EXPECT_TRUE(dialogs_.Errors.empty());

    // one number is pasted by the field itself
    Click("RadioDecimal");
    Edit("Wsirka")->clear();
    QGuiApplication::clipboard()->setText("49.5");
    Edit("Wsirka")->setFocus();
    QTest::keyClick(Edit("Wsirka"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit("Wsirka")->text(), "49.5");
    // The longitude still holds the value from the first paste, so pasting one number did not
    // touch the neighbouring field.
    EXPECT_EQ(Edit("Wdelka")->text(), "14.3986333333333");
}

// Both hemisphere letters name latitudes, so the text cannot be a pair. The reader's message
// appears once, and the field keeps its earlier text instead of receiving the unreadable one.
TEST_F(FormTest, AnUnreadablePasteShowsTheReadersMessage) {
    QGuiApplication::clipboard()->setText("50.1N 14.2S");
    Edit("Wsirka")->setFocus();
    QTest::keyClick(Edit("Wsirka"), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(dialogs_.Errors.size(), 1u);
    EXPECT_EQ(dialogs_.Errors[0], "'50.1N 14.2S': obě souřadnice jsou zeměpisné šířky (N/S)");
    EXPECT_EQ(Edit("Wsirka")->text(), "50.465671925");
}

TEST_F(FormTest, PastingAnSjtskPairOnTheFourthTab) {
    Get<QTabWidget>("PageControl1")->setCurrentIndex(InverseTab);
    QGuiApplication::clipboard()->setText("Y: 738666,78, X: 1001120,17");
    Edit("ZJ2")->setFocus();
    QTest::keyClick(Edit("ZJ2"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit("ZJ1")->text(), "738666.78");
    EXPECT_EQ(Edit("ZJ2")->text(), "1001120.17");
}

// Copies the result of each direction in several notations through the "Kopírovat jako" menu. The
// conversions come first because the copied text is made from the point in the result fields.
TEST_F(FormTest, ResultFieldsCopyTheirPointAsEachNotation) {
    Click("Button1");
    ChooseFromContextMenu(Edit("Jx"), [](QMenu* menu) {
        return menu->findChild<QAction*>(QStringLiteral("EPSG5514"));
    });
    // This notation puts the Jy value first and rounds to three decimals: -738666.781786143
    // becomes -738666.782, and -1001120.16794044 becomes -1001120.168.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-738666.782 -1001120.168");

    Get<QTabWidget>("PageControl1")->setCurrentIndex(InverseTab);
    Click("Button1");
    ChooseFromContextMenu(Edit("ZWsirka"), [](QMenu* menu) {
        auto* copyAs = menu->findChild<QMenu*>(QStringLiteral("CopyAs"));
        EXPECT_EQ(copyAs->title(), QStringLiteral("Kopírovat jako"));
        return copyAs->findChild<QAction*>(QStringLiteral("Geocaching"));
    });
    // The minutes are rounded to three decimals: 0.46567192 × 60 = 27.94032 gives 27.940. It is
    // the same notation that PastingAWholePairFillsBothFields reads in.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "N 50° 27.940 E 014° 23.918");
    ChooseFromContextMenu(Edit("ZWdelka"), [](QMenu* menu) {
        return menu->findChild<QMenu*>(QStringLiteral("CopyAs"))
            ->findChild<QAction*>(QStringLiteral("MGRS"));
    });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "33U VR 57319 90581");
    // a Bessel latitude and longitude is no WGS84 point of a grid
    ChooseFromContextMenu(Edit("ZJsirka"), [](QMenu* menu) {
        auto* copyAs = menu->findChild<QMenu*>(QStringLiteral("CopyAs"));
        EXPECT_EQ(copyAs->findChild<QAction*>(QStringLiteral("UTM")), nullptr);
        // The helper fails on a null action, so the lambda returns a notation that this menu does
        // offer after checking that the UTM one is absent.
        return copyAs->findChild<QAction*>(QStringLiteral("Degrees"));
    });
}

// Covers two spellings of the same UTM position, plain and with the letters E and N, and then a
// reference that contradicts itself.
TEST_F(FormTest, PastingAGridReferenceFillsTheWgsFields) {
    // cct -I +proj=utm +zone=33 +ellps=WGS84 gives 50.470889469960 14.283062011781
    for (const char* text : {"33U 449123 5591234", "UTM 33U E 449123 N 5591234"}) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        Edit("Wsirka")->setFocus();
        QTest::keyClick(Edit("Wsirka"), Qt::Key_V, Qt::ControlModifier);
        EXPECT_NEAR(Edit("Wsirka")->text().toDouble(), 50.470889469960, 1e-11) << text;
        EXPECT_NEAR(Edit("Wdelka")->text().toDouble(), 14.283062011781, 1e-11) << text;
    }
    // Band T covers latitudes 40° to 48° north, while the northing 5591234 lies at about 50.47°,
    // in band U. The zone letter and the number disagree, so the paste is refused.
    QGuiApplication::clipboard()->setText(QStringLiteral("33T 449123 5591234"));
    Edit("Wsirka")->setFocus();
    QTest::keyClick(Edit("Wsirka"), Qt::Key_V, Qt::ControlModifier);
    // Exactly one error in total, so the two pastes in the loop above raised none.
    ASSERT_EQ(dialogs_.Errors.size(), 1u);
    EXPECT_EQ(dialogs_.Errors[0],
              "'33T 449123 5591234': severní souřadnice „5591234“ neleží v šířkovém pásmu „T“");
}

// Follows the choice between decimal and degree input through the enabled fields and the state,
// and then converts from degrees. Switching must not erase text, which is why a marker word is
// typed first.
TEST_F(FormTest, InputModeEnablesTheMatchingFields) {
    Edit("Wsirka")->setText("typed");
    Click("RadioDegree");
    EXPECT_FALSE(Get<QRadioButton>("RadioDecimal")->isChecked());
    EXPECT_FALSE(form_->State().RadioDecimal);
    EXPECT_FALSE(Edit("Wsirka")->isEnabled());
    EXPECT_FALSE(Edit("Wdelka")->isEnabled());
    for (const char* name : {"Wfi_s", "Wfi_m", "Wfi_v", "Wl_s", "Wl_m", "Wl_v"}) {
        EXPECT_TRUE(Edit(name)->isEnabled()) << name;
    }
    // The frame around the two buttons reacts to nothing.
    QTest::mouseClick(Get<QWidget>("Format"), Qt::LeftButton, {}, QPoint(385, 30));
    EXPECT_TRUE(Get<QRadioButton>("RadioDegree")->isChecked());
    EXPECT_TRUE(Edit("Wfi_s")->isEnabled());

    // The separator buttons are a group of their own.
    Click("RadioButton3");
    EXPECT_TRUE(Get<QRadioButton>("RadioDegree")->isChecked());
    EXPECT_FALSE(Get<QRadioButton>("RadioButton1")->isChecked());

    Click("RadioDecimal");
    EXPECT_TRUE(Edit("Wsirka")->isEnabled());
    EXPECT_FALSE(Edit("Wfi_s")->isEnabled());
    // The marker survived both switches, so disabling a field leaves its text alone.
    EXPECT_EQ(Edit("Wsirka")->text(), "typed");
    EXPECT_TRUE(Get<QRadioButton>("RadioButton3")->isChecked());

    // Degrees, minutes and seconds typed and converted.
    Click("RadioDegree");
    QTest::keyClicks(Edit("Wfi_s"), "50");
    QTest::keyClicks(Edit("Wfi_m"), "75");
    QTest::keyClicks(Edit("Wfi_v"), "0");
    QTest::keyClicks(Edit("Wl_s"), "14");
    QTest::keyClicks(Edit("Wl_m"), "30");
    QTest::keyClicks(Edit("Wl_v"), "0");
    Click("Button1");
    // Minutes above 59 are accepted and carried over: 50 + 75 / 60 = 51.25. The result is written
    // into the disabled decimal field.
    EXPECT_EQ(Edit("Wsirka")->text(), "51.25");
    EXPECT_EQ(Edit("Wdelka")->text(), "14.5");
    EXPECT_FALSE(Edit("Jx")->text().isEmpty());
}

// The "?" button leads to the help page from the second tab. Button1 is shared by all tabs and
// acts on the current one, so on the help page it must neither convert nor show a message.
TEST_F(FormTest, QuestionMarkShowsTheHelpTab) {
    auto* tabs = Get<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(1);
    Click("Button2");
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(tabs->currentWidget()->objectName(), "TabSheet3");
    // On the help tab "Převeď" does nothing.
    Click("Button1");
    EXPECT_TRUE(Edit("Jx")->text().isEmpty());
    EXPECT_TRUE(dialogs_.Messages.empty());
}

// An unreadable field stops the conversion at that point. What had been written before stays, the
// rest is not computed, and a corrected input then converts without a further error.
TEST_F(FormTest, AnErrorIsShownAndTheWindowStaysUsable) {
    Click("RadioDegree");
    Edit("Wfi_s")->setText("50");
    Edit("Wfi_m")->setText("30");
    Edit("Wfi_v")->setText("0");
    Edit("Wl_s")->setText("14°");
    Click("Button1");
    ASSERT_EQ(dialogs_.Errors.size(), 1u);
    EXPECT_EQ(dialogs_.Errors[0], "'14°' is not a valid floating point value");
    // The latitude was written before the error and stays.
    EXPECT_EQ(Edit("Wsirka")->text(), "50.5");
    EXPECT_TRUE(Edit("Jx")->text().isEmpty());
    EXPECT_TRUE(form_->isVisible());

    Edit("Wl_s")->setText("14");
    Edit("Wl_m")->setText("0");
    Edit("Wl_v")->setText("0");
    Click("Button1");
    // The count is still one, so the second conversion added no error to the first.
    EXPECT_EQ(dialogs_.Errors.size(), 1u);
    EXPECT_EQ(Edit("Wdelka")->text(), "14");
    EXPECT_FALSE(Edit("Jx")->text().isEmpty());
}

// The error box opens over a window that already shows what the handler wrote before the error.
TEST_F(FormTest, TheErrorBoxOpensOverTheFieldsWrittenBeforeIt) {
    // Typed is entered in order into a form that the cases share. Shown lists fields with the text
    // they must have at the moment the error box opens, not after it has closed.
    struct Case {
        std::vector<std::pair<const char*, QString>> Typed;  // degrees, minutes, seconds
        QString Error;
        std::vector<std::pair<std::string, QString>> Shown;  // when the error box opens
    };
    const std::vector<Case> cases = {
        {{{"Wfi_s", "50"}, {"Wfi_m", "30"}, {"Wfi_v", "0"}, {"Wl_s", "14°"}},
         "'14°' is not a valid floating point value",
         {{"Wsirka", "50.5"}, {"Wdelka", "14.3986261361111"}, {"Jx", ""}}},
        {{{"Wfi_s", "50"},
          {"Wfi_m", "75"},
          {"Wfi_v", "0"},
          {"Wl_s", "14"},
          {"Wl_m", "30"},
          {"Wl_v", "x"}},
         "'x' is not a valid floating point value",
         {{"Wsirka", "51.25"}, {"Wdelka", "14.3986261361111"}, {"Jx", ""}}},
    };
    Click("RadioDegree");
    for (const Case& c : cases) {
        for (const auto& [name, text] : c.Typed) {
            Edit(name)->setText(text);
        }
        std::vector<std::pair<std::string, QString>> seen;
        // Runs while the box opens and reads the widgets at that moment. It refers to locals of
        // this iteration, so each case installs its own callback before the click.
        dialogs_.WhenShown = [&](const std::string& kind) {
            ASSERT_EQ(kind, "error");
            for (const auto& [name, text] : c.Shown) {
                seen.emplace_back(name, Edit(name.c_str())->text());
            }
        };
        // The form and the dialogs are shared by the cases, so the earlier error is removed to let
        // the next comparison expect exactly one.
        dialogs_.Errors.clear();
        Click("Button1");
        EXPECT_EQ(dialogs_.Errors, std::vector<std::string>{c.Error.toStdString()});
        EXPECT_EQ(seen, c.Shown);
    }
}

// The decimal symbol is taken over when the form receives a LocaleChange event, not each time a
// number is read. From then on both reading and writing use it.
TEST_F(FormTest, DecimalSymbolFollowsTheLocale) {
    QLocale locale = QLocale::c();
    // The lambda refers to the local variable, so assigning another locale below changes what the
    // form will be told the next time it asks.
    form_->SetLocaleSource([&locale] { return locale; });
    locale = QLocale(QLocale::Czech, QLocale::Czechia);
    EXPECT_EQ(form_->State().DecimalSymbol, ".");  // not before the change is announced
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(form_.get(), &change);
    EXPECT_EQ(form_->State().DecimalSymbol, ",");

    Click("Button1");
    // The default text was written with a point before the change and is not rewritten by the
    // event, so it no longer reads as a number under the comma.
    EXPECT_EQ(dialogs_.Errors,
              std::vector<std::string>{"'50.465671925' is not a valid floating point value"});
    Edit("Wsirka")->setText("50,465671925");
    Edit("Wdelka")->setText("14,3986261361111");
    Click("Button1");
    EXPECT_EQ(dialogs_.Errors.size(), 1u);
    EXPECT_EQ(Edit("Jx")->text(), "-1001120,16794044");
    EXPECT_EQ(Edit("Wfi_v")->text(), "56,4189300000083");

    EXPECT_EQ(DecimalSymbolOf(QLocale::c()), ".");
    EXPECT_EQ(DecimalSymbolOf(QLocale(QLocale::German, QLocale::Germany)), ",");
    // Without a symbol the point is used, and of several characters the first one counts. The
    // Arabic separator takes two bytes in UTF-8 and must come back whole, so the cut is made by
    // character and not by byte.
    EXPECT_EQ(DecimalSymbolFrom(""), ".");
    EXPECT_EQ(DecimalSymbolFrom("٫"), "٫");
    EXPECT_EQ(DecimalSymbolFrom(".,"), ".");
}

// Sets the application's default locale, which the form takes as the user's regional settings,
// for the life of one test.
class ScopedDefaultLocale {
  public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Puts back the locale that was the default before, also when the test leaves early through a
    // fatal check. Later tests rely on it, because a new form reads the default locale.
    ~ScopedDefaultLocale() { QLocale::setDefault(before_); }
    // Not copyable: a copy would restore the locale at the end of its own life, while the first
    // object still needs the changed one.
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

  private:
    // A default-constructed QLocale is a copy of the current default. Members are initialised
    // before the constructor's body runs, so this holds the old locale by the time setDefault
    // replaces it.
    QLocale before_;
};

// Not a FormTest, because that fixture replaces the locale source with the C locale. Here the form
// reads the default locale itself when it is built, and so starts with its default point written
// in the user's own notation.
TEST(CommaLocale, TheDefaultPointConvertsOnTheFirstClick) {
    // Must come before the form is created. It is also destroyed last, so the form lives its whole
    // life under the Czech locale.
    const ScopedDefaultLocale czech(QLocale(QLocale::Czech, QLocale::Czechia));
    ScriptedDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto edit = [&form](const char* name) { return form.findChild<QLineEdit*>(name); };
    EXPECT_EQ(form.State().DecimalSymbol, ",");
    EXPECT_EQ(edit("Wsirka")->text(), "50,465671925");
    EXPECT_EQ(edit("Wdelka")->text(), "14,3986261361111");
    EXPECT_EQ(edit("ZJ1")->text(), "-1001120,16794044");
    EXPECT_EQ(edit("ZJ2")->text(), "-738666,781786143");

    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.Errors.empty());
    // The same digits that ConvertClickFillsTheResultFields expects, with a comma in place of the
    // point: the locale changes the notation and not the calculation.
    const std::vector<std::pair<const char*, QString>> results = {
        {"Wfi_s", "50"},
        {"Wfi_m", "27"},
        {"Wfi_v", "56,4189300000083"},
        {"Wl_s", "14"},
        {"Wl_m", "23"},
        {"Wl_v", "55,0540899999579"},
        {"Jsirka", "50,4664986596349"},
        {"Jdelka", "14,3997449966713"},
        {"Jx", "-1001120,16794044"},
        {"Jy", "-738666,781786143"},
        {"Jfi_v", "59,3951746856436"},
        {"Jl_v", "59,0819880166809"},
    };
    for (const auto& [name, text] : results) {
        EXPECT_EQ(edit(name)->text(), text) << name;
    }

    // Only the default texts were rewritten: a point typed by hand is still not this user's
    // decimal symbol.
    edit("Wsirka")->setText("50.465671925");
    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(dialogs.Errors,
              std::vector<std::string>{"'50.465671925' is not a valid floating point value"});
}

// Follows the second tab from picking the files to the written output: a cancelled dialog, the
// proposed output name, the save dialog, a missing layout, and a conversion with semicolons.
TEST_F(FormTest, FilePickersAndTheSecondTab) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString input = folder.filePath("body.txt");
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1, 14.567, 50.345\n");
    }

    // Cancelled: nothing changes.
    QTest::mouseDClick(Edit("Edit_Input"), Qt::LeftButton);
    EXPECT_EQ(Edit("Edit_Input")->text(), "Dvojklikem vložíte jméno souboru");
    EXPECT_EQ(dialogs_.OpenShownWith.size(), 1u);

    dialogs_.OpenAnswers = {input.toStdString()};
    QTest::mouseDClick(Edit("Edit_Input"), Qt::LeftButton);
    EXPECT_EQ(Edit("Edit_Input")->text(), input);
    // The proposal keeps the folder and the extension and adds _jtsk to the name: body.txt becomes
    // body_jtsk.txt.
    EXPECT_EQ(Edit("Edit_Output")->text(), folder.filePath("body_jtsk.txt"));

    // "...." offers the name in the field and takes the one confirmed.
    const QString output = folder.filePath("výsledek.csv");
    dialogs_.SaveAnswers = {output.toStdString()};
    Click("Button3");
    EXPECT_EQ(dialogs_.SaveShownWith.back(), folder.filePath("body_jtsk.txt").toStdString());
    EXPECT_EQ(Edit("Edit_Output")->text(), output);

    Get<QTabWidget>("PageControl1")->setCurrentIndex(1);
    Click("Button1");
    // ComboBox1 has no layout chosen yet, so the user gets a plain message and no output file is
    // created.
    EXPECT_EQ(dialogs_.Messages, std::vector<std::string>{"Vyber formát vstupního souboru"});
    EXPECT_FALSE(QFile::exists(output));

    Get<QComboBox>("ComboBox1")->setCurrentIndex(0);
    Click("RadioButton2");
    Click("Button1");
    EXPECT_EQ(dialogs_.Messages.size(), 1u);
    QFile result(output);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QByteArray content = result.readAll();
    EXPECT_TRUE(content.startsWith("1;")) << content.toStdString();
    EXPECT_TRUE(content.endsWith("\r\n")) << content.toStdString();
    // The first tab is not touched by the file conversion.
    EXPECT_TRUE(Edit("Jx")->text().isEmpty());

    // A prompt typed over the chosen layout counts as no layout.
    Get<QComboBox>("ComboBox1")->setEditText("něco");
    // The output exists since the previous conversion, so the command asks before it goes on. The
    // answer Yes lets it reach the check of the layout.
    dialogs_.ConfirmAnswers = {true};
    Click("Button1");
    EXPECT_EQ(dialogs_.Messages.size(), 2u);
    EXPECT_EQ(form_->State().ComboBox1, -1);
}

// The wait cursor is up while a file is converted, and gone on every way out of the command,
// before an error box opens; the keyboard conversion does not show it.
TEST_F(FormTest, TheWaitCursorLastsAsLongAsTheFileConversion) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString input = folder.filePath("body.txt");
    const QString output = folder.filePath("body_jtsk.txt");
    // The output file is created beforehand as well, so that the command has to ask before
    // overwriting. That question gives the test a moment in the middle of the command to look at
    // the cursor.
    for (const QString& name : {input, output}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1, 14.567, 50.345\n");
    }
    dialogs_.OpenAnswers = {input.toStdString()};
    QTest::mouseDClick(Edit("Edit_Input"), Qt::LeftButton);
    ASSERT_EQ(Edit("Edit_Output")->text(), output);

    // Names the application's override cursor, which is null when none is set. A wait cursor left
    // on a single widget would not be seen here.
    const auto cursor = [] {
        const QCursor* shown = QApplication::overrideCursor();
        if (shown == nullptr) {
            return "none";
        }
        return shown->shape() == Qt::WaitCursor ? "wait" : "other";
    };
    // One run of Button1: the tab and layout it starts from, whether the question fails, and the
    // boxes expected in order, each paired with the cursor at the time.
    struct Case {
        const char* Name;
        int Tab;
        int Layout;
        bool FailOnConfirm;  // the error of a failing disk, say, in the middle of the command
        std::vector<std::string> Seen;  // each box as it opened, with the cursor then
    };
    // The question comes before the check of the layout, hence two boxes in the second case. In
    // the third the cursor must be gone again before the error box opens. The last row fails on
    // the "x" typed below and shows that a keyboard conversion sets no wait cursor.
    const std::vector<Case> cases = {
        {"converted", FileTab, 0, false, {"confirm wait"}},
        {"no layout chosen", FileTab, -1, false, {"confirm wait", "message wait"}},
        {"error", FileTab, 0, true, {"confirm wait", "error none"}},
        {"keyboard conversion", KeyboardTab, 0, false, {"error none"}},
    };
    Edit("Wsirka")->setText("x");
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        dialogs_.WhenShown = [&](const std::string& kind) {
            // Recorded before the throw, so the failing case still lists its question.
            seen.push_back(kind + " " + cursor());
            if (kind == "confirm" && c.FailOnConfirm) {
                // Thrown out of Confirm into the running command. The form must catch it, take the
                // cursor down and show the error box, which calls this function a second time.
                throw std::runtime_error("disk gone");
            }
        };
        // Assigned and not appended: in the failing case the callback throws before the answer is
        // taken, and a leftover answer must not pile up for the next run.
        dialogs_.ConfirmAnswers = {true};
        Get<QTabWidget>("PageControl1")->setCurrentIndex(c.Tab);
        Get<QComboBox>("ComboBox1")->setCurrentIndex(c.Layout);
        Click("Button1");
        EXPECT_EQ(seen, c.Seen) << c.Name;
        EXPECT_STREQ(cursor(), "none") << c.Name;
    }
    QFile result(output);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_TRUE(result.readAll().startsWith("1,")) << "the first case converts the file";
}

// The way back from typed coordinates, its tolerance of order and sign, and file pickers that are
// separate from those of the second tab. The checks on the first two tabs show that the shared
// Button1 and the pickers leave their fields alone.
TEST_F(FormTest, TheFourthTabConvertsTheTypedPairAndPicksItsFiles) {
    auto* tabs = Get<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(InverseTab);
    Click("Button1");
    EXPECT_TRUE(dialogs_.Errors.empty());
    // The default pair is the printed result for the default point of the first tab, so the way
    // back has to return to 50.465671925 and 14.3986261361111. The comparison stops after eight
    // decimals because the rounded input does not fix the last digits.
    EXPECT_TRUE(Edit("ZWsirka")->text().startsWith("50.46567192"))
        << Edit("ZWsirka")->text().toStdString();
    EXPECT_TRUE(Edit("ZWdelka")->text().startsWith("14.39862613"))
        << Edit("ZWdelka")->text().toStdString();
    EXPECT_EQ(Edit("ZWfi_m")->text(), "27");
    EXPECT_TRUE(Edit("ZJsirka")->text().startsWith("50.46649865"))
        << Edit("ZJsirka")->text().toStdString();
    // The first tab is not touched.
    EXPECT_TRUE(Edit("Jx")->text().isEmpty());
    EXPECT_TRUE(Edit("Wfi_s")->text().isEmpty());

    // A pair typed by hand in the Czech order, Y first.
    Edit("ZJ1")->setText("738666.781786143");
    Edit("ZJ2")->setText("1001120.16794044");
    const QString before = Edit("ZWsirka")->text();
    // Cleared first, so that a conversion which did nothing could not pass on the old value.
    Edit("ZWsirka")->clear();
    Click("Button1");
    EXPECT_EQ(Edit("ZWsirka")->text(), before);

    // Mixed signs: the error box, and the results stay as they were.
    Edit("ZJ1")->setText("-738666");
    Click("Button1");
    EXPECT_EQ(dialogs_.Errors, std::vector<std::string>{"'-738666', '1001120.16794044': "
                                                        "souřadnice S-JTSK mají různá znaménka"});
    EXPECT_EQ(Edit("ZWsirka")->text(), before);
    EXPECT_TRUE(form_->isVisible());

    // Its own file pickers; the second tab's stay as they were.
    dialogs_.OpenAnswers = {"/data/plan.txt"};
    QTest::mouseDClick(Edit("ZEdit_Input"), Qt::LeftButton);
    EXPECT_EQ(Edit("ZEdit_Input")->text(), "/data/plan.txt");
    EXPECT_EQ(Edit("ZEdit_Output")->text(), "/data/plan_wgs84.txt");
    EXPECT_EQ(Edit("Edit_Input")->text(), "Dvojklikem vložíte jméno souboru");
    // The choices of its file section reach the state when a handler runs.
    Click("ZCheckPlanar");
    Click("ZCheckWgs");
    Get<QComboBox>("ZSeparator")->setCurrentIndex(2);
    Click("ZCheckHeader");
    Get<QComboBox>("ZFormat")->setCurrentIndex(GpxFormat);
    dialogs_.SaveAnswers = {"/data/zpet.txt"};
    Click("ZButton3");
    // The field held plan_wgs84.txt before. Choosing GPX changed the extension of the proposal,
    // and the save dialog is offered the changed name.
    EXPECT_EQ(dialogs_.SaveShownWith, std::vector<std::string>{"/data/plan_wgs84.gpx"});
    EXPECT_EQ(Edit("ZEdit_Output")->text(), "/data/zpet.txt");
    EXPECT_TRUE(Edit("Edit_Output")->text().isEmpty());
    const WindowState& state = form_->State();
    EXPECT_TRUE(state.ZCheckPlanar);
    EXPECT_FALSE(state.ZCheckWgs);
    EXPECT_TRUE(state.ZCheckHeader);
    EXPECT_EQ(state.ZSeparator, 2);
    EXPECT_EQ(state.ZFormat, GpxFormat);
}

// Converts a real file on the fourth tab and follows how the output format steers the proposed
// name and the column choices, and how a second run asks before overwriting.
TEST_F(FormTest, TheFourthTabConvertsItsFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString input = folder.filePath("plan.txt");
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1, -738666.781786143, -1001120.16794044\n");
    }
    Get<QTabWidget>("PageControl1")->setCurrentIndex(InverseTab);
    dialogs_.OpenAnswers = {input.toStdString()};
    QTest::mouseDClick(Edit("ZEdit_Input"), Qt::LeftButton);
    const QString output = folder.filePath("plan_wgs84.txt");
    EXPECT_EQ(Edit("ZEdit_Output")->text(), output);

    // GPX: the column choices do not apply and are shown so; the proposal takes .gpx.
    auto* format = Get<QComboBox>("ZFormat");
    format->setCurrentIndex(GpxFormat);
    EXPECT_EQ(Edit("ZEdit_Output")->text(), folder.filePath("plan_wgs84.gpx"));
    for (const char* name : {"ZLabel4", "ZCheckWgs", "ZCheckGeographic", "ZCheckPlanar",
                             "ZCheckHeader", "ZLabel6", "ZSeparator"}) {
        EXPECT_FALSE(Get<QWidget>(name)->isEnabled()) << name;
    }
    // Going back to text restores the .txt name and enables the column choices again, so switching
    // between the formats loses nothing.
    format->setCurrentIndex(TextFormat);
    EXPECT_EQ(Edit("ZEdit_Output")->text(), output);
    EXPECT_TRUE(Get<QWidget>("ZCheckWgs")->isEnabled());

    // The wait cursor shows while the file is converted.
    const auto cursor = [] {
        const QCursor* shown = QApplication::overrideCursor();
        return shown != nullptr && shown->shape() == Qt::WaitCursor;
    };
    // The output does not exist yet, so this run asks nothing.
    Click("Button1");
    QFile result(output);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The columns are id, longitude and latitude with nine decimals. The trailing comma closes the
    // latitude column with nothing after it, since the input line has no further text.
    EXPECT_EQ(result.readAll(), "1,14.398626136,50.465671925,\r\n");
    // Closed before the next click, so the test holds no open handle on the file that the command
    // is about to consider overwriting.
    result.close();
    std::vector<bool> waiting;
    dialogs_.WhenShown = [&](const std::string&) { waiting.push_back(cursor()); };
    Click("Button1");  // the output exists now: asked, answered No
    // Exactly one box opened, and the wait cursor was up at that moment. The line after it shows
    // that the cursor is also taken down when the user answers No.
    EXPECT_EQ(waiting, std::vector<bool>{true});
    EXPECT_FALSE(cursor());
    EXPECT_TRUE(dialogs_.Errors.empty());
    // The second tab's input is not this tab's.
    EXPECT_EQ(form_->State().OpenDialog1FileName, "");
}

// The way back's input layout: a choice in the free corner of the file section, one item per
// row of the way back's layout table, each shown whole; a coordinate list then converts.
TEST_F(FormTest, TheFourthTabReadsACoordinateList) {
    auto* combo = Get<QComboBox>("ZLayout");
    auto* label = Get<QLabel>("ZLabelLayout");
    EXPECT_EQ(combo->parentWidget()->objectName(), "ZGroupBox4");
    EXPECT_EQ(label->parentWidget()->objectName(), "ZGroupBox4");
    EXPECT_EQ(label->text(), "Vstup:");
    ASSERT_EQ(combo->count(), static_cast<int>(InverseLayouts().size()));
    EXPECT_EQ(combo->itemText(0), "id A B");
    EXPECT_EQ(combo->itemText(1), "Seznam");
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->font(), Get<QComboBox>("ZFormat")->font());
    Get<QTabWidget>("PageControl1")->setCurrentIndex(InverseTab);
    QApplication::processEvents();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The part of the list box that is left for text once the style has drawn its frame and arrow.
    // Comparing with the full width would let a clipped item pass.
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i) {
        EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), field.width())
            << combo->itemText(i).toStdString();
    }

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString input = folder.filePath("plan.txt");
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A coordinate list has the number, Y and X as positive values, then a height and a note,
        // separated by runs of spaces.
        file.write("4001  738666.78  1001120.17  250.31  kostel\n");
    }
    dialogs_.OpenAnswers = {input.toStdString()};
    QTest::mouseDClick(Edit("ZEdit_Input"), Qt::LeftButton);
    combo->setCurrentIndex(1);
    EXPECT_EQ(form_->State().ZLayout, 1);
    Click("Button1");
    EXPECT_TRUE(dialogs_.Messages.empty());
    QFile result(folder.filePath("plan_wgs84.txt"));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The text after the coordinates is carried over as it stood, including its double spaces. The
    // longitude ends in 165 and not 136 as in the previous test, because the input is rounded to
    // centimetres and lies about 2 mm away.
    EXPECT_EQ(result.readAll(), "4001,14.398626165,50.465671909,  250.31  kostel\r\n");

    combo->setCurrentIndex(0);
    EXPECT_EQ(form_->State().ZLayout, 0);
}

// The button closes the window but does not delete it. The form belongs to form_, so its
// visibility can still be read afterwards.
TEST_F(FormTest, KonecClosesTheWindow) {
    Click("BitBtn1");
    EXPECT_FALSE(form_->isVisible());
}

}  // namespace
}  // namespace quelbex

int main(int argc, char** argv) {
    // Headless, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is constructed, so the variable has to be
    // set before it. The object must also exist before the first widget is made, and it outlives
    // them because the tests run inside this function.
    QApplication app(argc, argv);
    // The point as the decimal symbol unless a test says otherwise, whatever the machine's
    // regional settings.
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    // Returns non-zero when a test failed, which is how the caller of the program learns the
    // result.
    return RUN_ALL_TESTS();
}
