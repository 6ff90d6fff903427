#include "widgets/FindBar.h"

#include <commctrl.h>

#include <algorithm>

#include "widgets/Dpi.h"
#include "widgets/Fonts.h"

namespace widgets {
namespace {

constexpr int kRow1 = 8, kRow2 = 36, kButtonWidth = 80, kGap = 8;
constexpr int kPatternLeft = 78, kFoldersWidth = 96;
constexpr const wchar_t* kUnits[] = {L"字节", L"KB", L"MB", L"GB"};
// The digits a minimum size may have; its meaning is the owner's.
constexpr int kMinimumDigits = 15;

// A box as tall as a line of the bar's font and a margin.
int BoxHeight(const FontSpec& font) {
    return MeasureText(font, L"名称").cy + Scale(6);
}

SYSTEMTIME DayAt(WORD year, WORD month, WORD day) {
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    return t;
}

}  // namespace

void FindBar::Create(HWND parent, const Bounds& bounds, const FontSpec& font, Events events) {
    font_ = font;
    events_ = std::move(events);
    Panel::Create(parent, L"查找", bounds, &PanelColour, false);
    boxHeight_ = BoxHeight(font_);
    HWND bar = Handle();
    const Label::Style plain{font_, std::nullopt, false};
    // Created in reading order, which is the order Tab follows.
    patternLabel_.Create(bar, L"名称：", 10, kRow1 + 3, plain);
    pattern_ = CreateBox(WC_EDITW, ES_AUTOHSCROLL | WS_BORDER, {kPatternLeft, kRow1, 300, 0});
    folders_.Create(bar, L"包括文件夹", 0, {400, kRow1 + 1, kFoldersWidth, 18}, font_, false);
    find_.Create(bar, L"查找", ButtonGlyph::Magnifier, {500, kRow1 - 2, kButtonWidth, 26}, font_);
    cancel_.Create(bar, L"取消", ButtonGlyph::Cross, {590, kRow1 - 2, kButtonWidth, 26}, font_);
    minimumLabel_.Create(bar, L"最小大小：", 10, kRow2 + 3, plain);
    minimum_ = CreateBox(WC_EDITW, ES_NUMBER | ES_RIGHT | WS_BORDER, {kPatternLeft, kRow2, 90, 0});
    ::SendMessageW(minimum_, EM_SETLIMITTEXT, kMinimumDigits, 0);
    unit_ = CreateBox(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL,
                      {kPatternLeft + 94, kRow2, 64, 4 * 18});
    for (const wchar_t* unit : kUnits)
        ::SendMessageW(unit_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(unit));
    ::SendMessageW(unit_, CB_SETCURSEL, 2, 0);  // MB: what a search for space is counted in
    datesLabel_.Create(bar, L"修改日期：", 258, kRow2 + 3, plain);
    from_ = CreateDayBox(fromChecked_, L"从", 326, kRow2);
    to_ = CreateDayBox(toChecked_, L"至", 480, kRow2);
    examplesLabel_.Create(bar, L"例：*.iso;*.zip  re:^IMG_\\d+\\.jpg$", 630, kRow2 + 3,
                          {font_, RGB(110, 110, 110), false});
    find_.OnClick([this] { events_.find(); });
    cancel_.OnClick([this] { events_.cancel(); });
}

// Bounds at 96 DPI; the height is added to the text boxes' own.
HWND FindBar::CreateBox(const wchar_t* className, DWORD style, const Bounds& b) {
    HWND box =
        ::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, Scale(b.x),
                          Scale(b.y), Scale(b.width), boxHeight_ + Scale(b.height), Handle(),
                          nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont(font_)), FALSE);
    return box;
}

// A day box behind a check box of its own: off at first, no limit that way. The days offered
// are the ones a last-write time can hold.
HWND FindBar::CreateDayBox(CheckBox& check, const wchar_t* caption, int left, int top) {
    check.Create(Handle(), caption, 0, {left, top + 1, 34, 18}, font_, false);
    HWND box = CreateBox(DATETIMEPICK_CLASSW, DTS_SHORTDATEFORMAT, {left + 34, top, 110, 0});
    ::SendMessageW(box, DTM_SETMCFONT, reinterpret_cast<WPARAM>(GetFont(font_)), FALSE);
    SYSTEMTIME span[2] = {DayAt(1980, 1, 1), DayAt(2115, 12, 31)};
    ::SendMessageW(box, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(span));
    ::EnableWindow(box, FALSE);
    check.OnClick([&check, box] { ::EnableWindow(box, check.Checked()); });
    return box;
}

int FindBar::Unit() const {
    const LRESULT chosen = ::SendMessageW(unit_, CB_GETCURSEL, 0, 0);
    return chosen == CB_ERR ? 0 : static_cast<int>(chosen);
}

std::wstring FindBar::TextOf(HWND box) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::optional<scan::CivilTime> FindBar::DayOf(const CheckBox& check, HWND box) {
    SYSTEMTIME t{};
    if (!check.Checked() ||
        ::SendMessageW(box, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t)) != GDT_VALID)
        return std::nullopt;
    return scan::CivilTime{t.wYear, t.wMonth, t.wDay, 0, 0, 0};
}

void FindBar::SetSearching(bool searching) {
    find_.SetEnabled(!searching);
}

void FindBar::FocusPattern() const {
    ::SetFocus(pattern_);
    ::SendMessageW(pattern_, EM_SETSEL, 0, -1);
}

bool FindBar::HandleKey(const MSG& m) {
    if (m.message != WM_KEYDOWN || !Visible() || !::IsChild(Handle(), m.hwnd)) return false;
    // Ctrl+A selects a box's whole text, as in the system's newer edit boxes.
    if (m.wParam == 'A' && ::GetKeyState(VK_CONTROL) < 0 &&
        (m.hwnd == pattern_ || m.hwnd == minimum_)) {
        ::SendMessageW(m.hwnd, EM_SETSEL, 0, -1);
        return true;
    }
    if (m.wParam != VK_RETURN && m.wParam != VK_ESCAPE) return false;
    // The buttons answer Enter themselves; a dropped list closes first.
    if (m.hwnd == find_.Handle() || m.hwnd == cancel_.Handle()) return false;
    if (m.hwnd == unit_ && ::SendMessageW(unit_, CB_GETDROPPEDSTATE, 0, 0)) return false;
    if (m.wParam == VK_ESCAPE)
        events_.cancel();
    else if (find_.Enabled())
        events_.find();
    return true;
}

void FindBar::DpiChanged(int) {
    boxHeight_ = BoxHeight(font_);
    Layout();
}

// The pattern box takes the width the buttons leave; the buttons keep to the right edge.
void FindBar::Layout() {
    const RECT client = ClientRect();
    const int button = Scale(kButtonWidth), gap = Scale(kGap);
    const int cancelLeft = client.right - gap - button, findLeft = cancelLeft - gap - button;
    const int foldersLeft = findLeft - Scale(16) - Scale(kFoldersWidth);
    const int top = Scale(kRow1 - 2), height = Scale(26);
    cancel_.SetPixelBounds({cancelLeft, top, cancelLeft + button, top + height});
    find_.SetPixelBounds({findLeft, top, findLeft + button, top + height});
    const int checkTop = Scale(kRow1 + 1);
    folders_.SetPixelBounds(
        {foldersLeft, checkTop, foldersLeft + Scale(kFoldersWidth), checkTop + Scale(18)});
    const int patternLeft = Scale(kPatternLeft);
    ::MoveWindow(pattern_, patternLeft, Scale(kRow1),
                 std::max(Scale(120), foldersLeft - gap - patternLeft), boxHeight_, TRUE);
}

LRESULT FindBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && pattern_) Layout();
    return Panel::OnMessage(message, wParam, lParam);
}

}  // namespace widgets
