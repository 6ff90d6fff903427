/*
 * Wraps a field already in the buffer in quotes, doubling each inner quote: a"b becomes "a""b".
 */
#include "commands/FieldQuotes.h"

namespace commands {

void QuoteField(size_t start, std::string& out) {
    // Copied first, since the field is rewritten in place.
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
