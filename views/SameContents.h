// Whether two files hold the same bytes now, read side by side in blocks: what 替换为硬链接
// checks just before it replaces a copy, since the copy may have changed since the search.
#pragma once

#include <cstdint>
#include <string>

#include "platform/FileContents.h"

namespace views {

// False when either file cannot be read whole or is not `size` bytes long.
bool SameContents(const platform::FileContents& files, const std::wstring& a, const std::wstring& b,
                  uint64_t size);

}  // namespace views
