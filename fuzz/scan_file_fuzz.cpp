// The saved-scan reader over a scan file (ScanFileMutator.cpp keeps its checksums right, so
// the field checks are what decide). What it accepts, the writer must write again in a form
// it reads back to the same tree size, information and last-write times.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "fuzz/MemoryStreams.h"
#include "fuzz/UnitCodePage.h"
#include "scan/keep/ScanFile.h"

using fuzz::MemorySink;
using fuzz::MemorySource;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
    const fuzz::UnitCodePage codePage;
    scan::TreeModel model(codePage);
    scan::ScanInfo info;
    if (scan::LoadScan(source, model, info) != scan::ScanFileError::None) return 0;
    MemorySink sink;
    fuzz::Require(scan::SaveScan(model, info, sink) == scan::ScanFileError::None,
                  "a scan read is written again");
    MemorySource again(sink.bytes_);
    scan::TreeModel copy(codePage);
    scan::ScanInfo copyInfo;
    fuzz::Require(scan::LoadScan(again, copy, copyInfo) == scan::ScanFileError::None,
                  "a scan written from a scan read is read back");
    fuzz::Require(copy.Count() == model.Count() && copyInfo.folder == info.folder &&
                      copyInfo.time == info.time && copyInfo.method == info.method,
                  "a scan read back is the scan written");
    // Both models number the nodes in the file's order.
    for (scan::NodeIndex n = 0; n < model.Count(); ++n) {
        fuzz::Require(copy.OwnLastWrite(n) == model.OwnLastWrite(n) &&
                          copy.LastWrite(n) == model.LastWrite(n),
                      "last-write times read back as written");
    }
    return 0;
}
