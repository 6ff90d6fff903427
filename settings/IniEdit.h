// One key of the settings file set in its text, as the system's profile functions would set
// it, so the whole new text can be written beside the old file and replace it at once.
#pragma once

#include <string>
#include <string_view>

namespace settings {

// The file's bytes with key=value in [section] (ASCII names, matched ignoring case and blanks
// around them): an existing key's line is rewritten, a missing key ends its section, a missing
// section ends the file. Every other byte stays as it was; a file that starts with a UTF-16
// byte-order mark is edited as UTF-16, one with UTF-8's keeps it.
std::string WithIniValue(std::string_view file, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace settings
