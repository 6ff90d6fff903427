// Keyboard accelerators: the letter after a '&' in a caption ("分析(&R)"); portable.
#pragma once

#include <string>

namespace widgets {

// The upper-case accelerator letter of a caption, or 0 when it has none ("&&" is a literal &).
wchar_t AcceleratorOf(const std::wstring& caption);

// The caption as read aloud: each single '&' left out, "&&" read as one &.
std::wstring CaptionWithoutAccelerator(const std::wstring& caption);

}  // namespace widgets
