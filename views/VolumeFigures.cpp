/*
 * Turns the system's volume answers into display texts. The drive type is always filled in and the
 * cluster size only when the geometry is known. Capacity, used and free, with the byte values for
 * the slices, are filled in only when the space is known as well.
 */
#include "views/VolumeFigures.h"

#include "scan/model/NumberText.h"

namespace views {

std::wstring DriveTypeText(unsigned code) {
    switch (code) {
        case 0:
            return L"未知";
        case 1:
            return L"无效的根路径";
        case 2:
            return L"软盘";
        case 3:
            return L"本地硬盘";
        case 4:
            return L"网络磁盘";
        case 5:
            return L"CD-ROM";
        case 6:
            return L"RAM 磁盘";
        default:
            return L"";
    }
}

VolumeFigures DescribeVolume(const VolumeFacts& facts, const scan::NumberSeparators& separators) {
    VolumeFigures figures;
    figures.path = facts.root;
    figures.type = DriveTypeText(facts.driveType);
    if (!facts.clusters) return figures;
    const uint64_t cluster =
        uint64_t{facts.clusters->sectorsPerCluster} * facts.clusters->bytesPerSector;
    figures.clusterSize = scan::FormatGrouped(cluster, separators.thousands) + L" Bytes";
    // A volume that gives its geometry but not its space shows no sizes rather than made-up
    // ones.
    if (!facts.space) return figures;
    const auto free = static_cast<scan::Size>(facts.space->freeToCaller);
    const auto total = static_cast<scan::Size>(facts.space->totalToCaller);
    figures.capacity = scan::FormatSize(total, separators);
    // Used is derived as total minus free, so used and free always sum to the capacity shown.
    figures.used = scan::FormatSize(total - free, separators);
    figures.free = scan::FormatSize(free, separators);
    figures.hasSlices = true;
    figures.usedBytes = total - free;
    figures.freeBytes = free;
    return figures;
}

}  // namespace views
