/*
 * Starts a program with its standard streams bound to files, waits for it and returns its exit
 * status, in one version for Windows and one for POSIX. Windows passes a single command line, so
 * each argument is quoted in a way that the child's runtime can undo, and the parent opens the
 * three files as inheritable handles and closes them afterwards. On POSIX the argument vector is
 * built before the fork, and the child opens the files itself before it becomes the program.
 */
#include "tests/cli/run_program.h"

#ifdef _WIN32

#include <windows.h>

namespace quelbex::testing {

namespace {

std::wstring Wide(const std::string& utf8) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is handled apart.
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // This call only measures. As the size is given, no terminating zero is counted.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// One argument as the C runtime's command-line parser reads it back: in quotes, a backslash
// doubled where a quote or the closing quote follows it, and quotes escaped.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // For a\"b one backslash is pending at the quote, so 1 * 2 + 1 = 3 are written before it.
        // Before other characters backslashes stand for themselves.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // An argument that ends in a backslash, such as C:\dir\, becomes "C:\dir\\"; a single one
    // would escape the closing quote.
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

HANDLE OpenInheritable(const std::string& name, DWORD access, DWORD disposition) {
    // TRUE makes the handle inheritable; without it the child couldn't use it as a standard
    // stream.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(Wide(name).c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& workDir, const Redirections& streams) {
    std::wstring line;
    AppendQuoted(line, Wide(program));
    for (const std::string& arg : args) {
        line += L' ';
        AppendQuoted(line, Wide(arg));
    }
    const HANDLE in =
        OpenInheritable(streams.Input.empty() ? "NUL" : streams.Input, GENERIC_READ, OPEN_EXISTING);
    // Append access without general write access puts each write at the end of the file, and
    // OPEN_ALWAYS keeps what is already there.
    const HANDLE out =
        streams.AppendOutput
            ? OpenInheritable(streams.Output, FILE_APPEND_DATA | SYNCHRONIZE, OPEN_ALWAYS)
            : OpenInheritable(streams.Output, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = OpenInheritable(streams.Errors, GENERIC_WRITE, CREATE_ALWAYS);
    int status = -1;
    // If one file can't be opened, nothing is started, the status stays -1 and the loop below
    // closes the others.
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION process{};
        const std::wstring folder = Wide(workDir);
        // CreateProcessW may write into the command line, so it gets the string's own buffer. The
        // TRUE lets the child inherit the handles.
        if (::CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             folder.c_str(), &startup, &process)) {
            ::WaitForSingleObject(process.hProcess, INFINITE);
            DWORD code = 0;
            if (::GetExitCodeProcess(process.hProcess, &code)) {
                status = static_cast<int>(code);
            }
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
    }
    for (HANDLE handle : {in, out, err}) {
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
    }
    return status;
}

}  // namespace quelbex::testing

#else  // POSIX

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelbex::testing {

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& workDir, const Redirections& streams) {
    std::vector<char*> argv;
    // execv takes pointers to non-const characters, so the texts are copied. argv points into
    // `name` and `words`, which must not change from here on.
    std::string name = program;
    std::vector<std::string> words = args;
    argv.push_back(name.data());
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == -1) {
        return -1;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        const int in =
            ::open(streams.Input.empty() ? "/dev/null" : streams.Input.c_str(), O_RDONLY);
        const int out =
            ::open(streams.Output.c_str(),
                   O_WRONLY | O_CREAT | (streams.AppendOutput ? O_APPEND : O_TRUNC), 0644);
        const int err = ::open(streams.Errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The files are opened before chdir, so relative stream names count from the caller's
        // folder, not from `workDir`.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0 || ::chdir(workDir.c_str()) != 0) {
            ::_exit(127);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int raw = 0;
    if (::waitpid(child, &raw, 0) != child) {
        return -1;
    }
    // A child ended by a signal has no exit status, which gives -1.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace quelbex::testing

#endif
