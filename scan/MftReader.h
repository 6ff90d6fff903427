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
// - From a base record: $STANDARD_INFORMATION (attributes), each $FILE_NAME (name, parent
//   reference and namespace), the unnamed $DATA (size; size on disk from the allocated, or
//   for compressed and sparse streams the compressed, size; a resident value counts at its
//   8-byte-aligned length), named $DATA streams and folder indexes (size on disk only), and
//   the $REPARSE_POINT tag. Only the first segment of a split attribute carries its sizes.
// - Attribute lists: a base record's list names the extension records that hold the rest of
//   its attributes. Extension records are met anywhere in the pass, so each one is parsed
//   into a small side entry; at the end every record a list names must be there, in use,
//   with the sequence the list gives and pointing back at its base, or the read fails. Its
//   parts are then added to the base. Extension records no list names are ignored.
// - Names are all kept, with the record that owns them and the parent's sequence number;
//   the tree builder decides which to show (a DOS 8.3 name beside a Win32 one never, names
//   whose parent's sequence does not match are orphans). A file's name count (hard links)
//   leaves the DOS twin out.
// - Every offset and length read from the disk is checked before use (MftBytes). Anything
//   NTFS would not write ends the read with an error: the caller then walks the folders
//   instead. A wrong tree is never the outcome, nor a read outside a buffer.
// - Memory: the result (32 bytes per record, 16 per name, the names' characters) plus one
//   chunk buffer and the side entries of extension records, which are few.
#pragma once

#include <atomic>
#include <cstdint>

#include "scan/MftByteSource.h"
#include "scan/MftVolume.h"

namespace scan {

// Reads every record of the volume in source. Checks stop between chunks (then Stopped), and
// adds the records in use of each chunk to recordsInUse when given (for a progress figure).
// Allocation failures are thrown as usual; every fault of the volume is a result.
MftReadResult ReadMft(MftByteSource& source, const std::atomic<bool>& stop,
                      std::atomic<uint64_t>* recordsInUse = nullptr);

}  // namespace scan
