// The file command's fixture table through the window: each row's layout and options set as the
// user sets them on the second tab, "Převeď" pressed, and the same bytes as from the command.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "fileconv/layouts.h"
#include "fileconv/writers/column_groups.h"
#include "tests/fileconv/fixture_table.h"
#include "tests/fileconv/test_support.h"
#include "tests/window/scripted_dialogs.h"
#include "window/window_commands.h"
#include "window/window_state.h"

namespace quelbex {
namespace {

using testing::DataPath;
using testing::FixtureRow;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedDialogs;
using testing::Utf8Of;

// The state's flag of the control called `name` in one of the window's tables of controls.
template <class Controls>
bool WindowState::*ByName(const Controls& controls, std::string_view name) {
    for (const auto& control : controls) {
        if (control.Name == name) {
            return control.Checked;
        }
    }
    ADD_FAILURE() << "no control " << name;
    return &WindowState::CheckBox4;
}

// The second tab's controls as a row's options set them.
WindowState FileTabFor(const FixtureRow& row, const std::string& input, const std::string& output) {
    WindowState state;
    state.PageControl1 = FileTab;
    state.OpenDialog1FileName = input;
    state.Edit_Output.Text = output;
    const std::span<const LayoutRow> layouts = Layouts();
    const InputLayout layout = testing::LayoutOf(row);
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (layouts[i].Value == layout) {
            state.ComboBox1 = static_cast<int>(i);
        }
    }
    const OutputOptions options = testing::OptionsFromWords(row.Options);
    for (const SeparatorRow& separator : kSeparators) {
        state.*ByName(kSeparatorButtons, separator.WindowButton) =
            separator.Value == options.Separator;
    }
    for (const ColumnGroup& group : ColumnGroups()) {
        if (!group.WindowBox.empty()) {
            state.*ByName(kCheckBoxes, group.WindowBox) = options.*group.Chosen;
        }
    }
    state.CheckBox4 = options.HeaderLine;
    state.CheckBox5 = options.ThirdQuadrant;
    state.ComboBox2 =
        testing::FormatOf(row) == OutputFormat::SurveyorPoints ? PointListFormat : ColumnsFormat;
    CheckBoxCuzkClick(state, testing::MethodOf(row) == ConversionMethod::Cuzk);
    state.CheckBoxVysky = testing::HasWord(row, testing::kHeightsWord);
    return state;
}

// The window offers the column groups whose rows name a box, and the heights; the command line's
// others (utm) have no box on the form.
bool WindowCanChoose(const FixtureRow& row) {
    const OutputOptions options = testing::OptionsFromWords(row.Options);
    for (const ColumnGroup& group : ColumnGroups()) {
        if (group.WindowBox.empty() && group.Chosen != &OutputOptions::HeightColumn &&
            options.*group.Chosen) {
            return false;
        }
    }
    return true;
}

class WindowFixtureFiles : public ::testing::TestWithParam<FixtureRow> {};

TEST_P(WindowFixtureFiles, GiveTheCommandsBytes) {
    const FixtureRow& row = GetParam();
    if (!WindowCanChoose(row)) {
        GTEST_SKIP() << "the window has no box for a column group this row chooses";
    }
    ScratchDir dir;
    ScriptedDialogs dialogs;
    WindowState state = FileTabFor(row, Utf8Of(DataPath(row.Input)), dir / "result.csv");
    // The window sets what the row names (the height column comes with the heights).
    const FileConversionRequest request = GatherFileRequest(state);
    const OutputOptions options = testing::OptionsFromWords(row.Options);
    ASSERT_EQ(request.Options.Separator, options.Separator);
    if (request.Format == OutputFormat::Text) {  // the coordinate list chooses no columns
        ASSERT_EQ(request.Options.HeightColumn, options.HeightColumn);
    }
    ASSERT_EQ(request.Method, testing::MethodOf(row));
    Button1Click(state, dialogs);
    EXPECT_EQ(ReadBytes(dir / "result.csv"), ReadBytes(DataPath(row.Expected)));
    EXPECT_TRUE(dialogs.Errors.empty());
    // Lines not converted are named in one message; a clean run says nothing.
    EXPECT_EQ(dialogs.Messages.size(), row.Skipped == "-" ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowFixtureFiles,
                         ::testing::ValuesIn(testing::LoadFixtureTable(DataPath("cases.tsv"))),
                         [](const auto& info) {
                             std::string name = std::to_string(info.index) + "_" + info.param.Input;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace quelbex
