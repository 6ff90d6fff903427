// Names and addresses of the program: one place for all of them.
#pragma once

#include "resources/Version.h"

namespace app {

inline constexpr wchar_t kApplicationTitle[] = L"KestrumSpandle";
inline constexpr wchar_t kFormCaption[] = L"KestrumSpandle [Velmora]";
inline constexpr wchar_t kVersion[] = L"" SPANDLE_VERSION_TEXT;
inline constexpr wchar_t kVersionText[] = L"版本 " SPANDLE_VERSION_TEXT;
inline constexpr wchar_t kAuthorName[] = L"Velmora";
inline constexpr wchar_t kHomeUrl[] = L"http://www.velmora.com.cn/";
inline constexpr wchar_t kUpdateUrl[] = L"http://www.velmora.com.cn/spandle/";
inline constexpr wchar_t kAuthorEmail[] = L"support@velmora.com.cn";
inline constexpr wchar_t kHelpFileName[] = L"SpandleHelp.chm";

}  // namespace app
