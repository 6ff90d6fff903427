/*
 * Builds the rows and bar parts shown for one drive. Five rows of volume facts always come first.
 * When the volume's figures can be split, the bar gets either the analysis's account of used space
 * or a single used part, then the free space. AddAccount keeps a fixed order but drops rows with
 * no text and parts with no bytes.
 */
#include "views/DriveSummaries.h"

#include "scan/model/Utf16.h"
#include "views/LocalDrives.h"

namespace views {
namespace {

// The used space split as the single volume's account splits it; zero parts add nothing.
void AddAccount(const AnalysedSpace& analysed, const VolumeFigures& figures,
                const scan::NumberSeparators& separators, DriveSummary& summary) {
    const UsedSpaceAccount account = AccountUsedSpace(analysed, figures.usedBytes, separators);
    // The unread folders get a row but no bar part.
    const DriveSummaryRow rows[] = {{L"文件和文件夹：", account.found, SpacePart::Found},
                                    {L"NTFS元数据：", account.metadata, SpacePart::Metadata},
                                    {L"已排除：", account.excluded, SpacePart::Excluded},
                                    {L"无法读取的文件夹：", account.unread, std::nullopt},
                                    {L"未说明：", account.unexplained, SpacePart::Unexplained}};
    for (const DriveSummaryRow& row : rows) {
        if (!row.value.empty()) summary.rows.push_back(row);
    }
    const std::pair<SpacePart, scan::Size> parts[] = {
        {SpacePart::Found, account.foundBytes},
        {SpacePart::Metadata, account.metadataBytes},
        {SpacePart::Excluded, account.excludedBytes},
        {SpacePart::Unexplained, account.unexplainedBytes}};
    for (const auto& part : parts) {
        if (part.second > 0) summary.bar.push_back(part);
    }
}

}  // namespace

DriveSummary SummariseDrive(const VolumeFacts& facts, const AnalysedSpace* analysed,
                            const scan::NumberSeparators& separators) {
    LocalDrive drive;
    // A root with no text gets '?' as its letter in the caption.
    drive.letter = facts.root.empty() ? L'?' : facts.root.front();
    drive.label = facts.label;
    DriveSummary summary;
    summary.title = scan::ToWide(DriveCaption(drive));
    const VolumeFigures figures = DescribeVolume(facts, separators);
    summary.rows = {{L"类型：", figures.type},
                    {L"文件系统：", facts.fileSystem},
                    {L"容量：", figures.capacity},
                    {L"已用空间：", figures.used, SpacePart::Used},
                    {L"可用空间：", figures.free, SpacePart::Free}};
    // Figures that cannot be split leave the bar empty, which marks the space as unknown.
    if (!figures.hasSlices) return summary;
    if (analysed != nullptr)
        AddAccount(*analysed, figures, separators, summary);
    else
        summary.bar.emplace_back(SpacePart::Used, figures.usedBytes);
    summary.bar.emplace_back(SpacePart::Free, figures.freeBytes);
    return summary;
}

}  // namespace views
