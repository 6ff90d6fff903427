// Painting the rows of the tree grid: only the rows on screen are asked for.
#include <algorithm>

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Fonts.h"
#include "widgets/Panel.h"
#include "widgets/TreeGrid.h"

namespace widgets {
namespace {

// AutoFitColumn and TruncatedTextAt measure with an equal spec written out in full.
const FontSpec kRowFont{L"Arial", -11};

// GDI's LineTo stops short of the end point, which the callers' +1 and -1 offsets take into
// account.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

}  // namespace

void TreeGrid::PaintBackground(HDC dc, const RECT& client) {
    FillSolid(dc, client, CurrentLook().gridBackground);
}

void TreeGrid::Paint(HDC dc, const RECT& client) {
    // While Updating(), only the background and the header are painted, and no row data is read.
    if (!Updating()) PaintRows(dc, client);
    PaintHeader(dc, client);
}

void TreeGrid::PaintRows(HDC dc, const RECT& client) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, CurrentLook().gridText);
    const platform::SelectedObject font(dc, GetFont(kRowFont));
    // Rows are painted from just under the header until the client bottom or the last visible row.
    // With header 20, rowHeight_ 18 and bottom 200, the rows start at 20, 38 and so on up to 182,
    // which makes 10 rows.
    RowId row = visible_->At(top_);
    for (int top = headerHeight_; row != kNoRow && top < client.bottom; top += rowHeight_) {
        PaintRow(dc, row, top, client);
        row = visible_->NextVisible(row);
    }
}

void TreeGrid::PaintRow(HDC dc, RowId row, int top, const RECT& client) {
    const platform::SolidPen grid(CurrentLook().gridLine);
    // left starts at -scrollX_ and adds the visible widths in display order, so cells are in
    // client coordinates.
    int left = -scrollX_;
    for (int column : columns_.VisibleOrder()) {
        const RECT cell{left, top, left + columns_[column].width, top + rowHeight_};
        // left moves on before the off-screen check, so the cells that follow stay in place.
        left = cell.right;
        if (cell.right <= 0 || cell.left >= client.right) continue;
        if (column == 0) {
            PaintNameCell(dc, row, cell);
        } else {
            RECT text = cell;
            InflateRect(&text, -Scale(4), 0);
            const UINT align = columns_[column].alignment == Alignment::Right ? DT_RIGHT : DT_LEFT;
            const std::wstring value = owner_->CellText(row, column);
            ::DrawTextW(dc, value.c_str(), static_cast<int>(value.size()), &text,
                        align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        // The owner may draw over each cell after its content is drawn and before its grid line.
        owner_->AfterCellPaint(dc, row, column, cell);
        const platform::SelectedObject pen(dc, grid.Get());
        Line(dc, cell.right - 1, cell.top, cell.right - 1, cell.bottom);
    }
    const platform::SelectedObject pen(dc, grid.Get());
    // The line under the row reaches only to the right edge of the last column.
    Line(dc, -scrollX_, top + rowHeight_ - 1, left, top + rowHeight_ - 1);
}

// Where the name's icon starts: after one indent per level and the button column.
int TreeGrid::NameTextLeft(RowId row, int cellLeft) const {
    // A row two levels deep, with indent_ 19, gets cellLeft + 57.
    return cellLeft + static_cast<int>(LevelOf(*rows_, row) + 1) * indent_;
}

void TreeGrid::PaintNameCell(HDC dc, RowId row, const RECT& cell) {
    // SaveDC and RestoreDC undo the clip and the text colour changes made below.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, cell.left, cell.top, cell.right - 1, cell.bottom);
    PaintTreeLines(dc, row, cell, LevelOf(*rows_, row));
    int x = NameTextLeft(row, cell.left);
    const int contentLeft = x;
    const int image = images_ ? owner_->ImageIndex(row, 0) : -1;
    if (image >= 0) {
        // Stays at 16 by 16 if the image list does not report a size.
        int w = 16, h = 16;
        ::ImageList_GetIconSize(images_, &w, &h);
        ::ImageList_Draw(images_, image, dc, x + Scale(2), cell.top + (rowHeight_ - h) / 2,
                         ILD_TRANSPARENT);
        x += w + Scale(2);
    }
    const std::wstring name = owner_->CellText(row, 0);
    const Look& look = CurrentLook();
    ::SetTextColor(dc, owner_->RowNote(row).empty() ? look.gridText : look.gridNotedText);
    RECT text{x + Scale(4), cell.top, cell.right - Scale(4), cell.bottom};
    // DT_CALCRECT gives the name's full width, unclipped. At 100% scale, a name starting at 60 and
    // 80 pixels wide puts the mark from 146 and ends the selection at 144, capped at cell.right -
    // 1.
    RECT measured = text;
    ::DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &measured,
                DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    ::DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    PaintMark(dc, row, {measured.right + Scale(6), cell.top, cell.right - Scale(4), cell.bottom});
    const RECT area{contentLeft, cell.top + 1,
                    std::min<LONG>(measured.right + Scale(4), cell.right - 1), cell.bottom - 1};
    if (row == selected_) PaintSelection(dc, area);
    // The focus rectangle shows only while the window has keyboard focus.
    if (row == focused_ && ::GetFocus() == Handle()) ::DrawFocusRect(dc, &area);
    ::RestoreDC(dc, saved);
}

void TreeGrid::PaintMark(HDC dc, RowId row, RECT room) {
    const std::wstring word = owner_->Mark(row).word;
    // There is no room when the name already fills the cell.
    if (word.empty() || room.left >= room.right) return;
    ::SetTextColor(dc, CurrentLook().gridMarkText);
    ::DrawTextW(dc, word.c_str(), static_cast<int>(word.size()), &room,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void TreeGrid::PaintSelection(HDC dc, const RECT& area) {
    const Look& look = CurrentLook();
    const Colour colour = ::GetFocus() == Handle() ? look.selection : look.selectionUnfocused;
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return;
    // A 1 by 1 bitmap of the colour is stretched over the area at a constant alpha of 96 out of
    // 255, then framed solid.
    const platform::MemoryDc memory(dc);
    const platform::GdiObject<HBITMAP> pixel(::CreateCompatibleBitmap(dc, 1, 1));
    const platform::SelectedObject selected(memory.Get(), pixel.Get());
    ::SetPixel(memory.Get(), 0, 0, colour);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 96, 0};
    ::AlphaBlend(dc, area.left, area.top, w, h, memory.Get(), 0, 0, 1, 1, blend);
    FrameSolid(dc, area, colour);
}

// Solid lines from each ancestor that has a later sibling, and the row's own branch.
void TreeGrid::PaintTreeLines(HDC dc, RowId row, const RECT& cell, uint32_t level) {
    const platform::SolidPen pen(CurrentLook().gridTreeLine);
    const platform::SelectedObject lines(dc, pen.Get());
    const int middle = cell.top + rowHeight_ / 2;
    auto hasNext = [&](RowId r) {
        // True when the row is not the last child of its parent.
        return rows_->Position(r) + 1 < rows_->ChildCount(rows_->Parent(r));
    };
    auto centre = [&](uint32_t l) {
        return cell.left + static_cast<int>(l) * indent_ + indent_ / 2;
    };
    const int x = centre(level);
    // Only the very first top-level row starts its line at the middle. A row with a later sibling
    // runs its line to the bottom; otherwise the line stops at the middle.
    const bool first = rows_->Parent(row) == kNoRow && rows_->Position(row) == 0;
    Line(dc, x, first ? middle : cell.top, x, hasNext(row) ? cell.bottom : middle + 1);
    Line(dc, x, middle, x + indent_ / 2 + 1, middle);
    uint32_t l = level;
    // Steps one level left for each ancestor and draws a pass-through line where that ancestor has
    // a later sibling.
    for (RowId a = rows_->Parent(row); a != kNoRow; a = rows_->Parent(a)) {
        --l;
        if (hasNext(a)) Line(dc, centre(l), cell.top, centre(l), cell.bottom);
    }
    // The button is drawn last, over where the lines cross.
    if (rows_->ChildCount(row) > 0) PaintButton(dc, row, x, middle);
}

void TreeGrid::PaintButton(HDC dc, RowId row, int x, int y) {
    const int half = Scale(4);
    // At 100% scale, half is 4, so the box runs from x - 4 to x + 4 inclusive, 9 pixels square.
    const RECT box{x - half, y - half, x + half + 1, y + half + 1};
    const Look& look = CurrentLook();
    FillSolid(dc, box, look.gridBackground);
    FrameSolid(dc, box, look.gridNotedText);
    const platform::SolidPen pen(look.gridText);
    const platform::SelectedObject sign(dc, pen.Get());
    Line(dc, x - half + 2, y, x + half - 1, y);
    // The horizontal stroke is always drawn; the vertical one is added only when collapsed, making
    // a plus.
    if (!rows_->Expanded(row)) Line(dc, x, y - half + 2, x, y + half - 1);
}

}  // namespace widgets
