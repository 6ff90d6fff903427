// Mouse on the rows, keyboard navigation, incremental search, context menus and tooltips.
#include <algorithm>

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Fonts.h"
#include "widgets/TreeGrid.h"

namespace widgets {
namespace {

// Keys more than 200 ms apart start a new search text.
constexpr DWORD kSearchTimeoutMs = 200;

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
    // A shorter text cannot match. This check also keeps the count n within the text's length.
    if (text.size() < prefix.size()) return false;
    const int n = static_cast<int>(prefix.size());
    // Compares only the first n characters of both strings, ignoring case, in the user's locale.
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str(), n, prefix.c_str(),
                            n) == CSTR_EQUAL;
}

}  // namespace

bool TreeGrid::RowMouseMessage(UINT message, POINT p) {
    // While the rows are being written, nothing here touches them, and the message is not taken.
    if (Updating()) return false;
    int column = -1;
    const RowId row = RowAt(p, &column);
    switch (message) {
        case WM_MOUSEMOVE:
            TrackTooltip(p);
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            ::SetFocus(Handle());
            if (row == kNoRow) return true;
            const RECT cell = CellRect(row, 0);
            // The expand button fills the indent just left of where NameTextLeft puts the icon.
            // With indent_ 19, cell.left 0 and a row one level deep, NameTextLeft gives 38, so the
            // button spans x 19 to 37.
            const int buttonLeft = NameTextLeft(row, cell.left) - indent_;
            const bool onButton = column == 0 && p.x >= buttonLeft && p.x < buttonLeft + indent_ &&
                                  rows_->ChildCount(row) > 0;
            // A click on the button only toggles the row. A double click elsewhere selects the
            // row, toggles it and reports the row as activated.
            if (onButton || message == WM_LBUTTONDBLCLK) {
                if (!onButton) FocusAndSelect(row);
                SetExpanded(row, !rows_->Expanded(row));
                if (!onButton) owner_->RowActivated(row);
            } else {
                FocusAndSelect(row);
            }
            return true;
        }
        case WM_RBUTTONDOWN:
            // The menu acts on the focused row, so the clicked row becomes it first.
            ::SetFocus(Handle());
            if (row != kNoRow) FocusAndSelect(row);
            return true;
        // The menu opens on button up, at the click in screen coordinates. row may be kNoRow, so
        // the owner can still offer a menu for empty space.
        case WM_RBUTTONUP: {
            POINT screen = p;
            ::ClientToScreen(Handle(), &screen);
            ShowContextMenu(row, column, screen);
            return true;
        }
        default:
            return false;
    }
}

void TreeGrid::ShowContextMenu(RowId row, int column, POINT screen) {
    if (Updating()) return;
    // The owner builds the menu; a null result means there is no menu here.
    HMENU menu = owner_->PopupMenu(row, column, screen);
    if (!menu) return;
    // With TPM_RETURNCMD the chosen id is returned instead of being posted; 0 means the menu was
    // dismissed. TPM_NONOTIFY suppresses the menu's notification messages.
    const UINT command =
        static_cast<UINT>(::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                             screen.x, screen.y, Handle(), nullptr));
    if (command != 0) owner_->MenuCommand(command);
}

// The menu key and Shift+F10: the menu of the focused row, over its name cell.
void TreeGrid::ShowKeyboardMenu() {
    if (Updating()) return;
    POINT at{0, headerHeight_};
    const RECT cell = CellRect(focused_, 0);
    // A focused row with no on-screen cell has an empty rect. The menu then falls back to the top
    // left just under the header.
    if (cell.bottom > cell.top) at = {NameTextLeft(focused_, cell.left), cell.bottom};
    ::ClientToScreen(Handle(), &at);
    ShowContextMenu(focused_, 0, at);
}

// Moves focus by a count of visible rows. The int64_t range lets Home pass minus the whole count
// without overflow.
void TreeGrid::MoveFocus(int64_t rows) {
    const uint32_t count = visible_->Count();
    if (count == 0) return;
    const uint32_t index = visible_->IndexOf(focused_);
    // A focused row that is not visible sends focus to the first row, whatever the direction.
    // Otherwise, with count 10, index 7 and rows +5, the target 12 is clamped to 9.
    int64_t target = index == VisibleRows::kNotVisible ? 0 : int64_t{index} + rows;
    target = std::clamp<int64_t>(target, 0, int64_t{count} - 1);
    FocusAndSelect(visible_->At(static_cast<uint32_t>(target)));
}

bool TreeGrid::KeyDown(WPARAM key) {
    if (Updating()) return false;
    // A page is at least 1, so Page Up and Page Down still move when less than one full row fits.
    const int64_t page = std::max<int64_t>(FullRows(), 1);
    const RowId row = focused_;
    const bool hasChildren = row != kNoRow && rows_->ChildCount(row) > 0;
    switch (key) {
        case VK_UP:
            MoveFocus(-1);
            return true;
        case VK_DOWN:
            MoveFocus(1);
            return true;
        case VK_PRIOR:
            MoveFocus(-page);
            return true;
        case VK_NEXT:
            MoveFocus(page);
            return true;
        case VK_HOME:
            // Moving by the whole count is clamped to the first or the last row.
            MoveFocus(-int64_t{visible_->Count()});
            return true;
        case VK_END:
            MoveFocus(visible_->Count());
            return true;
        case VK_LEFT:
            if (row == kNoRow) return true;
            // Collapses an expanded row; otherwise goes to the parent. On a top-level row with no
            // parent, nothing happens.
            if (hasChildren && rows_->Expanded(row))
                SetExpanded(row, false);
            else if (rows_->Parent(row) != kNoRow)
                FocusAndSelect(rows_->Parent(row));
            return true;
        case VK_RIGHT:
            // A row with no children ignores Right. An expanded row passes focus to its first
            // child.
            if (!hasChildren) return true;
            if (!rows_->Expanded(row))
                SetExpanded(row, true);
            else
                FocusAndSelect(rows_->Child(row, 0));
            return true;
        case VK_ADD:
        case VK_SUBTRACT:
        case VK_MULTIPLY:
            swallowChar_ = true;  // the '+', '-' or '*' that follows is no search text
            if (row == kNoRow) return true;
            if (key == VK_MULTIPLY)
                FullExpand(row);
            else
                SetExpanded(row, key == VK_ADD);
            return true;
        case VK_RETURN:
            if (row != kNoRow) owner_->RowActivated(row);
            return true;
        case VK_APPS:
            return true;  // the menu opens when the key is released
        default:
            return false;
    }
}

// Typed characters find the next row, in tree order over every row (also inside collapsed
// folders), whose name starts with them; a pause starts a new search text.
void TreeGrid::Search(wchar_t c) {
    if (Updating()) return;  // the rows are being written
    // Tick differences are unsigned DWORD arithmetic, so they stay correct across a wrap of the
    // counter.
    const DWORD now = clock_();
    // Typing "a" then "b" within 200 ms searches for "ab"; after a longer pause the text is just
    // "b".
    const bool fresh = search_.empty() || now - lastSearchKey_ > kSearchTimeoutMs;
    lastSearchKey_ = now;
    search_ = fresh ? std::wstring(1, c) : search_ + c;
    const RowId first = widgets::FirstRow(*rows_);
    if (first == kNoRow) return;
    RowId start = focused_ == kNoRow ? first : focused_;
    // A fresh search begins after the focused row, so repeating one letter steps through the
    // matches. A continued search begins at the focused row, so focus stays while that row still
    // matches.
    if (fresh && focused_ != kNoRow) start = widgets::NextRow(*rows_, start);
    if (start == kNoRow) start = first;
    RowId row = start;
    // Wraps from the last row to the first and stops after one full lap. Focus is left where it
    // was when no row matches.
    do {
        if (StartsWith(owner_->CellText(row, 0), search_)) {
            MakeFullyVisible(row);
            FocusAndSelect(row);
            return;
        }
        row = widgets::NextRow(*rows_, row);
        if (row == kNoRow) row = first;
    } while (row != start);
}

// Returns the cell's text only when it does not fit its room, so the tip shows only text that
// painting cut off.
std::wstring TreeGrid::TruncatedTextAt(POINT p) const {
    int column = -1;
    const RowId row = RowAt(p, &column);
    if (row == kNoRow || column < 0) return {};
    const RECT cell = CellRect(row, column);
    std::wstring text = owner_->CellText(row, column);
    // The room mirrors painting: 4 scaled pixels of padding on each side. In the name column it
    // starts at NameTextLeft, and another 18 is taken off when there is an icon.
    int room = cell.right - cell.left - Scale(8);
    if (column == 0) {
        room = cell.right - Scale(4) - NameTextLeft(row, cell.left) - Scale(4);
        if (images_ && owner_->ImageIndex(row, 0) >= 0) room -= Scale(18);
    }
    const platform::WindowDc dc(Handle());
    // An equal spec to the row font used in PaintRows, so the measurement matches the painted
    // text.
    const platform::SelectedObject font(dc.Get(), GetFont({L"Arial", -11}));
    SIZE size{};
    ::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx > room ? text : std::wstring();
}

std::wstring TreeGrid::TooltipTextAt(POINT p) const {
    int column = -1;
    const RowId row = RowAt(p, &column);
    std::wstring text = TruncatedTextAt(p);
    if (row == kNoRow || column != 0) return text;
    // In the name column, the row note and the mark's tip are each added on their own line, and
    // empty ones are skipped.
    for (const std::wstring& note : {owner_->RowNote(row), owner_->Mark(row).tip}) {
        if (!note.empty()) text = text.empty() ? note : text + L"\r\n" + note;
    }
    return text;
}

// One tool over the cell under the mouse; its text is empty when there is nothing to add.
void TreeGrid::TrackTooltip(POINT p) {
    int column = -1;
    const RowId row = RowAt(p, &column);
    // The tool is rebuilt only when the cell under the mouse changes, so a tip that is showing is
    // not popped on every move.
    if (row == tipRow_ && column == tipColumn_) return;
    tipRow_ = row;
    tipColumn_ = column;
    tipText_ = TooltipTextAt(p);
    ::SendMessageW(tooltip_, TTM_POP, 0, 0);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = Handle();
    tool.uId = 1;
    // The single tool, id 1, is moved onto the cell. A zero rect when there is nothing to show
    // means no tip can trigger.
    tool.rect = row == kNoRow || tipText_.empty() ? RECT{0, 0, 0, 0} : CellRect(row, column);
    ::SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The rows are about to be replaced: no tip may show a text of theirs.
void TreeGrid::ForgetTooltip() {
    // Resetting the tracked cell makes the next mouse move rebuild the tool, even over the same
    // cell.
    tipRow_ = kNoRow;
    tipColumn_ = -1;
    tipText_.clear();
    ::SendMessageW(tooltip_, TTM_POP, 0, 0);
}

}  // namespace widgets
