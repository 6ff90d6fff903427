// Quoting for the delimited exports (CSV and text): a field that holds the separator, a quote
// or a line break is quoted and its quotes doubled, so a reader can always split the row again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace commands {

// Quotes the field that runs from start to the end of out, doubling its quotes.
void QuoteField(size_t start, std::string& out);

// Quotes the field that runs from start to the end of out when it must be. Inline: the
// exports ask for every cell of millions of rows, and nearly none needs it.
inline void QuoteFieldFrom(char separator, size_t start, std::string& out) {
    for (const char c : std::string_view(out).substr(start)) {
        if (c == separator || c == '"' || c == '\r' || c == '\n') {
            QuoteField(start, out);
            return;
        }
    }
}

}  // namespace commands
