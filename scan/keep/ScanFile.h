// The scan file (.spandle): an analysis kept on disk and read back into a model, as a stream
// of checksummed blocks (docs/SCAN-FORMAT.md). Neither way holds the file in memory: the
// writer keeps one block, the reader one block and the folders still waiting for their
// children.
#pragma once

#include <cstdint>
#include <string>

#include "scan/keep/ByteStream.h"
#include "scan/model/ScanMethod.h"
#include "scan/model/TreeModel.h"

namespace scan {

// Which way the analysis read the disk.

struct ScanInfo {
    std::u16string folder;  // the analysed folder, as the root's name shows it
    uint64_t time = 0;      // when it was analysed: 100 ns since 1601-01-01 UTC
    ScanMethod method = ScanMethod::Walk;
    // Read from a disk image: nothing in it is a file on this machine, so the analysis stays
    // read-only when the scan file is opened again.
    bool ofImage = false;
};

enum class ScanFileError {
    None,
    Empty,         // no bytes at all
    NotScanFile,   // another kind of file
    NewerVersion,  // made by a later version of the program
    Truncated,     // ends before its last block
    Checksum,      // a block's bytes are not what was written
    Damaged,       // checksums hold but the content does not make a tree
    ReadFailed,    // the medium failed
    WriteFailed,
    TooLarge,  // more than this build can hold
    // Of foreign formats (ncdu's JSON) only:
    NotNcduJson,     // not that format
    TooDeep,         // folders nested deeper than a scan ever goes
    NumberTooLarge,  // a size beyond what a volume holds
    BadName,         // an empty name, ".", "..", a slash, a zero or an endless text
};

// Writes the whole model (which must have a root).
ScanFileError SaveScan(const TreeModel& model, const ScanInfo& info, ByteSink& sink);

// Reads a scan into model, which must be empty. On an error the model may hold part of the
// tree: load into a model of its own and keep it only on success (TreeModel::Swap).
ScanFileError LoadScan(ByteSource& source, TreeModel& model, ScanInfo& info);

}  // namespace scan
