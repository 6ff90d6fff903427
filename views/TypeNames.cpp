/*
 * Looks up a type name per extension and caches it. A failed lookup caches an empty name so it is
 * not asked again, and the returned reference stays valid until Clear, since map entries never
 * move.
 */
#include "views/TypeNames.h"

#include <windows.h>

#include <shellapi.h>

#include "scan/model/Utf16.h"

namespace views {

const std::wstring& TypeNames::Of(const std::u16string& extension) {
    auto it = names_.find(extension);
    if (it != names_.end()) return it->second;
    SHFILEINFOW info{};
    const std::wstring name = L"x" + scan::ToWide(extension);
    const bool found = ::SHGetFileInfoW(name.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                                        SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME) != 0;
    return names_.emplace(extension, found ? std::wstring(info.szTypeName) : L"").first->second;
}

}  // namespace views
