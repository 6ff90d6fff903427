// The space NTFS keeps for itself, which no folder listing shows: its own files (records 0 to
// 15: $MFT, $MFTMirr, $LogFile, $Bitmap, $Boot, $Secure, $UpCase ... with the root folder's
// index; not $BadClus, whose stream only marks bad clusters), everything in $Extend
// ($UsnJrnl, $ObjId, $Quota, $Reparse, $RmMetadata ...), and every folder's index. The
// summary names it beside the bytes found in files.
#pragma once

#include <cstdint>

#include "scan/MftVolume.h"

namespace scan {

uint64_t MftMetadataOnDisk(const MftVolume& volume);

}  // namespace scan
