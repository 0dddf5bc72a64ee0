#include "fileconv/file_command.h"

#include <cstdio>
#include <memory>

#include "fileconv/conversion_loop.h"
#include "fileconv/platform_file.h"
#include "fileconv/result_line.h"
#include "fileconv/text_input.h"

namespace quelbex {

namespace {

constexpr const char* kDifferentFiles = "Vstupní a výstupní soubor musí být různé";
constexpr const char* kChooseLayout = "Vyber formát vstupního souboru";
constexpr const char* kInputUnreadable = "Soubor nelze otevřít";
constexpr const char* kOutputUnwritable = "Výstupní soubor nelze otevřít";
constexpr const char* kWriteFailed = "Zápis do výstupního souboru se nezdařil";
constexpr const char* kReadFailed = "Čtení vstupního souboru se nezdařilo";

// Only a regular file is emptied by opening it for writing, so only that case is refused; a
// terminal or the null device on both sides is fine. Links and other spellings of one name
// count as the same file.
bool InputIsOutput(std::FILE* stdIn, const std::string& inputName, std::FILE* stdOut,
                   const std::string& outputName) {
    const auto in =
        stdIn != nullptr ? platform::IdentityOf(stdIn) : platform::IdentityOf(inputName);
    const auto out =
        stdOut != nullptr ? platform::IdentityOf(stdOut) : platform::IdentityOf(outputName);
    return in && out && in->RegularFile && out->RegularFile && *in == *out;
}

// Only a regular file is worth the question; a directory fails later, when it is opened. The
// name is UTF-8 (a narrow std::filesystem path would read it in the ANSI code page on Windows).
bool OutputExists(const std::string& name) {
    return platform::IsRegularFile(name);
}

// fopen succeeds on a directory on POSIX; reading it would then fail, so refuse it up front.
std::FILE* OpenInput(const std::string& name) {
    std::FILE* file = platform::OpenForReading(name);
    if (file != nullptr && platform::IsDirectory(file)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// Closes what this command opened; the standard streams stay open. False if closing the output
// lost data.
bool CloseFiles(std::FILE* input, bool inputOwned, std::FILE* output, bool outputOwned) {
    if (input != nullptr && inputOwned) {
        std::fclose(input);
    }
    if (output != nullptr && outputOwned) {
        return std::fclose(output) == 0;
    }
    return true;
}

}  // namespace

std::string SkippedLinesMessage(const std::vector<std::uint64_t>& shown, std::uint64_t total) {
    std::string text = "Řádky s chybným formátem nebyly převedeny: ";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += std::to_string(shown[i]);
    }
    if (total > shown.size()) {
        text += ", … (celkem " + std::to_string(total) + ")";
    }
    return text;
}

FileConversionOutcome RunFileConversion(const FileConversionRequest& request,
                                        PointConversion& record, FileCommandHost& host) {
    return RunFileConversion(request, record, host, FileCommandSettings{});
}

FileConversionOutcome RunFileConversion(const FileConversionRequest& request,
                                        PointConversion& record, FileCommandHost& host,
                                        const FileCommandSettings& settings) {
    const bool inputIsStdin = settings.DashMeansStandardStreams && request.InputName == "-";
    const bool outputIsStdout = settings.DashMeansStandardStreams && request.OutputName == "-";

    // Before anything else: opening the output would empty the input.
    if (InputIsOutput(inputIsStdin ? stdin : nullptr, request.InputName,
                      outputIsStdout ? stdout : nullptr, request.OutputName)) {
        host.ShowMessage(kDifferentFiles);
        return FileConversionOutcome::SameFile;
    }

    if (!outputIsStdout && OutputExists(request.OutputName) &&
        !host.Confirm("Soubor " + request.OutputName + " již existuje, chcete ho přepsat?",
                      "Message")) {
        return FileConversionOutcome::Declined;
    }

    const LayoutRow* layout = FindLayout(request.Layout);
    if (layout == nullptr) {
        host.ShowMessage(kChooseLayout);
        return FileConversionOutcome::NoLayout;
    }

    // The standard streams carry the bytes unchanged, like the files.
    if (inputIsStdin) {
        platform::UseBinaryMode(stdin);
    }
    if (outputIsStdout) {
        platform::UseBinaryMode(stdout);
    }

    // The input first: when it cannot be read, an existing output must stay as it was.
    std::FILE* input = inputIsStdin ? stdin : OpenInput(request.InputName);
    if (input == nullptr) {
        host.ShowMessage(kInputUnreadable);
        return FileConversionOutcome::InputUnreadable;
    }

    std::FILE* output = outputIsStdout ? stdout : platform::OpenForWriting(request.OutputName);
    if (output == nullptr) {
        CloseFiles(input, !inputIsStdin, nullptr, false);
        host.ShowMessage(kOutputUnwritable);
        return FileConversionOutcome::OutputUnwritable;
    }

    ConversionSummary summary;
    bool written = true;
    {
        TextInput in(input);
        ResultOutput out(output, settings.FlushEveryLine);
        if (request.Options.HeaderLine) {
            WriteHeader(out, request.Options);
        }
        if (!out.Failed()) {
            const std::unique_ptr<RecordSource> records = layout->Open(in);
            summary = ConvertRecords(*records, out, request.Options, record);
        }
        written = out.Flush();
    }
    written = CloseFiles(input, !inputIsStdin, output, !outputIsStdout) && written;

    if (!written) {
        host.ShowMessage(kWriteFailed);
        return FileConversionOutcome::WriteFailed;
    }
    if (summary.ReadFailed) {
        host.ShowMessage(kReadFailed);
    }
    if (summary.SkippedCount > 0) {
        host.ShowMessage(SkippedLinesMessage(summary.FirstSkipped, summary.SkippedCount));
    }
    if (summary.ReadFailed) {
        return FileConversionOutcome::ReadFailed;
    }
    return summary.SkippedCount > 0 ? FileConversionOutcome::LinesSkipped
                                    : FileConversionOutcome::Converted;
}

}  // namespace quelbex
