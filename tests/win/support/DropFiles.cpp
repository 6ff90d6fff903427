/*
 * Builds a shell drop handle in movable global memory: a DROPFILES header, then the names as wide
 * strings, each ended by a zero, and one more zero to end the list.
 */
#include "support/DropFiles.h"

#include <shlobj.h>

#include <algorithm>

namespace testing_support {

HDROP MakeDrop(const std::vector<std::wstring>& names) {
    // One terminator for each name plus the list's final one, so {L"a", L"bc"} needs 1 + 2 + 3 = 6
    // characters; GHND zeroes the memory, so the terminators are never written.
    size_t chars = 1;
    for (const auto& n : names) chars += n.size() + 1;
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const auto& n : names) {
        std::copy(n.begin(), n.end(), text);
        text += n.size() + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

}  // namespace testing_support
