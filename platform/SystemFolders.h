// Where the system's own programs live, so they are started by their full path, and where
// this program lives, so the files beside it are found whatever the current directory is.
#pragma once

#include <string>

namespace platform {

// The shared Windows folder (GetSystemWindowsDirectoryW), without a final "\" unless it is a
// drive's root; empty if the system does not say.
std::wstring WindowsFolder();

// The running executable's full path; empty if the system does not say.
std::wstring ExecutablePath();
// The folder of the running executable, with its final "\".
std::wstring ExecutableFolder();

}  // namespace platform
