/*
 * Feeds an export one row per duplicate copy. Next moves a (group, member) cursor through the
 * groups in the order given, and AppendCell writes the requested column for the copy under the
 * cursor.
 */
#include "views/DuplicateReport.h"

#include "scan/model/Utf16.h"
#include "views/GridText.h"

namespace views {

namespace {
// Indexes into columns_, in the same order.
enum class Column { Group, Size, Path, Modified };
}  // namespace

DuplicateReportRows::DuplicateReportRows(const scan::TreeModel& model,
                                         const std::vector<DuplicateGroup>& groups, bool plainBytes,
                                         const scan::NumberSeparators& separators,
                                         const scan::LocalTime& local)
    : model_(model),
      groups_(groups),
      plainBytes_(plainBytes),
      separators_(separators),
      local_(local),
      // Twips as the lists' exports give them: fifteen a pixel at 96 DPI.
      columns_{{scan::GridColumn::Name, u"组", true, false, 50 * 15},
               {scan::GridColumn::Name, u"大小", true, false, 90 * 15},
               {scan::GridColumn::Name, u"路径", false, false, 420 * 15},
               {scan::GridColumn::Name, u"修改时间", false, false, 140 * 15}} {}

// The first call stays on the first copy of the first group. Each later call moves to the next
// copy and rolls into the next group after the last one. Every row is at depth zero, and an empty
// list returns false at once. Each group must hold at least one copy.
bool DuplicateReportRows::Next(uint32_t& depth) {
    depth = 0;
    if (started_ && ++member_ == groups_[group_].members.size()) {
        member_ = 0;
        ++group_;
    }
    started_ = true;
    return group_ < groups_.size();
}

void DuplicateReportRows::AppendCell(size_t i, std::string& out) {
    const DuplicateGroup& group = groups_[group_];
    const scan::NodeIndex file = group.members[member_];
    switch (static_cast<Column>(i)) {
        case Column::Group:
            // Groups are numbered from 1, in list order.
            return scan::AppendDecimal(group_ + 1, out);
        case Column::Size:
            // plainBytes writes the raw byte count for a CSV; otherwise the size is written as
            // formatted text.
            if (plainBytes_) return scan::AppendDecimal(group.size, out);
            return scan::AppendSizeText(static_cast<scan::Size>(group.size), separators_, out);
        case Column::Path:
            return scan::AppendUtf8(scan::ToUtf16(StatusText(model_, file)), out);
        case Column::Modified:
            return scan::AppendLocalIsoTime(out, local_, model_.LastWrite(file));
    }
}

}  // namespace views
