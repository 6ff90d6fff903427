// The lists of files: the 最大文件 page's largest files of the analysed folder, and the 时间
// page's largest files of the chosen age. Both have the same columns, sorts and commands: a
// file leads to its row in the grid, and the grid's menu and keys act on it there.
#include "app/FormListOwners.h"
#include "app/FormSpandle.h"
#include "app/ListSort.h"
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
    if (!types_) return none;
    if (list == FileList::Largest) return types_->Largest();
    // The age chosen on the 时间 page, even while a type is chosen for the treemap.
    const widgets::RowId age = AgesGrid.FocusedRow();
    return age >= views::kAgeCount ? none : types_->LargestOfAge(static_cast<views::Age>(age));
}

widgets::TreeGrid& TFormSpandle::FileListGrid(FileList list) {
    return list == FileList::Largest ? LargestGrid : AgeFilesGrid;
}

std::wstring TFormSpandle::FileCellText(FileList list, widgets::RowId row, int column) const {
    const std::vector<NodeIndex>& files = ListedFiles(list);
    if (row >= files.size() || model_.Root() == scan::kNoNode) return {};
    const NodeIndex file = files[row];
    const auto c = static_cast<LargestColumn>(column);
    std::wstring description;
    if (c == LargestColumn::Type) {
        const int type = types_->IndexOfName(model_.Name(file));
        if (type >= 0) description = typeDescriptions_[static_cast<size_t>(type)];
    }
    return views::LargestCellText(model_, file, c, model_.SizeInUse(model_.Root()), description,
                                  FSeparators, localTime_);
}

int TFormSpandle::FileImageIndex(FileList list, widgets::RowId row, int column) {
    const std::vector<NodeIndex>& files = ListedFiles(list);
    if (row >= files.size() || column != 0) return -1;
    return FIconList.FileIndex(scan::ToWide(model_.Name(files[row])));
}

void TFormSpandle::SortFiles(FileList list, scan::SortOrder sort) {
    views::ListRows& rows = list == FileList::Largest ? largestRows_ : ageFileRows_;
    rows.SetOrder(views::LargestOrder(model_, ListedFiles(list),
                                      static_cast<LargestColumn>(ColumnOf(sort)), sort.ascending));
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

// The grid's menu acts on the grid's focused row: the file becomes it first.
HMENU TFormSpandle::FilePopupMenu(FileList list, widgets::RowId row) {
    const std::vector<NodeIndex>& files = ListedFiles(list);
    if (row >= files.size()) return nullptr;
    FocusRow(files[row]);
    return PreparedPmTree(PmTree);
}

// F5 and Del act on the grid's row of the file, as the menu's commands do.
bool TFormSpandle::FileKeyCommand(FileList list, widgets::RowId row, WPARAM key) {
    const std::vector<NodeIndex>& files = ListedFiles(list);
    if (row >= files.size() || !IsRowKey(key)) return false;
    FocusRow(files[row]);
    return RowKeyCommand(key);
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
void FilesGridOwner::RowActivated(widgets::RowId row) {
    form_.FileActivated(list_, row);
}
HMENU FilesGridOwner::PopupMenu(widgets::RowId row, int, POINT) {
    return form_.FilePopupMenu(list_, row);
}
void FilesGridOwner::MenuCommand(UINT command) {
    form_.ListMenuCommand(form_.FileListGrid(list_), command);
}
bool FilesGridOwner::KeyCommand(widgets::RowId row, WPARAM key) {
    return form_.FileKeyCommand(list_, row, key);
}

}  // namespace app
