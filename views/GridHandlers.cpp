// The result grid's handlers: texts, sort, bars, focus, collapse, icons, menu and streaming
// of its rows, each a thin step over views/GridText.
#include <istream>
#include <ostream>

#include "app/FormSpandle.h"
#include "scan/NodeRecord.h"
#include "views/GridOwner.h"
#include "views/GridText.h"
#include "widgets/Dpi.h"

namespace app {

using spandle::kNoNode;
using spandle::NodeIndex;

// Each vts handler passes the form's model, separators or code page to the matching views/GridText
// function and keeps no state of its own.
std::wstring TFormSpandle::vtsGetText(NodeIndex node, int column) const {
    return views::CellText(model_, node, column, FSeparators);
}

std::wstring TFormSpandle::vtsGetNote(NodeIndex node) const {
    return views::NotFullyReadNote(model_, node);
}

int TFormSpandle::vtsCompareNodes(NodeIndex a, NodeIndex b, int column) const {
    return views::CompareNodes(model_, codePage_, a, b, column);
}

// AfterHeaderClick gives nothing for headers that do not sort, and the grid's current sort then
// stays as it is.
void TFormSpandle::vtsHeaderClick(int column) {
    const auto next = views::AfterHeaderClick(column, {vts.SortColumn(), vts.SortAscending()});
    if (next) vts.SetSort(next->column, next->ascending);
}

// The share bars of columns 4 and 6: half a percent a pixel, 3 pixels in from the cell.
void TFormSpandle::vtsAfterCellPaint(HDC dc, NodeIndex node, int column, const RECT& cell) const {
    // No bar is drawn for columns without one, nor for a zero width. A width of 40 at 96 DPI fills
    // from 3 to 43 pixels right of the cell's left edge, 3 pixels in from its top and bottom.
    const auto bar = views::BarOf(model_, node, column);
    if (!bar || bar->width == 0) return;
    using widgets::Scale;
    const RECT r{cell.left + Scale(3), cell.top + Scale(3),
                 cell.left + Scale(3) + Scale(bar->width), cell.bottom - Scale(3)};
    // The brush is made for this one fill and deleted right after it, so each paint leaves no GDI
    // object behind.
    HBRUSH brush = ::CreateSolidBrush(bar->colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

void TFormSpandle::vtsFocusChanged(NodeIndex node, int) {
    AppStatusBar.Panel().SetText(views::StatusText(model_, node));
}

// When a collapse hides the focused row, focus and selection move to the collapsed node, so they
// never rest on a hidden row. A focus outside the collapsed branch is left alone.
void TFormSpandle::vtsCollapsed(NodeIndex node) {
    const NodeIndex focused = vts.FocusedNode();
    if (focused == kNoNode || !model_.IsBelow(focused, node)) return;
    vts.SetFocusedNode(node);
    vts.Select(node);
}

// Only column 0 has icons. A folder's icon follows its expanded state, and a file's icon is looked
// up by its name, widened one UTF-16 unit at a time.
int TFormSpandle::vtsGetImageIndex(NodeIndex node, int column) {
    if (node == kNoNode || column != 0) return -1;
    if (model_.IsFolder(node))
        return vts.Expanded(node) ? FIconList.OpenFolderIndex() : FIconList.ClosedFolderIndex();
    const std::u16string_view name = model_.Name(node);
    return FIconList.FileIndex(std::wstring(name.begin(), name.end()));
}

// The tree menu opens only on a real row in the name column.
HMENU TFormSpandle::vtsGetPopupMenu(NodeIndex node, int column, POINT) {
    return node != kNoNode && column == 0 ? PmTree : nullptr;
}

// Each node is written as one fixed-size EntryBytes block, and vtsLoadNode reads back the same
// number of bytes, so the two stay in step only while both use that type.
void TFormSpandle::vtsSaveNode(NodeIndex node, std::ostream& stream) const {
    const spandle::EntryBytes bytes =
        spandle::EncodeEntryRecord(spandle::MakeEntryRecord(model_, node, codePage_));
    stream.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

spandle::RecordNode TFormSpandle::vtsLoadNode(std::istream& stream) const {
    // The buffer starts zeroed before the read fills it.
    spandle::EntryBytes bytes{};
    stream.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    return spandle::ReadEntryRecord(spandle::DecodeEntryRecord(bytes), codePage_);
}

std::wstring TFormSpandle::NodePath(NodeIndex node) const {
    return views::NodePath(model_, node);
}

// Only the Name and Bytes columns reach the model's sort. Any other column leaves the model's
// order unchanged.
void TFormSpandle::SortTree(int column, bool ascending) {
    if (column == views::kColumnName || column == views::kColumnBytes)
        model_.SetSort({static_cast<spandle::SortColumn>(column), ascending});
}

}  // namespace app

namespace views {

// FormGridOwner forwards each grid callback to the form handler of the same purpose, passing the
// grid's row id on as the node index.
std::wstring FormGridOwner::CellText(widgets::RowId row, int column) const {
    return form_.vtsGetText(row, column);
}
int FormGridOwner::ImageIndex(widgets::RowId row, int column) {
    return form_.vtsGetImageIndex(row, column);
}
void FormGridOwner::AfterCellPaint(HDC dc, widgets::RowId row, int column, const RECT& cell) const {
    form_.vtsAfterCellPaint(dc, row, column, cell);
}
std::wstring FormGridOwner::RowNote(widgets::RowId row) const {
    return form_.vtsGetNote(row);
}
void FormGridOwner::ApplySort(int column, bool ascending) {
    form_.SortTree(column, ascending);
}
void FormGridOwner::HeaderClick(int column) {
    form_.vtsHeaderClick(column);
}
void FormGridOwner::FocusChanged(widgets::RowId row, int column) {
    form_.vtsFocusChanged(row, column);
}
void FormGridOwner::Collapsed(widgets::RowId row) {
    form_.vtsCollapsed(row);
}
HMENU FormGridOwner::PopupMenu(widgets::RowId row, int column, POINT screen) {
    return form_.vtsGetPopupMenu(row, column, screen);
}
void FormGridOwner::MenuCommand(UINT command) {
    form_.PmTreeCommand(command);
}

}  // namespace views
