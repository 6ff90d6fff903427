#include "views/ImageSummaries.h"

#include <algorithm>

#include "scan/image/DiskImage.h"
#include "scan/image/ImageWindow.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftBytes.h"
#include "views/ImageTree.h"

namespace views {
namespace {

std::optional<scan::MftGeometry> BootSectorOf(scan::MftByteSource& volume) {
    std::vector<uint8_t> sector(scan::kBootSectorBytes);
    if (volume.Size().value_or(0) < sector.size() || !volume.ReadAt(0, sector)) return std::nullopt;
    try {
        return scan::ParseBootSector(sector);
    } catch (const scan::MftFault&) {
        return std::nullopt;
    }
}

ImageVolume VolumeIn(scan::MftByteSource& disk, const scan::ImagePartition& partition,
                     const scan::NumberSeparators& separators) {
    ImageVolume volume{scan::ToWide(PartitionCaption(partition.place, partition.ntfs, separators)),
                       partition.ntfs, partition.place.length, std::nullopt};
    if (partition.ntfs) {
        scan::ImageWindow window(disk, partition.place.offset, partition.place.length);
        volume.geometry = BootSectorOf(window);
    }
    return volume;
}

// Capacity, what the tree found and the rest of it, for an NTFS volume whose boot sector read.
void AddNtfsRows(const scan::MftGeometry& geometry, scan::Size found,
                 const scan::NumberSeparators& separators, DriveSummary& summary) {
    const uint64_t capacity = geometry.clusterCount * geometry.clusterSize;
    const scan::Size rest =
        static_cast<scan::Size>(capacity) - std::min(found, static_cast<scan::Size>(capacity));
    summary.rows.push_back(
        {L"容量：", scan::FormatSize(static_cast<scan::Size>(capacity), separators)});
    summary.rows.push_back(
        {L"簇大小：", scan::FormatGrouped(geometry.clusterSize, separators.thousands) + L" Bytes"});
    summary.rows.push_back(
        {L"文件和文件夹：", scan::FormatSize(found, separators), SpacePart::Found});
    summary.rows.push_back(
        {L"元数据和可用空间：", scan::FormatSize(rest, separators), SpacePart::Unexplained});
    summary.rows.push_back({L"已用/可用空间：", L"未读取卷的位图，无从得知"});
    if (found > 0) summary.bar.emplace_back(SpacePart::Found, found);
    if (rest > 0) summary.bar.emplace_back(SpacePart::Unexplained, rest);
}

}  // namespace

std::vector<ImageVolume> ImageVolumes(scan::MftByteSource& file, std::wstring_view rootName,
                                      const scan::NumberSeparators& separators) {
    const scan::DiskImage image = scan::OpenDiskImage(file);
    std::vector<ImageVolume> volumes;
    if (image.bareVolume) {
        const std::wstring_view name = rootName.substr(rootName.find_last_of(L"\\/") + 1);
        volumes.push_back({std::wstring(name), true, scan::KnownSize(*image.disk),
                           BootSectorOf(*image.disk), true});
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
        scan::NodeIndex row = volume.bare ? root : scan::kNoNode;
        if (!volume.bare && root != scan::kNoNode && i < model.ChildCount(root))
            row = model.Child(root, static_cast<uint32_t>(i));
        if (volume.geometry && row != scan::kNoNode)
            AddNtfsRows(*volume.geometry, model.SizeOnDisk(row), separators, summary);
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

}  // namespace views
