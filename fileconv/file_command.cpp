#include "fileconv/file_command.h"

#include <cstdio>
#include <optional>

#include "fileconv/platform_file.h"
#include "fileconv/readers/text_input.h"
#include "fileconv/writers/result_output.h"

namespace quelbex {

namespace {

constexpr const char* kDifferentFiles = "Vstupní a výstupní soubor musí být různé";
constexpr const char* kInputUnreadable = "Soubor nelze otevřít";
constexpr const char* kOutputUnwritable = "Výstupní soubor nelze otevřít";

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

// Blocks on several threads only where they pay and change nothing the user sees: not for a
// small file, not with output flushed every line (each line is in the file before the next is
// read), and not for a pipe or terminal, whose length is unknown and which keeps being read as
// one stream.
bool UsesBlocks(const FileCommandSettings& settings, std::FILE* input) {
    if (settings.Threads <= 1 || settings.FlushEveryLine) {
        return false;
    }
    const std::optional<std::uint64_t> size = platform::RegularFileSize(input);
    return size && *size > 2 * std::uint64_t{settings.BlockBytes};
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

// The request without the file names.
ConversionRequest ConversionOf(const FileConversionRequest& request) {
    return {request.Layout, request.Options, request.Method,       request.Direction,
            request.Format, request.Heights, request.InverseLayout};
}

}  // namespace

FileConversionOutcome RunFileConversion(const FileConversionRequest& request,
                                        PointConversion& record, FileCommandHost& host) {
    return RunFileConversion(request, record, host, FileCommandSettings{});
}

FileConversionOutcome RunFileConversion(const FileConversionRequest& request,
                                        PointConversion& record, FileCommandHost& host,
                                        const FileCommandSettings& settings) {
    const ConversionRequest conversion = ConversionOf(request);
    if (const auto refused = RefusedRequest(conversion, host)) {
        return *refused;
    }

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

    if (const auto missing = MissingLayout(conversion, host)) {
        return *missing;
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
        const BlockSettings blocks{settings.Threads, settings.BlockBytes};
        summary = ConvertRequestRecords(conversion, in, out, record,
                                        UsesBlocks(settings, input) ? &blocks : nullptr);
        written = out.Flush();
    }
    written = CloseFiles(input, !inputIsStdin, output, !outputIsStdout) && written;
    return ReportSummary(summary, written, host);
}

}  // namespace quelbex
