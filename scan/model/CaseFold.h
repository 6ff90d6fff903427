// Names compared as Windows compares them: without regard to case, each character taken to its
// simple uppercase form (one character for one; the few that grow, such as ß, stay).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scan {

char16_t UpperCase(char16_t c);

// path below folder (full paths; '\' between names, empty for folder itself), compared as
// Windows compares names; nothing when path lies outside folder.
std::optional<std::u16string> PathBelowFolder(std::u16string_view folder, std::u16string_view path);

}  // namespace scan
