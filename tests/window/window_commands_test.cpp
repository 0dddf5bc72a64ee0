/*
 * Drives the window's commands on a plain WindowState value: a test types texts into its fields,
 * calls a conversion or a click handler, and compares the texts, the working record or the written
 * file with expected values. ScriptedDialogs stands in for the open, save, confirm, message and
 * error boxes, handing out queued answers and recording what was shown. Button1Click chooses its
 * work by PageControl1, so a test sets the tab before pressing. The keyboard conversions write
 * field by field and report failure by throwing, which is why many tests copy the state first and
 * list the changed fields afterwards. The file tests use a temporary folder, choose the input
 * through the scripted dialog, press the button and read the output back byte for byte.
 */
#include "window/window_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/transform/cuzk_vectors.h"
#include "tests/window/scripted_dialogs.h"
#include "transform/point_conversion.h"
#include "window/number_text.h"
#include "window/window_state.h"

namespace quelbex {
namespace {

using testing::ScriptedDialogs;
namespace fs = std::filesystem;

// Compares the texts alone, through the member pointers of kEditFields: a changed Enabled flag,
// radio button or tab does not show up here, nor does a field rewritten with the text it already
// had. The names come back in the order of kEditFields, so a caller that compares with a literal
// list must use that order or sort both sides.
std::vector<std::string> ChangedFields(const WindowState& before, const WindowState& after) {
    std::vector<std::string> changed;
    for (const NamedEditField& field : kEditFields) {
        if ((before.*field.Field).Text != (after.*field.Field).Text) {
            changed.emplace_back(field.Name);
        }
    }
    return changed;
}

// Returns a reference into the given state, so it serves for reading a field and for typing into
// it, and must not outlive that state.
EditField& FieldNamed(WindowState& state, std::string_view name) {
    for (const NamedEditField& field : kEditFields) {
        if (field.Name == name) {
            return state.*field.Field;
        }
    }
    // A misspelt field name ends the test with the name in the exception, where a silent default
    // would let a comparison pass on the wrong field.
    throw std::invalid_argument(std::string(name));
}

// A point typed into the degree fields: degrees, minutes and seconds of latitude and longitude.
struct TypedAngle {
    std::string Degrees;
    std::string Minutes;
    std::string Seconds;
};

// Types the six texts and clears RadioDecimal, the flag by which KeyboardConversion picks its
// input. The Enabled flags and the two decimal fields stay as they were, and the conversion does
// not mind either.
void TypeDegrees(WindowState& state, const TypedAngle& latitude, const TypedAngle& longitude) {
    state.RadioDecimal = false;
    state.Wfi_s.Text = latitude.Degrees;
    state.Wfi_m.Text = latitude.Minutes;
    state.Wfi_v.Text = latitude.Seconds;
    state.Wl_s.Text = longitude.Degrees;
    state.Wl_m.Text = longitude.Minutes;
    state.Wl_v.Text = longitude.Seconds;
}

// `convert` nullptr: the conversion of the window's chosen method, heights included.
std::string ErrorOf(WindowState& state, PointConverter convert = ConvertPoint) {
    try {
        // The two overloads differ in more than the converter: the one without an argument goes by
        // state.Method and deals with heights, while a converter passed explicitly leaves the
        // height fields alone.
        if (convert == nullptr) {
            KeyboardConversion(state);
        } else {
            KeyboardConversion(state, convert);
        }
    } catch (const std::exception& error) {
        return error.what();
    }
    // An empty string means that nothing was thrown, so a test for success compares the result
    // with "".
    return "";
}

// The ten result fields of the first tab: degrees in decimal form, the planar pair, and the two
// angles split into degrees, minutes and seconds. The height result Jvyska is left out because it
// is written with the ČÚZK method only.
const std::vector<std::string> kResultFields = {"Jsirka", "Jdelka", "Jx",   "Jy",   "Jfi_s",
                                                "Jfi_m",  "Jfi_v",  "Jl_s", "Jl_m", "Jl_v"};

// ---- the keyboard conversion ------------------------------------------------------------------

TEST(KeyboardConversion, DefaultPointFillsEveryField) {
    // A fresh WindowState already holds a point in Wsirka and Wdelka, with RadioDecimal set and
    // the first tab open, so the button can be pressed without typing.
    WindowState state;
    ScriptedDialogs dialogs;
    Button1Click(state, dialogs);

    // The inputs stay as typed; the other notation of the input is filled in.
    EXPECT_EQ(state.Wsirka.Text, "50.465671925");
    EXPECT_EQ(state.Wdelka.Text, "14.3986261361111");
    // Splitting 50.465671925: 0.465671925 * 60 = 27.9403155 gives 27 minutes, and 0.9403155 * 60 =
    // 56.41893 seconds. The digits after that in the expected text are binary rounding noise,
    // which 15 significant digits make visible.
    EXPECT_EQ(state.Wfi_s.Text, "50");
    EXPECT_EQ(state.Wfi_m.Text, "27");
    EXPECT_EQ(state.Wfi_v.Text, "56.4189300000083");
    EXPECT_EQ(state.Wl_s.Text, "14");
    EXPECT_EQ(state.Wl_m.Text, "23");
    EXPECT_EQ(state.Wl_v.Text, "55.0540899999579");

    // The reference result is 50.4664986596, 14.3997449967 degrees and X 1001120.1679 m,
    // Y 738666.7818 m; the texts carry it to 15 digits, the planar values negated.
    EXPECT_EQ(state.Jsirka.Text, "50.4664986596349");
    EXPECT_EQ(state.Jdelka.Text, "14.3997449966713");
    EXPECT_EQ(state.Jx.Text, "-1001120.16794044");
    EXPECT_EQ(state.Jy.Text, "-738666.781786143");
    EXPECT_EQ(state.Jfi_s.Text, "50");
    EXPECT_EQ(state.Jfi_m.Text, "27");
    EXPECT_EQ(state.Jfi_v.Text, "59.3951746856436");
    EXPECT_EQ(state.Jl_s.Text, "14");
    EXPECT_EQ(state.Jl_m.Text, "23");
    EXPECT_EQ(state.Jl_v.Text, "59.0819880166809");

    EXPECT_TRUE(dialogs.Errors.empty());
    EXPECT_TRUE(dialogs.Messages.empty());
    // The record keeps the planar value positive while the text in Jx carries the minus sign, so
    // code that reads the record must not expect the sign of the field.
    EXPECT_NEAR(state.Conversion.KrovakX, 1001120.1679, 1e-3);
    // Enabled flags are not the command's business.
    EXPECT_TRUE(state.Wsirka.Enabled);
    EXPECT_FALSE(state.Wfi_s.Enabled);
}

TEST(KeyboardConversion, DegreeModeReadsTheSixFieldsAndFillsTheDecimalOnes) {
    WindowState decimal;
    KeyboardConversion(decimal);

    WindowState degree;
    RadioDegreeClick(degree);
    // A text that is no number would make the conversion throw if degree mode read the decimal
    // fields, so getting through at all shows that they are outputs here.
    degree.Wsirka.Text = "ignored";
    degree.Wdelka.Text = "ignored";
    // The blanks before 14 and after 23 check that the number reader skips them on both sides.
    TypeDegrees(degree, {"50", "27", "56.41893"}, {" 14", "23 ", "55.05409"});
    KeyboardConversion(degree);

    EXPECT_EQ(degree.Wsirka.Text, "50.465671925");
    EXPECT_EQ(degree.Wdelka.Text, "14.3986261361111");
    // The six typed texts stay as typed, blanks included.
    EXPECT_EQ(degree.Wfi_v.Text, "56.41893");
    EXPECT_EQ(degree.Wl_s.Text, " 14");
    EXPECT_EQ(degree.Wl_m.Text, "23 ");
    // The same point up to the last of the 15 digits.
    for (const std::string& name : kResultFields) {
        const double a = TextToNumber(FieldNamed(degree, name).Text, ".");
        const double b = TextToNumber(FieldNamed(decimal, name).Text, ".");
        // The relative part covers the planar values: for 1001120 it allows about 1e-7 m. The
        // seconds need the absolute part, since one unit in the 13th decimal of the shown degrees
        // is 1e-13 * 3600 = 3.6e-10 seconds, more than 1e-13 of a value below 60.
        EXPECT_NEAR(a, b, 1e-13 * std::abs(b) + 1e-9) << name;
    }
}

// The record holds the point in degrees, as the file command's does, whichever notation was
// typed; the chain was handed their radians.
TEST(KeyboardConversion, TheRecordKeepsThePointInDegrees) {
    WindowState decimal;
    KeyboardConversion(decimal);
    EXPECT_EQ(decimal.Conversion.LatWgs, 50.465671925);
    EXPECT_EQ(decimal.Conversion.LonWgs, 14.3986261361111);
    PointConversion direct;
    ConvertPoint(direct, DegreesToRadians(50.465671925), DegreesToRadians(14.3986261361111));
    // Exact equality holds because both runs hand identical radians to the same ConvertPoint.
    // Keeping degrees in LatWgs and LonWgs must therefore not leak into the numbers the
    // transformation works with.
    EXPECT_EQ(decimal.Conversion.KrovakX, direct.KrovakX);
    EXPECT_EQ(decimal.Conversion.KrovakY, direct.KrovakY);

    WindowState degree;
    TypeDegrees(degree, {"-10", "30", "0"}, {"14", "15", "0"});
    KeyboardConversion(degree);
    // The sign belongs to the degrees alone, and minutes and seconds are added to them: -10 +
    // 30/60 = -9.5, not -10.5.
    EXPECT_EQ(degree.Conversion.LatWgs, -9.5);
    EXPECT_EQ(degree.Conversion.LonWgs, 14.25);
}

// One latitude in both notations. The longitude is 14 0 0 in every case, so the Wsirka text is the
// only thing that varies.
struct NotationCase {
    std::string Degrees, Minutes, Seconds;
    std::string Decimal;
};

TEST(KeyboardConversion, NotationsOfTheInput) {
    // The decimal value is degrees + minutes / 60 + seconds / 3600, with no check of range or
    // sign: 50 + 75/60 = 51.25, and 50 - 36/3600 = 49.99. Adding a range check would turn the
    // second and third rows into errors.
    const std::vector<NotationCase> cases = {
        {"-50", "30", "0", "-49.5"},
        {"50", "75", "0", "51.25"},   // minutes are not range-checked
        {"50", "0", "-36", "49.99"},  // nor is the sign of the seconds
        {"10.5", "0", "0", "10.5"},   // fractional degrees are simply added
    };
    for (const NotationCase& c : cases) {
        WindowState state;
        TypeDegrees(state, {c.Degrees, c.Minutes, c.Seconds}, {"14", "0", "0"});
        KeyboardConversion(state);
        EXPECT_EQ(state.Wsirka.Text, c.Decimal) << c.Degrees << " " << c.Minutes;
    }

    WindowState state;
    // The way back rounds the degrees down, so that minutes and seconds are never negative: -49.5
    // becomes -50 and 30 minutes, which the first row above reads as -49.5 again.
    state.Wsirka.Text = "-49.5";
    KeyboardConversion(state);
    EXPECT_EQ(state.Wfi_s.Text, "-50");
    EXPECT_EQ(state.Wfi_m.Text, "30");
    EXPECT_EQ(state.Wfi_v.Text, "0");
}

TEST(KeyboardConversion, SecondsBelowATenThousandthAreScientific) {
    WindowState state;
    state.Wsirka.Text = "50.000000001";  // 3.6e-6 seconds
    KeyboardConversion(state);
    EXPECT_EQ(state.Wfi_s.Text, "50");
    EXPECT_EQ(state.Wfi_m.Text, "0");
    // Only the exponent is looked for in the text, because its leading digits carry the noise of
    // the split. Near 50 a double is off by up to about 3.6e-15 degrees, which is about 1.3e-11
    // seconds and well inside the 1e-10 allowed below.
    EXPECT_NE(state.Wfi_v.Text.find("E-6"), std::string::npos) << state.Wfi_v.Text;
    EXPECT_NEAR(TextToNumber(state.Wfi_v.Text, "."), 3.6e-6,
                1e-10);  // the split keeps base-2 noise
}

TEST(KeyboardConversion, RadioDecimalAloneChoosesTheNotation) {
    // The enabled flags say degrees, but RadioDecimal is still checked.
    WindowState state;
    // The click handler switches the Enabled flags and leaves RadioDecimal to its caller, which is
    // why tests that want degree mode also set RadioDecimal to false themselves.
    RadioDegreeClick(state);
    KeyboardConversion(state);
    EXPECT_EQ(state.Wfi_s.Text, "50");
    EXPECT_EQ(state.Wsirka.Text, "50.465671925");
}

// ---- failures ---------------------------------------------------------------------------------

void NanLatitude(PointConversion& record, double latitude, double longitude) {
    ConvertPoint(record, latitude, longitude);
    record.LatBessel = std::numeric_limits<double>::quiet_NaN();
}

// The longitude counterpart of NanLatitude. It fails one step later, because the latitude has been
// split and written by then, and the negative sign shows in the text "-INF".
void InfiniteLongitude(PointConversion& record, double latitude, double longitude) {
    ConvertPoint(record, latitude, longitude);
    record.LonBessel = -std::numeric_limits<double>::infinity();
}

// Throws before giving any result, which separates the fields written ahead of the transformation
// from those written after it.
void Throwing(PointConversion&, double, double) {
    throw std::runtime_error("stage failed");
}

// One way to fail and what it leaves behind. Decimal picks the input notation, and Changed lists
// the fields whose text must differ afterwards, in any order, since the test sorts both lists.
struct FailureCase {
    bool Decimal;
    std::string Field;  // given the text "x"; empty: none
    PointConverter Convert;
    std::string Message;
    std::vector<std::string> Changed;
};

// Pins the order in which the command reads and writes. A failed conversion is not rolled back, so
// moving a read or a write inside the command changes the set of altered fields and shows up here.
TEST(KeyboardConversion, FieldsWrittenBeforeAnErrorKeepTheirNewTexts) {
    const std::string invalidX = "'x' is not a valid floating point value";
    const std::vector<std::string> decimalInputs = {"Wfi_s", "Wfi_m", "Wfi_v",
                                                    "Wl_s",  "Wl_m",  "Wl_v"};
    const std::vector<std::string> degreeInputs = {"Wsirka", "Wdelka"};
    // Takes the first list by value, so the shared input lists stay unchanged from one row to the
    // next.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Decimal mode reads both inputs before it writes, so a bad Wdelka changes nothing. Degree
    // mode reads the three latitude texts, writes Wsirka and only then reads the longitude, so a
    // bad Wl_s, Wl_m or Wl_v leaves a new Wsirka behind.
    const std::vector<FailureCase> cases = {
        {true, "Wsirka", ConvertPoint, invalidX, {}},
        {true, "Wdelka", ConvertPoint, invalidX, {}},
        {false, "Wfi_s", ConvertPoint, invalidX, {}},
        {false, "Wfi_m", ConvertPoint, invalidX, {}},
        {false, "Wfi_v", ConvertPoint, invalidX, {}},
        {false, "Wl_s", ConvertPoint, invalidX, {"Wsirka"}},
        {false, "Wl_m", ConvertPoint, invalidX, {"Wsirka"}},
        {false, "Wl_v", ConvertPoint, invalidX, {"Wsirka"}},
        // Jsirka read back in step 10, Jdelka in step 11.
        {true, "", NanLatitude, "'NAN' is not a valid floating point value",
         join(decimalInputs, {"Jsirka", "Jdelka", "Jx", "Jy"})},
        {false, "", NanLatitude, "'NAN' is not a valid floating point value",
         join(degreeInputs, {"Jsirka", "Jdelka", "Jx", "Jy"})},
        {true, "", InfiniteLongitude, "'-INF' is not a valid floating point value",
         join(decimalInputs, {"Jsirka", "Jdelka", "Jx", "Jy", "Jfi_s", "Jfi_m", "Jfi_v"})},
        // An error inside the transformation leaves every result field alone.
        {true, "", Throwing, "stage failed", decimalInputs},
    };
    for (const FailureCase& c : cases) {
        WindowState before;
        before.RadioDecimal = c.Decimal;
        // "old" in every field the command may write, valid texts in those it reads.
        for (const NamedEditField& field : kEditFields) {
            (before.*field.Field).Text = "old";
        }
        // The valid inputs differ from the value they produce in the other notation's fields,
        // which hold "old", so every write is visible as a change of text.
        if (c.Decimal) {
            before.Wsirka.Text = "50.1";
            before.Wdelka.Text = "14.1";
        } else {
            TypeDegrees(before, {"50", "6", "0"}, {"14", "6", "0"});
        }
        // The bad text goes in after the valid ones and before the copy is taken. It thus replaces
        // one good input and is not counted as a change made by the command.
        if (!c.Field.empty()) {
            FieldNamed(before, c.Field).Text = "x";
        }
        WindowState after = before;
        EXPECT_EQ(ErrorOf(after, c.Convert), c.Message) << c.Field;

        std::vector<std::string> expected = c.Changed;
        std::vector<std::string> changed = ChangedFields(before, after);
        // The rows list fields in the order they are written and ChangedFields lists them in table
        // order, so both are sorted and compared as sets.
        std::sort(expected.begin(), expected.end());
        std::sort(changed.begin(), changed.end());
        EXPECT_EQ(changed, expected) << "failing field " << c.Field << ", decimal " << c.Decimal;
    }
}

TEST(KeyboardConversion, NanAndInfinityAreWrittenBeforeTheyFail) {
    WindowState state;
    // The returned error is dropped on purpose, since its wording is checked in the table above.
    // What counts here is the text left in the field that caused it.
    ErrorOf(state, InfiniteLongitude);
    EXPECT_EQ(state.Jdelka.Text, "-INF");
    // Jl_s is still empty because the longitude could not be read back from "-INF", so its split
    // was never written.
    EXPECT_EQ(state.Jl_s.Text, "");
    // The inputs survived the first failure, so the same state can be converted again and this run
    // overwrites the earlier results.
    ErrorOf(state, NanLatitude);
    EXPECT_EQ(state.Jsirka.Text, "NAN");
}

TEST(KeyboardConversion, DegreeModeRightAfterStartFailsOnTheEmptyDegrees) {
    WindowState before;
    WindowState state = before;
    RadioDegreeClick(state);
    // The degree fields are empty until a conversion fills them. Wfi_s is read first, so the
    // quoted text in the error is the empty one.
    state.RadioDecimal = false;
    EXPECT_EQ(ErrorOf(state), "'' is not a valid floating point value");
    // The copy was taken before RadioDegreeClick, which does no harm because ChangedFields ignores
    // the Enabled flags.
    EXPECT_TRUE(ChangedFields(before, state).empty());
}

TEST(KeyboardConversion, ValueBeyondADoubleIsAnOverflowBeforeAnyWrite) {
    WindowState before;
    // 1E309 is a well-formed number above the largest double, about 1.8E308, so it gets its own
    // message and not the one for an invalid text.
    TypeDegrees(before, {"50", "0", "0"}, {"1E309", "0", "0"});
    WindowState state = before;
    EXPECT_EQ(ErrorOf(state), "Floating point overflow");
    // The overflow sits in the longitude, and the latitude 50 is complete by then, so Wsirka has
    // already been written. No later field is reached.
    EXPECT_EQ(ChangedFields(before, state), std::vector<std::string>{"Wsirka"});
    EXPECT_EQ(state.Wsirka.Text, "50");
}

TEST(KeyboardConversion, CommaLocale) {
    WindowState dot;
    KeyboardConversion(dot);

    WindowState comma;
    comma.DecimalSymbol = ",";
    // The start texts are written with a point whatever DecimalSymbol says, so a comma window
    // cannot convert them until they are retyped.
    EXPECT_EQ(ErrorOf(comma), "'50.465671925' is not a valid floating point value");
    comma.Wdelka.Text = "14,3986261361111";
    // Correcting the longitude first does not change the message, because Wsirka is read before
    // Wdelka and still holds its point.
    EXPECT_EQ(ErrorOf(comma), "'50.465671925' is not a valid floating point value");
    comma.Wsirka.Text = "50,465671925";
    EXPECT_EQ(ErrorOf(comma), "");

    // Every text written is the point's text with the comma in its place; the fourth tab's
    // fields are not this command's.
    for (const NamedEditField& field : kEditFields) {
        // The fourth tab's start pair keeps its decimal points in both windows, so replacing them
        // in the expected text would produce a false difference.
        if (field.Name.front() == 'Z') {
            continue;
        }
        std::string expected = (dot.*field.Field).Text;
        std::replace(expected.begin(), expected.end(), '.', ',');
        EXPECT_EQ((comma.*field.Field).Text, expected) << field.Name;
    }

    // Only the latitude is retyped. The longitude texts are those the previous conversion wrote,
    // seconds with a comma included, so this also checks that the command can read its own output:
    // 50 + 30/60 gives "50,5".
    comma.RadioDecimal = false;
    comma.Wfi_s.Text = "50";
    comma.Wfi_m.Text = "30";
    comma.Wfi_v.Text = "0";
    EXPECT_EQ(ErrorOf(comma), "");
    EXPECT_EQ(comma.Wsirka.Text, "50,5");
}

// ---- the fourth tab's keyboard conversion, the way back ---------------------------------------

std::string InverseErrorOf(WindowState& state, InverseConverter convert = ConvertInverse) {
    try {
        InverseKeyboardConversion(state, convert);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

// Reads with a decimal point, so it suits windows that keep the default DecimalSymbol; a text with
// a comma makes it throw.
double Number(const EditField& field) {
    return TextToNumber(field.Text, ".");
}

TEST(InverseKeyboardConversion, DefaultPairLeadsBackToTheFirstTabsPoint) {
    WindowState forward;
    KeyboardConversion(forward);

    WindowState state;
    // Button1Click also converts a file on this tab if one was chosen there. ZOpenDialogFileName
    // is empty in a fresh state, so the press deals with the typed pair alone.
    state.PageControl1 = InverseTab;
    ScriptedDialogs dialogs;
    const WindowState before = state;
    Button1Click(state, dialogs);

    // The pair is the first tab's result to 15 digits, a few nanometres off the exact one.
    EXPECT_NEAR(Number(state.ZWsirka), 50.465671925, 1e-11);
    EXPECT_NEAR(Number(state.ZWdelka), 14.3986261361111, 1e-11);
    EXPECT_EQ(state.ZWfi_s.Text, "50");
    EXPECT_EQ(state.ZWfi_m.Text, "27");
    EXPECT_NEAR(Number(state.ZWfi_v), 56.41893, 1e-7);
    EXPECT_EQ(state.ZWl_s.Text, "14");
    EXPECT_EQ(state.ZWl_m.Text, "23");
    EXPECT_NEAR(Number(state.ZWl_v), 55.05409, 1e-7);
    EXPECT_NEAR(Number(state.ZJsirka), Number(forward.Jsirka), 1e-11);
    EXPECT_NEAR(Number(state.ZJdelka), Number(forward.Jdelka), 1e-11);
    // The seconds come from the text of the degrees just written, as on the first tab.
    const DmsAngle shown = SplitDegrees(Number(state.ZWsirka));
    EXPECT_EQ(state.ZWfi_v.Text, NumberToText(shown.Seconds, "."));

    // The typed pair stays, nothing else of the window changes, and nothing is said.
    const std::vector<std::string> changed = ChangedFields(before, state);
    // Compared without sorting, so the literal follows the order of kEditFields; reordering that
    // table breaks this line although the conversion is unchanged.
    EXPECT_EQ(changed, (std::vector<std::string>{"ZWsirka", "ZWdelka", "ZWfi_s", "ZWfi_m", "ZWfi_v",
                                                 "ZWl_s", "ZWl_m", "ZWl_v", "ZJsirka", "ZJdelka"}));
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_TRUE(dialogs.Errors.empty());
    EXPECT_NEAR(state.Inverse.KrovakX, 1001120.16794044, 1e-6);
}

// Order and a common sign carry no information in a typed pair. 1001120 is above the 970 000 m
// limit of Y quoted in the error texts of the next test, so the two numbers can be told apart
// whichever comes first.
TEST(InverseKeyboardConversion, EveryNotationGivesTheSamePoint) {
    const std::vector<std::pair<std::string, std::string>> notations = {
        {"1001120.16794044", "738666.781786143"},    // X Y
        {"738666.781786143", "1001120.16794044"},    // Y X
        {"-738666.781786143", "-1001120.16794044"},  // -Y -X
        {"-1001120.16794044", "-738666.781786143"},  // -X -Y
        {" +1.00112016794044e6 ", "738666.781786143"},
    };
    WindowState reference;
    InverseKeyboardConversion(reference);
    for (const auto& [first, second] : notations) {
        WindowState state;
        state.ZJ1.Text = first;
        state.ZJ2.Text = second;
        EXPECT_EQ(InverseErrorOf(state), "") << first << " " << second;
        // The texts must match exactly, not just nearly: once sign and order are resolved, each
        // notation has to hand the same two doubles to the transformation.
        EXPECT_EQ(state.ZWsirka.Text, reference.ZWsirka.Text) << first << " " << second;
        EXPECT_EQ(state.ZWdelka.Text, reference.ZWdelka.Text) << first << " " << second;
        EXPECT_EQ(state.ZJsirka.Text, reference.ZJsirka.Text) << first << " " << second;
    }
}

// A pair that is not one: the error names the texts, and no field changes, also when the tab
// showed an earlier result.
TEST(InverseKeyboardConversion, ErrorsChangeNoField) {
    struct Case {
        std::string First, Second;
        std::string Error;
    };
    // The first two rows fail in the number reader, which names one text. The others fail as a
    // pair and name both, first for unequal signs and then for values outside the S-JTSK area.
    const std::vector<Case> cases = {
        {"1001120,5", "738666", "'1001120,5' is not a valid floating point value"},
        {"1001120", "", "'' is not a valid floating point value"},
        {"1001120", "-738666", "'1001120', '-738666': souřadnice S-JTSK mají různá znaménka"},
        {"5000", "3000",
         "'5000', '3000': souřadnice leží mimo oblast S-JTSK (X od 890 000 do 1 380 000 m, "
         "Y od 140 000 do 970 000 m)"},
        {"0", "0",
         "'0', '0': souřadnice leží mimo oblast S-JTSK (X od 890 000 do 1 380 000 m, "
         "Y od 140 000 do 970 000 m)"},
    };
    // Starting from a window that shows a result catches a command that clears or half rewrites
    // the output before it has checked the input.
    WindowState shown;
    InverseKeyboardConversion(shown);
    for (const Case& c : cases) {
        WindowState state = shown;
        state.ZJ1.Text = c.First;
        state.ZJ2.Text = c.Second;
        // The copy is taken after the bad pair has been typed, so the typing itself is not
        // reported as a change.
        const WindowState before = state;
        EXPECT_EQ(InverseErrorOf(state), c.Error) << c.First << " " << c.Second;
        EXPECT_TRUE(ChangedFields(before, state).empty()) << c.First << " " << c.Second;
    }
}

// The forward conversion writes "NAN" into a field before it fails, while this one checks the
// result first and reports it with the typed texts, leaving the fields alone.
TEST(InverseKeyboardConversion, ATransformationWithoutAResultIsAnErrorNotNan) {
    WindowState state;
    const WindowState before = state;
    const InverseConverter fails = [](InverseConversion& record, double, double) {
        record.LatWgs = std::numeric_limits<double>::quiet_NaN();
        record.LonWgs = std::numeric_limits<double>::quiet_NaN();
    };
    EXPECT_EQ(InverseErrorOf(state, fails),
              "'-1001120.16794044', '-738666.781786143': bod se nepodařilo převést");
    EXPECT_TRUE(ChangedFields(before, state).empty());
}

TEST(InverseKeyboardConversion, CommaLocale) {
    WindowState dot;
    InverseKeyboardConversion(dot);

    WindowState comma;
    comma.DecimalSymbol = ",";
    EXPECT_EQ(InverseErrorOf(comma), "'-1001120.16794044' is not a valid floating point value");
    comma.ZJ1.Text = "-1001120,16794044";
    // Both start texts contain a point, so both have to be retyped before a comma window accepts
    // the pair.
    comma.ZJ2.Text = "-738666,781786143";
    EXPECT_EQ(InverseErrorOf(comma), "");
    // These are the outputs that carry a fraction; the whole degrees and minutes contain no
    // decimal symbol to compare.
    for (const char* name : {"ZWsirka", "ZWdelka", "ZWfi_v", "ZWl_v", "ZJsirka", "ZJdelka"}) {
        std::string expected = FieldNamed(dot, name).Text;
        std::replace(expected.begin(), expected.end(), '.', ',');
        EXPECT_EQ(FieldNamed(comma, name).Text, expected) << name;
    }
}

// ---- the handlers -----------------------------------------------------------------------------

// The examples of the notations people paste, each the default point 50.465671925 N,
// 14.3986261361111 E to its written digits.
struct PastedPair {
    const char* text;
    const char* latitude;   // Wsirka afterwards
    const char* longitude;  // Wdelka afterwards
    const char* dms[6];     // Wfi_s … Wl_v afterwards, in the other input form
};

// The seconds come out without the noise a conversion shows: 56.41893 here, where
// KeyboardConversion writes 56.4189300000083. In the third row 27.940 minutes are 27 minutes and
// 0.940 * 60 = 56.4 seconds. The row with E before N shows that the hemisphere letters, not the
// order, decide which number is the latitude.
const PastedPair kPastedPairs[] = {
    {"50.465671925, 14.3986261361111",
     "50.465671925",
     "14.3986261361111",
     {"50", "27", "56.41893", "14", "23", "55.05409"}},
    {"50,465671925 14,3986261361111",
     "50.465671925",
     "14.3986261361111",
     {"50", "27", "56.41893", "14", "23", "55.05409"}},
    {"N 50° 27.940 E 014° 23.918",
     "50.4656666666667",
     "14.3986333333333",
     {"50", "27", "56.4", "14", "23", "55.08"}},
    {"N50 27.9403 E14 23.9176",
     "50.4656716666667",
     "14.3986266666667",
     {"50", "27", "56.418", "14", "23", "55.056"}},
    {"50°27'56.419\"N 14°23'55.054\"E",
     "50.4656719444444",
     "14.3986261111111",
     {"50", "27", "56.419", "14", "23", "55.054"}},
    {"50°27′56,419″ s. š., 14°23′55,054″ v. d.",
     "50.4656719444444",
     "14.3986261111111",
     {"50", "27", "56.419", "14", "23", "55.054"}},
    {"14.3986261E, 50.4656719N",
     "50.4656719",
     "14.3986261",
     {"50", "27", "56.41884", "14", "23", "55.05396"}},
    // south and west in the window's own degree form: -33.859 is -34 deg 8' 27.6"
    {"33°51'32.4\" j. š. 70°30' z. d.", "-33.859", "-70.5", {"-34", "8", "27.6", "-71", "30", "0"}},
};

TEST(PasteWgsPair, FillsBothCoordinatesInTheInputFormInUse) {
    for (const PastedPair& c : kPastedPairs) {
        SCOPED_TRACE(c.text);
        WindowState decimal;
        EXPECT_TRUE(PasteWgsPair(decimal, c.text));
        EXPECT_EQ(decimal.Wsirka.Text, c.latitude);
        EXPECT_EQ(decimal.Wdelka.Text, c.longitude);
        EXPECT_EQ(decimal.Wfi_s.Text, "");  // the other form is left to "Převeď"

        WindowState degrees;
        RadioDegreeClick(degrees);
        // Both calls are needed to bring the window into degree mode as a user would have it,
        // because the click handler does not touch RadioDecimal.
        degrees.RadioDecimal = false;
        EXPECT_TRUE(PasteWgsPair(degrees, c.text));
        const std::string shown[] = {degrees.Wfi_s.Text, degrees.Wfi_m.Text, degrees.Wfi_v.Text,
                                     degrees.Wl_s.Text,  degrees.Wl_m.Text,  degrees.Wl_v.Text};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(shown[i], c.dms[i]) << i;
        }
        // The decimal field still shows the start value: a paste fills the input form in use and
        // leaves the other to the next conversion.
        EXPECT_EQ(degrees.Wsirka.Text, "50.465671925");
        // and "Převeď" reads the fields back as the pasted point
        KeyboardConversion(degrees);
        // The tolerance allows for rounding in the split into three texts. For -33.859 the fields
        // hold -34, 8 and 27.6, and -34 + 8/60 + 27.6/3600 leads back to the same value.
        EXPECT_NEAR(TextToNumber(degrees.Wsirka.Text, "."), TextToNumber(c.latitude, "."), 1e-12);
        EXPECT_NEAR(TextToNumber(degrees.Wdelka.Text, "."), TextToNumber(c.longitude, "."), 1e-12);
    }
}

TEST(PasteWgsPair, WritesTheUsersDecimalSymbol) {
    WindowState state;
    state.DecimalSymbol = ",";
    // The pasted text uses points and the window a comma: what the reader accepts does not depend
    // on DecimalSymbol, which governs the texts that are written.
    EXPECT_TRUE(PasteWgsPair(state, "50.465671925, 14.3986261361111"));
    EXPECT_EQ(state.Wsirka.Text, "50,465671925");
    EXPECT_EQ(state.Wdelka.Text, "14,3986261361111");
}

// False means that the text is no pair and nothing was done, which leaves the caller free to paste
// it into the field as ordinary text. Empty and blank texts count as this case too, not as errors.
TEST(PasteWgsPair, LeavesOneNumberToTheField) {
    for (const char* symbol : {".", ","}) {
        WindowState state;
        state.DecimalSymbol = symbol;
        const WindowState before = state;
        for (const char* text : {"50", "-14.5", "", "  "}) {
            EXPECT_FALSE(PasteWgsPair(state, text)) << text;
        }
        // With a comma as the symbol this is "50,5", which must be taken as one number and not as
        // the pair 50 and 5.
        EXPECT_FALSE(PasteWgsPair(state, std::string("50") + symbol + "5"));
        EXPECT_TRUE(ChangedFields(before, state).empty());
    }
}

TEST(PasteWgsPair, AnUnreadableTextIsAnErrorWithTheReadersMessage) {
    WindowState state;
    const WindowState before = state;
    // Unlike a single plain number, a text that looks like a coordinate but cannot be read is
    // thrown as an error. "50" is left to the field in the test above, while "50°" is already a
    // coordinate and lacks its partner.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"N 50° 60.000 E 014° 23.918",
         "'N 50° 60.000 E 014° 23.918': minuty „60.000“ nejsou menší než 60"},
        {"50.1N 14.2S", "'50.1N 14.2S': obě souřadnice jsou zeměpisné šířky (N/S)"},
        {"Praha", "'Praha': neznámý znak „P“"},
        {"50°", "'50°': text obsahuje jen jednu souřadnici"},
    };
    for (const auto& c : cases) {
        try {
            PasteWgsPair(state, c.text);
            // Reached only if the paste did not throw, which would otherwise go unnoticed in this
            // loop.
            ADD_FAILURE() << c.text;
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_TRUE(ChangedFields(before, state).empty());
}

TEST(PasteSjtskPair, FillsBothFieldsAsWritten) {
    const struct {
        const char* text;
        const char* first;
        const char* second;
    } cases[] = {
        {"Y: 738666,78, X: 1001120,17", "738666.78", "1001120.17"},
        {"-738 666.78 -1 001 120.17", "-738666.78", "-1001120.17"},
        {"X = 1001120.17 Y = 738666.78", "1001120.17", "738666.78"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WindowState state;
        EXPECT_TRUE(PasteSjtskPair(state, c.text));
        EXPECT_EQ(state.ZJ1.Text, c.first);
        EXPECT_EQ(state.ZJ2.Text, c.second);
        InverseKeyboardConversion(state);
        // The pasted values are rounded to centimetres, so the point is off by less than 1e-7
        // degrees; 1e-6 still tells a correct pair from a swapped or misread one.
        EXPECT_NEAR(TextToNumber(state.ZWsirka.Text, "."), 50.4656719, 1e-6);
    }
    WindowState state;
    // One number is again left to the field. Unequal signs are refused by the paste itself, so a
    // pair that the conversion would reject never reaches the fields.
    EXPECT_FALSE(PasteSjtskPair(state, "-738666.78"));
    EXPECT_THROW(PasteSjtskPair(state, "1001120.17 -738666.78"), std::runtime_error);
    EXPECT_EQ(state.ZJ1.Text, WindowState().ZJ1.Text);
}

// The command is found by field name and returned as a function pointer. A null pointer marks a
// field without a pair to paste, so a caller has to test it before calling.
TEST(PasteCommandFor, TheInputFieldsOfBothTabs) {
    for (const char* name : {"Wsirka", "Wdelka", "Wfi_s", "Wl_v"}) {
        EXPECT_EQ(PasteCommandFor(name), PasteWgsPair) << name;
    }
    EXPECT_EQ(PasteCommandFor("ZJ1"), PasteSjtskPair);
    EXPECT_EQ(PasteCommandFor("ZJ2"), PasteSjtskPair);
    for (const char* name : {"Jx", "ZWsirka", "Edit_Output"}) {
        EXPECT_EQ(PasteCommandFor(name), nullptr) << name;
    }
}

TEST(CopyForms, TheNotationsOfTheShownResult) {
    WindowState state;
    EXPECT_TRUE(CopyForms(state, "Jx").empty());  // nothing converted yet
    KeyboardConversion(state);
    // Any field of a group stands for the whole point: asking for Jy gives notations that contain
    // both coordinates.
    const std::vector<NotationForm> planar = CopyForms(state, "Jy");
    // A fatal assertion, because the lines below index into the list.
    ASSERT_EQ(planar.size(), 4u);
    EXPECT_EQ(planar[2].Name, "EPSG5514");
    // Y comes first and both values are negative, rounded to millimetres: 738666.781786 becomes
    // -738666.782.
    EXPECT_EQ(planar[2].Text, "-738666.782 -1001120.168");
    EXPECT_EQ(CopyForms(state, "Jfi_v")[0].Text, "50.466498660, 14.399744997");

    InverseKeyboardConversion(state);
    const std::vector<NotationForm> wgs = CopyForms(state, "ZWl_m");
    // The WGS 84 point has two forms more than the three angle forms: UTM and the grid reference
    // in the last place.
    ASSERT_EQ(wgs.size(), 5u);
    EXPECT_EQ(wgs[1].Text, "N 50° 27.940 E 014° 23.918");
    EXPECT_EQ(wgs[3].Name, "UTM");
    EXPECT_EQ(wgs[4].Text, "33U VR 57319 90581");
    // Bessel's latitude and longitude get the angle forms only
    EXPECT_EQ(CopyForms(state, "ZJsirka").size(), 3u);
    EXPECT_EQ(CopyForms(state, "Jsirka").size(), 3u);
    // OffersCopyForms goes by the name alone and needs no result, whereas CopyForms also needs a
    // converted point and returns an empty list without one.
    EXPECT_TRUE(OffersCopyForms("ZJdelka"));
    EXPECT_FALSE(OffersCopyForms("Wsirka"));
    EXPECT_TRUE(CopyForms(state, "Wsirka").empty());
}

TEST(Handlers, InputModeSwitchesTheEnabledFlagsOnly) {
    WindowState state;
    // Neither text is a number, so a click handler that tried to convert or reformat the fields
    // would throw or change them.
    state.Wsirka.Text = "typed 1";
    state.Wfi_v.Text = "typed 2";
    const WindowState start = state;

    RadioDegreeClick(state);
    for (const NamedEditField& field : kEditFields) {
        const bool decimalInput = field.Name == "Wsirka" || field.Name == "Wdelka";
        const bool degreeInput =
            field.Name.substr(0, 3) == "Wfi" || field.Name.substr(0, 2) == "Wl";
        // Everything except Wsirka and Wdelka is expected to be enabled. The degree inputs satisfy
        // this already, so the extra condition in the comparison names them without changing the
        // result.
        const bool expected = !decimalInput;
        EXPECT_EQ((state.*field.Field).Enabled, expected || degreeInput) << field.Name;
    }
    EXPECT_TRUE(ChangedFields(start, state).empty());

    // Switching back has to restore the flags of a fresh window exactly, including those of fields
    // that are no inputs.
    RadioDecimalClick(state);
    for (const NamedEditField& field : kEditFields) {
        EXPECT_EQ((state.*field.Field).Enabled, (start.*field.Field).Enabled) << field.Name;
    }
    EXPECT_TRUE(ChangedFields(start, state).empty());
}

TEST(Handlers, HelpButtonShowsTheHelpTab) {
    WindowState state;
    state.PageControl1 = FileTab;
    Button2Click(state);
    EXPECT_EQ(state.PageControl1, HelpTab);
}

TEST(Handlers, ConvertButtonDoesNothingOnTheHelpTab) {
    WindowState before;
    // A layout and an input name are set as well, so the open tab is what keeps the button from
    // starting a file conversion, which would have produced a message about the missing file.
    before.PageControl1 = HelpTab;
    before.ComboBox1 = 0;
    before.OpenDialog1FileName = "/nonexistent/in.txt";
    WindowState state = before;
    ScriptedDialogs dialogs;
    Button1Click(state, dialogs);
    EXPECT_TRUE(ChangedFields(before, state).empty());
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_TRUE(dialogs.Confirmations.empty());
}

TEST(Handlers, ChoosingTheInputFile) {
    WindowState state;
    state.Edit_Output.Text = "typed by hand";
    ScriptedDialogs dialogs;

    // Cancelled: nothing changes, the prompt stays.
    Edit_InputDblClick(state, dialogs);
    EXPECT_EQ(state.Edit_Input.Text, kEditInputPrompt);
    EXPECT_EQ(state.Edit_Output.Text, "typed by hand");
    EXPECT_EQ(state.OpenDialog1FileName, "");

    // The answers are used up one per opening, and nullopt stands for Cancel.
    dialogs.OpenAnswers = {"/data/points.txt", std::nullopt, "/other/way.points"};
    Edit_InputDblClick(state, dialogs);
    EXPECT_EQ(state.Edit_Input.Text, "/data/points.txt");
    // Choosing an input replaces whatever stood in the output field, here a name typed by hand,
    // with the proposal derived from the input.
    EXPECT_EQ(state.Edit_Output.Text, "/data/points_jtsk.txt");
    EXPECT_EQ(state.OpenDialog1FileName, "/data/points.txt");

    // A cancel keeps the last choice; the dialog opens on the name it holds.
    Edit_InputDblClick(state, dialogs);
    EXPECT_EQ(state.OpenDialog1FileName, "/data/points.txt");
    Edit_InputDblClick(state, dialogs);
    EXPECT_EQ(state.Edit_Output.Text, "/other/way_jtsk.txt");
    // The dialog records the name it was opened with each time, cancelled openings included: twice
    // the empty name, then the first choice for the cancelled third and again for the fourth
    // opening.
    EXPECT_EQ(dialogs.OpenShownWith,
              (std::vector<std::string>{"", "", "/data/points.txt", "/data/points.txt"}));
}

TEST(Handlers, ChoosingTheOutputFile) {
    WindowState state;
    ScriptedDialogs dialogs;
    // The first answer has no extension, and none may be added to it: the user's choice goes into
    // the field as it is.
    dialogs.SaveAnswers = {"/data/out", std::nullopt};

    Button3Click(state, dialogs);  // opens on the empty name, the choice taken unchanged
    EXPECT_EQ(state.Edit_Output.Text, "/data/out");
    state.Edit_Output.Text = "typed.txt";
    Button3Click(state, dialogs);  // cancelled
    EXPECT_EQ(state.Edit_Output.Text, "typed.txt");
    // The second opening starts from the text typed into the field, not from the name chosen
    // earlier in the dialog.
    EXPECT_EQ(dialogs.SaveShownWith, (std::vector<std::string>{"", "typed.txt"}));
}

// The fourth tab keeps its own input file: choosing one there never changes what the second
// tab converts, and the reverse.
TEST(Handlers, TheFourthTabChoosesItsOwnFiles) {
    WindowState state;
    ScriptedDialogs dialogs;
    dialogs.OpenAnswers = {"/data/forward.txt", "/data/plan.txt", std::nullopt};
    Edit_InputDblClick(state, dialogs);
    ZEdit_InputDblClick(state, dialogs);
    EXPECT_EQ(state.OpenDialog1FileName, "/data/forward.txt");
    EXPECT_EQ(state.Edit_Output.Text, "/data/forward_jtsk.txt");
    EXPECT_EQ(state.ZOpenDialogFileName, "/data/plan.txt");
    EXPECT_EQ(state.ZEdit_Input.Text, "/data/plan.txt");
    EXPECT_EQ(state.ZEdit_Output.Text, "/data/plan_wgs84.txt");

    // Cancelled: nothing changes; the dialog opened on the fourth tab's own name.
    ZEdit_InputDblClick(state, dialogs);
    EXPECT_EQ(state.ZEdit_Input.Text, "/data/plan.txt");
    EXPECT_EQ(dialogs.OpenShownWith, (std::vector<std::string>{"", "", "/data/plan.txt"}));

    dialogs.SaveAnswers = {"/data/zpet.txt", std::nullopt};
    // Opens on the proposal made when the input was chosen. The second press opens on the name
    // saved by the first, and cancelling it keeps that name.
    ZButton3Click(state, dialogs);
    EXPECT_EQ(state.ZEdit_Output.Text, "/data/zpet.txt");
    ZButton3Click(state, dialogs);
    EXPECT_EQ(state.ZEdit_Output.Text, "/data/zpet.txt");
    EXPECT_EQ(dialogs.SaveShownWith,
              (std::vector<std::string>{"/data/plan_wgs84.txt", "/data/zpet.txt"}));
    EXPECT_EQ(state.Edit_Output.Text, "/data/forward_jtsk.txt");
}

TEST(Handlers, ProposedOutputName) {
    // The last extension is dropped whatever its length, then the suffix is added: points.txt.bak
    // gives points.txt_jtsk.txt. A dot in a folder name is no extension, nor is one that starts
    // the file name, so .points stays whole. An empty input still gives the bare suffix.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/data/points.txt", "/data/points_jtsk.txt"},
        {"/data/points", "/data/points_jtsk.txt"},
        {"/data/points.", "/data/points_jtsk.txt"},
        {"/data/points.txt.bak", "/data/points.txt_jtsk.txt"},
        {"/data/points.waypoints", "/data/points_jtsk.txt"},
        {"/data/points.gpsexport1", "/data/points_jtsk.txt"},
        {"/my.data/points", "/my.data/points_jtsk.txt"},
        {"/data/.points", "/data/.points_jtsk.txt"},
        {"/data/.points.txt", "/data/.points_jtsk.txt"},
        {"points.txt", "points_jtsk.txt"},
        {"/data/body.txt", "/data/body_jtsk.txt"},
        {"/data/šířka.txt", "/data/šířka_jtsk.txt"},
        {"", "_jtsk.txt"},
    };
    for (const auto& [input, proposal] : cases) {
        EXPECT_EQ(ProposedOutputName(input), proposal) << input;
    }
    // The second argument replaces the whole default suffix "_jtsk.txt", extension included.
    EXPECT_EQ(ProposedOutputName("/my.data/body.txt", "_wgs84.txt"), "/my.data/body_wgs84.txt");
    EXPECT_EQ(ProposedOutputName("/data/body", "_wgs84.txt"), "/data/body_wgs84.txt");
}

TEST(Handlers, RunHandlerShowsTheErrorAndKeepsWhatWasWritten) {
    ScriptedDialogs dialogs;
    WindowState state;
    state.RadioDecimal = false;
    state.Wfi_s.Text = "50";
    state.Wfi_m.Text = "30";
    state.Wfi_v.Text = "0";
    // The comma is not valid in a window whose symbol is the point. The latitude, 50 + 30/60, has
    // been written as 50.5 before the longitude is read, and RunHandler does not undo it.
    state.Wl_s.Text = "14,5";
    RunHandler(dialogs, [&] { Button1Click(state, dialogs); });
    EXPECT_EQ(dialogs.Errors,
              std::vector<std::string>{"'14,5' is not a valid floating point value"});
    EXPECT_EQ(state.Wsirka.Text, "50.5");

    // The next press works normally.
    state.Wl_s.Text = "14";
    state.Wl_m.Text = "0";
    state.Wl_v.Text = "0";
    RunHandler(dialogs, [&] { Button1Click(state, dialogs); });
    // The count is still the one from the first press, so the second press added no error.
    EXPECT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_EQ(state.Wdelka.Text, "14");
    EXPECT_FALSE(state.Jx.Text.empty());

    // An exception that is not derived from std::exception has no message to show, so RunHandler
    // must catch it separately and use a fixed text.
    RunHandler(dialogs, [] { throw 42; });
    EXPECT_EQ(dialogs.Errors.back(), "Unexpected error");
}

TEST(Handlers, RunHandlerSurvivesAFailingErrorBox) {
    // The error box itself throws here. RunHandler has to swallow this second exception too; if it
    // escaped, the test would fail before reaching the check of ran.
    class BrokenErrorBox : public ScriptedDialogs {
      public:
        void ShowError(const std::string&) override { throw std::runtime_error("no box"); }
    } dialogs;
    bool ran = false;
    RunHandler(dialogs, [&] {
        ran = true;
        throw std::runtime_error("first");
    });
    EXPECT_TRUE(ran);
}

// ---- the second tab ---------------------------------------------------------------------------

class FileTabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("quelbex-window-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an interrupted run are removed first, since an output that already exists
        // would bring up the overwrite question and change the course of the test.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The tab has to be set before the button is pressed; a fresh WindowState opens on the
        // keyboard tab.
        state_.PageControl1 = FileTab;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& content) {
        const fs::path path = folder_ / name;
        // Binary mode keeps the line ends exactly as given. The stream is a temporary, so the file
        // is closed and complete when its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    static std::string Read(const std::string& path) {
        // Binary again, so that "\r\n" stays visible to the comparisons. A file that does not
        // exist reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The input chosen the way the user does it: a double-click and the open dialog.
    void Choose(const std::string& input) {
        dialogs_.OpenAnswers.push_back(input);
        Edit_InputDblClick(state_, dialogs_);
    }
    static std::string Planar(double latitude, double longitude, char separator) {
        PointConversion record;
        // The expected planar text comes from ConvertPoint itself, which limits these tests to the
        // handling of lines and columns. The arguments are latitude first, while the input lines
        // carry longitude first.
        ConvertPoint(record, latitude * std::numbers::pi / 180, longitude * std::numbers::pi / 180);
        char text[80];
        std::snprintf(text, sizeof text, "%.6f%c%.6f", record.KrovakX, separator, record.KrovakY);
        return text;
    }

    fs::path folder_;
    WindowState state_;
    ScriptedDialogs dialogs_;
};

TEST_F(FileTabTest, TheOutputFormatChoosesTheCoordinateList) {
    Choose(Write("points.txt", "1, 14.398626136, 50.465671925, kostel\n"));
    state_.ComboBox1 = 0;
    state_.ComboBox2 = PointListFormat;
    EXPECT_EQ(GatherFileRequest(state_).Format, OutputFormat::SurveyorPoints);
    Button1Click(state_, dialogs_);
    // The coordinate list pads its columns with blanks, puts Y before X and keeps two decimals;
    // the text format chosen below has separators instead.
    EXPECT_EQ(Read((folder_ / "points_jtsk.txt").string()),
              "1           738666.78  1001120.17 kostel\r\n");
    EXPECT_TRUE(dialogs_.Messages.empty());
    state_.ComboBox2 = ColumnsFormat;
    EXPECT_EQ(GatherFileRequest(state_).Format, OutputFormat::Text);
}

TEST(FileRequest, TheFourthTabsLayoutIsARowOfTheWayBacksTable) {
    WindowState state;
    // ZLayout is a row index: the first row, which a fresh window has selected, is the plain text
    // layout, and the second the surveyor's list.
    EXPECT_EQ(GatherInverseFileRequest(state).InverseLayout, InverseLayout::Ascii);
    state.ZLayout = 1;
    EXPECT_EQ(GatherInverseFileRequest(state).InverseLayout, InverseLayout::SurveyorPoints);
}

TEST_F(FileTabTest, ConvertsTheChosenFileIntoTheProposedOutput) {
    Choose(Write("points.txt", "1, 14.567, 50.345\n2, 14.875980, 50.54\n"));
    state_.ComboBox1 = 0;
    // Copied after the input was chosen, so the proposed output name is not taken for a change
    // made by the conversion.
    const WindowState keyboardBefore = state_;
    Button1Click(state_, dialogs_);

    const std::string output = (folder_ / "points_jtsk.txt").string();
    EXPECT_EQ(state_.Edit_Output.Text, output);
    const std::string text = Read(output);
    EXPECT_EQ(text.substr(0, 2), "1,");
    EXPECT_NE(text.find(Planar(50.345, 14.567, ',')), std::string::npos) << text;
    // The line end in front ties the match to the start of the second line, so the id and its
    // coordinates must stand together there.
    EXPECT_NE(text.find("\r\n2," + Planar(50.54, 14.875980, ',')), std::string::npos) << text;
    // Equal counts of both characters, one pair per point, show that every line ends with "\r\n",
    // the last one included.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 2);
    // A successful run says nothing, and the first tab's fields are not touched.
    EXPECT_TRUE(dialogs_.Messages.empty());
    EXPECT_TRUE(dialogs_.Errors.empty());
    EXPECT_TRUE(ChangedFields(keyboardBefore, state_).empty());
    // The working record holds the last point.
    EXPECT_NEAR(state_.Conversion.LatBessel * 180 / std::numbers::pi, 50.54, 0.01);
}

TEST_F(FileTabTest, OptionsReachTheFile) {
    Choose(Write("points.txt", "7, 14.567, 50.345\n"));
    state_.ComboBox1 = 0;
    state_.CheckBox4 = true;  // header
    state_.CheckBox5 = true;  // third quadrant
    state_.RadioButton1 = false;
    state_.RadioButton2 = true;
    Button1Click(state_, dialogs_);
    const std::string text = Read(state_.Edit_Output.Text);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "id;-xkrov;-ykrov;rest");
    const std::string planar = Planar(50.345, 14.567, ';');
    // Planar gives "X;Y" with positive values. Cutting it at the separator and putting "-" before
    // it and after the next separator checks the sign of both columns and the digits of X.
    EXPECT_NE(text.find("\r\n7;-" + planar.substr(0, planar.find(';')) + ";-"), std::string::npos)
        << text;
}

TEST_F(FileTabTest, TheTypedInputNameIsNotRead) {
    Choose(Write("chosen.txt", "1, 14.567, 50.345\n"));
    // The two files carry different ids, 1 and 9, so the first characters of the output tell which
    // one was read: the file chosen in the dialog, not the text in the field.
    state_.Edit_Input.Text = Write("typed.txt", "9, 15, 50\n");
    state_.ComboBox1 = 0;
    Button1Click(state_, dialogs_);
    EXPECT_EQ(Read(state_.Edit_Output.Text).substr(0, 2), "1,");
}

TEST_F(FileTabTest, ExistingOutputAsksAndNoLeavesItAlone) {
    Choose(Write("points.txt", "1, 14.567, 50.345\n"));
    state_.ComboBox1 = 0;
    // Placed under the proposed output name before the button is pressed, so the first press
    // already meets an existing file.
    Write("points_jtsk.txt", "keep me");

    Button1Click(state_, dialogs_);  // answered No
    // Fatal, because the lines below take the first entry. With no answer queued the scripted
    // confirmation counts as No.
    ASSERT_EQ(dialogs_.Confirmations.size(), 1u);
    EXPECT_EQ(dialogs_.Confirmations[0].first,
              "Soubor " + state_.Edit_Output.Text + " již existuje, chcete ho přepsat?");
    EXPECT_EQ(dialogs_.Confirmations[0].second, "Message");
    EXPECT_EQ(Read(state_.Edit_Output.Text), "keep me");

    // Yes, but no layout chosen: stopped before the file is touched.
    state_.ComboBox1 = -1;
    // The question comes before the check of the layout, so this press needs its own Yes to get as
    // far as the message.
    dialogs_.ConfirmAnswers = {true};
    Button1Click(state_, dialogs_);
    EXPECT_EQ(dialogs_.Messages, std::vector<std::string>{"Vyber formát vstupního souboru"});
    EXPECT_EQ(Read(state_.Edit_Output.Text), "keep me");

    state_.ComboBox1 = 0;
    dialogs_.ConfirmAnswers = {true};
    Button1Click(state_, dialogs_);
    EXPECT_EQ(Read(state_.Edit_Output.Text).substr(0, 2), "1,");
}

// The input name is empty because no dialog was used. The output does not exist in the new folder
// either, so the run ends with the message and no question.
TEST_F(FileTabTest, NoFileChosenCannotBeOpened) {
    state_.ComboBox1 = 1;
    state_.Edit_Output.Text = (folder_ / "out.txt").string();
    Button1Click(state_, dialogs_);
    EXPECT_EQ(dialogs_.Messages, std::vector<std::string>{"Soubor nelze otevřít"});
    EXPECT_TRUE(dialogs_.Confirmations.empty());
}

// ---- the fourth tab's file section ------------------------------------------------------------

class InverseFileTest : public FileTabTest {
  protected:
    void SetUp() override {
        // The base sets the second tab, so it has to run before the tab is changed here.
        FileTabTest::SetUp();
        state_.PageControl1 = InverseTab;
    }
    void ChooseOnTheFourthTab(const std::string& input) {
        dialogs_.OpenAnswers.push_back(input);
        ZEdit_InputDblClick(state_, dialogs_);
    }
};

// The first tab's default point, as the first tab shows it, in two notations.
const std::string kPairLines =
    "1, 1001120.16794044, 738666.781786143\n"
    "2, -738666.781786143, -1001120.16794044, U kapličky\n";

TEST_F(InverseFileTest, ConvertsTheChosenFileAndTheTypedPair) {
    ChooseOnTheFourthTab(Write("plan.txt", kPairLines));
    Button1Click(state_, dialogs_);

    const std::string output = (folder_ / "plan_wgs84.txt").string();
    EXPECT_EQ(state_.ZEdit_Output.Text, output);
    // The rest of a line follows a separator, the input's own separator included, as forward.
    EXPECT_EQ(Read(output),
              "1,14.398626136,50.465671925,\r\n"
              "2,14.398626136,50.465671925,, U kapličky\r\n");
    EXPECT_TRUE(dialogs_.Messages.empty());
    EXPECT_TRUE(dialogs_.Errors.empty());
    // The typed pair is converted as well.
    EXPECT_FALSE(state_.ZWsirka.Text.empty());
}

TEST_F(InverseFileTest, OptionsReachTheFile) {
    ChooseOnTheFourthTab(Write("plan.txt", kPairLines));
    state_.ZCheckHeader = true;
    state_.ZCheckGeographic = true;
    state_.ZCheckPlanar = true;
    // An index into kSeparators; 2 is the tab character, as the expected header shows.
    state_.ZSeparator = 2;
    Button1Click(state_, dialogs_);
    const std::string text = Read(state_.ZEdit_Output.Text);
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "id\tlwgs84\tfiwgs84\tljtsk\tfijtsk\txkrov\tykrov\trest");
    // Longitude stands before latitude in both pairs of columns, followed by X and Y in
    // millimetres. The empty rest still gets its separator, which keeps the number of columns the
    // same on every line.
    EXPECT_NE(text.find("\r\n1\t14.398626136\t50.465671925\t14.399744997\t50.466498660\t"
                        "1001120.168\t738666.782\t\r\n"),
              std::string::npos)
        << text;
}

// Without a file chosen on this tab only the pair is converted, whatever the second tab holds.
TEST_F(InverseFileTest, NoFileChosenHereConvertsOnlyThePair) {
    Choose(Write("forward.txt", "1, 14.567, 50.345\n"));
    EXPECT_FALSE(ConvertsAFile(state_));
    Button1Click(state_, dialogs_);
    EXPECT_FALSE(state_.ZWsirka.Text.empty());
    // Choosing the file on the second tab only proposed an output name, and the press on the
    // fourth tab must not have created it.
    EXPECT_FALSE(fs::exists(state_.Edit_Output.Text));
    EXPECT_TRUE(dialogs_.Messages.empty());
    EXPECT_TRUE(dialogs_.Confirmations.empty());
}

// A typed pair that is not one does not hold the file back; its error comes after the file.
TEST_F(InverseFileTest, ABadTypedPairIsReportedAfterTheFile) {
    ChooseOnTheFourthTab(Write("plan.txt", "1, 1001120.16794044, 738666.781786143\nne bod\n"));
    state_.ZJ1.Text = "x";
    std::vector<std::string> order;
    // Called whenever a dialog is shown, so the order of the boxes can be compared with the thrown
    // error, which does not pass through a dialog here because RunHandler is not used.
    dialogs_.WhenShown = [&](const std::string& kind) { order.push_back(kind); };
    std::string error;
    try {
        Button1Click(state_, dialogs_);
    } catch (const std::exception& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "'x' is not a valid floating point value");
    EXPECT_EQ(Read(state_.ZEdit_Output.Text), "1,14.398626136,50.465671925,\r\n");
    EXPECT_EQ(dialogs_.Messages,
              std::vector<std::string>{"Řádky s chybným formátem nebyly převedeny: 2"});
    EXPECT_EQ(order, std::vector<std::string>{"message"});
    // The pair was refused before any of its results was written, so the fields are still empty as
    // in a fresh window.
    EXPECT_TRUE(state_.ZWsirka.Text.empty());
}

// The GPX choice writes waypoints for a receiver: the id as the name, the rest as the
// description; the proposal ends in .gpx.
TEST_F(InverseFileTest, GpxOutputWritesWaypoints) {
    // Set before the input is chosen, because the proposal takes its extension from the format
    // selected at that moment.
    state_.ZFormat = GpxFormat;
    state_.ZCheckHeader = true;  // does not apply to GPX
    ChooseOnTheFourthTab(Write("plan.txt", kPairLines));
    EXPECT_EQ(state_.ZEdit_Output.Text, (folder_ / "plan_wgs84.gpx").string());
    Button1Click(state_, dialogs_);
    const std::string text = Read(state_.ZEdit_Output.Text);
    // The XML declaration is 38 characters long. Finding it at the very start also shows that no
    // column header was written in front of it.
    EXPECT_EQ(text.substr(0, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const std::string point = "  <wpt lat=\"50.465671925\" lon=\"14.398626136\">\r\n";
    EXPECT_NE(text.find(point + "    <name>1</name>\r\n  </wpt>\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(point + "    <name>2</name>\r\n    <desc>U kapličky</desc>\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 8), "</gpx>\r\n");
    EXPECT_TRUE(dialogs_.Messages.empty());
}

// The layout chosen on the fourth tab reads a surveyor's coordinate list, which the text layout
// reports as bad lines.
TEST_F(InverseFileTest, TheChosenLayoutReadsACoordinateList) {
    ChooseOnTheFourthTab(Write("plan.txt",
                               "4001  738666.78  1001120.17  250.31  kostel\n"
                               "4002\t-738666,78\t-1001120,17\n"));
    state_.ZLayout = 1;
    Button1Click(state_, dialogs_);
    // Y comes first in the list, and signs, tabs and decimal commas vary from line to line, yet
    // both lines give the same point. Whatever follows the pair is passed on unchanged, its
    // leading blanks included.
    EXPECT_EQ(Read(state_.ZEdit_Output.Text),
              "4001,14.398626165,50.465671909,  250.31  kostel\r\n"
              "4002,14.398626165,50.465671909,\r\n");
    EXPECT_TRUE(dialogs_.Messages.empty());

    state_.ZLayout = 0;
    // The first run has created the output, so the second has to be allowed to overwrite it.
    dialogs_.ConfirmAnswers = {true};
    Button1Click(state_, dialogs_);
    EXPECT_EQ(dialogs_.Messages,
              std::vector<std::string>{"Řádky s chybným formátem nebyly převedeny: 1, 2"});
}

TEST_F(InverseFileTest, ExistingOutputAsksAndNoLeavesItAlone) {
    ChooseOnTheFourthTab(Write("plan.txt", kPairLines));
    Write("plan_wgs84.txt", "keep me");
    Button1Click(state_, dialogs_);  // answered No
    ASSERT_EQ(dialogs_.Confirmations.size(), 1u);
    EXPECT_EQ(dialogs_.Confirmations[0].first,
              "Soubor " + state_.ZEdit_Output.Text + " již existuje, chcete ho přepsat?");
    EXPECT_EQ(Read(state_.ZEdit_Output.Text), "keep me");
}

TEST(FileRequest, GatheredFromTheFourthTab) {
    WindowState state;
    state.ZEdit_Output.Text = "out.txt";
    state.ZEdit_Input.Text = "typed.txt";
    state.ZOpenDialogFileName = "/data/plan.txt";
    state.OpenDialog1FileName = "/data/forward.txt";
    FileConversionRequest request = GatherInverseFileRequest(state);
    EXPECT_EQ(request.Direction, Direction::Inverse);
    EXPECT_EQ(request.Format, OutputFormat::Text);
    EXPECT_EQ(request.OutputName, "out.txt");
    // The input name comes from the fourth tab's own dialog name, neither from the typed text nor
    // from the second tab's choice.
    EXPECT_EQ(request.InputName, "/data/plan.txt");
    EXPECT_EQ(request.Options.Separator, ',');
    EXPECT_TRUE(request.Options.InverseWgsColumns);
    EXPECT_FALSE(request.Options.InverseGeographicColumns || request.Options.InversePlanarColumns ||
                 request.Options.HeaderLine);

    // Goes through the whole table, so a row added to kSeparators is covered without a change
    // here.
    for (std::size_t i = 0; i < kSeparators.size(); ++i) {
        state.ZSeparator = static_cast<int>(i);
        EXPECT_EQ(GatherInverseFileRequest(state).Options.Separator, kSeparators[i].Value);
    }
    state.ZFormat = GpxFormat;
    state.ZCheckWgs = false;
    state.ZCheckGeographic = true;
    state.ZCheckPlanar = true;
    state.ZCheckHeader = true;
    request = GatherInverseFileRequest(state);
    EXPECT_EQ(request.Format, OutputFormat::Gpx);
    EXPECT_FALSE(request.Options.InverseWgsColumns);
    EXPECT_TRUE(request.Options.InverseGeographicColumns && request.Options.InversePlanarColumns &&
                request.Options.HeaderLine);
}

// The proposal follows the format while it is still the proposal; a name of the user's stays.
TEST(Handlers, TheProposedOutputFollowsTheFormat) {
    // Setting ZFormat alone moves nothing; the output name is updated when ZFormatChange runs.
    WindowState state;
    ScriptedDialogs dialogs;
    ZFormatChange(state);  // no input chosen yet: nothing to follow
    EXPECT_EQ(state.ZEdit_Output.Text, "");

    state.ZFormat = GpxFormat;
    dialogs.OpenAnswers = {"/data/plan.txt"};
    ZEdit_InputDblClick(state, dialogs);
    EXPECT_EQ(state.ZEdit_Output.Text, "/data/plan_wgs84.gpx");
    state.ZFormat = TextFormat;
    ZFormatChange(state);
    EXPECT_EQ(state.ZEdit_Output.Text, "/data/plan_wgs84.txt");
    state.ZFormat = GpxFormat;
    ZFormatChange(state);
    EXPECT_EQ(state.ZEdit_Output.Text, "/data/plan_wgs84.gpx");

    // This is not the name proposed for plan.txt in either format, so it counts as the user's and
    // stays when the format changes.
    state.ZEdit_Output.Text = "/data/moje.txt";
    state.ZFormat = TextFormat;
    ZFormatChange(state);
    EXPECT_EQ(state.ZEdit_Output.Text, "/data/moje.txt");
}

// ---- the method choice ------------------------------------------------------------------------

// The window's default point and its S-JTSK pair by the ČÚZK method, from the method's reference
// values (tests/transform/data/cuzk_vectors.tsv, first row; 0.1 mm).
constexpr double kCuzkX = 1001120.056608;
constexpr double kCuzkY = 738666.732107;

TEST(MethodChoice, KeyboardConversionsUseTheChosenMethod) {
    WindowState published;
    KeyboardConversion(published);

    WindowState state;
    CheckBoxCuzkClick(state, true);
    ASSERT_EQ(state.Method, ConversionMethod::Cuzk);
    KeyboardConversion(state);
    // The constants are positive and the fields show negated values. The tolerance is the 0.1 mm
    // to which the reference is given.
    EXPECT_NEAR(Number(state.Jx), -kCuzkX, 1e-4);
    EXPECT_NEAR(Number(state.Jy), -kCuzkY, 1e-4);
    // About 12 cm from the published parameters' result here.
    EXPECT_GT(std::abs(Number(state.Jx) - Number(published.Jx)), 0.05);

    // And back: the ČÚZK pair leads to the same point, now in ETRS89.
    state.ZJ1.Text = NumberToText(kCuzkX, ".");
    state.ZJ2.Text = NumberToText(kCuzkY, ".");
    InverseKeyboardConversion(state);
    EXPECT_NEAR(Number(state.ZWsirka), 50.465671925, 1e-8);
    EXPECT_NEAR(Number(state.ZWdelka), 14.3986261361111, 1e-8);

    CheckBoxCuzkClick(state, false);
    EXPECT_EQ(state.Method, ConversionMethod::Published);
    KeyboardConversion(state);
    // Equal to the last digit: clearing the tick returns to the first method with nothing of the
    // other left behind.
    EXPECT_EQ(state.Jx.Text, published.Jx.Text);
}

// A point the ČÚZK table does not cover is an error that says so, never a value: the results
// keep what they showed.
TEST(MethodChoice, APointOutsideTheTableIsRefused) {
    const std::string refused = "Bod leží mimo oblast opravné tabulky ČÚZK";
    WindowState state;
    // Both tabs are filled with the published method first, so there are older results whose
    // survival can be checked.
    KeyboardConversion(state);
    InverseKeyboardConversion(state);
    state.Method = ConversionMethod::Cuzk;

    // Wien, forward: the input's other notation is written before the transformation, as for
    // any error of the transformation.
    state.Wsirka.Text = "48.2082";
    state.Wdelka.Text = "16.3738";
    WindowState before = state;
    EXPECT_EQ(ErrorOf(state, PointConverterFor(state.Method)), refused);
    EXPECT_EQ(ChangedFields(before, state),
              (std::vector<std::string>{"Wfi_s", "Wfi_m", "Wfi_v", "Wl_s", "Wl_m", "Wl_v"}));

    // Bratislava, back: a pair of the S-JTSK area that the table does not cover.
    WindowState bratislava;
    // This window is used just for its record: the published conversion supplies a planar pair for
    // a place that the table does not cover.
    ConvertPoint(bratislava.Conversion, 48.1486 * std::numbers::pi / 180,
                 17.1077 * std::numbers::pi / 180);
    state.ZJ1.Text = NumberToText(bratislava.Conversion.KrovakX, ".");
    state.ZJ2.Text = NumberToText(bratislava.Conversion.KrovakY, ".");
    before = state;
    EXPECT_EQ(InverseErrorOf(state, InverseConverterFor(state.Method)), refused);
    EXPECT_TRUE(ChangedFields(before, state).empty());

    // The published method gives both points values, as it always did.
    state.Method = ConversionMethod::Published;
    EXPECT_EQ(ErrorOf(state, PointConverterFor(state.Method)), "");
    EXPECT_EQ(InverseErrorOf(state, InverseConverterFor(state.Method)), "");
}

TEST(MethodChoice, TheFileSectionsPassTheMethod) {
    WindowState state;
    EXPECT_EQ(GatherFileRequest(state).Method, ConversionMethod::Published);
    EXPECT_EQ(GatherInverseFileRequest(state).Method, ConversionMethod::Published);
    CheckBoxCuzkClick(state, true);
    EXPECT_EQ(GatherFileRequest(state).Method, ConversionMethod::Cuzk);
    EXPECT_EQ(GatherInverseFileRequest(state).Method, ConversionMethod::Cuzk);
}

TEST_F(FileTabTest, TheCuzkMethodConvertsTheFileAndListsPointsOutsideTheTable) {
    Choose(Write("points.txt", "1, 14.3986261361111, 50.465671925\n2, 16.3738, 48.2082\n"));
    state_.ComboBox1 = 0;
    state_.Method = ConversionMethod::Cuzk;
    Button1Click(state_, dialogs_);
    // The reference values to their 0.1 mm.
    const std::string text = Read(state_.Edit_Output.Text);
    double x = 0;
    double y = 0;
    // Read as numbers and not compared as text, because the reference values hold to 0.1 mm while
    // the file has more digits.
    ASSERT_EQ(std::sscanf(text.c_str(), "1,%lf,%lf,\r\n", &x, &y), 2) << text;
    EXPECT_NEAR(x, kCuzkX, 1e-4);
    EXPECT_NEAR(y, kCuzkY, 1e-4);
    // The refused point leaves no line in the output, not even an empty one; its line number
    // appears in the message instead.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_EQ(dialogs_.Messages, std::vector<std::string>{"Bod leží mimo oblast opravné tabulky "
                                                          "ČÚZK – nepřevedené řádky: 2"});
}

TEST_F(InverseFileTest, TheCuzkMethodConvertsTheFileBack) {
    ChooseOnTheFourthTab(Write("plan.txt", "1, 1001120.056608, 738666.732107\n"));
    state_.Method = ConversionMethod::Cuzk;
    Button1Click(state_, dialogs_);
    // The columns have nine decimals, about 0.1 mm on the ground, so the reference pair must come
    // back as the start point in text form.
    EXPECT_EQ(Read(state_.ZEdit_Output.Text), "1,14.398626136,50.465671925,\r\n");
    EXPECT_TRUE(dialogs_.Messages.empty());
}

// The heights tick with the coordinate list: H as the list's Z, and the fourth tab reads it back
// as the height of each point.
TEST_F(InverseFileTest, TheCoordinateListCarriesTheHeightThereAndBack) {
    Choose(Write("body.txt", "P1, 15.7397, 50.7358, 1603, Sněžka\n"));
    state_.ComboBox1 = 0;
    state_.ComboBox2 = PointListFormat;
    state_.CheckBoxVysky = true;
    CheckBoxCuzkClick(state_, true);
    // This fixture starts on the fourth tab, so the second has to be selected for the forward run.
    state_.PageControl1 = FileTab;
    Button1Click(state_, dialogs_);
    const std::string list = (folder_ / "body_jtsk.txt").string();
    // The input height 1603 becomes 1559.38 in the Z column. The rest of the line, with the
    // original height in it, is passed on unchanged.
    EXPECT_EQ(Read(list), "P1          640661.09   983443.77  1559.38 1603, Sněžka\r\n");

    state_.PageControl1 = InverseTab;
    // The output of the first run is the input of the second, so both directions must agree on the
    // column layout of the list.
    ChooseOnTheFourthTab(list);
    state_.ZLayout = 1;
    state_.ZCheckVysky = true;
    Button1Click(state_, dialogs_);
    // The way back starts from values rounded to centimetres, hence 1603.005 and not 1603, and
    // degrees that differ from the typed ones in the eighth decimal.
    EXPECT_EQ(Read(state_.ZEdit_Output.Text),
              "P1,15.739700057,50.735800011,1603.005,  1559.38 1603, Sněžka\r\n");
    EXPECT_TRUE(dialogs_.Messages.empty());
}

TEST(FileRequest, GatheredFromTheSecondTab) {
    WindowState state;
    state.Edit_Output.Text = "out.txt";
    state.Edit_Input.Text = "typed.txt";
    state.OpenDialog1FileName = "/data/in.txt";
    FileConversionRequest request = GatherFileRequest(state);
    EXPECT_EQ(request.OutputName, "out.txt");
    EXPECT_EQ(request.InputName, "/data/in.txt");
    EXPECT_EQ(request.Layout, InputLayout::None);
    EXPECT_EQ(request.Options.Separator, ',');
    EXPECT_TRUE(request.Options.PlanarColumns);
    EXPECT_FALSE(request.Options.GeographicColumns || request.Options.WgsColumns ||
                 request.Options.HeaderLine || request.Options.ThirdQuadrant);

    // A negative index means that nothing is selected. It maps to None, as does an index past the
    // last layout, so the lookup has to check both ends.
    const std::vector<std::pair<int, InputLayout>> layouts = {
        {-1, InputLayout::None}, {0, InputLayout::Ascii},          {1, InputLayout::WaypointPlus},
        {2, InputLayout::Gpx},   {3, InputLayout::SpreadsheetCsv}, {4, InputLayout::None}};
    for (const auto& [index, layout] : layouts) {
        state.ComboBox1 = index;
        EXPECT_EQ(GatherFileRequest(state).Layout, layout) << index;
    }

    const std::vector<std::pair<std::array<bool, 3>, char>> separators = {
        {{true, false, false}, ','}, {{false, true, false}, ';'}, {{false, false, true}, '\t'}};
    for (const auto& [buttons, separator] : separators) {
        // The three buttons are independent flags in the state, so a test must clear the old one
        // when it sets another.
        state.RadioButton1 = buttons[0];
        state.RadioButton2 = buttons[1];
        state.RadioButton3 = buttons[2];
        EXPECT_EQ(GatherFileRequest(state).Options.Separator, separator);
    }

    // Each of the five ticks gets the opposite of its start value, so a tick that is not passed on
    // would leave its option at the value checked earlier.
    state.CheckBox1 = false;
    state.CheckBox2 = true;
    state.CheckBox3 = true;
    state.CheckBox4 = true;
    state.CheckBox5 = true;
    request = GatherFileRequest(state);
    EXPECT_FALSE(request.Options.PlanarColumns);
    EXPECT_TRUE(request.Options.GeographicColumns && request.Options.WgsColumns &&
                request.Options.HeaderLine && request.Options.ThirdQuadrant);
}

}  // namespace
}  // namespace quelbex

namespace quelbex {
namespace {

// ---- heights, with the ČÚZK method ------------------------------------------------------------

TEST(Heights, TheKeyboardConversionsMeetTheReferenceVectorsBothWays) {
    for (const testing::HeightVector& v : testing::ReadHeightVectors(QUELBEX_HEIGHT_VECTORS)) {
        SCOPED_TRACE(v.place);
        WindowState state;
        CheckBoxCuzkClick(state, true);
        state.Wsirka.Text = NumberToText(v.lat, ".");
        state.Wdelka.Text = NumberToText(v.lon, ".");
        state.Wvyska.Text = NumberToText(v.h, ".");
        // A place outside the table must give the error and leave the height empty, and there is
        // no result to take back.
        if (v.outside) {
            EXPECT_EQ(ErrorOf(state, nullptr), "Bod leží mimo oblast opravné tabulky ČÚZK");
            EXPECT_EQ(state.Jvyska.Text, "");
            continue;
        }
        KeyboardConversion(state);
        // The fields show negated planar values while the reference holds them as positive
        // numbers.
        EXPECT_NEAR(-std::stod(state.Jx.Text), v.x, testing::kCuzkMetreTolerance);
        EXPECT_NEAR(-std::stod(state.Jy.Text), v.y, testing::kCuzkMetreTolerance);
        EXPECT_NEAR(std::stod(state.Jvyska.Text), v.H, testing::kCuzkMetreTolerance);

        state.ZJ1.Text = state.Jx.Text;
        state.ZJ2.Text = state.Jy.Text;
        // The way back takes the planar texts just written but the height from the reference, so
        // an error in the forward height cannot hide in the round trip.
        state.ZJvyska.Text = NumberToText(v.H, ".");
        InverseKeyboardConversion(state);
        EXPECT_NEAR(std::stod(state.ZWsirka.Text), v.lat, testing::kCuzkDegreeTolerance);
        EXPECT_NEAR(std::stod(state.ZWdelka.Text), v.lon, testing::kCuzkDegreeTolerance);
        EXPECT_NEAR(std::stod(state.ZWvyska.Text), v.h, testing::kCuzkMetreTolerance);
    }
}

TEST(Heights, TheDefaultHeightZeroShowsTheValuesOfNoHeight) {
    WindowState flat;
    flat.Method = ConversionMethod::Cuzk;
    // An explicit converter uses the path without heights even though Method is set to the ČÚZK
    // method, which makes this window the one to compare with.
    KeyboardConversion(flat, PointConverterFor(ConversionMethod::Cuzk));
    WindowState zero;
    CheckBoxCuzkClick(zero, true);
    KeyboardConversion(zero);
    // Height 0 must give the same planar and angle texts as no height at all; the height result is
    // the one field that is added.
    EXPECT_EQ(ChangedFields(flat, zero), (std::vector<std::string>{"Jvyska"}));
    // An ellipsoidal height of 0 does not give 0 here: the result is the offset between the two
    // height systems at this point.
    EXPECT_NEAR(std::stod(zero.Jvyska.Text), -44.210925, testing::kCuzkMetreTolerance);
}

TEST(Heights, AHeightThatIsNoNumberStopsBeforeAnyFieldIsWritten) {
    WindowState state;
    CheckBoxCuzkClick(state, true);
    state.Wvyska.Text = "x";
    WindowState before = state;
    // With a good height the split of the typed point would be written early, so an unchanged
    // window shows that the height is read before that.
    EXPECT_EQ(ErrorOf(state, nullptr), "'x' is not a valid floating point value");
    EXPECT_TRUE(ChangedFields(before, state).empty());
    // An empty height is an error and is not taken as 0. Wvyska still holds "x", yet the message
    // quotes the empty text, so the way back reads its own field alone.
    state.ZJvyska.Text = "";
    before = state;
    try {
        InverseKeyboardConversion(state);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), "'' is not a valid floating point value");
    }
    EXPECT_TRUE(ChangedFields(before, state).empty());
}

TEST(Heights, ThePublishedMethodReadsAndWritesNoHeight) {
    WindowState state;
    state.Wvyska.Text = "x";  // not read
    state.ZJvyska.Text = "x";
    KeyboardConversion(state);
    InverseKeyboardConversion(state);
    EXPECT_EQ(state.Jvyska.Text, "");
    EXPECT_EQ(state.ZWvyska.Text, "");
}

TEST(Heights, TheFileTicksCountOnlyWithTheCuzkMethod) {
    WindowState state;
    state.CheckBoxVysky = true;
    state.ZCheckVysky = true;
    // Both ticks are set but the published method is selected, so neither request asks for
    // heights. The tick and the method have to agree.
    EXPECT_FALSE(GatherFileRequest(state).Heights);
    EXPECT_FALSE(GatherInverseFileRequest(state).Heights);
    CheckBoxCuzkClick(state, true);
    const FileConversionRequest forward = GatherFileRequest(state);
    // Heights asks for the conversion and HeightColumn for the output; both follow from the same
    // tick, as on the way back.
    EXPECT_TRUE(forward.Heights);
    EXPECT_TRUE(forward.Options.HeightColumn);
    const FileConversionRequest back = GatherInverseFileRequest(state);
    EXPECT_TRUE(back.Heights);
    EXPECT_TRUE(back.Options.InverseHeightColumn);
    state.CheckBoxVysky = false;
    // The method alone is not enough either: without the tick the forward request drops the
    // heights again.
    EXPECT_FALSE(GatherFileRequest(state).Heights);
}

}  // namespace
}  // namespace quelbex
