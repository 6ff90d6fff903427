// Names compared as Windows compares them: without regard to case, each character taken to its
// simple uppercase form (one character for one; the few that grow, such as ß, stay).
#pragma once

namespace scan {

char16_t UpperCase(char16_t c);

}  // namespace scan
