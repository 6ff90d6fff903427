// A search's matches as a report (/find): one row per match in the search's order, largest
// first, with the 最大文件 page's columns; the last-write time in ISO 8601 local time as every
// export writes it, and, for a CSV, the bytes as a plain number that scripts read.
#pragma once

#include <functional>
#include <string>

#include "commands/ExportRows.h"
#include "scan/model/LocalTime.h"
#include "scan/model/NumberText.h"
#include "views/FindSearch.h"

namespace views {

class FindReportRows final : public commands::ExportRows {
  public:
    // The description of a file's type, from its name ("文本文档").
    using TypeDescription = std::function<std::wstring(std::u16string_view name)>;

    FindReportRows(const scan::TreeModel& model, const FindResult& found, bool plainBytes,
                   const scan::NumberSeparators& separators, const scan::LocalTime& local,
                   TypeDescription typeDescription);
    const std::vector<commands::ExportColumn>& Columns() const override { return columns_; }
    bool Next(uint32_t& depth) override;
    void AppendCell(size_t i, std::string& out) override;

  private:
    const scan::TreeModel& model_;
    const FindResult& found_;
    const bool plainBytes_;
    const scan::NumberSeparators& separators_;
    const scan::LocalTime& local_;
    TypeDescription typeDescription_;
    std::vector<commands::ExportColumn> columns_;
    size_t next_ = 0;
};

}  // namespace views
