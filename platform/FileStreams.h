// Files as byte streams for the scan file: a reader, and a writer that leaves an existing
// file as it was until the whole new one is written.
#pragma once

#include <windows.h>

#include <string>

#include "platform/Win32Owners.h"
#include "scan/ByteStream.h"

namespace platform {

// Writes all the bytes; false when the file took them only in part.
bool WriteAll(HANDLE file, std::string_view bytes);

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

// Writes to a new file beside the target; Commit puts it in the target's place. Without a
// successful Commit the new file is removed and the target is untouched.
class ReplacingFileSink final : public scan::ByteSink {
  public:
    ~ReplacingFileSink() override;
    // False when no file can be made in the target's folder.
    bool Open(const std::wstring& target);
    bool Write(std::string_view bytes) override;
    bool Commit();

  private:
    KernelHandle file_;
    std::wstring target_, temporary_;
};

}  // namespace platform
