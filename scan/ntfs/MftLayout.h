// Where the master file table lies: the volume's geometry from the boot sector and the
// $MFT's own data runs from record 0. A fragmented $MFT has several runs; one too fragmented
// for record 0 continues its runs in extension records named by record 0's attribute list.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/ntfs/MftBootSector.h"
#include "scan/ntfs/MftByteSource.h"
#include "scan/ntfs/MftRuns.h"

namespace scan {

struct MftLayout {
    MftGeometry geometry;
    std::vector<MftRun> runs;  // of the $MFT's data, from its cluster 0 on
    uint32_t recordCount = 0;  // records in the initialised part of the $MFT
};

// Raises an MftFault when the boot sector, record 0 or the runs are not sound.
MftLayout MapMft(MftByteSource& source);

}  // namespace scan
