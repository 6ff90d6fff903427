// The message when memory runs out, with a hint at the 64-bit program where it would help.
#pragma once

#include <string>

namespace app {

// "内存不足，分析已停止：" and what was being done; the hint follows on a line of its own
// (lineBreak) in the 32-bit program on a 64-bit Windows.
std::wstring OutOfMemoryText(const wchar_t* doing, const wchar_t* lineBreak);

}  // namespace app
