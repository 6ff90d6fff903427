/*
 * Runs the built Spandle.exe as a child process with its standard output and error sent to files
 * in a scratch folder, waits for it to end, and returns its exit code and both outputs. The files
 * are opened as inheritable handles and CreateProcessW is told to inherit, which is how the child
 * writes into them. They are closed before being read back.
 */
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include "support/Files.h"

namespace testing_support {
namespace {

HANDLE InheritableFile(const std::wstring& path) {
    // Inheritable so the child receives the handles through STARTUPINFO; CREATE_ALWAYS empties
    // output left by an earlier run in the same folder.
    SECURITY_ATTRIBUTES inherit = {};
    inherit.nLength = sizeof inherit;
    inherit.bInheritHandle = TRUE;
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::wstring ProgramPath() {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    path.erase(path.find_last_of(L'\\'));
    path.erase(path.find_last_of(L'\\') + 1);
    return path + L"Spandle.exe";
}

ProgramRun RunProgram(const TempFolder& scratch, const std::wstring& arguments) {
    const std::wstring outPath = scratch.Path() + L"\\out.log",
                       errPath = scratch.Path() + L"\\err.log";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = InheritableFile(outPath);
    startup.hStdError = InheritableFile(errPath);
    // Quoted so a path with spaces stays one argument; the string is not const because
    // CreateProcessW may write into its buffer.
    std::wstring commandLine = L"\"" + ProgramPath() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    // exitCode keeps its default when the program never starts.
    ProgramRun run;
    // Wine now and then fails a start with ERROR_INTERNAL_ERROR under load; another try starts it.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   nullptr, &startup, &process);
        // Only ERROR_INTERNAL_ERROR is tried again; any other failure stops after one attempt.
        if (!started && ::GetLastError() != ERROR_INTERNAL_ERROR) break;
    }
    if (started) {
        // A program that crashed waits for Wine's debugger: end it rather than hang the run.
        if (::WaitForSingleObject(process.hProcess, 120000) == WAIT_TIMEOUT) {
            ADD_FAILURE() << "the program did not end";
            ::TerminateProcess(process.hProcess, 0xDEAD);
            ::WaitForSingleObject(process.hProcess, INFINITE);
        }
        ::GetExitCodeProcess(process.hProcess, &run.exitCode);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start the program, error " << ::GetLastError();
    }
    ::CloseHandle(startup.hStdOutput);
    ::CloseHandle(startup.hStdError);
    // Read after both handles are closed and the child has ended, so all that was written is in
    // the files.
    run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    return run;
}

}  // namespace testing_support
