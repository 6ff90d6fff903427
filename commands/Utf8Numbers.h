// Numbers written straight into a UTF-8 buffer, without locale or printf: the exports make
// millions of them.
#pragma once

#include <cstdint>
#include <string>

#include "scan/SizeMath.h"

namespace commands {

// All digits, no grouping.
void AppendDecimal(uint64_t value, std::string& out);

// A share as a plain number of percent with its three exact decimals: "81.034", "100.000".
void AppendSharePercent(scan::Share share, std::string& out);

}  // namespace commands
