// The one order of names: their bytes in the ANSI code page with only ASCII letters folded
// (pinyin order for code page 936). The model sorts by it (in bulk, with ties broken by the
// UTF-16 text) and the grid compares by it.
#pragma once

#include <string_view>

namespace scan {

class CodePage;

// The byte as the order sees it: a-z as A-Z, every other byte as it is.
constexpr unsigned char FoldForOrder(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The difference of the first differing folded bytes, the end of a name counting as 0.
int CompareNames(const CodePage& codePage, std::u16string_view a, std::u16string_view b);

}  // namespace scan
