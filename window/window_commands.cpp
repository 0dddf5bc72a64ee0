/*
 * Carries out the window's commands as plain functions over the window state and a dialog
 * interface, so no widget is touched here. The typed conversions read field texts as numbers, run
 * the chosen method on a record kept in the state, and write the results back as texts. The file
 * conversions gather the state into a request and hand it to the file command, whose questions
 * come back through the dialogs. Pasting and copying translate between whole-pair notations and
 * the separate fields. Errors travel as exceptions up to RunHandler, so the order of reads and
 * writes in each command decides what the user still sees after a failure.
 */
#include "window/window_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include "fileconv/layouts.h"
#include "fileconv/methods.h"
#include "fileconv/output_options.h"
#include "fileconv/writers/column_groups.h"
#include "transform/angle.h"
#include "transform/conversion_method.h"
#include "transform/point_conversion.h"
#include "transform/point_notation.h"
#include "transform/sjtsk_notation.h"
#include "window/number_text.h"

namespace quelbex {
namespace {

// The split stays behind in state.Dms, which therefore holds the last angle written. After a point
// conversion that is the S-JTSK longitude.
void WriteDms(WindowState& state, double degrees, EditField& d, EditField& m, EditField& s) {
    state.Dms = SplitDegrees(degrees);
    d.Text = NumberToText(state.Dms.Degrees, state.DecimalSymbol);
    m.Text = NumberToText(state.Dms.Minutes, state.DecimalSymbol);
    s.Text = NumberToText(state.Dms.Seconds, state.DecimalSymbol);
}

// All three texts must be numbers, or TextToNumber throws. The sum is returned as Extended so that
// the caller can turn it into radians before rounding it to double.
Extended ReadDms(const WindowState& state, const EditField& d, const EditField& m,
                 const EditField& s) {
    const double degrees = TextToNumber(d.Text, state.DecimalSymbol);
    const double minutes = TextToNumber(m.Text, state.DecimalSymbol);
    const double seconds = TextToNumber(s.Text, state.DecimalSymbol);
    return DmsToDegrees(degrees, minutes, seconds);
}

// Routes the file command's questions to the window's dialogs.
class DialogHost : public FileCommandHost {
  public:
    // Keeps only a reference, so the dialogs must outlive the host. Both file commands build it on
    // the stack for the length of one run.
    explicit DialogHost(WindowDialogs& dialogs) : dialogs_(dialogs) {}

    bool Confirm(const std::string& text, const std::string& caption) override {
        return dialogs_.Confirm(text, caption);
    }
    void ShowMessage(const std::string& text) override { dialogs_.ShowMessage(text); }

  private:
    WindowDialogs& dialogs_;
};

// The ending of the way back's result for the output format at `format` in ZFormat's list.
std::string_view InverseOutputEnding(int format) {
    // A position outside the list, such as -1 for no selection, gives no row and falls back to the
    // first format. The list must therefore have at least one inverse row.
    const ConversionRow* row = ConversionAt(Direction::Inverse, format);
    return (row != nullptr ? row : ConversionAt(Direction::Inverse, 0))->FileEnding;
}

bool IsSeparator(char c) {
#ifdef _WIN32
    // The colon counts so that in "C:data.txt" the file name starts after the drive, not at the
    // "C".
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

// Turns every outcome but Converted into an exception. The caller then stops before it writes a
// result field, and the old results stay on show.
void ConvertPointByCuzk(PointConversion& record, double latitude, double longitude,
                        std::optional<double> height = std::nullopt) {
    if (ConvertWith(ConversionMethod::Cuzk, record, latitude, longitude, height) !=
        MethodOutcome::Converted) {
        throw std::runtime_error(std::string(kOutsideTableMessage));
    }
}

// The same rule for the way back: a point that was not converted leaves as an exception, never as
// a record to be read.
void ConvertInverseByCuzk(InverseConversion& record, double krovakX, double krovakY,
                          std::optional<double> height = std::nullopt) {
    if (ConvertInverseWith(ConversionMethod::Cuzk, record, krovakX, krovakY, height) !=
        MethodOutcome::Converted) {
        throw std::runtime_error(std::string(kOutsideTableMessage));
    }
}

// Heights are the ČÚZK method's: its fields show, and count, only with it.
bool UsesHeights(const WindowState& state) {
    return state.Method == ConversionMethod::Cuzk;
}

// The keyboard conversions, over a transformation that may take a height: `height` is the field
// it is read from (nullptr: none), `heightResult` the one the other system's height goes to.
template <class Convert>
void ConvertTypedPoint(WindowState& state, Convert convert, const EditField* height,
                       EditField* heightResult);
// Declared ahead because the public functions below instantiate both templates before their bodies
// appear. The bodies stand in a later unnamed namespace, which is the same one within a
// translation unit.
template <class Convert>
void ConvertTypedPair(WindowState& state, Convert convert, const EditField* height,
                      EditField* heightResult);

}  // namespace

// The lambda captures nothing and so converts to the plain function pointer. A PointConverter has
// no place for a height, which is why the ČÚZK lambda leaves it at its default, nullopt.
PointConverter PointConverterFor(ConversionMethod method) {
    if (method == ConversionMethod::Cuzk) {
        return [](PointConversion& r, double lat, double lon) { ConvertPointByCuzk(r, lat, lon); };
    }
    return ConvertPoint;
}

InverseConverter InverseConverterFor(ConversionMethod method) {
    if (method == ConversionMethod::Cuzk) {
        return [](InverseConversion& r, double x, double y) { ConvertInverseByCuzk(r, x, y); };
    }
    return ConvertInverse;
}

// The height route calls the template directly, since a PointConverter cannot carry a height. The
// other methods go through the overload below, and Wvyska and Jvyska are then neither read nor
// written.
void KeyboardConversion(WindowState& state) {
    if (UsesHeights(state)) {
        const auto convert = [](PointConversion& r, double lat, double lon,
                                std::optional<double> h) { ConvertPointByCuzk(r, lat, lon, h); };
        ConvertTypedPoint(state, convert, &state.Wvyska, &state.Jvyska);
        return;
    }
    KeyboardConversion(state, PointConverterFor(state.Method));
}

// The height fields swap roles against the first tab: the S-JTSK height ZJvyska is the input and
// ZWvyska takes the result.
void InverseKeyboardConversion(WindowState& state) {
    if (UsesHeights(state)) {
        const auto convert = [](InverseConversion& r, double x, double y, std::optional<double> h) {
            ConvertInverseByCuzk(r, x, y, h);
        };
        ConvertTypedPair(state, convert, &state.ZJvyska, &state.ZWvyska);
        return;
    }
    InverseKeyboardConversion(state, InverseConverterFor(state.Method));
}

// Wraps the three-argument function to fit the template. With both height fields null, the dropped
// fourth argument is always nullopt.
void KeyboardConversion(WindowState& state, PointConverter convert) {
    ConvertTypedPoint(
        state,
        [convert](PointConversion& r, double lat, double lon, std::optional<double>) {
            convert(r, lat, lon);
        },
        nullptr, nullptr);
}

void InverseKeyboardConversion(WindowState& state, InverseConverter convert) {
    ConvertTypedPair(
        state,
        [convert](InverseConversion& r, double x, double y, std::optional<double>) {
            convert(r, x, y);
        },
        nullptr, nullptr);
}

namespace {

// Works in three stages: read the input notation in use and fill in the other one, convert, then
// write the results. A failure in the conversion therefore leaves both input notations up to date
// beside the previous results.
template <class Convert>
void ConvertTypedPoint(WindowState& state, Convert convert, const EditField* height,
                       EditField* heightResult) {
    const std::string& symbol = state.DecimalSymbol;
    PointConversion& record = state.Conversion;

    // An unreadable height throws here, before the record or any field has changed.
    const std::optional<double> h =
        height != nullptr ? std::optional(TextToNumber(height->Text, symbol)) : std::nullopt;
    // The record keeps the point in degrees, as a file's reader does; the chain takes radians,
    // converted here once, from the degrees as typed or summed.
    double latitudeRadians = 0;
    double longitudeRadians = 0;
    // The radio button decides which notation is the source; the other one is overwritten from it.
    if (state.RadioDecimal) {
        // Both texts are read before any field is written.
        record.LatWgs = TextToNumber(state.Wsirka.Text, symbol);
        // If this text is not a number, the fields are untouched but the record already holds the
        // new latitude.
        record.LonWgs = TextToNumber(state.Wdelka.Text, symbol);
        latitudeRadians = DegreesToRadians(record.LatWgs);
        longitudeRadians = DegreesToRadians(record.LonWgs);
        WriteDms(state, record.LatWgs, state.Wfi_s, state.Wfi_m, state.Wfi_v);
        WriteDms(state, record.LonWgs, state.Wl_s, state.Wl_m, state.Wl_v);
    } else {
        // Here each coordinate is read and written in turn. With a good latitude and an unreadable
        // longitude, Wsirka shows the new latitude and Wdelka keeps its old text.
        const Extended latitude = ReadDms(state, state.Wfi_s, state.Wfi_m, state.Wfi_v);
        // Taken from the Extended sum, before the cast below rounds it to double for the record.
        latitudeRadians = DegreesToRadians(latitude);
        record.LatWgs = static_cast<double>(latitude);
        state.Wsirka.Text = NumberToText(latitude, symbol);
        const Extended longitude = ReadDms(state, state.Wl_s, state.Wl_m, state.Wl_v);
        longitudeRadians = DegreesToRadians(longitude);
        record.LonWgs = static_cast<double>(longitude);
        state.Wdelka.Text = NumberToText(longitude, symbol);
    }

    // The converter gets radians and leaves its results in the record: Bessel angles in radians,
    // the plane coordinates and, with a height, HeightBpv.
    convert(record, latitudeRadians, longitudeRadians, h);
    state.Jdelka.Text = NumberToText(RadiansToDegrees(record.LonBessel), symbol);
    state.Jsirka.Text = NumberToText(RadiansToDegrees(record.LatBessel), symbol);
    // The fields show -x and -y. CopyForms relies on this sign and negates the texts again, so the
    // two places must change together.
    state.Jx.Text = NumberToText(-Extended(record.KrovakX), symbol);
    state.Jy.Text = NumberToText(-Extended(record.KrovakY), symbol);
    if (heightResult != nullptr) {
        heightResult->Text = NumberToText(record.HeightBpv, symbol);
    }

    // From the texts just written, so that both notations show the same rounded value.
    WriteDms(state, TextToNumber(state.Jsirka.Text, symbol), state.Jfi_s, state.Jfi_m, state.Jfi_v);
    WriteDms(state, TextToNumber(state.Jdelka.Text, symbol), state.Jl_s, state.Jl_m, state.Jl_v);
}

// Everything that can be refused is checked before the first field is written: the texts, the
// pair, then the converted angles. Keep new checks above the writes, or an error would leave the
// tab half updated.
template <class Convert>
void ConvertTypedPair(WindowState& state, Convert convert, const EditField* height,
                      EditField* heightResult) {
    const std::string& symbol = state.DecimalSymbol;
    InverseConversion& record = state.Inverse;

    const double first = TextToNumber(state.ZJ1.Text, symbol);
    const double second = TextToNumber(state.ZJ2.Text, symbol);
    const std::optional<double> h =
        height != nullptr ? std::optional(TextToNumber(height->Text, symbol)) : std::nullopt;
    // Opens the error messages with what the user typed. Texts 1 and 2 give "'1', '2': " followed
    // by the reason.
    const std::string typed = "'" + state.ZJ1.Text + "', '" + state.ZJ2.Text + "': ";
    // The two numbers come in the order typed. From here on only pair.X and pair.Y are used, since
    // the reader decides which is which.
    const SjtskPair pair = ReadSjtskPair(first, second);
    if (pair.error != SjtskPairError::None) {
        throw std::runtime_error(typed + SjtskPairErrorText(pair.error));
    }
    convert(record, pair.X, pair.Y, h);
    // Infinity or NaN in one of the angles counts as a failed conversion. The record has been
    // overwritten by then, but the fields have not.
    if (!std::isfinite(record.LatWgs) || !std::isfinite(record.LonWgs) ||
        !std::isfinite(record.LatBessel) || !std::isfinite(record.LonBessel)) {
        throw std::runtime_error(typed + "bod se nepodařilo převést");
    }

    // This record keeps its WGS84 angles in radians, unlike PointConversion, where LatWgs and
    // LonWgs are in degrees.
    state.ZWsirka.Text = NumberToText(RadiansToDegrees(record.LatWgs), symbol);
    state.ZWdelka.Text = NumberToText(RadiansToDegrees(record.LonWgs), symbol);
    state.ZJsirka.Text = NumberToText(RadiansToDegrees(record.LatBessel), symbol);
    state.ZJdelka.Text = NumberToText(RadiansToDegrees(record.LonBessel), symbol);
    // From the texts just written, as on the first tab.
    WriteDms(state, TextToNumber(state.ZWsirka.Text, symbol), state.ZWfi_s, state.ZWfi_m,
             state.ZWfi_v);
    WriteDms(state, TextToNumber(state.ZWdelka.Text, symbol), state.ZWl_s, state.ZWl_m,
             state.ZWl_v);
    if (heightResult != nullptr) {
        heightResult->Text = NumberToText(record.HeightEtrs, symbol);
    }
}

// The state's tick for the box that `name` calls; the window's own tables name every box.
bool WindowState::*CheckBoxFlag(std::string_view name) {
    for (const NamedCheckBox& box : kCheckBoxes) {
        if (box.Name == name) {
            return box.Checked;
        }
    }
    throw std::logic_error("The window has no check box " + std::string(name));
}

// Joins two tables by name: the separator's row names its button, and the button's row names the
// flag in the state.
bool WindowState::*SeparatorButton(const SeparatorRow& separator) {
    for (const NamedRadioButton& button : kSeparatorButtons) {
        if (button.Name == separator.WindowButton) {
            return button.Checked;
        }
    }
    throw std::logic_error("The window has no button " + std::string(separator.WindowButton));
}

// Each group with a box in the window, chosen as its box is ticked; the others as `options` had
// them.
template <class Groups>
void ChooseBoxedGroups(const WindowState& state, const Groups& groups, OutputOptions& options) {
    // A group without a box keeps the value already in `options`, so the request's defaults hold
    // for it.
    for (const auto& group : groups) {
        if (!group.WindowBox.empty()) {
            options.*group.Chosen = state.*CheckBoxFlag(group.WindowBox);
        }
    }
}

}  // namespace

FileConversionRequest GatherFileRequest(const WindowState& state) {
    FileConversionRequest request;
    request.OutputName = state.Edit_Output.Text;
    request.InputName = state.OpenDialog1FileName;
    const std::span<const LayoutRow> layouts = Layouts();
    // An index of -1 or one past the table gives None, so the table is never read out of range.
    request.Layout = state.ComboBox1 >= 0 && state.ComboBox1 < static_cast<int>(layouts.size())
                         ? layouts[static_cast<std::size_t>(state.ComboBox1)].Value
                         : InputLayout::None;
    // Exactly one is selected; a later one wins should that ever not hold.
    for (const SeparatorRow& separator : kSeparators) {
        if (state.*SeparatorButton(separator)) {
            request.Options.Separator = separator.Value;
        }
    }
    ChooseBoxedGroups(state, ColumnGroups(), request.Options);
    request.Options.HeaderLine = state.CheckBox4;
    request.Options.ThirdQuadrant = state.CheckBox5;
    request.Method = state.Method;
    // Without a row for the index, the format stays as the request was constructed.
    if (const ConversionRow* format = ConversionAt(Direction::Forward, state.ComboBox2)) {
        request.Format = format->Format;
    }
    // One value drives both the conversion and the output column, so the two cannot disagree. A
    // tick left over from the ČÚZK method has no effect under another one.
    request.Heights = UsesHeights(state) && state.CheckBoxVysky;
    request.Options.HeightColumn = request.Heights;
    return request;
}

// The run works on state.Conversion, the record that the first tab's typed conversion also uses.
FileConversionOutcome FileConversion(WindowState& state, WindowDialogs& dialogs) {
    DialogHost host(dialogs);
    return RunFileConversion(GatherFileRequest(state), state.Conversion, host);
}

FileConversionRequest GatherInverseFileRequest(const WindowState& state) {
    FileConversionRequest request;
    request.Direction = Direction::Inverse;
    if (const ConversionRow* format = ConversionAt(Direction::Inverse, state.ZFormat)) {
        request.Format = format->Format;
    }
    request.OutputName = state.ZEdit_Output.Text;
    request.InputName = state.ZOpenDialogFileName;
    // On this tab the separator is an index into kSeparators, not a set of radio buttons. An index
    // out of range leaves the default separator.
    if (state.ZSeparator >= 0 && state.ZSeparator < static_cast<int>(kSeparators.size())) {
        request.Options.Separator = kSeparators[static_cast<std::size_t>(state.ZSeparator)].Value;
    }
    ChooseBoxedGroups(state, InverseColumnGroups(), request.Options);
    request.Options.HeaderLine = state.ZCheckHeader;
    request.Method = state.Method;
    const std::span<const InverseLayoutRow> layouts = InverseLayouts();
    // The layout follows the same rule: out of range, the request keeps its default.
    if (state.ZLayout >= 0 && state.ZLayout < static_cast<int>(layouts.size())) {
        request.InverseLayout = layouts[static_cast<std::size_t>(state.ZLayout)].Value;
    }
    request.Heights = UsesHeights(state) && state.ZCheckVysky;
    request.Options.InverseHeightColumn = request.Heights;
    return request;
}

// The record passed is state.Conversion, as on the second tab; state.Inverse stays with the typed
// pair.
FileConversionOutcome InverseFileConversion(WindowState& state, WindowDialogs& dialogs) {
    DialogHost host(dialogs);
    return RunFileConversion(GatherInverseFileRequest(state), state.Conversion, host);
}

namespace {

// One number with either decimal symbol, blanks around it: "-14.5", "50,5".
bool IsOneNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return false;
    }
    // For "  -14.5 " the first index is 2 and the last is 6, which gives the five characters
    // "-14.5".
    text = text.substr(first, last + 1 - first);
    // The text cannot be empty here, so front() is valid. A lone sign leaves nothing behind and
    // fails the digit test below.
    if (text.front() == '-' || text.front() == '+') {
        text.remove_prefix(1);
    }
    const std::size_t decimal = text.find_first_of(".,");
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // Only the first symbol splits the text, so a second one lands in the right-hand part and
    // fails. "50.5,14.5" gives "50" and "5,14.5" and is not one number. Both parts need a digit,
    // so ".5" fails as well.
    return decimal == std::string_view::npos
               ? digits(text)
               : digits(text.substr(0, decimal)) && digits(text.substr(decimal + 1));
}

// A text that the field takes as it is: one number, or blanks.
bool IsPlainFieldText(std::string_view text, const std::string& symbol) {
    // Accepts either decimal symbol, whatever the user's own is. The attempt with TextToNumber
    // then adds the other spellings that the conversion itself could read.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos || IsOneNumber(text)) {
        return true;
    }
    try {
        TextToNumber(text, symbol);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Degrees, minutes and seconds of `degrees` as the window writes them (negative angles counted
// upward from the whole degree below, as SplitDegrees does), the seconds rounded to 1e-6" so
// that a pasted 56.419" shows as such and not with the noise of base 2.
void WriteRoundedDms(WindowState& state, double degrees, EditField& d, EditField& m, EditField& s) {
    // Counts in whole millionths of a second, 3600000000 to a degree. 14.5 gives 14 and
    // 1800000000, which is 30 minutes; -0.25 gives -1 and 45 minutes. Unlike WriteDms, this leaves
    // state.Dms alone.
    double whole = std::floor(degrees);
    std::int64_t micro = std::llround((degrees - whole) * 3600e6);
    // Rounding can reach a full degree: 13.99999999999 gives 13 and 3600000000. Without the carry
    // the fields would show 60 minutes instead of 14 degrees.
    if (micro >= 3600000000) {
        whole += 1;
        micro -= 3600000000;
    }
    d.Text = NumberToText(whole, state.DecimalSymbol);
    m.Text = NumberToText(static_cast<double>(micro / 60000000), state.DecimalSymbol);
    // The remainder after whole minutes. 1856419000 gives 30 minutes and 56419000, shown as
    // 56.419.
    s.Text = NumberToText(static_cast<double>(micro % 60000000) / 1e6, state.DecimalSymbol);
}

// Builds the error without throwing it, so the `throw` stays visible at the call.
std::runtime_error Unreadable(std::string_view text, const std::string& why) {
    return std::runtime_error("'" + std::string(text) + "': " + why);
}

// The numbers that two result fields show; nothing while either holds no number.
std::optional<std::pair<double, double>> Shown(const WindowState& state, const EditField& a,
                                               const EditField& b) {
    // Result fields may be empty before the first conversion. That is an ordinary state here, so
    // the exception becomes an empty optional.
    try {
        return std::pair(TextToNumber(a.Text, state.DecimalSymbol),
                         TextToNumber(b.Text, state.DecimalSymbol));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// The plain-text test comes first, so a single number never reaches the pair reader and its
// errors. The reader's error is checked before either coordinate is written.
bool PasteWgsPair(WindowState& state, std::string_view text) {
    if (IsPlainFieldText(text, state.DecimalSymbol)) {
        return false;
    }
    const WgsReading point = ReadWgsNotation(text);
    if (!point.Error.empty()) {
        throw Unreadable(text, point.Error);
    }
    // Only the notation in use is filled. The other keeps its old texts until the next conversion
    // rewrites it.
    if (state.RadioDecimal) {
        state.Wsirka.Text = NumberToText(point.Latitude, state.DecimalSymbol);
        state.Wdelka.Text = NumberToText(point.Longitude, state.DecimalSymbol);
    } else {
        WriteRoundedDms(state, point.Latitude, state.Wfi_s, state.Wfi_m, state.Wfi_v);
        WriteRoundedDms(state, point.Longitude, state.Wl_s, state.Wl_m, state.Wl_v);
    }
    return true;
}

bool PasteSjtskPair(WindowState& state, std::string_view text) {
    if (IsPlainFieldText(text, state.DecimalSymbol)) {
        return false;
    }
    const SjtskReading pair = ReadSjtskNotation(text);
    if (!pair.Error.empty()) {
        throw Unreadable(text, pair.Error);
    }
    // Nothing is reordered here; ConvertTypedPair interprets the two numbers when the user
    // converts.
    state.ZJ1.Text = NumberToText(pair.First, state.DecimalSymbol);
    state.ZJ2.Text = NumberToText(pair.Second, state.DecimalSymbol);
    return true;
}

PastePair PasteCommandFor(std::string_view fieldName) {
    // The names must match the window's field names exactly, as the comparison is case-sensitive.
    // A new input field needs an entry here before it takes a pasted pair.
    for (const std::string_view name :
         {"Wsirka", "Wdelka", "Wfi_s", "Wfi_m", "Wfi_v", "Wl_s", "Wl_m", "Wl_v"}) {
        if (fieldName == name) {
            return PasteWgsPair;
        }
    }
    return fieldName == "ZJ1" || fieldName == "ZJ2" ? PasteSjtskPair : nullptr;
}

namespace {

// The result fields by the point they show, read from the two fields that hold it at full
// length.
struct ResultGroup {
    // The field names that lead to this group. A click on Jfi_s, for example, offers the whole
    // point held in Jsirka and Jdelka.
    std::vector<std::string_view> Fields;
    EditField WindowState::*First;
    EditField WindowState::*Second;
    // Plane coordinates rather than angles. It selects the S-JTSK forms in CopyForms.
    bool Planar;
    bool Wgs84;  // latitude and longitude on WGS84, which UTM and MGRS are drawn on
};

// The table is static, so the returned pointer stays valid after the call. Null means that the
// field shows no result, which OffersCopyForms and CopyForms both rely on.
const ResultGroup* ResultGroupOf(std::string_view fieldName) {
    static const ResultGroup kGroups[] = {
        {{"Jx", "Jy"}, &WindowState::Jx, &WindowState::Jy, true, false},
        {{"Jsirka", "Jdelka", "Jfi_s", "Jfi_m", "Jfi_v", "Jl_s", "Jl_m", "Jl_v"},
         &WindowState::Jsirka,
         &WindowState::Jdelka,
         false,
         false},
        {{"ZWsirka", "ZWdelka", "ZWfi_s", "ZWfi_m", "ZWfi_v", "ZWl_s", "ZWl_m", "ZWl_v"},
         &WindowState::ZWsirka,
         &WindowState::ZWdelka,
         false,
         true},
        {{"ZJsirka", "ZJdelka"}, &WindowState::ZJsirka, &WindowState::ZJdelka, false, false},
    };
    for (const ResultGroup& group : kGroups) {
        if (std::find(group.Fields.begin(), group.Fields.end(), fieldName) != group.Fields.end()) {
            return &group;
        }
    }
    return nullptr;
}

}  // namespace

bool OffersCopyForms(std::string_view fieldName) {
    return ResultGroupOf(fieldName) != nullptr;
}

std::vector<NotationForm> CopyForms(const WindowState& state, std::string_view fieldName) {
    const ResultGroup* group = ResultGroupOf(fieldName);
    if (group == nullptr) {
        return {};
    }
    // The numbers come from the field texts, not from the conversion record, so the copied point
    // is the one on show.
    const auto shown = Shown(state, state.*group->First, state.*group->Second);
    if (!shown) {
        return {};
    }
    // -x and -y show the projection's values negated.
    if (group->Planar) {
        return SjtskForms(-shown->first, -shown->second);
    }
    std::vector<NotationForm> forms = WgsForms(shown->first, shown->second);
    if (group->Wgs84) {
        for (NotationForm& form : GridForms(shown->first, shown->second)) {
            forms.push_back(std::move(form));
        }
    }
    return forms;
}

bool ConvertsAFile(const WindowState& state) {
    return state.PageControl1 == FileTab ||
           (state.PageControl1 == InverseTab && !state.ZOpenDialogFileName.empty());
}

// The active tab alone selects the work. On the third tab no condition holds and the click does
// nothing.
void Button1Click(WindowState& state, WindowDialogs& dialogs) {
    if (state.PageControl1 == KeyboardTab) {
        KeyboardConversion(state);
    }
    if (state.PageControl1 == FileTab) {
        FileConversion(state, dialogs);
    }
    if (state.PageControl1 == InverseTab) {
        // The typed pair and the file are independent: a pair that is not one is reported only
        // after the chosen file has been converted, so that it never holds the file back.
        std::exception_ptr pairError;
        // Every exception is held back, whatever its type, so the file below still gets its turn.
        try {
            InverseKeyboardConversion(state);
        } catch (...) {
            pairError = std::current_exception();
        }
        if (ConvertsAFile(state)) {
            InverseFileConversion(state, dialogs);
        }
        // Thrown again with its original type and message, so RunHandler reports it like any other
        // error.
        if (pairError) {
            std::rethrow_exception(pairError);
        }
    }
}

namespace {

// The notation not in use has its input fields disabled; their texts stay.
void EnableInputNotation(WindowState& state, bool decimal) {
    // The two sets always get opposite values, so exactly one notation can be typed into.
    for (EditField* field : {&state.Wsirka, &state.Wdelka}) {
        field->Enabled = decimal;
    }
    for (EditField* field :
         {&state.Wfi_s, &state.Wfi_m, &state.Wfi_v, &state.Wl_s, &state.Wl_m, &state.Wl_v}) {
        field->Enabled = !decimal;
    }
}

}  // namespace

// Changes only which fields are enabled. RadioDecimal, which the conversion and the paste go by,
// is not set here.
void RadioDecimalClick(WindowState& state) {
    EnableInputNotation(state, true);
}

void RadioDegreeClick(WindowState& state) {
    EnableInputNotation(state, false);
}

std::string ProposedOutputName(std::string_view inputName, std::string_view ending) {
    std::size_t nameStart = 0;
    // Searches from the end for the last separator. The index runs one ahead of the character it
    // tests, so the unsigned counter stops at 0 without wrapping, and an empty name skips the
    // loop.
    for (std::size_t i = inputName.size(); i > 0; --i) {
        if (IsSeparator(inputName[i - 1])) {
            nameStart = i;
            break;
        }
    }
    const std::string_view fileName = inputName.substr(nameStart);
    const std::size_t dot = fileName.rfind('.');
    std::string proposal(inputName);
    // `dot` counts from the file name, so nameStart is added to cut the full path. "data/p.v1.txt"
    // has 5 and 4, is cut to "data/p.v1" and becomes "data/p.v1_jtsk.txt". ".profile" has its dot
    // at 0 and is kept whole.
    if (dot != std::string_view::npos && dot > 0) {
        proposal.resize(nameStart + dot);
    }
    return proposal.append(ending);
}

void Edit_InputDblClick(WindowState& state, WindowDialogs& dialogs) {
    const std::optional<std::string> chosen = dialogs.ShowOpenDialog(state.OpenDialog1FileName);
    // Cancelling the dialog leaves the previous file and both names as they were.
    if (!chosen) {
        return;
    }
    // Kept apart from the field because the request takes its input from here; Edit_Input only
    // displays it.
    state.OpenDialog1FileName = *chosen;
    state.Edit_Input.Text = *chosen;
    // Replaces whatever output name was there, including one typed by hand.
    state.Edit_Output.Text = ProposedOutputName(*chosen);
}

// Takes the first row that has a label, so a second labelled method would not be reachable through
// the one tick box.
ConversionMethod TickedMethod() {
    for (const MethodRow& row : kMethods) {
        if (!row.WindowLabel.empty()) {
            return row.Value;
        }
    }
    return kMethods[0].Value;
}

// Clearing the tick returns to the first row of kMethods, so the order of that table sets the
// default.
void CheckBoxCuzkClick(WindowState& state, bool checked) {
    state.Method = checked ? TickedMethod() : kMethods[0].Value;
}

void Button2Click(WindowState& state) {
    state.PageControl1 = HelpTab;
}

void Button3Click(WindowState& state, WindowDialogs& dialogs) {
    // The dialog opens on the name typed in Edit_Output, so it needs no name of its own.
    const std::optional<std::string> chosen = dialogs.ShowSaveDialog(state.Edit_Output.Text);
    if (!chosen) {
        return;
    }
    state.Edit_Output.Text = *chosen;
}

void ZEdit_InputDblClick(WindowState& state, WindowDialogs& dialogs) {
    const std::optional<std::string> chosen = dialogs.ShowOpenDialog(state.ZOpenDialogFileName);
    if (!chosen) {
        return;
    }
    state.ZOpenDialogFileName = *chosen;
    state.ZEdit_Input.Text = *chosen;
    // The ending follows the format selected now. A later change of format goes through
    // ZFormatChange.
    state.ZEdit_Output.Text = ProposedOutputName(*chosen, InverseOutputEnding(state.ZFormat));
}

// Expects state.ZFormat to hold the new choice already. The previous one is not known here, so the
// current name is compared with the proposal for each format in turn.
void ZFormatChange(WindowState& state) {
    if (state.ZOpenDialogFileName.empty()) {
        return;
    }
    for (int other = 0; ConversionAt(Direction::Inverse, other) != nullptr; ++other) {
        // With input "a.csv" and output "a_wgs84.txt", choosing GPX finds the match and writes
        // "a_wgs84.gpx". A name such as "result.txt" matches no proposal, so the loop ends without
        // a change.
        if (state.ZEdit_Output.Text ==
            ProposedOutputName(state.ZOpenDialogFileName, InverseOutputEnding(other))) {
            state.ZEdit_Output.Text =
                ProposedOutputName(state.ZOpenDialogFileName, InverseOutputEnding(state.ZFormat));
            return;
        }
    }
}

void ZButton3Click(WindowState& state, WindowDialogs& dialogs) {
    const std::optional<std::string> chosen = dialogs.ShowSaveDialog(state.ZEdit_Output.Text);
    if (chosen) {
        state.ZEdit_Output.Text = *chosen;
    }
}

// The inner block reports the handler's error; the outer one catches a failure of the report
// itself. Without the outer block, an exception from ShowError would meet `noexcept` and end the
// program.
void RunHandler(WindowDialogs& dialogs, const std::function<void()>& handler) noexcept {
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            dialogs.ShowError(error.what());
        } catch (...) {
            // Something thrown that is not a std::exception carries no text to show, so a fixed
            // message stands in.
            dialogs.ShowError("Unexpected error");
        }
    } catch (...) {
        // The error box itself failed; nothing is left to tell the user with, and the window
        // must go on.
    }
}

}  // namespace quelbex
