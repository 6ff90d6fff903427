// A duplicate search's groups as a report (/duplicates): one row per copy, group after group
// as the search sorted them (most wasted bytes first), with the group's number, the size, the
// full path and the last-write time (ISO 8601 local time, as every export writes it); for a
// CSV the size as a plain number of bytes that scripts read.
#pragma once

#include "commands/ExportRows.h"
#include "scan/model/LocalTime.h"
#include "scan/model/NumberText.h"
#include "views/DuplicateSearch.h"

namespace views {

class DuplicateReportRows final : public commands::ExportRows {
  public:
    DuplicateReportRows(const scan::TreeModel& model, const std::vector<DuplicateGroup>& groups,
                        bool plainBytes, const scan::NumberSeparators& separators,
                        const scan::LocalTime& local);
    const std::vector<commands::ExportColumn>& Columns() const override { return columns_; }
    bool Next(uint32_t& depth) override;
    void AppendCell(size_t i, std::string& out) override;

  private:
    const scan::TreeModel& model_;
    const std::vector<DuplicateGroup>& groups_;
    const bool plainBytes_;
    const scan::NumberSeparators& separators_;
    const scan::LocalTime& local_;
    std::vector<commands::ExportColumn> columns_;
    size_t group_ = 0, member_ = 0;
    bool started_ = false;
};

}  // namespace views
