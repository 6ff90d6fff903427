// Blocks of captioned values, one under another, each with a title and a bar of coloured parts
// (the summary's drives); a vertical scroll bar when they are taller than the control.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "widgets/Control.h"
#include "widgets/Fonts.h"

namespace widgets {

struct BlockRow {
    std::wstring caption, value;
    std::optional<Colour> swatch{};  // the colour of the bar's part the row names
};

struct BlockBarPart {
    double amount = 0;
    Colour colour{};
};

struct Block {
    std::wstring title;
    std::vector<BlockRow> rows;
    std::vector<BlockBarPart> bar;  // left to right; none: no bar
};

class BlockList : public Control {
  public:
    void Create(HWND parent, const Bounds& bounds, const FontSpec& font);
    void SetBlocks(std::vector<Block> blocks);
    const std::vector<Block>& Blocks() const { return blocks_; }
    // The first pixel row shown, for tests: 0 until the list is scrolled.
    int ScrollTop() const { return top_; }

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& client) override;

  private:
    int LineHeight() const;
    int BlockHeight(const Block& block) const;
    int ContentHeight() const;
    void ScrollTo(int top);
    void Scroll(WORD request);  // a scroll bar's SB_ request
    void UpdateScrollBar();
    void PaintBlock(HDC dc, const Block& block, int top, int right) const;
    void PaintBar(HDC dc, const Block& block, const RECT& box) const;

    FontSpec font_;
    std::vector<Block> blocks_;
    int top_ = 0;
};

}  // namespace widgets
