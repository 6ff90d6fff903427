// The tree grid's header: plates with captions and the sort arrow, hot tracking, resizing by
// the dividers (a double click fits the column), dragging columns into another order.
#include <algorithm>
#include <cstdlib>

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Fonts.h"
#include "widgets/Panel.h"
#include "widgets/TreeGrid.h"

namespace widgets {
namespace {

// The header's caption font. AutoFitColumn measures captions with an equal spec written out in
// full, so a change here must be made there too, or fitted widths will not match the painted
// captions.
const FontSpec kHeaderFont{L"宋体", -12};

}  // namespace

// Measures in whatever font is currently selected into dc, so callers select the right font first.
// Only the width in pixels is returned.
int TreeGrid::TextWidth(HDC dc, const std::wstring& text) const {
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void TreeGrid::PaintHeader(HDC dc, const RECT& client) {
    const Look& look = CurrentLook();
    // The band spans the whole client width, so the area right of the last column gets the header
    // background too.
    const RECT band{0, 0, client.right, headerHeight_};
    FillSolid(dc, band, look.headerBackground);
    const platform::SelectedObject font(dc, GetFont(kHeaderFont));
    ::SetBkMode(dc, TRANSPARENT);
    for (int column : columns_.VisibleOrder()) {
        RECT plate = HeaderRect(column);
        // A plate that ends at or before x 0, or starts at or past the client's right edge, is off
        // screen and is not drawn.
        if (plate.right <= 0 || plate.left >= client.right) continue;
        // Only a plate under a press that has not yet become a drag or a resize is drawn sunken.
        const bool pressed = header_.mode == HeaderMouse::Mode::Pressed && header_.column == column;
        ::DrawEdge(dc, &plate, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        RECT text = plate;
        InflateRect(&text, -Scale(4), 0);
        // The sorted column gives up 12 scaled pixels at its right for the arrow. PaintSortArrow
        // centres the arrow 9 scaled pixels in from the plate's right edge.
        if (column == static_cast<int>(sort_.column)) {
            PaintSortArrow(dc, plate);
            text.right -= Scale(12);
        }
        ::SetTextColor(dc, column == hotColumn_ ? look.headerHot : look.headerText);
        const UINT align = columns_[column].alignment == Alignment::Right ? DT_RIGHT : DT_LEFT;
        const std::wstring& caption = columns_[column].caption;
        ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                    align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // dropPlace is a place in the full column order, not a column id. The line goes at the left of
    // the first visible column at or after that place, or at the total width when none follows.
    // For example, a dropPlace equal to order.size() puts the line after the last column.
    if (header_.mode == HeaderMouse::Mode::Dragging && header_.dropPlace >= 0) {
        // The drop line: where the dragged column would land.
        const std::vector<int>& order = columns_.Order();
        int x = columns_.TotalWidth();
        for (size_t place = static_cast<size_t>(header_.dropPlace); place < order.size(); ++place) {
            if (columns_.Visible(order[place])) {
                x = columns_.Left(order[place]);
                break;
            }
        }
        // Column lefts are unscrolled, so scrollX_ is subtracted. The line is two pixels wide and
        // centred on x.
        const RECT line{x - scrollX_ - 1, 0, x - scrollX_ + 1, headerHeight_};
        FillSolid(dc, line, look.headerHot);
    }
}

// A small triangle, pointing up for an ascending sort and down for a descending one.
void TreeGrid::PaintSortArrow(HDC dc, const RECT& plate) {
    // When Scale(3) gives 3, h / 2 is 1. The up triangle then has its base at cy + 2 and its tip
    // at cy - 2, and the down one has its base at cy - 1 and its tip at cy + 3. Both are 6 pixels
    // wide.
    const int cx = plate.right - Scale(9), cy = (plate.top + plate.bottom) / 2;
    const int h = Scale(3);
    POINT up[3] = {{cx - h, cy + h / 2 + 1}, {cx + h, cy + h / 2 + 1}, {cx, cy - h + h / 2}};
    POINT down[3] = {{cx - h, cy - h / 2}, {cx + h, cy - h / 2}, {cx, cy + h - h / 2 + 1}};
    const Colour arrow = CurrentLook().gridNotedText;
    const platform::SolidBrush brush(arrow);
    const platform::SolidPen pen(arrow);
    const platform::SelectedObject inside(dc, brush.Get());
    const platform::SelectedObject outline(dc, pen.Get());
    ::Polygon(dc, sort_.ascending ? up : down, 3);
}

void TreeGrid::UpdateHot(int column) {
    // Returning early keeps a mouse move over the same plate from repainting the header again.
    if (column == hotColumn_) return;
    hotColumn_ = column;
    // Only the header band is invalidated, and without erasing, so the rows are not repainted.
    RECT band = ClientRect();
    band.bottom = headerHeight_;
    ::InvalidateRect(Handle(), &band, FALSE);
}

// Fits the column to its caption and to the rows on screen (not every row of the tree).
void TreeGrid::AutoFitColumn(int column) {
    // Uses a window DC of its own, because it runs from a double click rather than during
    // painting.
    const platform::WindowDc dc(Handle());
    const platform::SelectedObject font(dc.Get(), GetFont({L"宋体", -12}));
    // Caption plus 8 scaled pixels of padding, plus the 12 that PaintHeader keeps for the sort
    // arrow. At 100% scale, a 50 pixel caption gives 58, or 70 on the sorted column.
    int width = TextWidth(dc.Get(), columns_[column].caption) + Scale(8) +
                (column == static_cast<int>(sort_.column) ? Scale(12) : 0);
    font.Select(GetFont({L"Arial", -11}));
    // While Updating() the rows are not read, so only the caption counts.
    RowId row = Updating() ? kNoRow : visible_->At(top_);
    // The bound n <= FullRows() lets in one row more than the full rows, which covers a partly
    // shown last row.
    for (uint32_t n = 0; row != kNoRow && n <= FullRows(); ++n, row = visible_->NextVisible(row)) {
        int extra = Scale(8);
        // The name column adds the indent, padding and icon space, the same way TruncatedTextAt
        // works out its room.
        if (column == 0) {
            extra += NameTextLeft(row, 0) + Scale(4);
            if (images_ && owner_->ImageIndex(row, 0) >= 0) extra += Scale(18);
        }
        width = std::max(width, TextWidth(dc.Get(), owner_->CellText(row, column)) + extra);
    }
    SetColumnWidth(column, width);
}

// Header mouse states: a press gives Pressed, or Resizing on a divider. Pressed becomes Dragging
// after 4 scaled pixels of travel on a draggable column. Button up or lost capture returns to
// None. The result says whether the header took the message.
bool TreeGrid::HeaderMouseMessage(UINT message, POINT p) {
    using Mode = HeaderMouse::Mode;
    HeaderMouse& h = header_;
    const bool inHeader = p.y >= 0 && p.y < headerHeight_;
    // x is in unscrolled content coordinates, the same as column lefts and the stored startX.
    const int x = p.x + scrollX_;
    switch (message) {
        case WM_MOUSEMOVE:
            if (h.mode == Mode::Resizing) {
                // The width follows the mouse from its width at the press. For example, startWidth
                // 100, startX 300 and x 340 give 140.
                SetColumnWidth(h.column, h.startWidth + x - h.startX);
            } else if (h.mode == Mode::Pressed && std::abs(x - h.startX) > Scale(4) &&
                       (columns_[h.column].options & kColumnDraggable)) {
                h.mode = Mode::Dragging;
            }
            if (h.mode == Mode::Dragging) {
                h.dropPlace = columns_.DropPlaceAt(x);
                Invalidate();
            }
            // Hot tracking is off (-1) while any gesture is active or while the mouse is outside
            // the band.
            UpdateHot(inHeader && h.mode == Mode::None ? columns_.ColumnAt(x) : -1);
            return h.mode != Mode::None || inHeader;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (!inHeader) return false;
            // A divider within 3 scaled pixels of x wins over the column under it.
            const int divider = columns_.DividerAt(x, Scale(3));
            if (divider >= 0 && message == WM_LBUTTONDBLCLK) {
                AutoFitColumn(divider);
                return true;
            }
            // Clears whatever state an earlier gesture left before a new one starts.
            h = {};
            h.column = divider >= 0 ? divider : columns_.ColumnAt(x);
            // A press past the last column is taken but starts nothing.
            if (h.column < 0) return true;
            h.mode = divider >= 0 ? Mode::Resizing : Mode::Pressed;
            h.startX = x;
            h.startWidth = columns_[h.column].width;
            ::SetCapture(Handle());
            Invalidate();
            return true;
        }
        case WM_LBUTTONUP: {
            if (h.mode == Mode::None) return inHeader;
            // The state is copied and cleared before ReleaseCapture. The WM_CAPTURECHANGED that
            // follows then finds no mode set and does not reset anything twice.
            const HeaderMouse done = h;
            h = {};
            ::ReleaseCapture();
            if (done.mode == Mode::Dragging) {
                MoveColumn(done.column, done.dropPlace);
            } else if (done.mode == Mode::Pressed && inHeader &&
                       columns_.ColumnAt(x) == done.column &&
                       (columns_[done.column].options & kColumnAllowClick)) {
                owner_->HeaderClick(done.column);
            }
            Invalidate();
            return true;
        }
        case WM_CAPTURECHANGED:
            // If another window takes the capture, the gesture is dropped: nothing is resized
            // further, moved or clicked.
            if (h.mode != Mode::None && ::GetCapture() != Handle()) {
                h = {};
                Invalidate();
            }
            return false;
        default:
            return inHeader;
    }
}

}  // namespace widgets
