// The 时间 page: the analysed folder's files by the age of their last change, one row an age
// (bytes, share and its bar, files), and below it the chosen age's largest files. Choosing an
// age dims the others on the treemap, as choosing a type does.
#include <algorithm>
#include <ctime>

#include "app/FormListOwners.h"
#include "app/FormSpandle.h"
#include "app/ListSort.h"
#include "scan/model/NumberText.h"
#include "views/FileTypeLists.h"
#include "widgets/Dpi.h"
#include "widgets/Panel.h"

namespace app {

using views::AgeColumn;

namespace {

// 0x00RRGGBB as a GDI colour.
widgets::Colour GdiColour(uint32_t rgb) {
    return widgets::Rgb(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                        static_cast<uint8_t>(rgb));
}

}  // namespace

void TFormSpandle::CreateAgesPage(HWND page) {
    AgesGrid.Create(page, L"时间表格", {0, 0, 848, 180}, ageRows_, agesOwner_);
    for (const widgets::ColumnSpec& c : views::kAgeColumns) AgesGrid.AddColumn(c);
    AgesGrid.SetSort(SortBy(static_cast<int>(AgeColumn::Age), true));
    CreateFileList(AgeFilesGrid, page, L"时间文件表格", ageFileRows_, ageFilesOwner_);
}

// The ages' list as tall as its rows, the files below it.
void TFormSpandle::LayoutAgesPage() {
    const RECT page = RzPageControl1.Page(TabAges).ClientRect();
    const int listHeight = AgesGrid.RowHeight() * (views::kAgeCount + 1) + widgets::Scale(6);
    const int split = std::min<int>(listHeight, page.bottom / 2);
    AgesGrid.SetPixelBounds({0, 0, page.right, split});
    AgeFilesGrid.SetPixelBounds({0, split + widgets::Scale(4), page.right, page.bottom});
}

views::AgeClock TFormSpandle::AgeClockNow() const {
    const int64_t now =
        options_.unixNow ? options_.unixNow() : static_cast<int64_t>(std::time(nullptr));
    return views::MakeAgeClock(now, localTime_);
}

void TFormSpandle::FillAgesPage() {
    AgesGrid.BeginUpdate();
    AgesGrid.Clear();
    AgesGrid.EndUpdate();  // sorts the new rows
    FillAgeFiles();
}

void TFormSpandle::FillAgeFiles() {
    AgeFilesGrid.BeginUpdate();
    AgeFilesGrid.Clear();
    AgeFilesGrid.EndUpdate();
}

std::wstring TFormSpandle::AgesCellText(widgets::RowId row, int column) const {
    if (!types_ || row >= views::kAgeCount || model_.Root() == scan::kNoNode) return {};
    return views::AgeCellText(static_cast<views::Age>(row), types_->Ages()[row],
                              static_cast<AgeColumn>(column), model_.SizeInUse(model_.Root()),
                              FSeparators);
}

// The age's colour on the treemap, and its share as a bar.
void TFormSpandle::AgesAfterCellPaint(HDC dc, widgets::RowId row, int column,
                                      const RECT& cell) const {
    if (!types_ || row >= views::kAgeCount) return;
    using widgets::Scale;
    const int inset = Scale(3);
    if (static_cast<AgeColumn>(column) == AgeColumn::Swatch) {
        const RECT swatch{cell.left + inset, cell.top + inset, cell.right - inset,
                          cell.bottom - inset};
        widgets::FillSolid(dc, swatch, GdiColour(views::AgeRgb(static_cast<views::Age>(row))));
    } else if (static_cast<AgeColumn>(column) == AgeColumn::Bar) {
        const int width = views::AgeBarWidth(types_->Ages()[row], model_.SizeInUse(model_.Root()));
        if (width == 0) return;
        const RECT bar{cell.left + inset, cell.top + inset, cell.left + inset + Scale(width),
                       cell.bottom - inset};
        widgets::FillSolid(dc, bar, widgets::Rgb(255, 0, 0));
    }
}

void TFormSpandle::SortAges(scan::SortOrder sort) {
    if (!types_) return ageRows_.SetOrder({});
    ageRows_.SetOrder(
        views::AgeOrder(types_->Ages(), static_cast<AgeColumn>(ColumnOf(sort)), sort.ascending));
}

// The age column starts youngest first; the numbers start with the largest.
void TFormSpandle::AgesHeaderClick(int column) {
    const auto c = static_cast<AgeColumn>(column);
    if (c == AgeColumn::Swatch || c == AgeColumn::Bar) return;
    AgesGrid.SetSort(AfterListHeaderClick(column, AgesGrid.Sort(), c == AgeColumn::Age));
}

// The chosen age's totals in the status bar, its largest files below; the treemap dims the
// other ages.
void TFormSpandle::AgeSelected(widgets::RowId row) {
    if (!types_ || row >= views::kAgeCount) return;
    const views::AgeTotal& age = types_->Ages()[row];
    const scan::Size whole = model_.Root() == scan::kNoNode ? 0 : model_.SizeInUse(model_.Root());
    AppStatusBar.Panel().SetText(std::wstring(views::AgeText(static_cast<views::Age>(row))) +
                                 L"    " + scan::FormatSize(age.bytes, FSeparators) + L"    " +
                                 scan::FormatShareText(age.bytes, whole, FSeparators.decimal) +
                                 L"    " + std::to_wstring(age.files) + L"个文件");
    highlightedAge_ = static_cast<int>(row);
    highlightedType_ = -1;
    FillAgeFiles();
    StartTreemap();
}

}  // namespace app
