/*
 * Implements check boxes and radio buttons on one base that holds the state, paints the caption
 * and focus rectangle, and leaves the box or circle to DrawIndicator. State changes go through
 * SetCheckedQuietly, which repaints, raises the accessibility event and calls CheckedChanged.
 * SetChecked adds the click handler, and only on a real change. A radio button finds its group
 * among the sibling windows of its class under the same parent, mapped back to objects through
 * each window's user data.
 */
#include "widgets/CheckBox.h"

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/FocusNavigation.h"
#include "widgets/Gdiplus.h"
#include "widgets/Panel.h"

namespace widgets {
namespace {

// Create registers radio buttons under this name, and Group recognises siblings by it.
constexpr wchar_t kRadioClass[] = L"KsRadioButton";

}  // namespace

void CheckControl::Prepare(int tag, const FontSpec& font, bool checked) {
    tag_ = tag;
    font_ = font;
    checked_ = checked;
}

void CheckControl::SetCheckedQuietly(bool checked) {
    // CheckedChanged and the repaint run even without a change; the accessibility event is raised
    // only on a change.
    const bool changed = checked != checked_;
    checked_ = checked;
    CheckedChanged();
    Invalidate();
    if (changed) NotifyAccessible(EVENT_OBJECT_STATECHANGE, CHILDID_SELF);
}

void CheckControl::SetChecked(bool checked) {
    if (checked == checked_) return;
    SetCheckedQuietly(checked);
    // The base is called by name because the CheckBox and RadioButton overrides change the state
    // themselves, and calling them here would change it again.
    ClickableControl::PerformClick();
}

void CheckControl::Paint(HDC dc, const RECT& client) {
    const int box = Scale(13);
    const int top = (client.bottom - box) / 2;
    const std::wstring caption = Text();
    // Without a caption the indicator is centred and the focus rectangle goes round the whole
    // client.
    if (caption.empty()) {
        // Centred, so the focus rectangle round it keeps clear of it.
        const int left = (client.right - box) / 2;
        DrawIndicator(dc, {left, top, left + box, top + box});
        DrawFocusRectangle(dc, client);
        return;
    }
    DrawIndicator(dc, {0, top, box, top + box});
    // The caption starts 4 scaled pixels right of the box.
    RECT text{box + Scale(4), 0, client.right, client.bottom};
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, Enabled() ? CurrentLook().labelText : CurrentLook().buttonDisabledText);
    const platform::SelectedObject font(dc, GetFont(font_));
    ::DrawTextW(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // As on a Windows check box, the focus rectangle goes round the caption.
    RECT measured = text;
    ::DrawTextW(dc, caption.c_str(), -1, &measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    const int textTop = (client.bottom - height) / 2;
    // The rectangle reaches 2 scaled pixels beyond the caption at each side and one pixel above
    // and below the vertically centred text, then is cut to the client.
    RECT focus{text.left - Scale(2), textTop - 1, measured.right + Scale(2), textTop + height + 1};
    IntersectRect(&focus, &focus, &client);
    DrawFocusRectangle(dc, focus);
}

void CheckBox::Create(HWND parent, const std::wstring& caption, int tag, const Bounds& bounds,
                      const FontSpec& font, bool checked) {
    Prepare(tag, font, checked);
    CreateWindowOf(L"KsCheckBox", parent, caption, bounds, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

void CheckBox::PerformClick() {
    // A disabled box ignores the click.
    if (Enabled()) SetChecked(!Checked());
}

void CheckBox::DrawIndicator(HDC dc, const RECT& box) const {
    const Look& look = CurrentLook();
    FillSolid(dc, box, Hot() ? look.buttonHot : look.listBackground);
    FrameSolid(dc, box, look.buttonBorder);
    if (!Checked()) return;
    SmoothGraphics sg(dc);
    Gdiplus::Pen pen(ToGdiplus(look.buttonText), Scale(2) * 1.0f);
    const float w = static_cast<float>(box.right - box.left);
    const float x = static_cast<float>(box.left), y = static_cast<float>(box.top);
    // Both axes use the width, so the tick keeps its shape in the square box Paint passes.
    Gdiplus::PointF tick[] = {{x + w * 0.2f, y + w * 0.5f},
                              {x + w * 0.42f, y + w * 0.72f},
                              {x + w * 0.8f, y + w * 0.25f}};
    sg.g.DrawLines(&pen, tick, 3);
}

void RadioButton::Create(HWND parent, const std::wstring& caption, int tag, const Bounds& bounds,
                         const FontSpec& font, bool checked) {
    Prepare(tag, font, checked);
    // There is no WS_TABSTOP here; CheckedChanged runs once the window exists, so the whole
    // group's tab stops include this button.
    CreateWindowOf(kRadioClass, parent, caption, bounds, WS_CHILD | WS_VISIBLE);
    CheckedChanged();
}

std::vector<RadioButton*> RadioButton::Group() const {
    std::vector<RadioButton*> group;
    // The parent's children are walked in z-order, and every one whose class matches is taken.
    for (HWND sibling = ::GetWindow(::GetParent(Handle()), GW_CHILD); sibling;
         sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        ::GetClassNameW(sibling, cls, 32);
        if (lstrcmpW(cls, kRadioClass) != 0) continue;
        auto* member = static_cast<RadioButton*>(
            reinterpret_cast<Control*>(::GetWindowLongPtrW(sibling, GWLP_USERDATA)));
        if (member) group.push_back(member);
    }
    return group;
}

void RadioButton::Check() {
    if (Checked()) return;
    // The others are cleared quietly so their click handlers stay silent; only this button's
    // handler runs, through SetChecked.
    for (RadioButton* other : Group())
        if (other != this) other->SetCheckedQuietly(false);
    SetChecked(true);
}

// The checked button is the group's one tab stop; with none checked, the first is.
void RadioButton::CheckedChanged() {
    // Before the window exists there is no group to search; Create calls this again afterwards.
    if (!Handle()) return;
    const std::vector<RadioButton*> group = Group();
    bool anyChecked = false;
    for (const RadioButton* member : group) anyChecked = anyChecked || member->Checked();
    for (RadioButton* member : group)
        member->SetTabStop(anyChecked ? member->Checked() : member == group.front());
}

void RadioButton::MoveInGroup(bool backwards) {
    std::vector<HWND> windows;
    const std::vector<RadioButton*> group = Group();
    for (const RadioButton* member : group) windows.push_back(member->Handle());
    HWND next = NextInGroup(windows, Handle(), backwards);
    // A null result, or this button itself, means there is nowhere to move.
    if (!next || next == Handle()) return;
    // An arrow key is keyboard use, so focus rectangles are turned on for the target.
    ShowFocusRectangles(next);
    ::SetFocus(next);
    for (RadioButton* member : group)
        if (member->Handle() == next) member->Check();
}

LRESULT RadioButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // DLGC_WANTARROWS lets arrow keys reach this handler, and they are consumed so the base never
    // sees them.
    if (message == WM_KEYDOWN && IsArrowKey(wParam)) {
        MoveInGroup(ArrowGoesBack(wParam));
        return 0;
    }
    return CheckControl::OnMessage(message, wParam, lParam);
}

void RadioButton::PerformClick() {
    if (Enabled()) Check();
}

void RadioButton::DrawIndicator(HDC dc, const RECT& box) const {
    const Look& look = CurrentLook();
    SmoothGraphics sg(dc);
    const auto x = static_cast<float>(box.left), y = static_cast<float>(box.top);
    // One pixel less so the one-pixel rim stays inside the box.
    const auto w = static_cast<float>(box.right - box.left - 1);
    Gdiplus::SolidBrush face(ToGdiplus(Hot() ? look.buttonHot : look.listBackground));
    sg.g.FillEllipse(&face, x, y, w, w);
    Gdiplus::Pen rim(ToGdiplus(look.buttonBorder), 1.0f);
    sg.g.DrawEllipse(&rim, x, y, w, w);
    if (!Checked()) return;
    Gdiplus::SolidBrush dot(ToGdiplus(look.buttonText));
    // The dot is 44% of the diameter, centred because 0.28 + 0.44 + 0.28 = 1.
    sg.g.FillEllipse(&dot, x + w * 0.28f, y + w * 0.28f, w * 0.44f, w * 0.44f);
}

AccessibleFacts CheckControl::AccessibleDescription(LONG part) const {
    AccessibleFacts item = ClickableControl::AccessibleDescription(part);
    if (part != CHILDID_SELF) return item;
    // Both kinds share this class, so the dialog code tells them apart.
    const bool radio = (DialogCode() & DLGC_RADIOBUTTON) != 0;
    item.role = radio ? ROLE_SYSTEM_RADIOBUTTON : ROLE_SYSTEM_CHECKBUTTON;
    // A checked check box gets the first action name; a radio button or an unchecked box gets the
    // second.
    item.action = checked_ && !radio ? L"取消选中" : L"选中";
    if (checked_) item.state |= STATE_SYSTEM_CHECKED;
    return item;
}

}  // namespace widgets
