// Base of our own controls: a Win32 child window whose window text is its caption, drawn
// double-buffered by the C++ object behind it.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>

#include "widgets/Accessible.h"
#include "widgets/Theme.h"

namespace widgets {

// Sent by a control to its parent: paint your background under me into this DC
// (wParam: HDC in the child's coordinates, lParam: the child's HWND). Lets controls look
// transparent on gradients and coloured panels.
constexpr UINT kPaintBackground = WM_APP + 0x100;

// Bounds at 96 DPI; scaled when the window is created.
struct Bounds {
    int x = 0, y = 0, width = 0, height = 0;
};

// Errors escaping a handler end up here: the application's default error report.
void SetErrorReporter(std::function<void(const std::exception&)> reporter);
void ReportError(const std::exception& error);

// After a change of DPI (RescaleChildren): our control follows with DpiChanged, a system
// control takes its font at the new size. True for our controls, whose children are ours.
bool FollowDpi(HWND window, int oldDpi);

// The look drawn: the system's colours in high contrast, else the chosen look.
const Look& CurrentLook();
void SetCurrentLook(const Look& look);  // the caller repaints

class Control {
  public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    HWND Handle() const { return hwnd_; }
    void SetText(const std::wstring& text);
    std::wstring Text() const;
    // Hiding or disabling the control that has the keyboard focus passes the focus on.
    void SetVisible(bool visible);
    bool Visible() const;
    void SetEnabled(bool enabled);
    bool Enabled() const;
    void SetTabStop(bool stop);
    void SetPixelBounds(const RECT& rect);  // device pixels, in the parent's client area
    RECT ClientRect() const;
    void Invalidate() const;
    // Sizes of its own kept in device pixels follow the new DPI; it has been moved already.
    virtual void DpiChanged(int /*oldDpi*/) {}

    // What screen readers learn (widgets/Accessible.h), of the control itself (CHILDID_SELF)
    // or of a part, numbered 1 ... AccessibleChildCount(). The base describes a client area
    // named by its caption, with the window's states; each kind says what it is.
    virtual AccessibleFacts AccessibleDescription(LONG part) const;
    virtual LONG AccessibleRole() const { return ROLE_SYSTEM_CLIENT; }
    virtual LONG AccessibleChildCount() const { return 0; }
    // The part that has the focus while the control has it, and the selected one.
    virtual LONG AccessibleFocus() const { return CHILDID_SELF; }
    virtual LONG AccessibleSelection() const { return kNoAccessiblePart; }
    virtual LONG AccessiblePartAt(POINT) const { return CHILDID_SELF; }
    virtual bool AccessibleDoDefaultAction(LONG) { return false; }
    virtual bool AccessibleSelect(LONG, LONG) { return false; }

  protected:
    static void RegisterClass(const wchar_t* className, LPCWSTR cursor = IDC_ARROW);
    void CreateWindowOf(const wchar_t* className, HWND parent, const std::wstring& text,
                        const Bounds& bounds, DWORD style = WS_CHILD | WS_VISIBLE,
                        DWORD exStyle = 0);

    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The control's own background (containers) and then its content.
    virtual void PaintBackground(HDC dc, const RECT& client);
    virtual void Paint(HDC, const RECT&) {}
    void PaintParentBackground(HDC dc) const;
    // The dotted focus rectangle, while the control has the keyboard focus.
    void DrawFocusRectangle(HDC dc, const RECT& area) const;
    bool Hot() const { return hot_; }
    virtual void HotChanged() { Invalidate(); }
    // Tells readers of a change in the control or a part (EVENT_OBJECT_FOCUS, ...).
    void NotifyAccessible(DWORD event, LONG part) const;

  private:
    friend bool FollowDpi(HWND window, int oldDpi);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PaintBuffered();
    void PaintChildBackground(HDC dc, HWND child);
    void TrackHot(UINT message);
    LRESULT AnswerGetObject(WPARAM flags, LPARAM object);
    void DisconnectAccessible();

    HWND hwnd_ = nullptr;
    bool hot_ = false;
    Accessible* accessible_ = nullptr;  // made when a reader first asks
};

// A control that acts on a left click, on BM_CLICK (automation), on PerformClick and, when
// focused, on the keys of its kind: Space for every button, Enter for push buttons.
class ClickableControl : public Control {
  public:
    void OnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
    virtual void PerformClick();

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Pressed() const { return pressed_ || spacePressed_; }
    // Its kind, as WM_GETDLGCODE tells it; a push button unless overridden.
    virtual UINT DialogCode() const { return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON; }
    // Whether a click also gives it the keyboard focus, as it does a Windows button.
    virtual bool FocusOnClick() const { return true; }
    // A push button, pressed through BM_CLICK posted, so that a reader never waits on what
    // the click opens.
    LONG AccessibleRole() const override { return ROLE_SYSTEM_PUSHBUTTON; }
    AccessibleFacts AccessibleDescription(LONG part) const override;
    bool AccessibleDoDefaultAction(LONG part) override;

  private:
    bool KeyDown(WPARAM key, LPARAM flags);

    std::function<void()> onClick_;
    bool pressed_ = false;
    bool spacePressed_ = false;  // pressed with Space: clicks when Space is released
};

}  // namespace widgets
