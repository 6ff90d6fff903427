// The summary of an analysis of every drive: a block per drive with its type, file system,
// capacity, used and free space and, once the drive was analysed, where its used space goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scan/model/NumberText.h"
#include "views/UsedSpaceAccount.h"
#include "views/VolumeFigures.h"

namespace views {

// What a share of a drive's space is, for its bar's colours.
enum class SpacePart { Used, Found, Metadata, Excluded, Unexplained, Free };

struct DriveSummaryRow {
    std::wstring caption, value;
    std::optional<SpacePart> part{};  // the bar's part the row names, when it is one
};

struct DriveSummary {
    std::wstring title;  // as the grid's row: "系统 (C:)"
    std::vector<DriveSummaryRow> rows;
    // The drive's space, part by part, for its bar; empty when its space is unknown.
    std::vector<std::pair<SpacePart, scan::Size>> bar;
};

// analysed: what the analysis found on this drive; none before it has ended.
DriveSummary SummariseDrive(const VolumeFacts& facts, const AnalysedSpace* analysed,
                            const scan::NumberSeparators& separators);

}  // namespace views
