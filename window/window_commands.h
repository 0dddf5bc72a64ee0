// The window's commands, written against its state and the dialog interface only. They throw on
// an invalid field text; RunHandler is the boundary that turns a throw into the error box.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fileconv/file_command.h"
#include "transform/inverse_conversion.h"
#include "transform/notation_forms.h"
#include "transform/point_conversion.h"
#include "window/window_dialogs.h"
#include "window/window_state.h"

namespace quelbex {

// "Převeď": the keyboard conversion on the first tab, the file conversion on the second,
// nothing on the third; on the fourth the typed S-JTSK pair back to WGS84 and, once an input
// file has been chosen there, that file.
void Button1Click(WindowState& state, WindowDialogs& dialogs);

// The transformation the keyboard conversion runs; a parameter so that tests can make it fail.
using PointConverter = void (*)(PointConversion& record, double latitude, double longitude);

// The first tab's conversion of the typed point by the chosen method. Writes each field as soon
// as its value is known, so that the fields written before an error keep their new texts. With
// the ČÚZK method the height h typed beside the point enters the conversion (read with the other
// inputs, before any field is written) and H is written after -x and -y.
void KeyboardConversion(WindowState& state);
void KeyboardConversion(WindowState& state, PointConverter convert);

// The transformation the fourth tab's keyboard conversion runs; a parameter for the same reason.
using InverseConverter = void (*)(InverseConversion& record, double krovakX, double krovakY);

// The fourth tab's conversion of the typed S-JTSK pair, in any of its notations, back to WGS84
// (ETRS89 with the ČÚZK method) by the chosen method. Both texts are read and the pair checked
// before any field is written, so an error leaves the tab as it was. With the ČÚZK method the
// typed H is read with them and h is written after the other results.
void InverseKeyboardConversion(WindowState& state);
void InverseKeyboardConversion(WindowState& state, InverseConverter convert);

// The transformations of a method for the keyboard conversions, without heights. The ČÚZK ones
// refuse a point outside the correction table with an error that says so, and give it no value.
PointConverter PointConverterFor(ConversionMethod method);
InverseConverter InverseConverterFor(ConversionMethod method);

// Pasting `text` into one of the first tab's WGS84 input fields: a whole pair in any notation
// that ReadWgsNotation reads fills both coordinates in the input form in use (decimal degrees
// in the user's decimal symbol, or degrees, minutes and seconds). False, changing nothing, for
// a text that the field takes as it is (one number, or nothing but blanks): the field pastes it
// itself. A text that is neither throws with the reader's message.
bool PasteWgsPair(WindowState& state, std::string_view text);

// The same for the fourth tab's S-JTSK fields: a pair in any notation that ReadSjtskNotation
// reads fills ZJ1 and ZJ2 with its two numbers in the order and signs written.
bool PasteSjtskPair(WindowState& state, std::string_view text);

// The fields that take a pasted pair: the first tab's WGS84 inputs, the fourth tab's S-JTSK
// inputs; and which of the two commands serves a field (nullptr for any other).
using PastePair = bool (*)(WindowState& state, std::string_view text);
PastePair PasteCommandFor(std::string_view fieldName);

// "Kopírovat jako" on a result field: the point the field's group shows, in each standard
// notation (the four of S-JTSK for -x and -y, the angle forms for latitudes and longitudes,
// and for WGS84 ones also UTM and MGRS).
// Empty for a field that is no result, or while the group shows no point.
std::vector<NotationForm> CopyForms(const WindowState& state, std::string_view fieldName);
bool OffersCopyForms(std::string_view fieldName);

// Whether "Převeď" on the active tab converts a file: on the second tab always, on the fourth
// once an input file has been chosen there.
bool ConvertsAFile(const WindowState& state);

// The second tab's conversion of a whole file; the messages go through `dialogs`.
FileConversionOutcome FileConversion(WindowState& state, WindowDialogs& dialogs);

// The file command's request as the second tab shows it. The text of Edit_Input is never read:
// the input is the file last accepted in the open dialog. The heights tick counts only with the
// ČÚZK method, and then also chooses the height column.
FileConversionRequest GatherFileRequest(const WindowState& state);

// The fourth tab's conversion of its file back to WGS84, and its request: the input is the file
// last accepted in the open dialog on that tab.
FileConversionOutcome InverseFileConversion(WindowState& state, WindowDialogs& dialogs);
FileConversionRequest GatherInverseFileRequest(const WindowState& state);

// Input mode: enable the decimal fields or the degree, minute and second fields.
void RadioDecimalClick(WindowState& state);
void RadioDegreeClick(WindowState& state);

// Choose the input file and propose an output name for it.
void Edit_InputDblClick(WindowState& state, WindowDialogs& dialogs);

// The tick "Přesný převod ČÚZK (ETRS89)", on whichever tab it was clicked: the method of every
// conversion from now on.
void CheckBoxCuzkClick(WindowState& state, bool checked);

// The method that the ticked method box chooses: the one whose row in kMethods gives the tick's
// caption. Left clear, the tick chooses the first row, the default.
ConversionMethod TickedMethod();

// "?": show the help tab.
void Button2Click(WindowState& state);

// "....": choose the output file.
void Button3Click(WindowState& state, WindowDialogs& dialogs);

// The fourth tab's file pickers: as Edit_InputDblClick and Button3Click, with a name of its own
// and the proposal "<name>_wgs84.txt" ("<name>_wgs84.gpx" with the GPX format chosen).
void ZEdit_InputDblClick(WindowState& state, WindowDialogs& dialogs);
void ZButton3Click(WindowState& state, WindowDialogs& dialogs);

// A new output format on the fourth tab: an output name that is still the proposal for the
// input takes the new format's ending; a name typed or chosen by hand stays.
void ZFormatChange(WindowState& state);

// The input name with the extension of its file name replaced by `ending`. Folder names are
// left alone; a file name whose only "." is its first character has no extension.
std::string ProposedOutputName(std::string_view inputName, std::string_view ending = "_jtsk.txt");

// Runs one handler; an error that leaves it is shown in the error box and goes no further.
void RunHandler(WindowDialogs& dialogs, const std::function<void()>& handler) noexcept;

}  // namespace quelbex
