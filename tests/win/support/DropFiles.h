// Dropped files as the shell hands them to a window.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace testing_support {

// A drop handle with the names in order; the window that receives it frees it (DragFinish).
HDROP MakeDrop(const std::vector<std::wstring>& names);

}  // namespace testing_support
