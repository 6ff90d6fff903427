#include "commands/Utf8Numbers.h"

namespace commands {

void AppendDecimal(uint64_t value, std::string& out) {
    char digits[20];
    char* end = digits + sizeof digits;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    out.append(p, end);
}

void AppendSharePercent(scan::Share share, std::string& out) {
    if (share < 0) {
        out += '-';
        share = -share;
    }
    AppendDecimal(static_cast<uint64_t>(share / 1000), out);
    const auto fraction = static_cast<int>(share % 1000);
    out += '.';
    out += static_cast<char>('0' + fraction / 100);
    out += static_cast<char>('0' + fraction / 10 % 10);
    out += static_cast<char>('0' + fraction % 10);
}

}  // namespace commands
