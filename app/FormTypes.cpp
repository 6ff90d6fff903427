// The 类型 and 最大文件 pages: the type summary of the last run as a list of types (colour,
// extension, the shell's description, bytes, share, files) and the largest files, each a
// flat grid sorted by its headers. Selecting a type dims the others on the treemap; a
// largest file leads to its row in the grid.
#include "app/FormListOwners.h"
#include "app/FormSpandle.h"
#include "commands/ContextMenu.h"
#include "commands/ListExportRows.h"
#include "commands/SaveExport.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"
#include "views/FileTypeLists.h"
#include "widgets/Dpi.h"
#include "widgets/Panel.h"

namespace app {

using scan::GridColumn;
using scan::NodeIndex;
using views::LargestColumn;
using views::TypeColumn;

namespace {

// The list grids keep their own column in the sort value's column slot.
int ColumnOf(scan::SortOrder sort) {
    return static_cast<int>(sort.column);
}
scan::SortOrder SortBy(int column, bool ascending) {
    return {static_cast<GridColumn>(column), ascending};
}

// A header click: the same column flips its direction; a new one starts with the largest
// numbers or the first names.
scan::SortOrder AfterListHeaderClick(int column, scan::SortOrder current, bool textColumn) {
    if (ColumnOf(current) == column) return SortBy(column, !current.ascending);
    return SortBy(column, textColumn);
}

}  // namespace

void TFormSpandle::CreateTypePages(HWND typesPage, HWND largestPage) {
    TypesGrid.Create(typesPage, L"类型表格", {0, 0, 848, 393}, typeRows_, typesOwner_);
    for (const widgets::ColumnSpec& c : views::kTypeColumns) TypesGrid.AddColumn(c);
    TypesGrid.SetSort(SortBy(static_cast<int>(TypeColumn::Bytes), false));
    LargestGrid.Create(largestPage, L"最大文件表格", {0, 0, 848, 393}, largestRows_, largestOwner_);
    for (const widgets::ColumnSpec& c : views::kLargestColumns) LargestGrid.AddColumn(c);
    LargestGrid.SetSort(SortBy(static_cast<int>(LargestColumn::Bytes), false));
    LargestGrid.SetStateImages(FIconList.Handle());
}

// Refills both lists from types_ (empty when there is none).
void TFormSpandle::FillTypePages() {
    typeDescriptions_.clear();
    if (types_)
        for (const views::FileType& t : types_->Types())
            typeDescriptions_.push_back(typeNames_.Of(t.extension));
    for (widgets::TreeGrid* grid : {&TypesGrid, &LargestGrid}) {
        grid->BeginUpdate();
        grid->Clear();
    }
    TypesGrid.EndUpdate();  // sorts the new rows
    LargestGrid.EndUpdate();
}

const std::vector<views::FileType>& TFormSpandle::TypeRows() const {
    static const std::vector<views::FileType> none;
    return types_ ? types_->Types() : none;
}

const std::vector<NodeIndex>& TFormSpandle::LargestFiles() const {
    static const std::vector<NodeIndex> none;
    return types_ ? types_->Largest() : none;
}

std::wstring TFormSpandle::TypesCellText(widgets::RowId row, int column) const {
    if (row >= TypeRows().size() || model_.Root() == scan::kNoNode) return {};
    return views::TypeCellText(TypeRows()[row], static_cast<TypeColumn>(column),
                               model_.SizeInUse(model_.Root()), typeDescriptions_[row],
                               FSeparators);
}

void TFormSpandle::TypesAfterCellPaint(HDC dc, widgets::RowId row, int column,
                                       const RECT& cell) const {
    if (row >= TypeRows().size() || static_cast<TypeColumn>(column) != TypeColumn::Swatch) return;
    const uint32_t rgb = TypeRows()[row].rgb;
    const int inset = widgets::Scale(3);
    const RECT swatch{cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset};
    widgets::FillSolid(dc, swatch, RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

void TFormSpandle::SortTypes(scan::SortOrder sort) {
    typeRows_.SetOrder(views::TypeOrder(TypeRows(), typeDescriptions_,
                                        static_cast<TypeColumn>(ColumnOf(sort)), sort.ascending));
}

void TFormSpandle::TypesHeaderClick(int column) {
    const auto c = static_cast<TypeColumn>(column);
    if (c == TypeColumn::Swatch) return;
    const bool text = c == TypeColumn::Extension || c == TypeColumn::Description;
    TypesGrid.SetSort(AfterListHeaderClick(column, TypesGrid.Sort(), text));
}

// The chosen type's totals in the status bar; the treemap dims every other type.
void TFormSpandle::TypeSelected(widgets::RowId row) {
    if (row >= TypeRows().size()) return;
    const views::FileType& type = TypeRows()[row];
    const scan::Size whole = model_.Root() == scan::kNoNode ? 0 : model_.SizeInUse(model_.Root());
    AppStatusBar.Panel().SetText(views::ExtensionText(type) + L"    " +
                                 scan::FormatSize(type.bytes, FSeparators) + L"    " +
                                 scan::FormatShareText(type.bytes, whole, FSeparators.decimal) +
                                 L"    " + std::to_wstring(type.files) + L"个文件");
    highlightedType_ = static_cast<int>(row);
    StartTreemap();
}

std::wstring TFormSpandle::LargestCellText(widgets::RowId row, int column) const {
    if (row >= LargestFiles().size() || model_.Root() == scan::kNoNode) return {};
    const NodeIndex file = LargestFiles()[row];
    const auto c = static_cast<LargestColumn>(column);
    std::wstring description;
    if (c == LargestColumn::Type) {
        const int type = types_->IndexOfName(model_.Name(file));
        if (type >= 0) description = typeDescriptions_[static_cast<size_t>(type)];
    }
    return views::LargestCellText(model_, file, c, model_.SizeInUse(model_.Root()), description,
                                  FSeparators);
}

int TFormSpandle::LargestImageIndex(widgets::RowId row, int column) {
    if (row >= LargestFiles().size() || column != 0) return -1;
    return FIconList.FileIndex(scan::ToWide(model_.Name(LargestFiles()[row])));
}

void TFormSpandle::SortLargest(scan::SortOrder sort) {
    largestRows_.SetOrder(views::LargestOrder(
        model_, LargestFiles(), static_cast<LargestColumn>(ColumnOf(sort)), sort.ascending));
}

void TFormSpandle::LargestHeaderClick(int column) {
    const auto c = static_cast<LargestColumn>(column);
    const bool text =
        c == LargestColumn::Name || c == LargestColumn::Folder || c == LargestColumn::Type;
    LargestGrid.SetSort(AfterListHeaderClick(column, LargestGrid.Sort(), text));
}

// The file's row in the grid, shown.
void TFormSpandle::LargestActivated(widgets::RowId row) {
    if (row >= LargestFiles().size()) return;
    FocusRow(LargestFiles()[row]);
    RzPageControl1.SetActivePage(TabGrid);
    ::SetFocus(vts.Handle());
}

// The grid's menu acts on the grid's focused row: the file becomes it first.
HMENU TFormSpandle::LargestPopupMenu(widgets::RowId row) {
    if (row >= LargestFiles().size()) return nullptr;
    FocusRow(LargestFiles()[row]);
    return PreparedPmTree(PmTree);
}

// F5 and Del act on the grid's row of the file, as the menu's commands do.
bool TFormSpandle::LargestKeyCommand(widgets::RowId row, WPARAM key) {
    if (row >= LargestFiles().size()) return false;
    if (!IsRowKey(key)) return false;
    FocusRow(LargestFiles()[row]);
    return RowKeyCommand(key);
}

void TFormSpandle::ListMenuCommand(widgets::TreeGrid& list, UINT command) {
    if (const auto kind = commands::ExportKindOf(command)) return ExportList(list, *kind);
    PmTreeCommand(command);
}

void TFormSpandle::ExportList(widgets::TreeGrid& list, commands::ExportKind kind) {
    std::vector<commands::ExportColumn> columns;
    const std::vector<int> shown = list.VisibleColumns();
    for (const int column : shown) {
        const widgets::ColumnSpec& c = list.Column(column);
        // Twips at 96 DPI: fifteen a pixel.
        columns.push_back({scan::GridColumn::Name, scan::ToUtf16(c.caption),
                           c.alignment == widgets::Alignment::Right, false, c.width * 15});
    }
    std::vector<uint32_t> rows;
    for (uint32_t i = 0; i < list.VisibleCount(); ++i) rows.push_back(list.VisibleRowAt(i));
    commands::ListExportRows exported(
        std::move(columns), shown, std::move(rows),
        [&list](uint32_t row, int column) { return list.CellText(row, column); });
    commands::SaveExport(hwnd_, kind, exported);
}

std::wstring TypesGridOwner::CellText(widgets::RowId row, int column) const {
    return form_.TypesCellText(row, column);
}
void TypesGridOwner::AfterCellPaint(HDC dc, widgets::RowId row, int column,
                                    const RECT& cell) const {
    form_.TypesAfterCellPaint(dc, row, column, cell);
}
void TypesGridOwner::ApplySort(scan::SortOrder sort) {
    form_.SortTypes(sort);
}
void TypesGridOwner::HeaderClick(int column) {
    form_.TypesHeaderClick(column);
}
void TypesGridOwner::FocusChanged(widgets::RowId row, int) {
    form_.TypeSelected(row);
}
HMENU TypesGridOwner::PopupMenu(widgets::RowId, int, POINT) {
    return form_.PmList;
}
void TypesGridOwner::MenuCommand(UINT command) {
    form_.ListMenuCommand(form_.TypesGrid, command);
}

std::wstring LargestGridOwner::CellText(widgets::RowId row, int column) const {
    return form_.LargestCellText(row, column);
}
int LargestGridOwner::ImageIndex(widgets::RowId row, int column) {
    return form_.LargestImageIndex(row, column);
}
void LargestGridOwner::ApplySort(scan::SortOrder sort) {
    form_.SortLargest(sort);
}
void LargestGridOwner::HeaderClick(int column) {
    form_.LargestHeaderClick(column);
}
void LargestGridOwner::RowActivated(widgets::RowId row) {
    form_.LargestActivated(row);
}
HMENU LargestGridOwner::PopupMenu(widgets::RowId row, int, POINT) {
    return form_.LargestPopupMenu(row);
}
void LargestGridOwner::MenuCommand(UINT command) {
    form_.ListMenuCommand(form_.LargestGrid, command);
}
bool LargestGridOwner::KeyCommand(widgets::RowId row, WPARAM key) {
    return form_.LargestKeyCommand(row, key);
}

}  // namespace app
