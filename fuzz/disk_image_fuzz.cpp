// Disk images over any bytes: the containers (VHD, VHDX) and partition tables (MBR, GPT) are
// refused or opened, never a crash, a hang or an allocation out of proportion. What opens
// keeps every partition within its disk, and every partition and the disk read where they say
// they have bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzInput.h"
#include "scan/image/DiskImage.h"
#include "scan/image/ImageWindow.h"

namespace {

// The first and last sector of the source, which must exist.
void ReadEnds(scan::MftByteSource& source, uint64_t size) {
    std::vector<uint8_t> sector(static_cast<size_t>(std::min<uint64_t>(size, 512)));
    source.ReadAt(0, sector);
    source.ReadAt(size - sector.size(), sector);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzFile file(data, size);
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
