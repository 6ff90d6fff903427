// Cuts an NTFS image to the bytes the MFT reader reads: up to the last byte it asks for, with
// every byte it never asks for zero, so the seed packs small (fuzz/make-seeds). Fails when
// the image does not read into a tree, whole or cut.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/UnitCodePage.h"
#include "scan/ntfs/MftReader.h"
#include "scan/ntfs/MftTree.h"
#include "testkit/MftMemoryImage.h"

namespace {

// Keeps a copy of the bytes the reader asked for, zero elsewhere.
class CopyingSource final : public scan::MftByteSource {
  public:
    explicit CopyingSource(std::span<const uint8_t> image) : image_(image) {}
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override {
        if (!image_.ReadAt(offset, bytes)) return false;
        const auto end = static_cast<size_t>(offset + bytes.size());
        if (copy_.size() < end) copy_.resize(end);
        std::copy(bytes.begin(), bytes.end(), copy_.begin() + static_cast<ptrdiff_t>(offset));
        return true;
    }
    const std::vector<uint8_t>& Copy() const { return copy_; }

  private:
    scan::MftMemoryImage image_;
    std::vector<uint8_t> copy_;
};

bool ReadsIntoATree(scan::MftByteSource& source) {
    const fuzz::UnitCodePage codePage;
    scan::TreeModel model(codePage);
    const std::atomic<bool> stop{false};
    scan::MftReadResult read = scan::ReadMft(source, u"F:", model, stop);
    if (read.error != scan::MftError::None) {
        std::fprintf(stderr, "the MFT does not read: %s\n", read.detail.c_str());
        return false;
    }
    const scan::MftTreeResult tree = scan::BuildMftTree(read.volume, u"", model);
    if (tree.error != scan::MftError::None) {
        std::fprintf(stderr, "the tree does not build: %s\n", tree.detail.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IMAGE SEED\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), {}};
    CopyingSource whole(image);
    if (!ReadsIntoATree(whole)) return 1;
    const std::vector<uint8_t>& seed = whole.Copy();
    scan::MftMemoryImage cut(seed);
    if (!ReadsIntoATree(cut)) return 1;
    std::ofstream(argv[2], std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()),
               static_cast<std::streamsize>(seed.size()));
    std::printf("%s: %zu bytes\n", argv[2], seed.size());
    return 0;
}
