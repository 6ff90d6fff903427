// Reads an NTFS volume's master file table in one sequential pass: the way to list a whole
// drive in seconds where walking its folders takes minutes.
//
// Design
// - Layout first (MftLayout): the boot sector gives the cluster and record sizes (a record
//   size may be a count of clusters or a negative power of two) and the $MFT's first cluster;
//   record 0 gives the $MFT's own data runs, continued through its attribute list when the
//   $MFT is very fragmented.
// - Then the records, front to back in chunks of a few megabytes read through those runs, each
//   chunk parsed as it arrives; the $MFT is never held whole. Records beyond the $MFT's
//   initialised size were never used and are not read.
// - Each record's update sequence is checked first. A torn record is skipped and counted,
//   never trusted in any part; any torn record makes the whole read fail at its end, because
//   the file it held would be missing from the tree. Records not in use are skipped.
// - From a base record: $STANDARD_INFORMATION (attributes, and the modification time that
//   Explorer shows as the entry's last-write time; the root's from record 5), each $FILE_NAME
//   (name, parent reference and namespace), the unnamed $DATA (size; size on disk from the
//   allocated, or for compressed and sparse streams the compressed, size; a resident value counts
//   at its 8-byte-aligned length), named $DATA streams and folder indexes (size on disk only), and
//   the $REPARSE_POINT tag. Only the first segment of a split attribute carries its sizes.
// - Attribute lists: a base record's list names the extension records that hold the rest of
//   its attributes. Extension records are met anywhere in the pass, so each one is parsed
//   into a small side entry; at the end every record a list names must be there, in use,
//   with the sequence the list gives and pointing back at its base, or the read fails. Its
//   parts and names are then added to the base (kept aside until then with the base's own).
//   Extension records no list names are ignored.
// - A file whose parts are all known (at once for most; at the end for a base with an
//   attribute list) hands its names straight to the model, as loose nodes carrying the
//   record, the parent's record and the parent's sequence number (TreeModel::AddLoose): a DOS
//   8.3 name beside a Win32 one never, nor the names of NTFS's own records 0 to 15. Per record
//   only its sequence number and a few flags are kept (MftVolume, 4 bytes). The tree builder
//   then decides which loose nodes stay (names whose parent's sequence does not match are
//   orphans) and arranges them. A fault at any point leaves the model empty.
// - NTFS's own space is summed on the way: records 0 to 15 (but $BadClus, whose stream only
//   marks bad clusters) and every folder's index; the builder adds the files in $Extend.
// - Every offset and length read from the disk is checked before use (MftBytes). Anything
//   NTFS would not write ends the read with an error: the caller then walks the folders
//   instead. A wrong tree is never the outcome, nor a read outside a buffer.
// - Memory beside the model: 4 bytes per record, one chunk buffer, and the side entries of
//   files with attribute lists, which are few.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "scan/model/TreeModel.h"
#include "scan/ntfs/MftByteSource.h"
#include "scan/ntfs/MftVolume.h"

namespace scan {

struct MftReadResult {
    MftError error = MftError::None;
    std::string detail;  // what was wrong where, for the log
    MftVolume volume;    // complete only when error is None
};

// Clears the model, gives it a root named rootName (a folder) and reads every record of the
// volume in source into loose nodes for BuildMftTree. Checks stop between chunks (then
// Stopped), and adds the records in use of each chunk to recordsInUse when given (for a
// progress figure). Allocation failures are thrown as usual, with the model left empty; every
// other failure is a result, with the model left empty.
MftReadResult ReadMft(MftByteSource& source, std::u16string_view rootName, TreeModel& model,
                      const std::atomic<bool>& stop, std::atomic<uint64_t>* recordsInUse = nullptr);

}  // namespace scan
