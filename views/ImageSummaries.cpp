/*
 * Reads a disk image file and turns what it holds into drive summary panels. ImageVolumes opens
 * the image and, for a bare volume or for each partition, reads the NTFS boot sector and then the
 * used-cluster count from the volume bitmap. SummariseImage pairs each volume with a row of the
 * scanned tree and writes capacity, used, free and found space together with the bar's parts.
 * SavedImageSummary covers a tree loaded from a saved result, which carries no volume information.
 * Faults in the NTFS structures become missing values rather than errors.
 */
#include "views/ImageSummaries.h"

#include <algorithm>

#include "scan/image/DiskImage.h"
#include "scan/image/ImageWindow.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftBitmap.h"
#include "scan/ntfs/MftBytes.h"
#include "scan/ntfs/MftLayout.h"
#include "views/ImageTree.h"

namespace views {
namespace {

std::optional<scan::MftGeometry> BootSectorOf(scan::MftByteSource& volume) {
    std::vector<uint8_t> sector(scan::kBootSectorBytes);
    // A source shorter than one boot sector, or a failed read, gives no geometry. So does a sector
    // that ParseBootSector rejects with MftFault.
    if (volume.Size().value_or(0) < sector.size() || !volume.ReadAt(0, sector)) return std::nullopt;
    try {
        return scan::ParseBootSector(sector);
    } catch (const scan::MftFault&) {
        return std::nullopt;
    }
}

std::optional<uint64_t> ClustersInUseOf(scan::MftByteSource& volume) {
    try {
        // An MftFault while mapping the MFT or counting clusters leaves the count unknown. The
        // summary then reports used and free space as unknowable.
        return scan::ClustersInUse(volume, scan::MapMft(volume));
    } catch (const scan::MftFault&) {
        return std::nullopt;
    }
}

// The boot sector's geometry and, when that reads, the bitmap's count.
void ReadNtfs(scan::MftByteSource& source, ImageVolume& volume) {
    volume.geometry = BootSectorOf(source);
    // The bitmap is tried only after the boot sector has parsed.
    if (volume.geometry) volume.clustersInUse = ClustersInUseOf(source);
}

ImageVolume VolumeIn(scan::MftByteSource& disk, const scan::ImagePartition& partition,
                     const scan::NumberSeparators& separators) {
    // The geometry and cluster count start empty for ReadNtfs to fill. The false marks a partition
    // rather than a bare volume.
    ImageVolume volume{scan::ToWide(PartitionCaption(partition.place, partition.ntfs, separators)),
                       partition.ntfs,
                       partition.place.length,
                       std::nullopt,
                       false,
                       std::nullopt};
    if (partition.ntfs) {
        // The window limits reading to the partition's offset and length, so ReadNtfs reads this
        // partition the same way it reads a bare volume.
        scan::ImageWindow window(disk, partition.place.offset, partition.place.length);
        ReadNtfs(window, volume);
    }
    return volume;
}

// Capacity, used and free space by the bitmap, and what the tree found of the used space, for
// an NTFS volume whose boot sector read. Without the bitmap, the rest beside what was found
// stays one figure.
void AddNtfsRows(const ImageVolume& volume, scan::Size found,
                 const scan::NumberSeparators& separators, DriveSummary& summary) {
    const scan::MftGeometry& geometry = *volume.geometry;
    const auto capacity = static_cast<scan::Size>(geometry.clusterCount * geometry.clusterSize);
    const auto size = [&separators](scan::Size bytes) {
        return scan::FormatSize(bytes, separators);
    };
    summary.rows.push_back({L"容量：", size(capacity)});
    summary.rows.push_back(
        {L"簇大小：", scan::FormatGrouped(geometry.clusterSize, separators.thousands) + L" Bytes"});
    // The used space is capped at the capacity. Without the bitmap it is taken as the whole
    // capacity, so free space is 0 and the rest is capacity minus found.
    const scan::Size used = volume.clustersInUse
                                ? std::min(capacity, static_cast<scan::Size>(*volume.clustersInUse *
                                                                             geometry.clusterSize))
                                : capacity;
    // Capacity 100 GB, used 60 GB and found 45 GB give free 40 GB and rest 15 GB. If found is 70
    // GB, the rest is 0 and the bar's found part is 60 GB.
    const scan::Size free = capacity - used, rest = used - std::min(found, used);
    if (volume.clustersInUse) {
        summary.rows.push_back({L"已用空间：", size(used)});
        summary.rows.push_back({L"可用空间：", size(free), SpacePart::Free});
    }
    summary.rows.push_back({L"文件和文件夹：", size(found), SpacePart::Found});
    // Without the bitmap, the rest also holds the free space, and its label says so.
    summary.rows.push_back({volume.clustersInUse ? L"元数据及其他：" : L"元数据和可用空间：",
                            size(rest), SpacePart::Unexplained});
    if (!volume.clustersInUse)
        summary.rows.push_back({L"已用/可用空间：", L"卷的位图无法读取，无从得知"});
    // The bar's parts go in the order found, unexplained, free, and parts of zero bytes are left
    // out.
    for (const auto& [part, bytes] :
         {std::pair{SpacePart::Found, std::min(found, used)},
          std::pair{SpacePart::Unexplained, rest}, std::pair{SpacePart::Free, free}}) {
        if (bytes > 0) summary.bar.emplace_back(part, bytes);
    }
}

}  // namespace

std::vector<ImageVolume> ImageVolumes(scan::MftByteSource& file, std::wstring_view rootName,
                                      const scan::NumberSeparators& separators) {
    const scan::DiskImage image = scan::OpenDiskImage(file);
    std::vector<ImageVolume> volumes;
    if (image.bareVolume) {
        // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name
        // is kept. "D:\img\vol.bin" gives "vol.bin".
        const std::wstring_view name = rootName.substr(rootName.find_last_of(L"\\/") + 1);
        // A bare volume is always treated as NTFS and read as one.
        ImageVolume volume{std::wstring(name), true, scan::KnownSize(*image.disk), {}, true, {}};
        ReadNtfs(*image.disk, volume);
        volumes.push_back(std::move(volume));
        return volumes;
    }
    for (const scan::ImagePartition& partition : image.partitions)
        volumes.push_back(VolumeIn(*image.disk, partition, separators));
    return volumes;
}

std::vector<DriveSummary> SummariseImage(const std::vector<ImageVolume>& volumes,
                                         const scan::TreeModel& model,
                                         const scan::NumberSeparators& separators) {
    std::vector<DriveSummary> summaries;
    const scan::NodeIndex root = model.Root();
    for (size_t i = 0; i < volumes.size(); ++i) {
        const ImageVolume& volume = volumes[i];
        DriveSummary summary;
        summary.title = volume.title;
        summary.rows = {
            {L"文件系统：", volume.ntfs ? L"NTFS" : L"不支持的文件系统"},
            {L"大小：", scan::FormatSize(static_cast<scan::Size>(volume.length), separators)}};
        // A bare volume is summed from the root. A partition takes the root's child at its own
        // index, and with no such child it gets no space rows.
        scan::NodeIndex row = volume.bare ? root : scan::kNoNode;
        if (!volume.bare && root != scan::kNoNode && i < model.ChildCount(root))
            row = model.Child(root, static_cast<uint32_t>(i));
        // Found space is the row's size on disk, so it can be set against the clusters in use.
        if (volume.geometry && row != scan::kNoNode)
            AddNtfsRows(volume, model.SizeOnDisk(row), separators, summary);
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

DriveSummary SavedImageSummary(const scan::TreeModel& model, const std::wstring& imagePath,
                               const scan::NumberSeparators& separators) {
    DriveSummary summary;
    summary.title = imagePath;
    const scan::NodeIndex root = model.Root();
    // An empty tree counts as 0 bytes found.
    const scan::Size found = root == scan::kNoNode ? 0 : model.SizeOnDisk(root);
    summary.rows = {{L"文件和文件夹：", scan::FormatSize(found, separators), SpacePart::Found},
                    {L"卷的信息：", L"保存的结果中没有；单击“分析”重新读取映像后显示"}};
    return summary;
}

}  // namespace views
