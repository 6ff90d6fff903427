// What the result grid shows, as pure functions of the tree: cell texts, share bars, the
// name and size comparisons, the header-click sort rule and the node path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/TreeExportRows.h"
#include "scan/model/LocalTime.h"
#include "scan/model/NumberText.h"
#include "scan/model/ScanMethod.h"
#include "scan/model/TreeModel.h"
#include "widgets/GridColumns.h"
#include "widgets/RowSource.h"
#include "widgets/Theme.h"

namespace scan {
class CodePage;
}

namespace views {

using scan::GridColumn;

// The grid's columns in GridColumn order; widths and limits at 96 DPI.
extern const widgets::ColumnSpec kGridColumns[scan::kGridColumnCount];
// The order the grid shows them in: the later ones beside the sizes they explain or stand with,
// where they are seen without scrolling.
extern const GridColumn kGridDisplayOrder[scan::kGridColumnCount];

// A cell's text, appended as UTF-8: the one way to it, for the exports and (widened) the grid.
// 变化 and 修改时间 have texts of their own (the comparison's; TimeCellText, GridCellTexts).
void AppendCellText(const scan::TreeModel& model, scan::NodeIndex node, GridColumn column,
                    const scan::NumberSeparators& separators, std::string& out);
std::wstring CellText(const scan::TreeModel& model, scan::NodeIndex node, GridColumn column,
                      const scan::NumberSeparators& separators);

// The 修改时间 cell as the window shows it: the regional short date and time, empty when unknown.
std::wstring TimeCellText(const scan::TreeModel& model, scan::NodeIndex node,
                          const scan::LocalTime& local);

// The grid's cell texts and marks, for the exports of the tree. The time is written in ISO 8601
// local time, one form every reader of a file can parse, whatever the window's region.
class GridCellTexts final : public commands::CellTexts {
  public:
    GridCellTexts(const scan::TreeModel& model, const scan::NumberSeparators& separators,
                  const scan::LocalTime& local)
        : model_(model), separators_(separators), local_(local) {}
    void AppendCell(scan::NodeIndex node, GridColumn column, std::string& out) const override;
    void AppendMark(scan::NodeIndex node, std::string& out) const override;

  private:
    const scan::TreeModel& model_;
    const scan::NumberSeparators separators_;
    const scan::LocalTime& local_;
};

// The columns of the exports that follow the grid: the shown grid columns in their order, then
// 修改时间 when it is not among them (every export of the tree carries the time), then the mark.
std::vector<commands::ExportColumn> TreeExportColumns(const std::vector<GridColumn>& shown);

// The mark of a file with several names ("硬链接"), of an entry in the cloud ("云端") or of a
// folder the exclusions left out ("已排除"), with its tooltip; none for other rows.
widgets::RowMark MarkOf(const scan::TreeModel& model, scan::NodeIndex node);
bool HasMark(const scan::TreeModel& model, scan::NodeIndex node);
// The mark as the exports write it: the hard link's tooltip (it holds the count), or 云端.
std::wstring ExportMarkText(const scan::TreeModel& model, scan::NodeIndex node);

// Why a folder's contents are not all in the tree ("无法读取" ...); "" when they are.
std::wstring NotFullyReadNote(const scan::TreeModel& model, scan::NodeIndex node);
// The status bar's word after a run on the folders not fully read; "" when there are none.
std::wstring NotFullyReadText(uint64_t folders);
// The status bar's note after a run: which way the tree was read, then the folders not fully
// read when there are any.
std::wstring RunNoteText(scan::ScanMethod method, uint64_t foldersNotFullyRead);

// The column-0 texts of the node and its ancestors, outermost first, each followed by "\";
// "\" alone for no node. Under 此电脑 a drive's row is its root ("C:\"), and what lies below
// it a path on that drive.
std::wstring NodePath(const scan::TreeModel& model, scan::NodeIndex node);
// The status line of a focused node: its path without the final "\".
std::wstring StatusText(const scan::TreeModel& model, scan::NodeIndex node);

// Name by the model's name order (scan::CompareNames), Bytes, SizeOnDisk and LastWrite by
// their values (-1, 0, 1); every other column compares equal.
int CompareNodes(const scan::TreeModel& model, const scan::CodePage& codePage, scan::NodeIndex a,
                 scan::NodeIndex b, GridColumn column);

// Column 4's colour by the node's level: entry (level - 1) mod 20 of the level table.
widgets::Colour LevelColour(uint32_t level);

struct ShareBar {
    widgets::Colour colour;
    int width;  // pixels at 96 DPI: half a percent each
};
// The bar of column 4 or 6; none for other columns, the root row, or no parent.
std::optional<ShareBar> BarOf(const scan::TreeModel& model, scan::NodeIndex node,
                              GridColumn column);

// The sort after a click on a header; none for headers that do not sort. Each click turns the
// direction, but the time starts with the newest and 重复 with the most: that is what one
// looks for first.
std::optional<scan::SortOrder> AfterHeaderClick(GridColumn clicked, scan::SortOrder current);

}  // namespace views
