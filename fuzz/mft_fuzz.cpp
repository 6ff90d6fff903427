// The MFT reader and the tree builder over an NTFS image: the boot sector, then the $MFT's
// records (MftMutator.cpp changes those and seals them again). Whatever the bytes, a read
// ends in a tree or in a fault that leaves the model empty, and the allocation bitmap's count
// in a number no larger than the volume's clusters, or none.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/UnitCodePage.h"
#include "scan/ntfs/MftBitmap.h"
#include "scan/ntfs/MftLayout.h"
#include "scan/ntfs/MftReader.h"
#include "scan/ntfs/MftTree.h"
#include "testkit/MftMemoryImage.h"

namespace {

void CountBitmap(const uint8_t* data, size_t size) {
    fuzz::FuzzFile file(data, size);
    try {
        const scan::MftLayout layout = scan::MapMft(file);
        const std::optional<uint64_t> inUse = scan::ClustersInUse(file, layout);
        fuzz::Require(!inUse || *inUse <= layout.geometry.clusterCount,
                      "no more clusters in use than the volume has");
    } catch (const scan::MftFault&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CountBitmap(data, size);
    scan::MftMemoryImage image({data, size});
    const fuzz::UnitCodePage codePage;
    scan::TreeModel model(codePage);
    const std::atomic<bool> stop{false};
    scan::MftReadResult read = scan::ReadMft(image, u"F:", model, stop);
    if (read.error != scan::MftError::None) {
        fuzz::Require(model.Count() == 0, "a failed read leaves the model empty");
        return 0;
    }
    const scan::MftTreeResult tree = scan::BuildMftTree(read.volume, u"", model);
    fuzz::Require(tree.error == scan::MftError::None || model.Count() == 0,
                  "a failed build leaves the model empty");
    return 0;
}
