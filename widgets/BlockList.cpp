/*
 * Shows blocks one under another, each a bold title with an optional bar of proportional coloured
 * parts, a caption and value line per row, and a grey rule at its foot. LineHeight feeds
 * BlockHeight and ContentHeight, so the scroll range and the painting agree. top_ is the pixel
 * offset that scrolling and Paint share. Every path that moves it ends in UpdateScrollBar, which
 * clamps it before setting the bar.
 */
#include "widgets/BlockList.h"

#include <algorithm>
#include <numeric>

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Panel.h"

namespace widgets {
namespace {

// Unscaled pixels, each passed through Scale: title and rule inset, caption column, value column,
// bar position and size, and swatch side.
constexpr int kGap = 8, kIndent = 31, kValueLeft = 150, kBarLeft = 300, kBarWidth = 260,
              kBarHeight = 14, kSwatch = 12;

}  // namespace

void BlockList::Create(HWND parent, const Bounds& bounds, const FontSpec& font) {
    font_ = font;
    CreateWindowOf(L"KsBlockList", parent, L"", bounds, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
    // With no blocks yet, the range is empty and top_ stays 0.
    UpdateScrollBar();
}

void BlockList::SetBlocks(std::vector<Block> blocks) {
    blocks_ = std::move(blocks);
    // New content always starts at its top; UpdateScrollBar then fits the range to it.
    top_ = 0;
    UpdateScrollBar();
    Invalidate();
}

int BlockList::LineHeight() const {
    // The height of a sample text in the font, plus 8 scaled pixels of padding.
    return MeasureText(font_, L"磁盘").cy + Scale(8);
}

int BlockList::BlockHeight(const Block& block) const {
    // One title line, one line per row, and a gap above and below: 3 rows at 24-pixel lines give
    // 24 * 4 + 16 = 112 at unit scale.
    return LineHeight() * static_cast<int>(block.rows.size() + 1) + Scale(2 * kGap);
}

int BlockList::ContentHeight() const {
    int height = 0;
    for (const Block& block : blocks_) height += BlockHeight(block);
    return height;
}

void BlockList::UpdateScrollBar() {
    const RECT client = ClientRect();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // nMax is the last pixel row of the content, 0 when empty; the page is the client height.
    info.nMax = std::max(0, ContentHeight() - 1);
    info.nPage = static_cast<UINT>(std::max(0L, client.bottom));
    // top_ may run to the content height minus the client height: 500 of content in a 200-high
    // client allows 0 to 300, and content that fits allows only 0.
    top_ = std::clamp(top_, 0, std::max(0, ContentHeight() - static_cast<int>(client.bottom)));
    info.nPos = top_;
    ::SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void BlockList::ScrollTo(int top) {
    top_ = top;
    UpdateScrollBar();
    Invalidate();
}

LRESULT BlockList::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            UpdateScrollBar();
            break;
        case WM_MOUSEWHEEL:
            // One notch of WHEEL_DELTA scrolls three lines; a positive delta moves up. A delta of
            // 120 with 24-pixel lines subtracts 72, and ScrollTo clamps the result.
            ScrollTo(top_ - GET_WHEEL_DELTA_WPARAM(wParam) * 3 * LineHeight() / WHEEL_DELTA);
            return 0;
        case WM_VSCROLL:
            Scroll(LOWORD(wParam));
            return 0;
        default:
            break;
    }
    return Control::OnMessage(message, wParam, lParam);
}

void BlockList::Scroll(WORD request) {
    const int line = LineHeight(), page = static_cast<int>(ClientRect().bottom);
    switch (request) {
        case SB_LINEUP:
            return ScrollTo(top_ - line);
        case SB_LINEDOWN:
            return ScrollTo(top_ + line);
        case SB_PAGEUP:
            return ScrollTo(top_ - page);
        case SB_PAGEDOWN:
            return ScrollTo(top_ + page);
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            ::GetScrollInfo(Handle(), SB_VERT, &info);
            // The thumb's tracked position is read here, since the request itself carries no
            // position.
            return ScrollTo(info.nTrackPos);
        }
        default:
            return;
    }
}

void BlockList::Paint(HDC dc, const RECT& client) {
    FillSolid(dc, client, CurrentLook().pageBackground);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, CurrentLook().labelText);
    // Each block's top in client coordinates, starting the scroll offset above the client.
    int top = -top_;
    for (const Block& block : blocks_) {
        const int height = BlockHeight(block);
        // Only blocks that overlap the client are painted, but every block still advances top.
        if (top + height > 0 && top < client.bottom) PaintBlock(dc, block, top, client.right);
        top += height;
    }
}

void BlockList::PaintBlock(HDC dc, const Block& block, int top, int right) const {
    const int line = LineHeight();
    FontSpec bold = font_;
    bold.bold = true;
    // Selects the font for each call and clips the words to [left, end) on one line, ending with
    // an ellipsis.
    auto text = [&](const FontSpec& font, const std::wstring& words, int left, int y, int end) {
        const platform::SelectedObject chosen(dc, GetFont(font));
        RECT r{left, y, end, y + line};
        ::DrawTextW(dc, words.c_str(), static_cast<int>(words.size()), &r,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    };
    int y = top + Scale(kGap);
    text(bold, block.title, Scale(kGap), y, right);
    const int barLeft = Scale(kBarLeft);
    // The bar is centred on the title line and cut short at right minus the gap when the control
    // is narrow.
    if (!block.bar.empty())
        PaintBar(dc, block,
                 {barLeft, y + (line - Scale(kBarHeight)) / 2,
                  std::min(right - Scale(kGap), barLeft + Scale(kBarWidth)),
                  y + (line + Scale(kBarHeight)) / 2});
    for (const BlockRow& row : block.rows) {
        y += line;
        if (row.swatch) {
            // The swatch ends 4 scaled pixels left of the caption column, with a one-pixel grey
            // border round the row's colour.
            const int s = Scale(kSwatch), x = Scale(kIndent) - s - Scale(4);
            const RECT box{x, y + (line - s) / 2, x + s, y + (line + s) / 2};
            FillSolid(dc, box, Rgb(128, 128, 128));
            FillSolid(dc, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, *row.swatch);
        }
        text(font_, row.caption, Scale(kIndent), y, Scale(kValueLeft));
        // The caption is clipped at the value column; the value runs to the right inset.
        text(font_, row.value, Scale(kValueLeft), y, right - Scale(kGap));
    }
    // The rule is the block's last pixel row.
    FillSolid(
        dc,
        {Scale(kGap), top + BlockHeight(block) - 1, right - Scale(kGap), top + BlockHeight(block)},
        Rgb(192, 192, 192));
}

void BlockList::PaintBar(HDC dc, const Block& block, const RECT& box) const {
    // Negative amounts count as zero, so they take no width.
    const double whole = std::accumulate(
        block.bar.begin(), block.bar.end(), 0.0,
        [](double sum, const BlockBarPart& p) { return sum + std::max(0.0, p.amount); });
    FillSolid(dc, box, Rgb(128, 128, 128));
    // With no parts or only non-positive amounts, only the grey box shows.
    if (whole <= 0) return;
    const RECT inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    double done = 0;
    for (const BlockBarPart& part : block.bar) {
        const double width = inner.right - inner.left;
        // Edges come from the running sum, so rounding never adds up: three equal parts in 100
        // pixels give edges 0, 33, 66 and 100, and the last part always ends at the right edge.
        const int left = inner.left + static_cast<int>(width * done / whole);
        done += std::max(0.0, part.amount);
        const int end = inner.left + static_cast<int>(width * done / whole);
        if (end > left) FillSolid(dc, {left, inner.top, end, inner.bottom}, part.colour);
    }
}

}  // namespace widgets
