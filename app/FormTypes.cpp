// The 类型 and 最大文件 pages: the type summary of the last run as a list of types (colour,
// extension, the shell's description, bytes, share, files) and the largest files, each a
// flat grid sorted by its headers. Selecting a type dims the others on the treemap. The lists
// export themselves as shown.
#include "app/FormListOwners.h"
#include "app/FormSpandle.h"
#include "app/ListSort.h"
#include "commands/ContextMenu.h"
#include "commands/ListExportRows.h"
#include "commands/SaveExport.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"
#include "views/FileTypeLists.h"
#include "widgets/Dpi.h"
#include "widgets/Panel.h"

namespace app {

using views::TypeColumn;

// The types grid starts sorted by the Bytes column, descending, because SortBy's second argument
// is the ascending flag, so the largest types come first. The largest-files page is built by the
// shared CreateFileList.
void TFormSpandle::CreateTypePages(HWND typesPage, HWND largestPage) {
    TypesGrid.Create(typesPage, L"类型表格", {0, 0, 848, 393}, typeRows_, typesOwner_);
    for (const widgets::ColumnSpec& c : views::kTypeColumns) TypesGrid.AddColumn(c);
    TypesGrid.SetSort(SortBy(static_cast<int>(TypeColumn::Bytes), false));
    CreateFileList(LargestGrid, largestPage, L"最大文件表格", largestRows_, largestOwner_);
}

// Refills both lists from types_ (empty when there is none).
void TFormSpandle::FillTypePages() {
    // typeDescriptions_ runs parallel to the type rows, holding one shell description per type at
    // the same index, so TypesCellText and SortTypes can index it by row. With no summary it stays
    // empty, and so does TypeRows.
    typeDescriptions_.clear();
    if (types_)
        for (const views::FileType& t : types_->Types())
            typeDescriptions_.push_back(typeNames_.Of(t.extension));
    // Each grid drops its rows inside an update bracket. When the update ends, the rows are read
    // back through the owners from the new types_.
    for (widgets::TreeGrid* grid : {&TypesGrid, &LargestGrid}) {
        grid->BeginUpdate();
        grid->Clear();
    }
    TypesGrid.EndUpdate();  // sorts the new rows
    LargestGrid.EndUpdate();
    FoundGrid.Invalidate();  // its 类型 column reads the descriptions
    // The ages page is refilled last, from the same summary.
    FillAgesPage();
}

// The function-local empty vector lets callers hold a reference and check rows against size() even
// with no summary. With an empty list, every row fails those checks.
const std::vector<views::FileType>& TFormSpandle::TypeRows() const {
    static const std::vector<views::FileType> none;
    return types_ ? types_->Types() : none;
}

// Shares are taken against the analysed root's size in use, not the treemap's zoomed root. With no
// root the cell stays blank. The row index also indexes typeDescriptions_, which FillTypePages
// filled to match.
std::wstring TFormSpandle::TypesCellText(widgets::RowId row, int column) const {
    if (row >= TypeRows().size() || model_.Root() == scan::kNoNode) return {};
    return views::TypeCellText(TypeRows()[row], static_cast<TypeColumn>(column),
                               model_.SizeInUse(model_.Root()), typeDescriptions_[row],
                               FSeparators);
}

void TFormSpandle::TypesAfterCellPaint(HDC dc, widgets::RowId row, int column,
                                       const RECT& cell) const {
    // Only the Swatch column is painted over. The 0xRRGGBB value is split for GDI's RGB; for
    // example, 0x3366CC gives red 0x33, green 0x66 and blue 0xCC. The swatch is inset by a
    // DPI-scaled three pixels on every side.
    if (row >= TypeRows().size() || static_cast<TypeColumn>(column) != TypeColumn::Swatch) return;
    const uint32_t rgb = TypeRows()[row].rgb;
    const int inset = widgets::Scale(3);
    const RECT swatch{cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset};
    widgets::FillSolid(dc, swatch, RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

// The order is computed over the rows and their descriptions together and kept in typeRows_. The
// column number comes back out of the sort's column slot, where ListSort.h stores it.
void TFormSpandle::SortTypes(scan::SortOrder sort) {
    typeRows_.SetOrder(views::TypeOrder(TypeRows(), typeDescriptions_,
                                        static_cast<TypeColumn>(ColumnOf(sort)), sort.ascending));
}

void TFormSpandle::TypesHeaderClick(int column) {
    const auto c = static_cast<TypeColumn>(column);
    // The swatch column cannot be sorted. Extension and description are text, so a first click
    // sorts them ascending, while other columns start descending; a second click flips the
    // direction.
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
    // Choosing a type clears any chosen age and starts the treemap again in the background, so its
    // area colours dim every other type.
    highlightedType_ = static_cast<int>(row);
    highlightedAge_ = -1;
    StartTreemap();
}

void TFormSpandle::ListMenuCommand(widgets::TreeGrid& list, UINT command) {
    // Export commands from the shared list menu act on the list the menu came from. Every other
    // command goes to the tree's command handler.
    if (const auto kind = commands::ExportKindOf(command)) return ExportList(list, *kind);
    PmTreeCommand(command);
}

void TFormSpandle::ExportList(widgets::TreeGrid& list, commands::ExportKind kind) {
    std::vector<commands::ExportColumn> columns;
    // Only the visible columns are exported, in their shown order, along with the visible rows in
    // their current sort. Cell text comes from the grid itself, so the file matches the screen. A
    // 100-pixel column becomes 1500 twips.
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

std::wstring SummaryGridOwner::CellText(widgets::RowId row, int column) const {
    // Each callback forwards to the form through a pointer-to-member in handlers_, so one owner
    // class can serve different grids with different form methods.
    return (form_.*handlers_.cellText)(row, column);
}
void SummaryGridOwner::AfterCellPaint(HDC dc, widgets::RowId row, int column,
                                      const RECT& cell) const {
    (form_.*handlers_.afterCellPaint)(dc, row, column, cell);
}
void SummaryGridOwner::ApplySort(scan::SortOrder sort) {
    (form_.*handlers_.sort)(sort);
}
void SummaryGridOwner::HeaderClick(int column) {
    (form_.*handlers_.headerClick)(column);
}
// Moving the focus to a row reports that row as chosen; the column is ignored.
void SummaryGridOwner::FocusChanged(widgets::RowId row, int) {
    (form_.*handlers_.chosen)(row);
}
HMENU SummaryGridOwner::PopupMenu(widgets::RowId, int, POINT) {
    // Every row and position gets the same list menu.
    return form_.PmList;
}
void SummaryGridOwner::MenuCommand(UINT command) {
    // The command applies to the grid named in handlers_, so an export saves that grid.
    form_.ListMenuCommand(form_.*handlers_.grid, command);
}

}  // namespace app
