// What an image file holds, layer by layer: the container (VHD, VHDX, or none for a raw
// image), then either one NTFS volume filling the disk or a partition table (MBR or GPT) and
// its partitions, each told apart as NTFS or not by its boot sector.
#pragma once

#include <memory>
#include <vector>

#include "scan/image/ImageContainer.h"
#include "scan/image/PartitionTable.h"

namespace scan {

struct ImagePartition {
    Partition place;
    bool ntfs = false;
};

struct DiskImage {
    ImageContainer container;       // its disk is empty for a raw image
    MftByteSource* disk = nullptr;  // the container's disk, or the file itself
    bool bareVolume = false;        // the disk is one NTFS volume without a table
    std::vector<ImagePartition> partitions;
};

// Opens the layers of file, which must outlive the result; any fault of a container or table
// raises an ImageFault, and a file that is none of these is NotRecognised.
DiskImage OpenDiskImage(MftByteSource& file);

// Whether source starts with an NTFS boot sector.
bool HoldsNtfs(MftByteSource& source);

}  // namespace scan
