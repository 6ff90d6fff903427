// Quoting for the delimited exports (CSV and text): a field that holds the separator, a quote
// or a line break is quoted and its quotes doubled, so a reader can always split the row again.
#pragma once

#include <cstddef>
#include <string>

namespace commands {

// Quotes the field that runs from start to the end of out when it must be.
void QuoteFieldFrom(char separator, size_t start, std::string& out);

}  // namespace commands
