/*
 * Peels an image file's layers. It tries VHDX, then VHD, and otherwise treats the file itself as a
 * raw disk. It then accepts the disk as one bare NTFS volume, or reads its MBR or GPT and probes
 * each partition's boot sector through a window limited to that partition. Faults from the
 * container and table readers reach the caller as ImageFaults.
 */
#include "scan/image/DiskImage.h"

#include "scan/image/ImageFault.h"
#include "scan/image/ImageWindow.h"
#include "scan/ntfs/MftBootSector.h"
#include "scan/ntfs/MftBytes.h"

namespace scan {
namespace {

ImageContainer OpenContainer(MftByteSource& file) {
    // A container without a disk means the format did not match, so the next format is tried.
    ImageContainer container = OpenVhdx(file);
    if (!container.disk) container = OpenVhd(file);
    return container;
}

bool HoldsGptHeader(MftByteSource& disk, uint32_t sectorSize) {
    if (KnownSize(disk) < 2 * uint64_t{sectorSize}) return false;
    return ImageBytes(ReadStructure(disk, sectorSize, 8), ImageError::NotRecognised)
        .Holds(0, "EFI PART");
}

// A raw image of a disk with 4 KiB sectors has its GPT header at 4096, not 512.
uint32_t GptSectorSize(MftByteSource& disk, uint32_t sectorSize, bool raw) {
    // Only raw images are probed this way, since a container states its own sector size. For
    // example, a header found at 4096 but not at 512 gives 4096.
    if (raw && !HoldsGptHeader(disk, sectorSize) && HoldsGptHeader(disk, 4096)) return 4096;
    return sectorSize;
}

std::vector<Partition> PartitionsOf(MftByteSource& disk, uint32_t sectorSize, bool raw) {
    if (KnownSize(disk) < 512)
        throw ImageFault(ImageError::NotRecognised, "the disk is shorter than one sector");
    const std::vector<uint8_t> first = ReadStructure(disk, 0, 512);
    if (IsProtectiveMbr(first))
        return ReadGptPartitions(disk, GptSectorSize(disk, sectorSize, raw));
    if (first[510] != 0x55 || first[511] != 0xAA)
        throw ImageFault(ImageError::NotRecognised, "no NTFS volume and no partition table");
    return ReadMbrPartitions(disk, sectorSize);
}

}  // namespace

bool HoldsNtfs(MftByteSource& source) {
    std::vector<uint8_t> sector(kBootSectorBytes);
    // A short source or a failed read answers false instead of throwing, so one unreadable
    // partition does not stop the others from being listed.
    if (source.Size().value_or(0) < kBootSectorBytes || !source.ReadAt(0, sector)) return false;
    try {
        ParseBootSector(sector);
        return true;
    } catch (const MftFault&) {
        return false;
    }
}

DiskImage OpenDiskImage(MftByteSource& file) {
    DiskImage image;
    image.container = OpenContainer(file);
    const bool raw = !image.container.disk;
    image.disk = raw ? &file : image.container.disk.get();
    // The bare volume is tested first, so its boot sector is never read as an MBR.
    image.bareVolume = HoldsNtfs(*image.disk);
    if (image.bareVolume) return image;
    for (const Partition& place : PartitionsOf(*image.disk, image.container.sectorSize, raw)) {
        ImageWindow window(*image.disk, place.offset, place.length);
        image.partitions.push_back({place, HoldsNtfs(window)});
    }
    return image;
}

}  // namespace scan
