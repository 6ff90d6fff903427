// The virtual disks inside the container files that backups and virtual machines keep: VHD
// (fixed and dynamic) and VHDX. Each is opened as a byte source over the file that reads as
// the disk inside it.
#pragma once

#include <cstdint>
#include <memory>

#include "scan/ntfs/MftByteSource.h"

namespace scan {

struct ImageContainer {
    std::unique_ptr<MftByteSource> disk;  // reads the file, which must outlive it
    uint32_t sectorSize = 512;            // the disk's logical sector, for partition tables
};

// The disk inside a VHD file, or an empty container when the file is no VHD. A footer or
// header that breaks the format's rules, a differencing disk and a block table that points
// outside the file raise an ImageFault.
ImageContainer OpenVhd(MftByteSource& file);

// The same for VHDX; a VHDX whose log still holds changes is refused (VhdxLogPending).
ImageContainer OpenVhdx(MftByteSource& file);

}  // namespace scan
