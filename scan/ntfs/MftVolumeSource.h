// A volume opened for reading (\\.\C:, \\?\Volume{...}) as the MFT reader's byte source.
//
// A volume is read in whole sectors at sector-aligned offsets into aligned memory, so every
// read goes through an aligned window of a few megabytes and only the asked-for part is
// copied out; the reader's chunks are large and sequential, so the window is filled once per
// chunk. The volume is shared for reading and writing: other programs go on using it.
#pragma once

#include <windows.h>

#include <string>

#include "scan/ntfs/MftByteSource.h"

namespace scan {

class MftVolumeSource final : public MftByteSource {
  public:
    // Opens devicePath for reading; IsOpen() tells whether it could be. Any file opens the
    // same way (images, tests).
    explicit MftVolumeSource(const std::wstring& devicePath);
    ~MftVolumeSource() override;
    MftVolumeSource(const MftVolumeSource&) = delete;
    MftVolumeSource& operator=(const MftVolumeSource&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && window_ != nullptr; }
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override;
    std::optional<uint64_t> Size() const override { return size_; }

  private:
    bool ReadWindow(uint64_t alignedOffset, DWORD length, DWORD& got);

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    uint8_t* window_ = nullptr;  // page-aligned, kWindowBytes long
    std::optional<uint64_t> size_;
};

}  // namespace scan
