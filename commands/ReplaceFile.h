// A file written whole or not at all, for reports that replace last night's: the rendering
// goes into a new file beside the target, which takes the target's place only when every
// byte is written. A failure leaves an existing target as it was and no file behind.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "commands/ExportOutput.h"

namespace commands {

// None when the target now holds the whole rendering; else why not, for the user.
std::optional<std::wstring> WriteWholeOrNothing(const std::wstring& target,
                                                const std::function<bool(ByteSink&)>& render);

}  // namespace commands
