#include "commands/FieldQuotes.h"

#include <string_view>

namespace commands {
namespace {

bool NeedsQuotes(std::string_view field, char separator) {
    for (const char c : field)
        if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

}  // namespace

void QuoteFieldFrom(char separator, size_t start, std::string& out) {
    if (!NeedsQuotes(std::string_view(out).substr(start), separator)) return;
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
