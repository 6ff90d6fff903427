/*
 * Keeps a virtual tree grid's scroll state, row geometry, focus and selection in step with its row
 * source and owner. Most changes funnel through RowsChanged and SetTopIndex, which clamp the top
 * row against the visible count and refresh both scroll bars; while an update is open that count
 * is taken as zero, so no rows are asked for, and the outermost EndUpdate re-sorts through the
 * owner and restores the view. Create must run first: it wires the source, owner and visible-row
 * list, then the window and a tooltip whose text is handed out from tipText_ on request.
 */
#include "widgets/TreeGrid.h"

#include <windowsx.h>

#include <algorithm>

#include "widgets/Dpi.h"

namespace widgets {

TreeGrid::TreeGrid() = default;

TreeGrid::~TreeGrid() {
    if (tooltip_) ::DestroyWindow(tooltip_);
}

void TreeGrid::Create(HWND parent, const std::wstring& name, const Bounds& bounds, RowSource& rows,
                      TreeGridOwner& owner) {
    rows_ = &rows;
    owner_ = &owner;
    visible_ = std::make_unique<VisibleRows>(rows);
    ScaleRows();
    CreateWindowOf(L"KsTreeGrid", parent, name, bounds,
                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL);
    tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
    tool.hwnd = Handle();
    tool.uId = 1;
    // LPSTR_TEXTCALLBACKW makes the tooltip ask for its text with TTN_GETDISPINFOW each time it
    // shows, answered in OnMessage from tipText_.
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(600));  // a note on a line of its own
    UpdateScrollBars();
}

void TreeGrid::ScaleRows() {
    rowHeight_ = Scale(18);
    indent_ = Scale(18);
    headerHeight_ = Scale(17);
}

void TreeGrid::DpiChanged(int oldDpi) {
    ScaleRows();
    // Column widths are held in pixels at the old DPI, so they are rescaled from it rather than
    // from 96.
    columns_.Rescale(oldDpi, Dpi());
    ::SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(600));
    UpdateScrollBars();
}

int TreeGrid::AddColumn(ColumnSpec column) {
    // Widths and limits arrive at 96 DPI and are stored in pixels at the current DPI.
    column.width = Scale(column.width);
    column.minWidth = Scale(column.minWidth);
    column.maxWidth = Scale(column.maxWidth);
    const int index = columns_.Add(std::move(column));
    UpdateScrollBars();
    return index;
}

void TreeGrid::SetColumnOptions(int column, uint32_t options) {
    columns_.SetOptions(column, options);
    UpdateScrollBars();
    Invalidate();
}

void TreeGrid::SetColumnWidth(int column, int pixels) {
    columns_.SetWidth(column, pixels);
    UpdateScrollBars();
    Invalidate();
}

void TreeGrid::MoveColumn(int column, int place) {
    columns_.Move(column, place);
    Invalidate();
}

void TreeGrid::SetSort(scan::SortOrder sort) {
    sort_ = sort;
    // During an update the sort is only recorded; EndUpdate applies it.
    if (!Updating()) {
        owner_->ApplySort(sort_);
        visible_->OrderChanged();
    }
    Invalidate();
}

void TreeGrid::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored and inner ones only count down; only
    // the call closing the outermost update re-sorts, re-reads the order and clamps the top row
    // against the now real count.
    if (updateCount_ == 0 || --updateCount_ > 0) return;
    owner_->ApplySort(sort_);
    visible_->OrderChanged();
    RowsChanged();
    if (focused_ != kNoRow) ScrollIntoView(focused_);
}

void TreeGrid::Clear() {
    ForgetTooltip();
    // Every row is collapsed before the list is reset; the owner hears of the lost focus only when
    // a row had it.
    visible_->CollapseAll(kNoRow);
    visible_->Reset();
    top_ = 0;
    selected_ = kNoRow;
    if (focused_ != kNoRow) {
        focused_ = kNoRow;
        owner_->FocusChanged(kNoRow, 0);
    }
    RowsChanged();
}

void TreeGrid::RowsReplaced(RowId row) {
    ForgetTooltip();
    visible_->Reload(row);
    visible_->OrderChanged();
    RowsChanged();
    Invalidate();
}

void TreeGrid::RowsRenumbered(const std::vector<RowId>& renumbered) {
    const auto mapped = [&](RowId row) {
        // Ids past the end of the table map to kNoRow, so a focus or selection whose row is gone
        // is cleared.
        return row < renumbered.size() ? renumbered[row] : kNoRow;
    };
    ForgetTooltip();
    focused_ = mapped(focused_);
    selected_ = mapped(selected_);
    visible_->Reset();
    visible_->Reload(kNoRow);
    visible_->OrderChanged();
    RowsChanged();
    Invalidate();
}

void TreeGrid::SetFocusedRow(RowId row) {
    if (row == focused_) return;
    focused_ = row;
    // Scrolls only to a row that is shown and only outside an update; the owner still hears of the
    // change, with column 0.
    if (!Updating() && visible_->IsVisible(row)) ScrollIntoView(row);
    owner_->FocusChanged(row, 0);
    Invalidate();
    NotifyFocusedRow();
}

void TreeGrid::Select(RowId row) {
    selected_ = row;
    Invalidate();
    // While updating no part number is computed, since that reads the visible rows, so no
    // selection event is raised.
    const LONG part = Updating() ? kNoAccessiblePart : PartOfRow(row);
    if (part != kNoAccessiblePart) NotifyAccessible(EVENT_OBJECT_SELECTION, part);
}

void TreeGrid::FocusAndSelect(RowId row) {
    SetFocusedRow(row);
    Select(row);
}

void TreeGrid::SetExpanded(RowId row, bool expanded) {
    // Nothing happens for kNoRow or a row already in the requested state, so the owner never hears
    // of a collapse that did not happen.
    if (row == kNoRow || rows_->Expanded(row) == expanded) return;
    visible_->SetExpanded(row, expanded);
    RowsChanged();
    if (!expanded) owner_->Collapsed(row);
    const LONG part = Updating() ? kNoAccessiblePart : PartOfRow(row);
    if (part != kNoAccessiblePart) NotifyAccessible(EVENT_OBJECT_STATECHANGE, part);
}

void TreeGrid::FullExpand(RowId row) {
    visible_->ExpandAll(row);
    RowsChanged();
}

void TreeGrid::FullCollapse(RowId row) {
    visible_->CollapseAll(row);
    RowsChanged();
    if (row != kNoRow) owner_->Collapsed(row);
}

void TreeGrid::MakeFullyVisible(RowId row) {
    if (row == kNoRow) return;
    std::vector<RowId> ancestors;
    for (RowId p = rows_->Parent(row); p != kNoRow; p = rows_->Parent(p)) ancestors.push_back(p);
    // Ancestors were collected from the row upward; walking them in reverse expands from the root
    // down, each making the next one's rows visible.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) SetExpanded(*it, true);
    if (!Updating()) ScrollIntoView(row);
}

void TreeGrid::ScrollIntoView(RowId row) {
    const uint32_t index = visible_->IndexOf(row);
    if (index == VisibleRows::kNotVisible) return;
    // At least one row counts as a page, so a grid too short for a full row still scrolls to the
    // row.
    const uint32_t page = std::max(FullRows(), 1u);
    if (index < top_) {
        SetTopIndex(index);
    } else if (index >= top_ + page) {
        // A row below the page becomes its last full row: with top 10, a page of 20 and index 50,
        // the top moves to 31.
        SetTopIndex(index - page + 1);
    }
}

uint32_t TreeGrid::FullRows() const {
    RECT client = ClientRect();
    const int height = client.bottom - headerHeight_;
    // Rows cut off at the bottom are not counted: a 200-pixel client with a 17-pixel header and
    // 18-pixel rows holds 183 / 18 = 10.
    return height > 0 ? static_cast<uint32_t>(height / rowHeight_) : 0;
}

void TreeGrid::SetTopIndex(uint32_t index) {
    const uint32_t count = Updating() ? 0 : visible_->Count();
    const uint32_t page = FullRows();
    // The top is kept so the last page stays full: 100 rows with a page of 20 allow a top of at
    // most 80. While updating the count is 0, so the top goes to 0.
    const uint32_t last = count > page ? count - page : 0;
    top_ = std::min(index, last);
    UpdateScrollBars();
    Invalidate();
}

void TreeGrid::RowsChanged() {
    SetTopIndex(top_);
}

void TreeGrid::UpdateScrollBars() {
    if (!Handle()) return;
    RECT client = ClientRect();
    SCROLLINFO v{sizeof v, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    const uint32_t count = Updating() ? 0 : visible_->Count();
    v.nMax = count > 0 ? static_cast<int>(count - 1) : 0;
    v.nPage = FullRows();
    v.nPos = static_cast<int>(top_);
    ::SetScrollInfo(Handle(), SB_VERT, &v, TRUE);
    const int total = columns_.TotalWidth();
    // Keeps the horizontal offset between 0 and the overflow: 900 pixels of columns in a 600-wide
    // client allow at most 300, and columns narrower than the client force 0.
    scrollX_ = std::max(0, std::min(scrollX_, total - static_cast<int>(client.right)));
    SCROLLINFO h{sizeof h,
                 SIF_RANGE | SIF_PAGE | SIF_POS,
                 0,
                 std::max(total - 1, 0),
                 static_cast<UINT>(client.right),
                 scrollX_,
                 0};
    ::SetScrollInfo(Handle(), SB_HORZ, &h, TRUE);
}

void TreeGrid::SetScrollX(int x) {
    scrollX_ = x;
    UpdateScrollBars();
    Invalidate();
}

void TreeGrid::Scroll(int bar, int request) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(Handle(), bar, &info);
    // Vertical positions count rows, so a line is one row; horizontal ones count pixels, so a line
    // is 16 scaled pixels.
    const int line = bar == SB_VERT ? 1 : Scale(16);
    const int page = std::max(static_cast<int>(info.nPage), 1);
    int pos = info.nPos;
    switch (request) {
        case SB_LINEUP:
            pos -= line;
            break;
        case SB_LINEDOWN:
            pos += line;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // nTrackPos, read through SIF_ALL, is the 32-bit drag position rather than the 16-bit
            // one in the message.
            pos = info.nTrackPos;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = info.nMax;
            break;
        default:
            return;
    }
    // Only negatives are cut here; positions past the end are clamped by SetTopIndex and
    // UpdateScrollBars.
    pos = std::max(pos, 0);
    if (bar == SB_VERT)
        SetTopIndex(static_cast<uint32_t>(pos));
    else
        SetScrollX(pos);
}

RECT TreeGrid::CellRect(RowId row, int column) const {
    RECT none{0, 0, 0, 0};
    if (Updating() || !columns_.Visible(column)) return none;
    const uint32_t index = visible_->IndexOf(row);
    if (index == VisibleRows::kNotVisible || index < top_) return none;
    // Rows stack under the header: with header 17, rows of 18, top 10 and index 12, the cell
    // starts at 17 + 2 * 18 = 53.
    const int top = headerHeight_ + static_cast<int>(index - top_) * rowHeight_;
    RECT client = ClientRect();
    if (top >= client.bottom) return none;
    const int left = columns_.Left(column) - scrollX_;
    return RECT{left, top, left + columns_[column].width, top + rowHeight_};
}

RECT TreeGrid::HeaderRect(int column) const {
    if (!columns_.Visible(column)) return RECT{0, 0, 0, 0};
    const int left = columns_.Left(column) - scrollX_;
    return RECT{left, 0, left + columns_[column].width, headerHeight_};
}

RowId TreeGrid::RowAt(POINT p, int* column) const {
    // The column is reported even over the header or where no row is hit.
    if (column) *column = columns_.ColumnAt(p.x + scrollX_);
    if (Updating() || p.y < headerHeight_) return kNoRow;
    const uint32_t index = top_ + static_cast<uint32_t>((p.y - headerHeight_) / rowHeight_);
    return visible_->At(index);
}

void TreeGrid::SetStateImages(HIMAGELIST images) {
    images_ = images;
    Invalidate();
}

void TreeGrid::PaintTo(HDC dc) {
    RECT client = ClientRect();
    PaintBackground(dc, client);
    Paint(dc, client);
}

size_t TreeGrid::MemoryBytes() const {
    return sizeof *this + visible_->MemoryBytes() +
           static_cast<size_t>(columns_.Count()) * sizeof(ColumnSpec);
}

LRESULT TreeGrid::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_SIZE:
            RowsChanged();
            break;
        case WM_VSCROLL:
            Scroll(SB_VERT, LOWORD(wParam));
            return 0;
        case WM_HSCROLL:
            Scroll(SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL: {
            // One notch of 120 scrolls three rows, up for a positive delta; the 64-bit sum keeps a
            // scroll above the first row at 0.
            const int rows = -GET_WHEEL_DELTA_WPARAM(wParam) * 3 / WHEEL_DELTA;
            SetTopIndex(static_cast<uint32_t>(std::max<int64_t>(0, int64_t{top_} + rows)));
            return 0;
        }
        case WM_SETFOCUS:
            Invalidate();
            NotifyFocusedRow();
            return 0;
        case WM_KILLFOCUS:
            Invalidate();
            return 0;
        case WM_GETDLGCODE:
            // Asks the dialog manager to pass arrow keys and characters here instead of using them
            // for navigation.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            if (KeyDown(wParam)) return 0;
            // Keys the grid itself does not handle go to the owner with the focused row, even
            // during an update.
            if (owner_->KeyCommand(focused_, wParam)) return 0;
            break;
        case WM_KEYUP:
            if (wParam == VK_APPS) {
                ShowKeyboardMenu();
                return 0;
            }
            break;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F10 && (::GetKeyState(VK_SHIFT) & 0x8000)) {
                ShowKeyboardMenu();
                return 0;
            }
            break;
        case WM_CHAR:
            // A set flag drops exactly one character and clears itself; control characters below a
            // space never start a search.
            if (swallowChar_) {
                swallowChar_ = false;
            } else if (wParam >= L' ') {
                Search(static_cast<wchar_t>(wParam));
            }
            return 0;
        case WM_CONTEXTMENU:
            // An lParam of -1 marks a menu asked for from the keyboard, which has no mouse point.
            if (lParam == -1) {
                ShowKeyboardMenu();
            } else {
                POINT client = p;
                ::ScreenToClient(Handle(), &client);
                int column = -1;
                const RowId row = RowAt(client, &column);
                ShowContextMenu(row, column, p);
            }
            return 0;
        case WM_NOTIFY: {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            if (info->hdr.hwndFrom == tooltip_ && info->hdr.code == TTN_GETDISPINFOW) {
                // The tooltip is pointed at tipText_'s own buffer rather than a copy.
                info->lpszText = const_cast<wchar_t*>(tipText_.c_str());
                return 0;
            }
            break;
        }
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                POINT m;
                ::GetCursorPos(&m);
                ::ScreenToClient(Handle(), &m);
                const bool divider =
                    m.y < headerHeight_ && columns_.DividerAt(m.x + scrollX_, Scale(3)) >= 0;
                if (divider || header_.mode == HeaderMouse::Mode::Resizing) {
                    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
                    return TRUE;
                }
            }
            break;
        case WM_MOUSELEAVE:
            UpdateHot(-1);
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_CAPTURECHANGED:
            // The header sees mouse messages first and rows only what it declines; a handled move
            // still goes on to Control as well.
            if (HeaderMouseMessage(message, p) || RowMouseMessage(message, p)) {
                if (message == WM_MOUSEMOVE) Control::OnMessage(message, wParam, lParam);
                return 0;
            }
            break;
        default:
            break;
    }
    return Control::OnMessage(message, wParam, lParam);
}

}  // namespace widgets
