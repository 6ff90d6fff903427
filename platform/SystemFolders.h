// Where the system's own programs live, so they are started by their full path.
#pragma once

#include <string>

namespace platform {

// The shared Windows folder (GetSystemWindowsDirectoryW), without a final "\" unless it is a
// drive's root; empty if the system does not say.
std::wstring WindowsFolder();

}  // namespace platform
