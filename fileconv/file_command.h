// The file conversion command: what "Převeď" does on the file tab, and what the command-line
// companion's file mode runs. It takes what it needs as a plain request, so that it knows
// nothing of the window.
#pragma once

#include <string>

#include "fileconv/output_options.h"
#include "transform/point_conversion.h"

namespace quelbex {

enum class InputLayout {
    None = -1,         // nothing chosen yet
    Ascii = 0,         // id, longitude, latitude, rest
    WaypointPlus = 1,  // longitude, latitude, id, rest
};

struct FileConversionRequest {
    std::string OutputName;  // exactly as typed; relative to the current directory
    std::string InputName;   // the name held by the open dialog; empty before the first choice
    InputLayout Layout = InputLayout::None;
    OutputOptions Options;
};

// What the command needs from whoever runs it: the existence test and the two message surfaces.
class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;
    // True only for an existing file (not for a missing name or a directory).
    virtual bool FileExists(const std::string& name) = 0;
    // The Yes/No confirmation box; true for Yes.
    virtual bool Confirm(const std::string& text, const std::string& caption) = 0;
    // The simple message dialog with one "OK" button.
    virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace quelbex
