// What the 重复文件 page shows, as pure functions of a search's groups and the tree: its
// columns, the texts of a group's row (the name, each copy's size, the copies and the bytes
// they waste) and of a copy's (its full path and last-write time), and the groups' sorts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scan/model/LocalTime.h"
#include "scan/model/NumberText.h"
#include "views/DuplicateSearch.h"
#include "widgets/GridColumns.h"

namespace views {

enum class DuplicateColumn { Name, Size, Copies, Wasted, Modified };
constexpr int kDuplicateColumnCount = 5;
extern const widgets::ColumnSpec kDuplicateColumns[kDuplicateColumnCount];

std::wstring DuplicateGroupText(const scan::TreeModel& model, const DuplicateGroup& group,
                                DuplicateColumn column, const scan::NumberSeparators& separators);
std::wstring DuplicateMemberText(const scan::TreeModel& model, scan::NodeIndex member,
                                 DuplicateColumn column, const scan::LocalTime& local);

// The groups in the order of a column (修改时间: of their newest copy); ties keep the
// search's order, most wasted bytes first.
std::vector<uint32_t> DuplicateOrder(const scan::TreeModel& model,
                                     const std::vector<DuplicateGroup>& groups,
                                     DuplicateColumn column, bool ascending);

// The status bar's words on a finished search: groups, copies, the bytes they waste, and the
// files skipped or unreadable when there were any.
std::wstring DuplicateTotalsText(const DuplicateResult& result,
                                 const scan::NumberSeparators& separators);

// The status bar while a search runs: the bytes and files read of those to read.
std::wstring DuplicateProgressText(uint64_t bytesRead, uint64_t bytesToRead, uint32_t filesRead,
                                   uint32_t filesToRead, const scan::NumberSeparators& separators);
// The seconds still to go at the pace so far, at most INT32_MAX; none before a byte is read.
std::optional<int64_t> RemainingSeconds(uint64_t bytesRead, uint64_t bytesToRead,
                                        int64_t elapsedSeconds);

}  // namespace views
