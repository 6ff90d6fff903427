// The directory reader the scanner used before it read sizes on disk: FindFirstFileExW, which
// gives sizes and attributes but no allocation size and no file ID. Kept for one comparison.
#pragma once

#include "scan/walk/DirectoryReader.h"

namespace bench {

class FindFileReader final : public scan::DirectoryReader {
  public:
    char16_t Separator() const override { return u'\\'; }
    scan::ListStatus List(std::u16string_view path, const std::atomic<bool>& stop,
                          scan::DirectoryListing& out) const override;
};

}  // namespace bench
