/*
 * Encodes both names, then compares their folded bytes.
 */
#include "scan/model/NameOrder.h"

#include <string>

#include "scan/model/CodePage.h"

namespace scan {

int CompareNames(const CodePage& codePage, std::u16string_view a, std::u16string_view b) {
    std::string x, y;
    codePage.Encode(a, x);
    codePage.Encode(b, y);
    auto at = [](const std::string& s, size_t i) {
        return i < s.size() ? FoldForOrder(static_cast<unsigned char>(s[i])) : 0;
    };
    // Running up to i == size reads a name's end as 0, so a prefix sorts first: AB against ABC
    // gives -'C' at i = 2.
    for (size_t i = 0; i <= x.size() && i <= y.size(); ++i) {
        const int d = at(x, i) - at(y, i);
        if (d != 0 || i == x.size()) return d;
    }
    return 0;
}

}  // namespace scan
