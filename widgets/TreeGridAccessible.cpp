// The grid as screen readers see it: an outline (a list when no row has rows below it) whose
// parts are the rows shown, in display order, numbered from 1. A row's name is its first
// cell; its description the other visible cells that show a text, with their headers, as the
// screen shows them; an outline row's value its level, as the system's tree view gives it.
#include <algorithm>
#include <climits>

#include "widgets/TreeGrid.h"

namespace widgets {

bool TreeGrid::Flat() const {
    return rows_->TotalCount() == rows_->ChildCount(kNoRow);
}

RowId TreeGrid::RowOfPart(LONG part) const {
    if (part <= 0 || Updating()) return kNoRow;
    return visible_->At(static_cast<uint32_t>(part - 1));
}

LONG TreeGrid::PartOfRow(RowId row) const {
    const uint32_t index = row == kNoRow ? VisibleRows::kNotVisible : visible_->IndexOf(row);
    if (index == VisibleRows::kNotVisible || index >= static_cast<uint32_t>(LONG_MAX))
        return kNoAccessiblePart;
    return static_cast<LONG>(index) + 1;
}

LONG TreeGrid::AccessibleChildCount() const {
    // While updating the owner may be writing the rows: nothing is asked of it.
    if (Updating()) return 0;
    return static_cast<LONG>(std::min<uint32_t>(visible_->Count(), LONG_MAX - 1));
}

LONG TreeGrid::AccessibleFocus() const {
    const LONG part = PartOfRow(focused_);
    return part == kNoAccessiblePart || Updating() ? CHILDID_SELF : part;
}

LONG TreeGrid::AccessibleSelection() const {
    return Updating() ? kNoAccessiblePart : PartOfRow(selected_);
}

LONG TreeGrid::AccessiblePartAt(POINT client) const {
    const LONG part = PartOfRow(RowAt(client));
    return part == kNoAccessiblePart ? CHILDID_SELF : part;
}

std::wstring TreeGrid::RowDescription(RowId row) const {
    std::wstring text;
    for (const int column : columns_.VisibleOrder()) {
        // A bar, or a share the root has not, shows no text: nothing to read.
        const std::wstring cell = column == 0 ? std::wstring() : owner_->CellText(row, column);
        if (cell.empty()) continue;
        if (!text.empty()) text += L"，";
        text += columns_[column].caption + L"：" + cell;
    }
    const RowMark mark = owner_->Mark(row);
    const std::wstring note = owner_->RowNote(row);
    for (const std::wstring* extra : {&mark.word, &note})
        if (!extra->empty()) text += (text.empty() ? L"" : L"，") + *extra;
    return text;
}

AccessibleFacts TreeGrid::AccessibleDescription(LONG part) const {
    AccessibleFacts item = Control::AccessibleDescription(part);
    const bool flat = !Updating() && Flat();
    if (part == CHILDID_SELF) {
        item.role = flat ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_OUTLINE;
        return item;
    }
    const RowId row = RowOfPart(part);
    if (row == kNoRow) return item;
    item.role = flat ? ROLE_SYSTEM_LISTITEM : ROLE_SYSTEM_OUTLINEITEM;
    item.name = owner_->CellText(row, 0);
    item.description = RowDescription(row);
    if (!flat) item.value = std::to_wstring(LevelOf(*rows_, row));
    item.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (row == selected_) item.state |= STATE_SYSTEM_SELECTED;
    if (row == focused_ && ::GetFocus() == Handle()) item.state |= STATE_SYSTEM_FOCUSED;
    const uint32_t index = static_cast<uint32_t>(part - 1);
    if (index < top_ || index - top_ >= std::max<uint32_t>(FullRows(), 1))
        item.state |= STATE_SYSTEM_OFFSCREEN;
    if (rows_->ChildCount(row) > 0) {
        const bool expanded = rows_->Expanded(row);
        item.state |= expanded ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
        item.action = expanded ? L"折叠" : L"展开";
    } else {
        item.action = owner_->RowActionName(row);
    }
    // Where the row is, or would be if scrolled to, across the client area.
    const RECT client = ClientRect();
    const int64_t top = headerHeight_ + (int64_t{index} - top_) * rowHeight_;
    const int clampedTop = static_cast<int>(std::clamp<int64_t>(top, INT_MIN / 2, INT_MAX / 2));
    item.screen = RECT{client.left, clampedTop, client.right, clampedTop + rowHeight_};
    ::MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&item.screen), 2);
    return item;
}

bool TreeGrid::AccessibleDoDefaultAction(LONG part) {
    const RowId row = RowOfPart(part);
    if (row == kNoRow || !Enabled()) return false;
    if (rows_->ChildCount(row) > 0) {
        SetExpanded(row, !rows_->Expanded(row));
        return true;
    }
    if (owner_->RowActionName(row).empty()) return false;
    owner_->RowActivated(row);
    return true;
}

bool TreeGrid::AccessibleSelect(LONG part, LONG flags) {
    const RowId row = RowOfPart(part);
    if (row == kNoRow || !(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))) return false;
    if (flags & SELFLAG_TAKEFOCUS) ::SetFocus(Handle());
    ScrollIntoView(row);
    FocusAndSelect(row);
    return true;
}

// The reader follows the keyboard: the focused row when it moves, and on entering the grid.
void TreeGrid::NotifyFocusedRow() const {
    if (Updating() || ::GetFocus() != Handle()) return;
    const LONG part = PartOfRow(focused_);
    if (part != kNoAccessiblePart) NotifyAccessible(EVENT_OBJECT_FOCUS, part);
}

}  // namespace widgets
