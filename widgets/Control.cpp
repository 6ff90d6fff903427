/*
 * Base for the owner-drawn windows. One class procedure routes every message to the Control whose
 * pointer sits in the window's user data, stored on WM_NCCREATE from the create parameters.
 * OnMessage paints through a memory bitmap, background first and then Paint; it also tracks the
 * hot state, answers accessibility queries and colours system list and edit children.
 * ClickableControl adds mouse capture, Space, Enter and BM_CLICK handling, each ending in
 * PerformClick. The current look, the error reporter and a brush cache are shared by all controls,
 * and an exception from a handler goes to the reporter while the message returns 0.
 */
#include "widgets/Control.h"

#include <windowsx.h>

#include <map>

#include "platform/Win32Owners.h"
#include "widgets/Accelerators.h"
#include "widgets/Dpi.h"
#include "widgets/FocusNavigation.h"
#include "widgets/Fonts.h"
#include "widgets/Panel.h"
#include "widgets/SystemLook.h"

namespace widgets {
namespace {

std::function<void(const std::exception&)> errorReporter;
// Null means DefaultLook, unless high contrast is on.
const Look* currentLook = nullptr;

// The system's list and edit boxes in the look's colours; one brush per colour, kept.
LRESULT ListColours(HDC dc) {
    // Brushes are kept for the life of the process and reused, one per distinct background colour.
    static std::map<Colour, HBRUSH> brushes;
    const Look& look = CurrentLook();
    ::SetTextColor(dc, look.listText);
    ::SetBkColor(dc, look.listBackground);
    // try_emplace inserts a null entry only the first time a colour is seen, and the brush is
    // created just then.
    auto [it, added] = brushes.try_emplace(look.listBackground, nullptr);
    if (added) it->second = ::CreateSolidBrush(look.listBackground);
    return reinterpret_cast<LRESULT>(it->second);
}

}  // namespace

void SetErrorReporter(std::function<void(const std::exception&)> reporter) {
    errorReporter = std::move(reporter);
}

void ReportError(const std::exception& error) {
    if (errorReporter) errorReporter(error);
}

bool FollowDpi(HWND window, int oldDpi) {
    // The class's procedure: tooltips subclass the window's own.
    const auto procedure = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(window, GCLP_WNDPROC));
    auto* self = reinterpret_cast<Control*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // The class procedure and the user data must both match before the window is treated as a
    // Control; only such windows return true.
    if (procedure == &Control::WindowProc && self) {
        self->DpiChanged(oldDpi);
        self->Invalidate();
        return true;
    }
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    // Any other window that has a font gets a rescaled one, and TRUE makes it redraw.
    if (font)
        ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(RescaledFont(font)), TRUE);
    return false;
}

const Look& CurrentLook() {
    // High contrast overrides any look that was set.
    if (HighContrast()) return SystemColourLook();
    return currentLook ? *currentLook : DefaultLook();
}

void SetCurrentLook(const Look& look) {
    // Only the pointer is kept, so the look must outlive its use.
    currentLook = &look;
}

Control::~Control() {
    DisconnectAccessible();
    // The user data is cleared first, so messages sent during DestroyWindow reach DefWindowProc
    // through WindowProc's null check instead of this object.
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
}

void Control::RegisterClass(const wchar_t* className, LPCWSTR cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // An existing class is kept as it is, so the first registration's cursor holds for every later
    // window.
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), className, &wc)) return;
    // CS_DBLCLKS makes a fast second click arrive as WM_LBUTTONDBLCLK, which ClickableControl
    // treats as another press.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Control::WindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, cursor);
    wc.lpszClassName = className;
    ::RegisterClassExW(&wc);
}

void Control::CreateWindowOf(const wchar_t* className, HWND parent, const std::wstring& text,
                             const Bounds& b, DWORD style, DWORD exStyle) {
    RegisterClass(className);
    // Bounds are in unscaled units. this goes in as the create parameter that WindowProc picks up
    // on WM_NCCREATE.
    hwnd_ = ::CreateWindowExW(exStyle, className, text.c_str(), style | WS_CLIPSIBLINGS, Scale(b.x),
                              Scale(b.y), Scale(b.width), Scale(b.height), parent, nullptr,
                              ::GetModuleHandleW(nullptr), this);
}

void Control::SetText(const std::wstring& text) {
    ::SetWindowTextW(hwnd_, text.c_str());
}

std::wstring Control::Text() const {
    // One extra character for the terminator; the string is then cut to the count actually copied.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Control::SetVisible(bool visible) {
    // Focus is passed on before hiding, so it never stays on a hidden window; SW_SHOWNA shows
    // without activating.
    if (!visible) PassFocusOn(hwnd_);
    ::ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

bool Control::Visible() const {
    // Reads the window's own visible bit, so a hidden parent does not change the answer.
    return (::GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::SetEnabled(bool enabled) {
    if (!enabled) PassFocusOn(hwnd_);
    ::EnableWindow(hwnd_, enabled);
}

bool Control::Enabled() const {
    return ::IsWindowEnabled(hwnd_) != 0;
}

void Control::SetTabStop(bool stop) {
    const LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
    ::SetWindowLongW(hwnd_, GWL_STYLE, stop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

void Control::SetPixelBounds(const RECT& r) {
    ::MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

RECT Control::ClientRect() const {
    RECT r{};
    ::GetClientRect(hwnd_, &r);
    return r;
}

void Control::Invalidate() const {
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

AccessibleFacts Control::AccessibleDescription(LONG part) const {
    AccessibleFacts item;
    if (part != CHILDID_SELF) return item;
    item.role = AccessibleRole();
    const std::wstring caption = Text();
    item.name = CaptionWithoutAccelerator(caption);
    // AcceleratorOf gives 0 when the caption has no accelerator, and then no shortcut is set.
    if (const wchar_t letter = AcceleratorOf(caption))
        item.shortcut = std::wstring(L"Alt+") + letter;
    const LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
    if (!::IsWindowVisible(hwnd_)) item.state |= STATE_SYSTEM_INVISIBLE;
    if (!Enabled()) item.state |= STATE_SYSTEM_UNAVAILABLE;
    if (style & WS_TABSTOP) item.state |= STATE_SYSTEM_FOCUSABLE;
    if (::GetFocus() == hwnd_) item.state |= STATE_SYSTEM_FOCUSED;
    if (item.role == ROLE_SYSTEM_STATICTEXT) item.state |= STATE_SYSTEM_READONLY;
    ::GetWindowRect(hwnd_, &item.screen);
    return item;
}

void Control::NotifyAccessible(DWORD event, LONG part) const {
    ::NotifyWinEvent(event, hwnd_, OBJID_CLIENT, part);
}

LRESULT Control::AnswerGetObject(WPARAM flags, LPARAM object) {
    // The id is a DWORD however wide lParam is.
    if (static_cast<LONG>(static_cast<DWORD>(object)) != OBJID_CLIENT)
        return ::DefWindowProcW(hwnd_, WM_GETOBJECT, flags, object);
    // The object is made on the first query and kept until DisconnectAccessible.
    if (!accessible_) accessible_ = new Accessible(*this);
    return AccessibleResult(*accessible_, flags);
}

void Control::DisconnectAccessible() {
    if (!accessible_) return;
    // It is disconnected from this control before the control's own reference is released.
    accessible_->Disconnect();
    accessible_->Release();
    accessible_ = nullptr;
}

void Control::PaintBackground(HDC dc, const RECT&) {
    PaintParentBackground(dc);
}

void Control::PaintParentBackground(HDC dc) const {
    HWND parent = ::GetParent(hwnd_);
    // A nonzero answer means the parent painted its background into dc; otherwise the page colour
    // is used.
    if (!parent || !::SendMessageW(parent, kPaintBackground, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(hwnd_))) {
        FillSolid(dc, ClientRect(), CurrentLook().pageBackground);
    }
}

void Control::DrawFocusRectangle(HDC dc, const RECT& area) const {
    // Nothing is drawn unless this window has focus and focus rectangles are shown for it.
    if (::GetFocus() != hwnd_ || !FocusRectanglesShown(hwnd_)) return;
    // The dotted pattern takes the DC's colours: black and white give the classic rectangle.
    const COLORREF text = ::SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = ::SetBkColor(dc, RGB(255, 255, 255));
    ::DrawFocusRect(dc, &area);
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, back);
}

// The child's rectangle is mapped into this window's client coordinates, and the viewport is
// shifted by it: a child at (20, 30) moves the origin by (-20, -30), so this window's pixel (20,
// 30) lands on the child's (0, 0).
void Control::PaintChildBackground(HDC dc, HWND child) {
    RECT childRect{};
    ::GetWindowRect(child, &childRect);
    ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&childRect), 2);
    POINT old{};
    ::OffsetViewportOrgEx(dc, -childRect.left, -childRect.top, &old);
    RECT client = ClientRect();
    // This window's whole background is painted, and only the part under the child lands in the
    // child's DC.
    PaintBackground(dc, client);
    ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

void Control::PaintBuffered() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd_, &ps);
    RECT client = ClientRect();
    const int w = client.right, h = client.bottom;
    // A zero-size client skips the bitmap entirely.
    if (w > 0 && h > 0) {
        const platform::MemoryDc memory(dc);
        // The bitmap matches the window's DC, since a fresh memory DC holds only a monochrome
        // bitmap.
        const platform::GdiObject<HBITMAP> bitmap(::CreateCompatibleBitmap(dc, w, h));
        const platform::SelectedObject picture(memory.Get(), bitmap.Get());
        PaintBackground(memory.Get(), client);
        Paint(memory.Get(), client);
        ::BitBlt(dc, 0, 0, w, h, memory.Get(), 0, 0, SRCCOPY);
    }
    ::EndPaint(hwnd_, &ps);
}

void Control::TrackHot(UINT message) {
    // Leave tracking is requested once per entry; WM_MOUSELEAVE ends it, so the next move requests
    // it again.
    if (message == WM_MOUSEMOVE && !hot_) {
        hot_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        ::TrackMouseEvent(&track);
        HotChanged();
    } else if (message == WM_MOUSELEAVE && hot_) {
        hot_ = false;
        HotChanged();
    }
}

LRESULT Control::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintBuffered();
            return 0;
        case WM_ERASEBKGND:
            // Returning 1 reports the background as erased, leaving all painting to PaintBuffered.
            return 1;
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLOREDIT:
            return ListColours(reinterpret_cast<HDC>(wParam));
        case kPaintBackground:
            PaintChildBackground(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
            return 1;
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
            TrackHot(message);
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_UPDATEUISTATE:
            Invalidate();  // the focus rectangle comes or goes
            break;
        case WM_GETOBJECT:
            return AnswerGetObject(wParam, lParam);
        case WM_NCDESTROY:
            // This is the window's last message, so the accessible object is cut off from the
            // control here.
            DisconnectAccessible();
            break;
        case WM_SETTEXT:
        case WM_ENABLE: {
            // Default handling runs first so the new text or enabled state is in place before the
            // repaint.
            const LRESULT result = ::DefWindowProcW(hwnd_, message, wParam, lParam);
            Invalidate();
            return result;
        }
        default:
            break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Control::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Control*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Control*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages before WM_NCCREATE find no pointer and get default handling.
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // Exceptions never leave the window procedure.
    try {
        return self->OnMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        ReportError(error);
        return 0;
    }
}

AccessibleFacts ClickableControl::AccessibleDescription(LONG part) const {
    AccessibleFacts item = Control::AccessibleDescription(part);
    if (part != CHILDID_SELF) return item;
    item.action = L"按下";
    item.state |= STATE_SYSTEM_FOCUSABLE;
    if (Pressed()) item.state |= STATE_SYSTEM_PRESSED;
    return item;
}

bool ClickableControl::AccessibleDoDefaultAction(LONG part) {
    if (part != CHILDID_SELF || !Enabled()) return false;
    // Posting makes the click run later on the window's thread, after the accessibility call has
    // returned.
    return ::PostMessageW(Handle(), BM_CLICK, 0, 0) != 0;
}

void ClickableControl::PerformClick() {
    if (onClick_ && Enabled()) onClick_();
}

bool ClickableControl::KeyDown(WPARAM key, LPARAM flags) {
    // Bit 30 is the key's previous state, set on auto-repeat.
    const bool repeated = (flags & (1 << 30)) != 0;
    const UINT code = DialogCode();
    // Space only presses; the click comes on key up. Enter clicks at once, but only for push
    // buttons.
    if (key == VK_SPACE && (code & DLGC_BUTTON)) {
        if (!repeated) {
            spacePressed_ = true;
            Invalidate();
        }
        return true;
    }
    if (key == VK_RETURN && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (!repeated) PerformClick();
        return true;
    }
    return false;
}

LRESULT ClickableControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Capture makes the release arrive even outside the control, but it clicks only inside
            // the client.
            if (FocusOnClick()) ::SetFocus(Handle());
            pressed_ = true;
            ::SetCapture(Handle());
            Invalidate();
            return 0;
        case WM_LBUTTONUP: {
            // A release without a press on this control does nothing.
            if (!pressed_) return 0;
            pressed_ = false;
            ::ReleaseCapture();
            Invalidate();
            RECT r = ClientRect();
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (::PtInRect(&r, p)) PerformClick();
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Losing capture cancels the press with no click.
            pressed_ = false;
            Invalidate();
            break;
        case BM_CLICK:
            PerformClick();
            return 0;
        case WM_GETDLGCODE:
            return DialogCode();
        case WM_KEYDOWN:
            if (KeyDown(wParam, lParam)) return 0;
            break;
        case WM_KEYUP:
            // A Space release clicks only if this control saw the Space press.
            if (wParam != VK_SPACE || !spacePressed_) break;
            spacePressed_ = false;
            Invalidate();
            PerformClick();
            return 0;
        case WM_KILLFOCUS:
            // Losing focus drops a pending Space press, so no click follows.
            spacePressed_ = false;
            break;
        default:
            break;
    }
    return Control::OnMessage(message, wParam, lParam);
}

}  // namespace widgets
