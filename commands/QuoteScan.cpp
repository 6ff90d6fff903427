/*
 * Quotes in place a field already written at the end of a buffer.
 */
#include "commands/QuoteScan.h"

namespace commands {

void QuoteFieldFrom(const QuoteScan& scan, size_t start, TextBuffer& out) {
    if (!scan.Needed(out.View().substr(start))) return;
    // Copied first, because the quoted text overwrites the bytes the view points at.
    const std::string field(out.View().substr(start));
    out.Truncate(start);
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace commands
