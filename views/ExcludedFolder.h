// Whether a folder chosen for analysis lies where the exclusions say the scan does not go: the
// folder itself, or a folder above it, named by an item of the list. Such an analysis is
// refused with a message that says which item and where to change it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace views {

struct ExcludedFolder {
    std::wstring folder;  // the analysed folder or the one above it that an item names
    std::wstring item;    // the item of the list
};

// folder is absolute and tidy ("D:\work\build", "D:\", "\\server\share\x"). An item with a '\'
// is compared with a folder's full path, any other with its name, as the scan compares them;
// the innermost folder named is told.
std::optional<ExcludedFolder> FindExcludedFolder(const std::vector<std::u16string>& exclusions,
                                                 const std::wstring& folder);

// The item that names the whole drive (letter "A" to "Z"): its root, as FindExcludedFolder
// finds it ("U:\", a path pattern that fits it), or the drive alone ("U:", which is no name of
// a folder); none when no item does. An analysis of every drive leaves such a drive unread.
std::optional<std::wstring> FindExcludedDrive(const std::vector<std::u16string>& exclusions,
                                              wchar_t letter);

// "不能分析…": why, which item names it.
std::wstring ExcludedFolderReason(const std::wstring& analysed, const ExcludedFolder& excluded);
// The reason, and that the item is removed on the Options page.
std::wstring ExcludedFolderText(const std::wstring& analysed, const ExcludedFolder& excluded);

}  // namespace views
