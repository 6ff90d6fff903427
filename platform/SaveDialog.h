#pragma once

#include <optional>
#include <string>

#include "platform/Services.h"

namespace platform {

// Asks before replacing a file, hides the read-only box, can be resized, leaves the current
// directory where it was. Empty on cancel.
std::optional<std::wstring> ShowSaveDialog(HWND owner, const SaveDialogRequest& request);
// For a file that must exist; otherwise as above.
std::optional<std::wstring> ShowOpenDialog(HWND owner, const SaveDialogRequest& request);

}  // namespace platform
