// The result grid: its creation and its handlers (texts, sort, bars, focus, collapse, icons,
// menu), each a thin step over views/GridText; and the owner that passes the grid's
// questions on to them.

#include "app/FormGridOwner.h"
#include "app/FormSpandle.h"
#include "platform/RegionalSettings.h"
#include "platform/RegionalTime.h"
#include "platform/Win32Owners.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"
#include "views/GridText.h"
#include "widgets/Dpi.h"
#include "widgets/Panel.h"

namespace app {

using scan::GridColumn;
using scan::kNoNode;
using scan::NodeIndex;

namespace {

// No range check: the grid's int column is taken as a GridColumn as it stands.
GridColumn ColumnAt(int column) {
    return static_cast<GridColumn>(column);
}

}  // namespace

// Three columns take their text from elsewhere: 变化 from the comparison, 重复 from the duplicate
// search, and 修改时间 with the regional time format read again on every call. Every other column goes
// to views::CellText with the separators that CreateGrid read once.
std::wstring TFormSpandle::vtsGetText(NodeIndex node, GridColumn column) const {
    if (column == GridColumn::Change) return ChangeCellText(node);
    if (column == GridColumn::Copied) return CopiedCellText(node);
    if (column == GridColumn::LastWrite)
        return views::TimeCellText(model_, node, platform::RegionalTime());
    return views::CellText(model_, node, column, FSeparators);
}

// The hint for a row whose folder was not fully read comes from the model alone.
std::wstring TFormSpandle::vtsGetNote(NodeIndex node) const {
    return views::NotFullyReadNote(model_, node);
}

widgets::RowMark TFormSpandle::vtsGetMark(NodeIndex node) const {
    return views::MarkOf(model_, node);
}

// The 变化 column is sorted here only while a comparison exists and both rows lie inside its change
// list. The values are compared directly, so a change of 5 against 3 gives 1, 3 against 5 gives
// -1, and equal changes give 0. Otherwise, including a row past the end of the list,
// views::CompareNodes decides from the model and code page.
int TFormSpandle::vtsCompareNodes(NodeIndex a, NodeIndex b, GridColumn column) const {
    if (column == GridColumn::Change && comparison_ && a < comparison_->Changes().size() &&
        b < comparison_->Changes().size())
        return comparison_->Change(a) > comparison_->Change(b)   ? 1
               : comparison_->Change(a) < comparison_->Change(b) ? -1
                                                                 : 0;
    return views::CompareNodes(model_, codePage_, a, b, column);
}

// AfterHeaderClick derives the next sort from the clicked column and the current sort. An empty
// result leaves the sort as it is.
void TFormSpandle::vtsHeaderClick(GridColumn column) {
    const auto next = views::AfterHeaderClick(column, vts.Sort());
    if (next) vts.SetSort(*next);
}

// The share bars: half a percent a pixel, 3 pixels in from the cell.
void TFormSpandle::vtsAfterCellPaint(HDC dc, NodeIndex node, GridColumn column,
                                     const RECT& cell) const {
    // A missing bar or one of width 0 paints nothing. Before scaling, a bar of width 40 in a cell
    // at left 100, top 20, bottom 38 fills {103, 23, 143, 35}.
    const auto bar = views::BarOf(model_, node, column);
    if (!bar || bar->width == 0) return;
    using widgets::Scale;
    const RECT r{cell.left + Scale(3), cell.top + Scale(3),
                 cell.left + Scale(3) + Scale(bar->width), cell.bottom - Scale(3)};
    widgets::FillSolid(dc, r, bar->colour);
}

// The status bar and the treemap's outline both follow the focused row.
void TFormSpandle::vtsFocusChanged(NodeIndex node, GridColumn) {
    AppStatusBar.Panel().SetText(views::StatusText(model_, node));
    OutlineTreemapEntry(node);
}

// Only when the focused row lies below the collapsed one do focus and selection move onto the
// collapsed row, so they do not stay on a row that is now hidden. With no focused row, nothing
// happens.
void TFormSpandle::vtsCollapsed(NodeIndex node) {
    const NodeIndex focused = vts.FocusedRow();
    if (focused == kNoNode || !model_.IsBelow(focused, node)) return;
    vts.SetFocusedRow(node);
    vts.Select(node);
}

// Icons appear only in the Name column; -1 means no image. A folder's icon follows its expanded
// state. A file's icon comes from its name.
int TFormSpandle::vtsGetImageIndex(NodeIndex node, GridColumn column) {
    if (node == kNoNode || column != GridColumn::Name) return -1;
    if (model_.IsFolder(node))
        return vts.Expanded(node) ? FIconList.OpenFolderIndex() : FIconList.ClosedFolderIndex();
    return FIconList.FileIndex(scan::ToWide(model_.Name(node)));
}

// A menu appears only for a real row's Name cell, prepared by PreparedPmTree for that row.
// Anywhere else the grid gets nullptr.
HMENU TFormSpandle::vtsGetPopupMenu(NodeIndex node, GridColumn column, POINT) {
    return node != kNoNode && column == GridColumn::Name ? PreparedPmTree(PmTree, node) : nullptr;
}

std::wstring TFormSpandle::NodePath(NodeIndex node) const {
    return views::NodePath(model_, node);
}

// Only the sorting headers reach here (views::AfterHeaderClick), and the model sorts by each.
void TFormSpandle::SortTree(scan::SortOrder sort) {
    model_.SetSort(sort);
}

// The ScopeExit runs even if MakeFullyVisible throws: EndUpdate first, then focus and selection.
// This closes the update batch before the row is focused.
void TFormSpandle::FocusRow(NodeIndex row) {
    // Focus and selection follow even when making the row visible fails; the error goes on.
    const platform::ScopeExit finish([this, row] {
        vts.EndUpdate();
        vts.SetFocusedRow(row);
        vts.Select(row);
    });
    vts.BeginUpdate();
    vts.MakeFullyVisible(row);
}

// The separators are read before any column exists. Columns are added in kGridColumns order.
// kGridDisplayOrder[place] names the column moved to each display place. The three conditional
// columns start hidden.
void TFormSpandle::CreateGrid(HWND page) {
    // Read once: every cell of every paint uses them.
    FSeparators = platform::UserNumberSeparators();
    vts.Create(page, L"结果表格", {0, 0, 848, 393}, gridRows_, gridOwner_);
    for (const widgets::ColumnSpec& c : views::kGridColumns) vts.AddColumn(c);
    // Bytes with false, the same flag that puts the largest change on top when comparing.
    vts.SetSort({GridColumn::Bytes, false});
    for (int place = 0; place < scan::kGridColumnCount; ++place)
        vts.MoveColumn(static_cast<int>(views::kGridDisplayOrder[place]), place);
    // 变化 shows while comparing with a scan file, 重复 after a duplicate search; 修改时间 when
    // the Options page says so (LoadSettings).
    ShowColumn(GridColumn::Change, false);
    ShowColumn(GridColumn::Copied, false);
    ShowColumn(GridColumn::LastWrite, false);
    vts.SetStateImages(FIconList.Handle());
}

}  // namespace app

namespace app {

// Each override forwards straight to the form's handler. Int columns pass through ColumnAt, and
// grid rows are used as model nodes.
std::wstring FormGridOwner::CellText(widgets::RowId row, int column) const {
    return form_.vtsGetText(row, ColumnAt(column));
}
int FormGridOwner::ImageIndex(widgets::RowId row, int column) {
    return form_.vtsGetImageIndex(row, ColumnAt(column));
}
void FormGridOwner::AfterCellPaint(HDC dc, widgets::RowId row, int column, const RECT& cell) const {
    form_.vtsAfterCellPaint(dc, row, ColumnAt(column), cell);
}
std::wstring FormGridOwner::RowNote(widgets::RowId row) const {
    return form_.vtsGetNote(row);
}
widgets::RowMark FormGridOwner::Mark(widgets::RowId row) const {
    return form_.vtsGetMark(row);
}
// This ends in the model's SetSort, through SortTree.
void FormGridOwner::ApplySort(scan::SortOrder sort) {
    form_.SortTree(sort);
}
void FormGridOwner::HeaderClick(int column) {
    form_.vtsHeaderClick(ColumnAt(column));
}
void FormGridOwner::FocusChanged(widgets::RowId row, int column) {
    form_.vtsFocusChanged(row, ColumnAt(column));
}
void FormGridOwner::Collapsed(widgets::RowId row) {
    form_.vtsCollapsed(row);
}
HMENU FormGridOwner::PopupMenu(widgets::RowId row, int column, POINT screen) {
    return form_.vtsGetPopupMenu(row, ColumnAt(column), screen);
}
// Menu commands go to PmTreeCommand whatever row the menu was opened on.
void FormGridOwner::MenuCommand(UINT command) {
    form_.PmTreeCommand(command);
}
// The row is ignored; RowKeyCommand decides from the key alone, and its result is returned to the
// grid.
bool FormGridOwner::KeyCommand(widgets::RowId, WPARAM key) {
    return form_.RowKeyCommand(key);
}

}  // namespace app
