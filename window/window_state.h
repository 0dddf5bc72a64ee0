// The window as data: everything the commands read and write, and nothing they don't. The Qt
// form draws this structure and copies back what the user changed by hand; the commands never
// see a widget.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "transform/angle.h"
#include "transform/conversion_method.h"
#include "transform/inverse_conversion.h"
#include "transform/point_conversion.h"

namespace quelbex {

struct EditField {
    std::string Text;  // UTF-8
    bool Enabled = true;
};

// Index of a tab of PageControl1.
enum TabIndex : int { KeyboardTab = 0, FileTab = 1, HelpTab = 2, InverseTab = 3 };

// The fourth tab's output file formats, in the order of ZFormat's items, which are the way back's
// rows of the conversions table (ConversionAt).
enum InverseFormatIndex : int { TextFormat = 0, GpxFormat = 1 };

// The second tab's output file formats, in the order of ComboBox2's items, which are the forward
// rows of the conversions table (ConversionAt): the columns' text, or the surveyor's coordinate
// list.
enum FileFormatIndex : int { ColumnsFormat = 0, PointListFormat = 1 };

inline constexpr std::string_view kEditInputPrompt = "Dvojklikem vložíte jméno souboru";
inline constexpr std::string_view kComboBox1Prompt = "Vyber formát vstupního souboru";

struct WindowState {
    // GroupBox1 "WGS84": the point to convert.
    EditField Wsirka{"50.465671925", true};
    EditField Wdelka{"14.3986261361111", true};
    EditField Wfi_s{"", false};
    EditField Wfi_m{"", false};
    EditField Wfi_v{"", false};
    EditField Wl_s{"", false};
    EditField Wl_m{"", false};
    EditField Wl_v{"", false};
    // Only with the ČÚZK method: the point's ETRS89 ellipsoidal height h, metres.
    EditField Wvyska{"0", true};

    // Krovak_geodetic "S-JTSK": the results, editable in both input modes.
    EditField Jsirka;
    EditField Jdelka;
    EditField Jx;
    EditField Jy;
    EditField Jfi_s;
    EditField Jfi_m;
    EditField Jfi_v;
    EditField Jl_s;
    EditField Jl_m;
    EditField Jl_v;
    // Only with the ČÚZK method: the normal height H in Bpv, metres.
    EditField Jvyska;

    // TabSheet2 "Převod souboru".
    EditField Edit_Input{std::string(kEditInputPrompt), true};
    EditField Edit_Output;

    bool RadioDecimal = true;  // RadioDegree is always its opposite
    // The column groups' boxes (their rows in ColumnGroups() name them): planar, geographic
    // S-JTSK, WGS84.
    bool CheckBox1 = true;
    bool CheckBox2 = false;
    bool CheckBox3 = false;
    bool CheckBox4 = false;  // header line
    bool CheckBox5 = false;  // third quadrant
    // The separators (their rows in kSeparators name them): comma, semicolon, tab.
    bool RadioButton1 = true;
    bool RadioButton2 = false;
    bool RadioButton3 = false;
    bool CheckBoxVysky = false;  // with the ČÚZK method: the first field of the rest is h
    int ComboBox1 = -1;          // -1 none, else the row of Layouts()
    int PageControl1 = KeyboardTab;

    // The second tab's output format, a FileFormatIndex.
    int ComboBox2 = ColumnsFormat;

    // The input file; empty before the first choice. (SaveDialog1 always opens on the text of
    // Edit_Output, so it keeps no name here.)
    std::string OpenDialog1FileName;

    // TabSheet4 "S-JTSK → WGS84", the way back. Its controls carry a Z (zpět, back) before the
    // name of their counterpart on the first two tabs.
    // The S-JTSK pair in any notation, in the order typed; the default is the first tab's result
    // for its default point, so that the first press leads back to it.
    EditField ZJ1{"-1001120.16794044", true};
    EditField ZJ2{"-738666.781786143", true};
    // Only with the ČÚZK method: the normal height H typed with the pair, and the ETRS89
    // ellipsoidal height h of the result.
    EditField ZJvyska{"0", true};
    EditField ZWvyska;
    // The results: the WGS84 point in both notations, and the Bessel latitude and longitude.
    EditField ZWsirka;
    EditField ZWdelka;
    EditField ZWfi_s;
    EditField ZWfi_m;
    EditField ZWfi_v;
    EditField ZWl_s;
    EditField ZWl_m;
    EditField ZWl_v;
    EditField ZJsirka;
    EditField ZJdelka;
    // Its file section: a file of id, S-JTSK pair, rest into WGS84.
    EditField ZEdit_Input{std::string(kEditInputPrompt), true};
    EditField ZEdit_Output;
    // The way back's column groups (named in InverseColumnGroups()): WGS84 longitude and
    // latitude, Bessel longitude and latitude, X and Y as understood.
    bool ZCheckWgs = true;
    bool ZCheckGeographic = false;
    bool ZCheckPlanar = false;
    bool ZCheckHeader = false;
    bool ZCheckVysky = false;  // with the ČÚZK method: the first field of the rest is H
    int ZSeparator = 0;        // the row of kSeparators
    int ZFormat = TextFormat;
    // The input's layout: the row of InverseLayouts() (id, A, B, or the coordinate list), the
    // item of ZLayout.
    int ZLayout = 0;
    // The fourth tab's own input file, so that choosing it never changes what the second tab
    // converts.
    std::string ZOpenDialogFileName;

    // The method of every conversion, chosen by the one tick shown on the first, second and
    // fourth tabs; the published one at start, as the window always was.
    ConversionMethod Method = ConversionMethod::Published;

    // Working storage of both conversions; kept from one command to the next.
    PointConversion Conversion;
    InverseConversion Inverse;
    DmsAngle Dms;

    // One character of the user's regional settings, UTF-8.
    std::string DecimalSymbol = ".";
};

struct NamedCheckBox {
    std::string_view Name;  // the control's objectName
    bool WindowState::*Checked;
};

// Every check box of the window whose tick the state holds, under its control name; a column
// group's row names its box here.
inline constexpr std::array<NamedCheckBox, 11> kCheckBoxes{{
    {"CheckBox1", &WindowState::CheckBox1},
    {"CheckBox2", &WindowState::CheckBox2},
    {"CheckBox3", &WindowState::CheckBox3},
    {"CheckBox4", &WindowState::CheckBox4},
    {"CheckBox5", &WindowState::CheckBox5},
    {"CheckBoxVysky", &WindowState::CheckBoxVysky},
    {"ZCheckWgs", &WindowState::ZCheckWgs},
    {"ZCheckGeographic", &WindowState::ZCheckGeographic},
    {"ZCheckPlanar", &WindowState::ZCheckPlanar},
    {"ZCheckHeader", &WindowState::ZCheckHeader},
    {"ZCheckVysky", &WindowState::ZCheckVysky},
}};

// The second tab's separator buttons, named in the separators' rows.
struct NamedRadioButton {
    std::string_view Name;
    bool WindowState::*Checked;
};
inline constexpr std::array<NamedRadioButton, 3> kSeparatorButtons{{
    {"RadioButton1", &WindowState::RadioButton1},
    {"RadioButton2", &WindowState::RadioButton2},
    {"RadioButton3", &WindowState::RadioButton3},
}};

struct NamedEditField {
    std::string_view Name;  // the control's objectName
    EditField WindowState::*Field;
};

// Every edit field of the window under its control name, in the order of the layout.
inline constexpr std::array<NamedEditField, 38> kEditFields{{
    {"Wsirka", &WindowState::Wsirka},
    {"Wdelka", &WindowState::Wdelka},
    {"Wfi_s", &WindowState::Wfi_s},
    {"Wfi_m", &WindowState::Wfi_m},
    {"Wfi_v", &WindowState::Wfi_v},
    {"Wl_s", &WindowState::Wl_s},
    {"Wl_m", &WindowState::Wl_m},
    {"Wl_v", &WindowState::Wl_v},
    {"Wvyska", &WindowState::Wvyska},
    {"Jsirka", &WindowState::Jsirka},
    {"Jdelka", &WindowState::Jdelka},
    {"Jx", &WindowState::Jx},
    {"Jy", &WindowState::Jy},
    {"Jfi_s", &WindowState::Jfi_s},
    {"Jfi_m", &WindowState::Jfi_m},
    {"Jfi_v", &WindowState::Jfi_v},
    {"Jl_s", &WindowState::Jl_s},
    {"Jl_m", &WindowState::Jl_m},
    {"Jl_v", &WindowState::Jl_v},
    {"Jvyska", &WindowState::Jvyska},
    {"Edit_Input", &WindowState::Edit_Input},
    {"Edit_Output", &WindowState::Edit_Output},
    {"ZJ1", &WindowState::ZJ1},
    {"ZJ2", &WindowState::ZJ2},
    {"ZJvyska", &WindowState::ZJvyska},
    {"ZWvyska", &WindowState::ZWvyska},
    {"ZWsirka", &WindowState::ZWsirka},
    {"ZWdelka", &WindowState::ZWdelka},
    {"ZWfi_s", &WindowState::ZWfi_s},
    {"ZWfi_m", &WindowState::ZWfi_m},
    {"ZWfi_v", &WindowState::ZWfi_v},
    {"ZWl_s", &WindowState::ZWl_s},
    {"ZWl_m", &WindowState::ZWl_m},
    {"ZWl_v", &WindowState::ZWl_v},
    {"ZJsirka", &WindowState::ZJsirka},
    {"ZJdelka", &WindowState::ZJdelka},
    {"ZEdit_Input", &WindowState::ZEdit_Input},
    {"ZEdit_Output", &WindowState::ZEdit_Output},
}};

}  // namespace quelbex
