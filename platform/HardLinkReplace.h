// 替换为硬链接: a copy replaced by another name of the file kept. The new name is made beside
// the copy under a name of its own first and then moved over the copy, so the copy is gone
// only once its replacement exists; any failure leaves the copy as it was.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A file's size on the disk now; none for a folder or what cannot be read.
std::optional<uint64_t> FileBytesNow(const std::wstring& path);

// Whether both paths lie on one volume (a hard link cannot leave its volume).
bool OnSameVolume(const std::wstring& a, const std::wstring& b);

// ERROR_SUCCESS, or the system's error code of the step that failed.
DWORD ReplaceWithHardLink(const std::wstring& copy, const std::wstring& kept);

}  // namespace platform
