/*
 * Opens both files and compares them in 1 MiB blocks. Each read asks for one byte beyond the
 * expected size, so a file longer than size fails the comparison.
 */
#include "views/SameContents.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace views {

bool SameContents(const platform::FileContents& files, const std::wstring& a, const std::wstring& b,
                  uint64_t size) {
    const std::unique_ptr<platform::OpenFile> first = files.Open(a), second = files.Open(b);
    if (!first || !second) return false;
    constexpr size_t kBlock = 1024 * 1024;
    std::vector<std::byte> x(kBlock), y(kBlock);
    // One byte past the size: a file that grew is no longer the copy that was found.
    for (uint64_t offset = 0; offset <= size; offset += kBlock) {
        // With size 5, the only pass asks for 6 bytes and expects 5. If either file yields a sixth
        // byte, its count no longer matches and the files count as different.
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(kBlock, size + 1 - offset));
        const std::ptrdiff_t gotX = first->Read(offset, {x.data(), wanted});
        const std::ptrdiff_t gotY = second->Read(offset, {y.data(), wanted});
        const auto expected =
            static_cast<std::ptrdiff_t>(std::min<uint64_t>(wanted, size - offset));
        if (gotX != expected || gotY != expected) return false;
        if (std::memcmp(x.data(), y.data(), static_cast<size_t>(expected)) != 0) return false;
    }
    return true;
}

}  // namespace views
