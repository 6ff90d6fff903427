// A file written whole or not at all, for every file the program writes (saved scans, exports,
// reports, the settings file): the bytes go into a new file beside the target, which takes the
// target's place only once every byte is written and on the disk. A failure, a full disk above
// all, leaves an existing target as it was and no file behind.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "scan/keep/ByteStream.h"

namespace platform {

// None when the target now holds the whole rendering; else what failed and why, on one line
// for the user. kind names the file as the user knows it ("报告文件").
std::optional<std::wstring> WriteWholeOrNothing(const std::wstring& target, const wchar_t* kind,
                                                const std::function<bool(scan::ByteSink&)>& render);

// "无法写入<kind>“<target>”：<why>", with whether an existing target was kept.
std::wstring WriteFailureText(const wchar_t* kind, const std::wstring& target, unsigned long error);

}  // namespace platform
