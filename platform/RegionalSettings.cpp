#include "platform/RegionalSettings.h"

#include <windows.h>

#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"

namespace platform {
namespace {

// Keeps the fallback when the locale has no text for it.
void Read(LCTYPE item, std::string& into) {
    wchar_t buffer[16] = {};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, buffer, 16) > 1)
        into = scan::ToUtf8(scan::ToUtf16(buffer));
}

}  // namespace

scan::NumberSeparators UserNumberSeparators() {
    scan::NumberSeparators separators;
    Read(LOCALE_STHOUSAND, separators.thousands);
    Read(LOCALE_SDECIMAL, separators.decimal);
    return separators;
}

}  // namespace platform
