// The MFT reader and the tree builder over an NTFS image: the boot sector, then the $MFT's
// records (MftMutator.cpp changes those and seals them again). Whatever the bytes, a read
// ends in a tree or in a fault that leaves the model empty.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "fuzz/UnitCodePage.h"
#include "scan/ntfs/MftReader.h"
#include "scan/ntfs/MftTree.h"
#include "testkit/MftMemoryImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
