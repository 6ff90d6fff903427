// Disk images over any bytes: the containers (VHD, VHDX) and partition tables (MBR, GPT) are
// refused or opened, never a crash, a hang or an allocation out of proportion. What opens
// keeps every partition within its disk, and every partition and the disk read where they say
// they have bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "scan/image/DiskImage.h"
#include "scan/image/ImageWindow.h"
#include "testkit/MftMemoryImage.h"

namespace {

// The bytes as a file: MftMemoryImage with the size a file tells.
class FuzzFile final : public scan::MftByteSource {
  public:
    FuzzFile(const uint8_t* data, size_t size) : bytes_({data, size}), image_(bytes_) {}
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override {
        return image_.ReadAt(offset, bytes);
    }
    std::optional<uint64_t> Size() const override { return bytes_.size(); }

  private:
    std::span<const uint8_t> bytes_;
    scan::MftMemoryImage image_;
};

// The first and last sector of the source, which must exist.
void ReadEnds(scan::MftByteSource& source, uint64_t size) {
    std::vector<uint8_t> sector(static_cast<size_t>(std::min<uint64_t>(size, 512)));
    source.ReadAt(0, sector);
    source.ReadAt(size - sector.size(), sector);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    try {
        const scan::DiskImage image = scan::OpenDiskImage(file);
        const uint64_t diskSize = image.disk->Size().value_or(0);
        if (diskSize > 0) ReadEnds(*image.disk, diskSize);
        for (const scan::ImagePartition& p : image.partitions) {
            fuzz::Require(p.place.offset <= diskSize && p.place.length <= diskSize - p.place.offset,
                          "a partition lies within its disk");
            scan::ImageWindow window(*image.disk, p.place.offset, p.place.length);
            if (p.place.length > 0) ReadEnds(window, p.place.length);
        }
    } catch (const scan::ImageFault&) {
    }
    return 0;
}
