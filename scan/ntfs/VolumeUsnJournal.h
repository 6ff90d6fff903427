// The change journal of a volume opened by its device path (\\.\C:), asked through
// DeviceIoControl; its folders are found by file reference (OpenFileById) on the same handle.
#pragma once

#include <windows.h>

#include <string>

#include "scan/ntfs/UsnJournal.h"

namespace scan {

class VolumeUsnJournal final : public UsnJournal {
  public:
    explicit VolumeUsnJournal(const std::wstring& devicePath);
    ~VolumeUsnJournal() override;
    VolumeUsnJournal(const VolumeUsnJournal&) = delete;
    VolumeUsnJournal& operator=(const VolumeUsnJournal&) = delete;

    std::optional<UsnPosition> Query() override;
    std::optional<std::vector<uint8_t>> ReadPage(uint64_t journalId, int64_t start) override;
    std::optional<std::u16string> FolderPath(const UsnFileId& folder) override;

  private:
    HANDLE volume_ = INVALID_HANDLE_VALUE;
};

}  // namespace scan
