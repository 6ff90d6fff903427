// UTF-8 and UTF-16 conversions for the host side (POSIX paths, test output), and the one
// bridge between the model's UTF-16 and the wide strings of Windows.
#pragma once

#include <string>
#include <string_view>

namespace scan {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// The same, appended to out, for writers that reuse one buffer.
void AppendUtf8(std::u16string_view text, std::string& out);
// Writes text as UTF-8 at out, which has room for 3 bytes a code unit (a pair makes four);
// returns the end of what it wrote. An unpaired surrogate becomes U+FFFD.
char* WriteUtf8(std::u16string_view text, char* out);
// Invalid bytes become U+FFFD.
std::u16string FromUtf8(std::string_view text);

// The same code units as a wide string: exact where wchar_t is UTF-16 (Windows).
inline std::wstring ToWide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}
// And back: the wide string's code units as UTF-16, exact where wchar_t is UTF-16.
inline std::u16string ToUtf16(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace scan
