// Reading back what a test made a window write, and writing what it starts from.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::wstring& path);
void WriteWholeFile(const std::wstring& path, const std::string& bytes);
bool PathExists(const std::wstring& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::wstring> EntriesOf(const std::wstring& folder);
// The text as UTF-8, to compare with what an export wrote.
std::string Utf8(const std::wstring& text);

}  // namespace testing_support
