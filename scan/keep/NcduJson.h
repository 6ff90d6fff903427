// ncdu's JSON export (format 1.x), the exchange format of disk-usage tools, both ways: a tree
// scanned on a Linux server with `ncdu -o` opens as an analysis, and an analysis is written
// for ncdu to browse.
//
// The format: [1, 2, {metadata}, folder] where a folder is [{its entry}, child, ...] and a
// file is {its entry}; an entry has "name" and optionally "asize" (size), "dsize" (size on
// disk), "dev" and "ino" with "hlnkc" (hard links), "read_error" and "excluded".
//
// A folder's own "asize" and "dsize" (the directory entry's bytes on a Linux volume) are not
// counted: here a folder's size is what it holds, as in our own scans.
#pragma once

#include <string_view>

#include "scan/keep/ByteStream.h"
#include "scan/keep/ScanFile.h"

namespace scan {

// Folders nested deeper than this are refused (TooDeep): the scan's own depth guard.
constexpr unsigned kNcduMaxDepth = 4096;

// Reads an ncdu export into model, which must be empty, as LoadScan does.
ScanFileError LoadNcduJson(ByteSource& source, TreeModel& model, ScanInfo& info);

// Writes the whole model (which must have a root); false when the sink failed. A folder not
// fully read has "read_error", a link not followed is "excluded" as another file system (listed,
// not entered), a folder the exclusions left out is "excluded" as by a pattern, without a size
// (as ncdu writes what its patterns leave out; the reader takes such an entry back as an
// excluded folder), the names of a hard-linked file share an "ino".
bool SaveNcduJson(const TreeModel& model, const ScanInfo& info, std::u16string_view program,
                  std::u16string_view version, ByteSink& sink);

}  // namespace scan
