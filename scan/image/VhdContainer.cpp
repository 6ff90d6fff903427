// VHD: a 512-byte big-endian footer at the file's end ("conectix", a one's-complement byte
// sum as checksum). A fixed disk is the bytes before it; a dynamic one has a copy of the footer
// at the start, a header ("cxsparse") and a block allocation table of 32-bit sector numbers,
// each block preceded in the file by a bitmap of its sectors that a dynamic disk does not need.
#include <algorithm>

#include "scan/image/BlockMapSource.h"
#include "scan/image/ImageContainer.h"
#include "scan/image/ImageWindow.h"

namespace scan {
namespace {

constexpr size_t kFooterBytes = 512;
constexpr size_t kDynamicHeaderBytes = 1024;
constexpr uint32_t kFixedDisk = 2;
constexpr uint32_t kDynamicDisk = 3;
constexpr uint32_t kDifferencingDisk = 4;
constexpr uint32_t kNoBlock = 0xFFFFFFFF;
constexpr uint64_t kMostBlockBytes = uint64_t{256} << 20;

bool SumMatches(const ImageBytes& bytes, size_t size, size_t checksumAt) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i) {
        if (i < checksumAt || i >= checksumAt + 4) sum += static_cast<uint32_t>(bytes.Be(i, 1));
    }
    return static_cast<uint32_t>(~sum) == bytes.Be(checksumAt, 4);
}

struct Footer {
    uint64_t dataOffset = 0;
    uint64_t diskSize = 0;
    uint32_t type = 0;
};

// The footer at at, or nothing when no VHD footer is there; a fault when one is, but broken.
std::optional<Footer> FooterAt(MftByteSource& file, uint64_t at) {
    const std::vector<uint8_t> raw = ReadStructure(file, at, kFooterBytes);
    const ImageBytes bytes(raw, ImageError::BadVhd);
    if (!bytes.Holds(0, "conectix")) return std::nullopt;
    if (!SumMatches(bytes, kFooterBytes, 64)) bytes.Fail("the VHD footer fails its checksum");
    return Footer{bytes.Be(16, 8), bytes.Be(48, 8), static_cast<uint32_t>(bytes.Be(60, 4))};
}

struct DynamicHeader {
    uint64_t tableOffset = 0;
    uint64_t tableEntries = 0;
    uint64_t blockSize = 0;
};

DynamicHeader DynamicHeaderAt(MftByteSource& file, uint64_t at, uint64_t fileSize) {
    if (at > fileSize || fileSize - at < kDynamicHeaderBytes)
        throw ImageFault(ImageError::BadVhd, "the VHD's dynamic header lies outside the file");
    const std::vector<uint8_t> raw = ReadStructure(file, at, kDynamicHeaderBytes);
    const ImageBytes bytes(raw, ImageError::BadVhd);
    if (!bytes.Holds(0, "cxsparse")) bytes.Fail("the VHD's dynamic header is missing");
    if (!SumMatches(bytes, kDynamicHeaderBytes, 36))
        bytes.Fail("the VHD's dynamic header fails its checksum");
    const DynamicHeader header{bytes.Be(16, 8), bytes.Be(28, 4), bytes.Be(32, 4)};
    if (header.blockSize < 512 || header.blockSize > kMostBlockBytes ||
        (header.blockSize & (header.blockSize - 1)) != 0)
        bytes.Fail("the VHD's block size is impossible");
    return header;
}

ImageContainer OpenDynamic(MftByteSource& file, const Footer& footer, uint64_t dataEnd) {
    const uint64_t fileSize = KnownSize(file);
    const DynamicHeader header = DynamicHeaderAt(file, footer.dataOffset, fileSize);
    const uint64_t blocks =
        footer.diskSize / header.blockSize + (footer.diskSize % header.blockSize != 0 ? 1 : 0);
    if (blocks > header.tableEntries || blocks > kMostBlocks || header.tableOffset > fileSize ||
        blocks > (fileSize - header.tableOffset) / 4)
        throw ImageFault(ImageError::BadVhd, "the VHD's block table does not fit the file");
    const std::vector<uint8_t> raw =
        ReadStructure(file, header.tableOffset, static_cast<size_t>(blocks * 4));
    const ImageBytes table(raw, ImageError::VhdBlockOutside);
    const uint64_t bitmapBytes = (header.blockSize / 512 / 8 + 511) / 512 * 512;
    std::vector<uint64_t> offsets(static_cast<size_t>(blocks), kBlockNotStored);
    for (size_t i = 0; i < offsets.size(); ++i) {
        const uint64_t sector = table.Be(i * 4, 4);
        if (sector == kNoBlock) continue;
        const uint64_t data = sector * 512 + bitmapBytes;
        if (data > dataEnd || header.blockSize > dataEnd - data)
            table.Fail("block " + std::to_string(i) + " lies outside the VHD file");
        offsets[i] = data;
    }
    return {std::make_unique<BlockMapSource>(file, footer.diskSize, header.blockSize,
                                             std::move(offsets)),
            512};
}

}  // namespace

ImageContainer OpenVhd(MftByteSource& file) {
    const uint64_t fileSize = KnownSize(file);
    if (fileSize < kFooterBytes) return {};
    // A dynamic disk whose last footer is lost still has the copy at its start.
    std::optional<Footer> footer = FooterAt(file, fileSize - kFooterBytes);
    const uint64_t dataEnd = footer ? fileSize - kFooterBytes : fileSize;
    if (!footer && fileSize >= 2 * kFooterBytes) footer = FooterAt(file, 0);
    if (!footer) return {};
    switch (footer->type) {
        case kFixedDisk:
            if (footer->diskSize > dataEnd)
                throw ImageFault(ImageError::BadVhd, "the fixed VHD is shorter than its disk");
            return {std::make_unique<ImageWindow>(file, 0, footer->diskSize), 512};
        case kDynamicDisk:
            return OpenDynamic(file, *footer, dataEnd);
        case kDifferencingDisk:
            throw ImageFault(ImageError::Differencing, "a differencing VHD");
        default:
            throw ImageFault(ImageError::BadVhd, "an unknown VHD disk type");
    }
}

}  // namespace scan
