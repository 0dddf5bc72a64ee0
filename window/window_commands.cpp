#include "window/window_commands.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "transform/angle.h"
#include "transform/point_conversion.h"
#include "window/number_text.h"

namespace quelbex {
namespace {

void WriteDms(WindowState& state, double degrees, EditField& d, EditField& m, EditField& s) {
    state.Dms = SplitDegrees(degrees);
    d.Text = NumberToText(state.Dms.Degrees, state.DecimalSymbol);
    m.Text = NumberToText(state.Dms.Minutes, state.DecimalSymbol);
    s.Text = NumberToText(state.Dms.Seconds, state.DecimalSymbol);
}

long double ReadDms(const WindowState& state, const EditField& d, const EditField& m,
                    const EditField& s) {
    const double degrees = TextToNumber(d.Text, state.DecimalSymbol);
    const double minutes = TextToNumber(m.Text, state.DecimalSymbol);
    const double seconds = TextToNumber(s.Text, state.DecimalSymbol);
    return DmsToDegrees(degrees, minutes, seconds);
}

// Routes the file command's questions to the window's dialogs.
class DialogHost : public FileCommandHost {
  public:
    explicit DialogHost(WindowDialogs& dialogs) : dialogs_(dialogs) {}

    bool FileExists(const std::string& name) override {
        std::error_code error;
        return !name.empty() && std::filesystem::is_regular_file(name, error);
    }
    bool Confirm(const std::string& text, const std::string& caption) override {
        return dialogs_.Confirm(text, caption);
    }
    void ShowMessage(const std::string& text) override { dialogs_.ShowMessage(text); }

  private:
    WindowDialogs& dialogs_;
};

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

}  // namespace

void KeyboardConversion(WindowState& state, PointConverter convert) {
    const std::string& symbol = state.DecimalSymbol;
    PointConversion& record = state.Conversion;

    if (state.RadioDecimal) {
        // Both texts are read before any field is written.
        record.LatWgs = DegreesToRadians(TextToNumber(state.Wsirka.Text, symbol));
        record.LonWgs = DegreesToRadians(TextToNumber(state.Wdelka.Text, symbol));
        WriteDms(state, TextToNumber(state.Wsirka.Text, symbol), state.Wfi_s, state.Wfi_m,
                 state.Wfi_v);
        WriteDms(state, TextToNumber(state.Wdelka.Text, symbol), state.Wl_s, state.Wl_m,
                 state.Wl_v);
    } else {
        const long double latitude = ReadDms(state, state.Wfi_s, state.Wfi_m, state.Wfi_v);
        record.LatWgs = DegreesToRadians(latitude);
        state.Wsirka.Text = NumberToText(latitude, symbol);
        const long double longitude = ReadDms(state, state.Wl_s, state.Wl_m, state.Wl_v);
        record.LonWgs = DegreesToRadians(longitude);
        state.Wdelka.Text = NumberToText(longitude, symbol);
    }

    convert(record, record.LatWgs, record.LonWgs);
    state.Jdelka.Text = NumberToText(RadiansToDegrees(record.LonBessel), symbol);
    state.Jsirka.Text = NumberToText(RadiansToDegrees(record.LatBessel), symbol);
    state.Jx.Text = NumberToText(-static_cast<long double>(record.KrovakX), symbol);
    state.Jy.Text = NumberToText(-static_cast<long double>(record.KrovakY), symbol);

    // From the texts just written, so that both notations show the same rounded value.
    WriteDms(state, TextToNumber(state.Jsirka.Text, symbol), state.Jfi_s, state.Jfi_m, state.Jfi_v);
    WriteDms(state, TextToNumber(state.Jdelka.Text, symbol), state.Jl_s, state.Jl_m, state.Jl_v);
}

FileConversionRequest GatherFileRequest(const WindowState& state) {
    FileConversionRequest request;
    request.OutputName = state.Edit_Output.Text;
    request.InputName = state.OpenDialog1FileName;
    switch (state.ComboBox1) {
        case 0:
            request.Layout = InputLayout::Ascii;
            break;
        case 1:
            request.Layout = InputLayout::WaypointPlus;
            break;
        default:
            request.Layout = InputLayout::None;
            break;
    }
    // Exactly one is selected; a later one wins should that ever not hold.
    char separator = ',';
    if (state.RadioButton2) {
        separator = ';';
    }
    if (state.RadioButton3) {
        separator = '\t';
    }
    request.Options.Separator = separator;
    request.Options.HeaderLine = state.CheckBox4;
    request.Options.PlanarColumns = state.CheckBox1;
    request.Options.GeographicColumns = state.CheckBox2;
    request.Options.WgsColumns = state.CheckBox3;
    request.Options.ThirdQuadrant = state.CheckBox5;
    return request;
}

FileConversionOutcome FileConversion(WindowState& state, WindowDialogs& dialogs) {
    DialogHost host(dialogs);
    return RunFileConversion(GatherFileRequest(state), state.Conversion, host);
}

void Button1Click(WindowState& state, WindowDialogs& dialogs) {
    if (state.PageControl1 == KeyboardTab) {
        KeyboardConversion(state);
    }
    if (state.PageControl1 == FileTab) {
        FileConversion(state, dialogs);
    }
}

namespace {

// The notation not in use has its input fields disabled; their texts stay.
void EnableInputNotation(WindowState& state, bool decimal) {
    for (EditField* field : {&state.Wsirka, &state.Wdelka}) {
        field->Enabled = decimal;
    }
    for (EditField* field :
         {&state.Wfi_s, &state.Wfi_m, &state.Wfi_v, &state.Wl_s, &state.Wl_m, &state.Wl_v}) {
        field->Enabled = !decimal;
    }
}

}  // namespace

void RadioDecimalClick(WindowState& state) {
    EnableInputNotation(state, true);
}

void RadioDegreeClick(WindowState& state) {
    EnableInputNotation(state, false);
}

std::string ProposedOutputName(std::string_view inputName) {
    std::size_t nameStart = 0;
    for (std::size_t i = inputName.size(); i > 0; --i) {
        if (IsSeparator(inputName[i - 1])) {
            nameStart = i;
            break;
        }
    }
    const std::string_view fileName = inputName.substr(nameStart);
    const std::size_t dot = fileName.rfind('.');
    std::string proposal(inputName);
    if (dot != std::string_view::npos && dot > 0) {
        proposal.resize(nameStart + dot);
    }
    return proposal + "_jtsk.txt";
}

void Edit_InputDblClick(WindowState& state, WindowDialogs& dialogs) {
    const std::optional<std::string> chosen = dialogs.ShowOpenDialog(state.OpenDialog1FileName);
    if (!chosen) {
        return;
    }
    state.OpenDialog1FileName = *chosen;
    state.Edit_Input.Text = *chosen;
    state.Edit_Output.Text = ProposedOutputName(*chosen);
}

void Button2Click(WindowState& state) {
    state.PageControl1 = HelpTab;
}

void Button3Click(WindowState& state, WindowDialogs& dialogs) {
    state.SaveDialog1FileName = state.Edit_Output.Text;
    const std::optional<std::string> chosen = dialogs.ShowSaveDialog(state.SaveDialog1FileName);
    if (!chosen) {
        return;
    }
    state.SaveDialog1FileName = *chosen;
    state.Edit_Output.Text = *chosen;
}

void RunHandler(WindowDialogs& dialogs, const std::function<void()>& handler) noexcept {
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            dialogs.ShowError(error.what());
        } catch (...) {
            dialogs.ShowError("Unexpected error");
        }
    } catch (...) {
        // The error box itself failed; nothing is left to tell the user with, and the window
        // must go on.
    }
}

}  // namespace quelbex
