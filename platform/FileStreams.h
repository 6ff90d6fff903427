// A file as the byte source of a scan file (the writer is platform::WriteWholeOrNothing).
#pragma once

#include <windows.h>

#include <string>

#include "platform/Win32Owners.h"
#include "scan/keep/ByteStream.h"

namespace platform {

class FileSource final : public scan::ByteSource {
  public:
    // False when the file cannot be opened.
    bool Open(const std::wstring& path);
    size_t Read(char* data, size_t size) override;
    bool Failed() const override { return failed_; }

  private:
    KernelHandle file_;
    bool failed_ = false;
};

}  // namespace platform
