// The exclusion list in the settings file: section [Exclude], one item a line (E1=node_modules,
// E2=D:\Backup ...), after the sections of the other settings. The items are read and written
// here, not through the system's profile functions, so that a path in any script survives: the
// section is UTF-16 in a file that starts with UTF-16's byte-order mark, UTF-8 in any other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// Far above a list anyone keeps by hand; what the file holds beyond them is not read.
constexpr size_t kMaxExclusions = 256;
constexpr size_t kMaxExclusionLength = 1024;  // UTF-16 code units; a folder path and more

// The list as the program keeps it: each item without blanks around it and a path without its
// closing '\' (but a drive's root, "D:\"), blank items, items with a control character and those
// longer than kMaxExclusionLength dropped, an item that repeats one before it (in any case)
// dropped, at most kMaxExclusions.
std::vector<std::u16string> TidyExclusions(const std::vector<std::u16string>& items);

// The place in items (a tidied list) of the item that names what item names, in any case; npos
// when none does.
size_t FindExclusion(const std::vector<std::u16string>& items, std::u16string_view item);

// The tidied list the settings file's bytes hold; empty when the file has no [Exclude].
std::vector<std::u16string> ExclusionsInSettings(std::string_view file);

// The file's bytes with [Exclude] holding the tidied items (no section when there are none):
// the section's old lines are replaced where they stood, a new section ends the file. Every
// other byte stays as it was.
std::string SettingsWithExclusions(std::string_view file, const std::vector<std::u16string>& items);

}  // namespace settings
