// The treemap page's picture: shows the 32-bit picture its owner hands it, outlines one
// rectangle, and tells the owner where the pointer is and what the user did there. It knows
// nothing of the tree: the owner maps points to entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Win32Owners.h"
#include "widgets/Control.h"

namespace widgets {

struct TreemapEvents {
    std::function<void(int x, int y)> hover;  // client pixels; (-1, -1) when the pointer left
    std::function<void(int x, int y)> click;
    std::function<void(int x, int y)> doubleClick;
    std::function<void(int x, int y, POINT screen)> contextMenu;
    std::function<void()> zoomOut;                       // Backspace
    std::function<void(WPARAM key)> otherKey;            // any other key pressed
    std::function<void(int width, int height)> resized;  // once the size has settled
};

class TreemapView : public Control {
  public:
    ~TreemapView() override;
    void Create(HWND parent, const Bounds& bounds, TreemapEvents events);
    // Top-down rows of 0x00RRGGBB; the view keeps its own copy.
    void SetPicture(int width, int height, const uint32_t* pixels);
    void ClearPicture();
    bool HasPicture() const { return static_cast<bool>(bitmap_); }
    // The rectangle to outline, in picture pixels (nullptr for none), and what a reader hears
    // of it: the outline is the view's one accessible part.
    void SetOutline(const RECT* rect, const std::wstring& name = {},
                    const std::wstring& value = {});
    void SetTooltip(const std::wstring& text);
    // The colour of a pixel of the picture as shown (0x00RRGGBB), for tests.
    uint32_t PixelAt(int x, int y) const;

    AccessibleFacts AccessibleDescription(LONG part) const override;
    LONG AccessibleChildCount() const override { return outlined_ ? 1 : 0; }
    LONG AccessibleFocus() const override { return outlined_ ? 1 : CHILDID_SELF; }
    LONG AccessiblePartAt(POINT client) const override {
        return outlined_ && ::PtInRect(&outline_, client) ? 1 : CHILDID_SELF;
    }

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintBackground(HDC dc, const RECT& client) override;
    void Paint(HDC dc, const RECT& client) override;

  private:
    void MouseMoved(int x, int y);
    void FreeBitmap();

    TreemapEvents events_;
    platform::GdiObject<HBITMAP> bitmap_;
    uint32_t* bits_ = nullptr;
    int width_ = 0, height_ = 0;
    bool outlined_ = false;
    RECT outline_{};
    bool tracking_ = false;
    HWND tooltip_ = nullptr;
    std::wstring tooltipText_;
    std::wstring outlineName_, outlineValue_;
};

}  // namespace widgets
