/*
 * Checks whether a folder, or any folder above it, matches an item of the exclusion list, and
 * builds the message that explains the match. FindExcludedFolder trims trailing separators, then
 * tests the path against every item, cutting one name off the end each round until only the root
 * is left. FindExcludedDrive also accepts bare drive items such as D:.
 */
#include "views/ExcludedFolder.h"

#include "scan/model/CaseFold.h"
#include "scan/model/NamePattern.h"
#include "scan/model/Utf16.h"

namespace views {
namespace {

// The length of the path's root, which has no name of its own: "D:\" or "\\server\share\".
size_t RootLength(std::u16string_view path) {
    // D:\x gives 3 and a bare D: gives 2. For \\server\share\x, the backslash after the share ends
    // the root. A UNC path with no such backslash is all root.
    if (path.size() >= 2 && path[1] == u':') return path.size() >= 3 ? 3 : 2;
    if (!path.starts_with(u"\\\\")) return 0;
    size_t at = path.find(u'\\', 2);
    if (at != path.npos) at = path.find(u'\\', at + 1);
    return at == path.npos ? path.size() : at + 1;
}

bool Names(const std::u16string& item, std::u16string_view path, size_t rootLength) {
    const bool byPath = item.find(u'\\') != std::u16string::npos;
    // The root has no name, so only an item containing a backslash, matched against the path, can
    // name it.
    if (path.size() <= rootLength)
        return byPath && scan::NamePattern::OfItems({item}).Matches({}, path);
    // Below the root, the item may match either the last name or the whole path.
    const std::u16string_view name = path.substr(path.rfind(u'\\') + 1);
    return scan::NamePattern::OfItems({item}).Matches(name, path);
}

}  // namespace

std::optional<ExcludedFolder> FindExcludedFolder(const std::vector<std::u16string>& exclusions,
                                                 const std::wstring& folder) {
    std::u16string path = scan::ToUtf16(folder);
    const size_t root = RootLength(path);
    while (path.size() > root && path.back() == u'\\') path.pop_back();
    for (;;) {
        for (const std::u16string& item : exclusions)
            if (Names(item, path, root))
                return ExcludedFolder{scan::ToWide(path), scan::ToWide(item)};
        // The root has been tested and nothing matched.
        if (path.size() <= root) return std::nullopt;
        const size_t separator = path.rfind(u'\\');
        // Cuts off the last name. A cut that would reach into the root leaves just the root, which
        // is tested once more before the loop ends: D:\a becomes D:\.
        path.resize(separator == std::u16string::npos || separator < root ? root : separator);
    }
}

std::optional<std::wstring> FindExcludedDrive(const std::vector<std::u16string>& exclusions,
                                              wchar_t letter) {
    // First, any item that names the drive's root as a path. Then any item that is only a letter
    // and a colon with spaces around it; the item's letter is upper-cased and compared with letter
    // as given.
    if (const auto named = FindExcludedFolder(exclusions, std::wstring(1, letter) + L":\\"))
        return named->item;
    for (const std::u16string& item : exclusions) {
        const size_t first = item.find_first_not_of(u' ');
        const size_t last = item.find_last_not_of(u' ');
        // last equal to first + 1 means exactly two non-space characters, the second of which must
        // be a colon.
        if (first == item.npos || last != first + 1 || item[last] != u':') continue;
        if (scan::UpperCase(item[first]) == static_cast<char16_t>(letter))
            return scan::ToWide(item);
    }
    return std::nullopt;
}

std::wstring ExcludedFolderReason(const std::wstring& analysed, const ExcludedFolder& excluded) {
    std::wstring text = L"不能分析“" + analysed + L"”：";
    std::wstring tidy = analysed;
    while (tidy.size() > excluded.folder.size() && tidy.back() == L'\\') tidy.pop_back();
    if (tidy != excluded.folder)
        text += L"它所在的文件夹“" + excluded.folder + L"”";
    else
        text += L"它";
    return text + L"在排除列表中（“" + excluded.item + L"”），分析时不会进入。";
}

// Adds a second line telling how to remove the item.
std::wstring ExcludedFolderText(const std::wstring& analysed, const ExcludedFolder& excluded) {
    return ExcludedFolderReason(analysed, excluded) +
           L"\r\n如要分析它，请先在“选项”页的“排除”中删除这一项。";
}

}  // namespace views
