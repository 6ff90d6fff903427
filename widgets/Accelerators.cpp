/*
 * Reads the '&' accelerator convention of captions: the first lone '&' marks the letter, and "&&"
 * stands for a literal ampersand.
 */
#include "widgets/Accelerators.h"

namespace widgets {
namespace {

// Upper-cases ASCII letters only; every other character is returned as is.
wchar_t Upper(wchar_t ch) {
    return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - 32) : ch;
}

}  // namespace

wchar_t AcceleratorOf(const std::wstring& caption) {
    // A trailing '&' has no letter after it, so it yields 0; "A&&B&c" yields 'C'.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        if (caption[i + 1] == L'&') {
            ++i;
            continue;
        }
        return Upper(caption[i + 1]);
    }
    return 0;
}

std::wstring CaptionWithoutAccelerator(const std::wstring& caption) {
    std::wstring text;
    text.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        // Skips the '&' and keeps the character after it, so "&&" gives one '&' and a trailing '&'
        // is dropped.
        if (caption[i] == L'&' && ++i == caption.size()) break;
        text += caption[i];
    }
    return text;
}

}  // namespace widgets
