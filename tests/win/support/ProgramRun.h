// The real program of this build run in a process of its own, as a scheduled job would run it.
#pragma once

#include <windows.h>

#include <string>

#include "support/TempFolder.h"

namespace testing_support {

struct ProgramRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out, err;  // what the program told its caller, UTF-8
};

// Spandle.exe of this build: the tests' executables are in its tests folder.
std::wstring ProgramPath();

// Runs Spandle.exe with the arguments, its output redirected into files of the scratch folder.
ProgramRun RunProgram(const TempFolder& scratch, const std::wstring& arguments);

}  // namespace testing_support
