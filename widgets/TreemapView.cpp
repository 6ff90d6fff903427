/*
 * Shows a treemap picture handed in as 32-bit pixels, with a two-ring outline around one
 * rectangle, and passes mouse, key and resize events to the callbacks given at creation.
 * SetPicture copies the pixels into a DIB section, which Paint blits and PixelAt reads colours
 * back from. SetOutline keeps the outlined rectangle with a name and a value, and
 * AccessibleDescription reports them for any child part. Resizes are debounced by a timer, so the
 * resized callback runs once the size has settled.
 */
#include "widgets/TreemapView.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstring>

#include "widgets/Panel.h"
#include "widgets/Tooltip.h"

namespace widgets {
namespace {

constexpr UINT_PTR kResizeTimer = 1;
constexpr UINT kResizeSettleMs = 150;  // a drag of the window's edge redraws once, at its end

}  // namespace

TreemapView::~TreemapView() {
    FreeBitmap();
}

void TreemapView::Create(HWND parent, const Bounds& bounds, TreemapEvents events) {
    events_ = std::move(events);
    CreateWindowOf(L"KsTreemapView", parent, L"", bounds, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

// The bitmap, the pointer into it and the size are cleared together, so PixelAt and Paint both see
// no picture.
void TreemapView::FreeBitmap() {
    bitmap_.Reset();
    bits_ = nullptr;
    width_ = height_ = 0;
}

// pixels must hold width * height values, top row first. They are copied, so the caller keeps
// ownership. A zero or negative size, or a failed allocation, leaves no picture, but the view is
// still repainted.
void TreemapView::SetPicture(int width, int height, const uint32_t* pixels) {
    FreeBitmap();
    if (width > 0 && height > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down, as the picture's rows are
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (bitmap_) {
            bits_ = static_cast<uint32_t*>(bits);
            std::memcpy(bits_, pixels, static_cast<size_t>(width) * height * sizeof(uint32_t));
            width_ = width;
            height_ = height;
        }
    }
    Invalidate();
}

void TreemapView::ClearPicture() {
    FreeBitmap();
    // Unlike SetPicture, clearing also drops the outline.
    outlined_ = false;
    Invalidate();
}

void TreemapView::SetOutline(const RECT* rect, const std::wstring& name,
                             const std::wstring& value) {
    // Counts as a change only when the outline appears or disappears, or its name changes. A new
    // rect or value alone sends no focus event to accessibility clients.
    const bool changed = (rect != nullptr) != outlined_ || name != outlineName_;
    outlined_ = rect != nullptr;
    if (rect) outline_ = *rect;
    outlineName_ = name;
    outlineValue_ = value;
    Invalidate();
    if (changed && outlined_ && ::GetFocus() == Handle()) NotifyAccessible(EVENT_OBJECT_FOCUS, 1);
}

void TreemapView::SetTooltip(const std::wstring& text) {
    if (text == tooltipText_) return;
    tooltipText_ = text;
    tooltip_ = AttachTooltip(Handle(), text, tooltip_);
}

uint32_t TreemapView::PixelAt(int x, int y) const {
    // Returns 0 outside the picture or when there is none. Otherwise it returns the pixel without
    // its top byte, in the DIB's byte order.
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return bits_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF;
}

void TreemapView::PaintBackground(HDC dc, const RECT& client) {
    FillSolid(dc, client, CurrentLook().pageBackground);
}

void TreemapView::Paint(HDC dc, const RECT&) {
    if (!bitmap_) return;
    const platform::MemoryDc source(dc);
    const platform::SelectedObject picture(source.Get(), bitmap_.Get());
    ::BitBlt(dc, 0, 0, width_, height_, source.Get(), 0, 0, SRCCOPY);
    if (!outlined_) return;
    // Two rings, white inside black, so the outline shows on every colour.
    RECT ring = outline_;
    ::FrameRect(dc, &ring, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::InflateRect(&ring, -1, -1);
    // A rect that is 2 pixels or less across loses its area when shrunk by one, so it gets only
    // the black ring.
    if (ring.right > ring.left && ring.bottom > ring.top)
        ::FrameRect(dc, &ring, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

void TreemapView::MouseMoved(int x, int y) {
    if (!tracking_) {
        // Asks for one WM_MOUSELEAVE per entry. tracking_ is cleared on leave, so the next move
        // asks again.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        tracking_ = ::TrackMouseEvent(&track) != FALSE;
    }
    if (events_.hover) events_.hover(x, y);
}

LRESULT TreemapView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
        case WM_MOUSEMOVE:
            MouseMoved(x, y);
            return 0;
        case WM_MOUSELEAVE:
            tracking_ = false;
            // (-1, -1) tells the hover callback that the mouse has left.
            if (events_.hover) events_.hover(-1, -1);
            return 0;
        case WM_LBUTTONDOWN:
            ::SetFocus(Handle());
            if (events_.click) events_.click(x, y);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (events_.doubleClick) events_.doubleClick(x, y);
            return 0;
        case WM_RBUTTONUP: {
            ::SetFocus(Handle());
            POINT screen{x, y};
            ::ClientToScreen(Handle(), &screen);
            if (events_.contextMenu) events_.contextMenu(x, y, screen);
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS;
        case WM_KEYDOWN:
            // Backspace goes only to zoomOut; any other key goes to otherKey.
            if (wParam == VK_BACK && events_.zoomOut)
                events_.zoomOut();
            else if (wParam != VK_BACK && events_.otherKey)
                events_.otherKey(wParam);
            return 0;
        case WM_SIZE:
            ::SetTimer(Handle(), kResizeTimer, kResizeSettleMs, nullptr);
            break;
        case WM_TIMER:
            if (wParam != kResizeTimer) break;
            ::KillTimer(Handle(), kResizeTimer);
            if (events_.resized) events_.resized(ClientRect().right, ClientRect().bottom);
            return 0;
        default:
            break;
    }
    return Control::OnMessage(message, wParam, lParam);
}

AccessibleFacts TreemapView::AccessibleDescription(LONG part) const {
    AccessibleFacts item = Control::AccessibleDescription(part);
    item.role = ROLE_SYSTEM_GRAPHIC;
    // The control itself, or any part while there is no outline, is reported only as a graphic. A
    // child part describes the outlined rectangle.
    if (part == CHILDID_SELF || !outlined_) return item;
    item.name = outlineName_;
    item.value = outlineValue_;
    item.state = STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE;
    if (::GetFocus() == Handle()) item.state |= STATE_SYSTEM_FOCUSED;
    item.screen = outline_;
    ::MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&item.screen), 2);
    return item;
}

}  // namespace widgets
