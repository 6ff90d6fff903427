/*
 * Builds the out-of-memory message from the fixed text and what was being done, adding the 64-bit
 * hint only when running under WOW64.
 */
#include "app/OutOfMemoryText.h"

#include "app/MessageTexts.h"
#include "platform/Wow64Redirection.h"

namespace app {

std::wstring OutOfMemoryText(const wchar_t* doing, const wchar_t* lineBreak) {
    std::wstring text = std::wstring(texts::kOutOfMemory) + doing;
    if (platform::RunsUnderWow64()) text += lineBreak + std::wstring(texts::kUse64Bit);
    return text;
}

}  // namespace app
