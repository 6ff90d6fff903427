// The ncdu JSON reader over any bytes: refused or read, never a crash, a hang or an allocation
// out of proportion. What it accepts, the writer writes again in a form it reads back to the
// same tree size, totals and folder.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "fuzz/MemoryStreams.h"
#include "fuzz/UnitCodePage.h"
#include "scan/keep/NcduJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
    const fuzz::UnitCodePage codePage;
    scan::TreeModel model(codePage);
    scan::ScanInfo info;
    if (scan::LoadNcduJson(source, model, info) != scan::ScanFileError::None) return 0;
    fuzz::MemorySink sink;
    fuzz::Require(scan::SaveNcduJson(model, info, u"fuzz", u"1", sink), "a tree read is written");
    fuzz::MemorySource again(sink.bytes_);
    scan::TreeModel copy(codePage);
    scan::ScanInfo copyInfo;
    fuzz::Require(scan::LoadNcduJson(again, copy, copyInfo) == scan::ScanFileError::None,
                  "a tree written from a tree read is read back");
    fuzz::Require(copy.Count() == model.Count() && copyInfo.folder == info.folder &&
                      copy.SizeOf(copy.Root()) == model.SizeOf(model.Root()) &&
                      copy.SizeOnDisk(copy.Root()) == model.SizeOnDisk(model.Root()),
                  "a tree read back is the tree written");
    return 0;
}
