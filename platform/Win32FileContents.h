// The program's reader of files' contents: sequential-scan hints, large reads, shared with
// every other opener, never through a link, never a file in the cloud.
#pragma once

#include "platform/FileContents.h"

namespace platform {

class Win32FileContents final : public FileContents {
  public:
    std::unique_ptr<OpenFile> Open(const std::wstring& path) const override;
};

}  // namespace platform
