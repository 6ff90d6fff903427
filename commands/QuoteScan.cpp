#include "commands/QuoteScan.h"

namespace commands {

void QuoteFieldFrom(const QuoteScan& scan, size_t start, std::string& out) {
    if (!scan.Needed(std::string_view(out).substr(start))) return;
    const std::string field = out.substr(start);
    out.resize(start);
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace commands
