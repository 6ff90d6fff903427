// How many names a file has now on its volume (its hard links), as the file system counts them:
// what a refresh asks when a linked file's names inside the refreshed folder were not found
// again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The file's number of names; nothing when it cannot be opened.
std::optional<uint32_t> NameCountNow(const std::wstring& path);

}  // namespace platform
