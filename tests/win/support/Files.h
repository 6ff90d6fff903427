// Reading back what a test made a window write.
#pragma once

#include <string>

namespace testing_support {

// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::wstring& path);
bool PathExists(const std::wstring& path);
// The text as UTF-8, to compare with what an export wrote.
std::string Utf8(const std::wstring& text);

}  // namespace testing_support
