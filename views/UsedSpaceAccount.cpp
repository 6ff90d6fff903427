#include "views/UsedSpaceAccount.h"

#include <algorithm>

#include "scan/model/NumberText.h"

namespace views {

// Hard links counted under each of their names, or files written since the volume answered,
// can make what was found exceed the used space: the slices then stop at the used space, and
// nothing is unexplained.
UsedSpaceAccount AccountUsedSpace(const AnalysedSpace& analysed, scan::Size usedBytes,
                                  const scan::NumberSeparators& separators) {
    UsedSpaceAccount account;
    const scan::Size used = std::max<scan::Size>(usedBytes, 0);
    const scan::Size metadata = analysed.metadataOnDisk.value_or(0);
    account.foundBytes = std::clamp<scan::Size>(analysed.foundOnDisk, 0, used);
    account.metadataBytes = std::clamp<scan::Size>(metadata, 0, used - account.foundBytes);
    account.excludedBytes = std::clamp<scan::Size>(
        analysed.excludedOnDisk.value_or(0), 0, used - account.foundBytes - account.metadataBytes);
    account.unexplainedBytes =
        used - account.foundBytes - account.metadataBytes - account.excludedBytes;
    account.found = scan::FormatSize(analysed.foundOnDisk, separators);
    account.metadata =
        analysed.metadataOnDisk ? scan::FormatSize(metadata, separators) : L"未读取MFT，无从得知";
    account.unread = analysed.foldersNotRead == 0
                         ? L"无"
                         : std::to_wstring(analysed.foldersNotRead) + L"个文件夹，大小不详";
    account.unexplained = scan::FormatSize(account.unexplainedBytes, separators);
    if (!analysed.excluding)
        account.excluded = L"无";
    else if (analysed.excludedOnDisk)
        account.excluded = scan::FormatSize(*analysed.excludedOnDisk, separators);
    else
        account.excluded = L"未读取MFT，计入未说明";
    return account;
}

}  // namespace views
