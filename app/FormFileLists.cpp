// The lists of files: the 最大文件 page's largest files of the analysed folder, the 时间 page's
// largest files of the chosen age, and the 查找结果 page's matches. All have the same columns,
// sorts and commands: Enter leads to the entry's row in the grid; the menu's commands and the
// keys act on the list's entry where it is, and its 导出 writes the list as shown.
#include <numeric>

#include "app/FormListOwners.h"
#include "app/FormSpandle.h"
#include "app/ListSort.h"
#include "commands/ContextMenu.h"
#include "scan/model/Utf16.h"
#include "views/FileTypeLists.h"

namespace app {

using scan::NodeIndex;
using views::LargestColumn;

void TFormSpandle::CreateFileList(widgets::TreeGrid& grid, HWND page, const wchar_t* name,
                                  views::ListRows& rows, FilesGridOwner& owner) {
    grid.Create(page, name, {0, 0, 848, 393}, rows, owner);
    for (const widgets::ColumnSpec& c : views::kLargestColumns) grid.AddColumn(c);
    grid.SetSort(SortBy(static_cast<int>(LargestColumn::Bytes), false));
    grid.SetStateImages(FIconList.Handle());
}

const std::vector<NodeIndex>& TFormSpandle::ListedFiles(FileList list) const {
    static const std::vector<NodeIndex> none;
    if (list == FileList::Found) return found_.matches;
    if (!types_) return none;
    if (list == FileList::Largest) return types_->Largest();
    // The age chosen on the 时间 page, even while a type is chosen for the treemap.
    const widgets::RowId age = AgesGrid.FocusedRow();
    return age >= views::kAgeCount ? none : types_->LargestOfAge(static_cast<views::Age>(age));
}

// By FileList's order.
widgets::TreeGrid& TFormSpandle::FileListGrid(FileList list) {
    widgets::TreeGrid* const grids[] = {&LargestGrid, &AgeFilesGrid, &FoundGrid};
    return *grids[static_cast<size_t>(list)];
}

views::ListRows& TFormSpandle::FileListRows(FileList list) {
    views::ListRows* const rows[] = {&largestRows_, &ageFileRows_, &foundRows_};
    return *rows[static_cast<size_t>(list)];
}

// The shell's name of the file's type; a folder (a match of 查找) is a folder.
std::wstring TFormSpandle::TypeDescription(NodeIndex file) const {
    if (model_.IsFolder(file)) return L"文件夹";
    const int type = types_ ? types_->IndexOfName(model_.Name(file)) : -1;
    return type < 0 ? std::wstring() : typeDescriptions_[static_cast<size_t>(type)];
}

std::wstring TFormSpandle::FileCellText(FileList list, widgets::RowId row, int column) const {
    const std::vector<NodeIndex>& files = ListedFiles(list);
    if (row >= files.size() || model_.Root() == scan::kNoNode) return {};
    const NodeIndex file = files[row];
    const auto c = static_cast<LargestColumn>(column);
    const std::wstring description = c == LargestColumn::Type ? TypeDescription(file) : L"";
    return views::LargestCellText(model_, file, c, model_.SizeInUse(model_.Root()), description,
                                  FSeparators, localTime_);
}

int TFormSpandle::FileImageIndex(FileList list, widgets::RowId row, int column) {
    const std::vector<NodeIndex>& files = ListedFiles(list);
    if (row >= files.size() || column != 0) return -1;
    if (model_.IsFolder(files[row])) return FIconList.ClosedFolderIndex();
    return FIconList.FileIndex(scan::ToWide(model_.Name(files[row])));
}

void TFormSpandle::SortFiles(FileList list, scan::SortOrder sort) {
    const std::vector<NodeIndex>& files = ListedFiles(list);
    const auto column = static_cast<LargestColumn>(ColumnOf(sort));
    const bool bySize = column == LargestColumn::Bytes || column == LargestColumn::SizeText ||
                        column == LargestColumn::Share;
    // The matches come largest first: the window never sorts millions of them into the order
    // they already have.
    if (list == FileList::Found && bySize && !sort.ascending) {
        std::vector<uint32_t> order(files.size());
        std::iota(order.begin(), order.end(), 0u);
        return FileListRows(list).SetOrder(std::move(order));
    }
    FileListRows(list).SetOrder(views::LargestOrder(model_, files, column, sort.ascending));
}

void TFormSpandle::FilesHeaderClick(FileList list, int column) {
    const auto c = static_cast<LargestColumn>(column);
    const bool text =
        c == LargestColumn::Name || c == LargestColumn::Folder || c == LargestColumn::Type;
    widgets::TreeGrid& grid = FileListGrid(list);
    grid.SetSort(AfterListHeaderClick(column, grid.Sort(), text));
}

// The file's row in the grid, shown.
void TFormSpandle::FileActivated(FileList list, widgets::RowId row) {
    const std::vector<NodeIndex>& files = ListedFiles(list);
    if (row >= files.size()) return;
    FocusRow(files[row]);
    RzPageControl1.SetActivePage(TabGrid);
    ::SetFocus(vts.Handle());
}

// A right click has focused the row the menu is for.
HMENU TFormSpandle::FilePopupMenu(FileList list, widgets::RowId row) {
    const std::vector<NodeIndex>& files = ListedFiles(list);
    if (row >= files.size()) return nullptr;
    return PreparedPmTree(PmFiles, files[row]);
}

void TFormSpandle::FileMenuCommand(FileList list, UINT command) {
    widgets::TreeGrid& grid = FileListGrid(list);
    if (const auto kind = commands::ExportKindOf(command)) return ExportList(grid, *kind);
    const std::vector<NodeIndex>& files = ListedFiles(list);
    const widgets::RowId row = grid.FocusedRow();
    if (row < files.size()) EntryCommand(command, files[row]);
}

bool TFormSpandle::FileKeyCommand(FileList list, widgets::RowId row, WPARAM key) {
    const std::vector<NodeIndex>& files = ListedFiles(list);
    if (row >= files.size() || !IsRowKey(key)) return false;
    return EntryKeyCommand(key, files[row]);
}

// The matches' count and total stay in view while the user goes through them.
void TFormSpandle::FileFocused(FileList list, widgets::RowId) {
    if (list == FileList::Found && !FindRunning()) ShowFoundTotals();
}

std::wstring FilesGridOwner::CellText(widgets::RowId row, int column) const {
    return form_.FileCellText(list_, row, column);
}
int FilesGridOwner::ImageIndex(widgets::RowId row, int column) {
    return form_.FileImageIndex(list_, row, column);
}
void FilesGridOwner::ApplySort(scan::SortOrder sort) {
    form_.SortFiles(list_, sort);
}
void FilesGridOwner::HeaderClick(int column) {
    form_.FilesHeaderClick(list_, column);
}
void FilesGridOwner::FocusChanged(widgets::RowId row, int) {
    form_.FileFocused(list_, row);
}
void FilesGridOwner::RowActivated(widgets::RowId row) {
    form_.FileActivated(list_, row);
}
HMENU FilesGridOwner::PopupMenu(widgets::RowId row, int, POINT) {
    return form_.FilePopupMenu(list_, row);
}
void FilesGridOwner::MenuCommand(UINT command) {
    form_.FileMenuCommand(list_, command);
}
bool FilesGridOwner::KeyCommand(widgets::RowId row, WPARAM key) {
    return form_.FileKeyCommand(list_, row, key);
}

}  // namespace app
