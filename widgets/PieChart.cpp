/*
 * Each paint draws the title first and uses its height to shrink the area left for the pie. It
 * then measures the callouts in the callout font and passes their sizes, the slice values and that
 * area to LayoutPie, keeping the result in geometry_. GDI+ draws the slices and lines, and plain
 * GDI draws the callout boxes and texts after the GDI+ object is gone. Model setters only
 * invalidate the window, and accessibility reads geometry_ as the last paint left it.
 */
#include "widgets/PieChart.h"

#include <cmath>

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Gdiplus.h"
#include "widgets/Panel.h"

namespace widgets {
namespace {

// Where the radial gradient starts: the slice's colour, most of the way to white.
Colour Lighter(Colour c) {
    // Moves each channel 3/5 of the way to 255. For example, 100 becomes 100 + 155*3/5 = 193.
    auto towardWhite = [](int v) { return static_cast<uint8_t>(v + (255 - v) * 3 / 5); };
    return Rgb(towardWhite(GetRValue(c)), towardWhite(GetGValue(c)), towardWhite(GetBValue(c)));
}

// Splits on CR, LF or CRLF, with a CRLF counting as one break. The result always has at least one
// line: empty text gives one empty line, and a trailing break adds an empty last line. For
// example, "a\r\nb" gives {"a", "b"}.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Measures the font currently selected into dc, so the caller must select the font first.
int LineHeight(HDC dc) {
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    return tm.tmHeight;
}

// Rounds half away from zero before converting to int.
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

void PieChart::Create(HWND parent, const Bounds& bounds, const PieChartStyle& style) {
    style_ = style;
    CreateWindowOf(L"KsPieChart", parent, L"", bounds);
}

void PieChart::SetTitle(const std::wstring& title) {
    model_.title = title;
    Invalidate();
}

void PieChart::SetCalloutFormat(CalloutStyle style, const PercentFormat& percent) {
    model_.calloutStyle = style;
    model_.percent = percent;
    Invalidate();
}

void PieChart::ClearSlices() {
    model_.Clear();
    Invalidate();
}

void PieChart::Add(double value, const std::wstring& label, Colour colour) {
    model_.Add(value, label, colour);
    Invalidate();
}

Colour PieChart::Background() const {
    return style_.pageColours ? CurrentLook().pageBackground : style_.background;
}

Colour PieChart::TextColour(Colour own) const {
    return style_.pageColours ? CurrentLook().labelText : own;
}

void PieChart::PaintBackground(HDC dc, const RECT& client) {
    FillSolid(dc, client, Background());
}

void PieChart::Paint(HDC dc, const RECT& client) {
    const int titleHeight = DrawTitle(dc, client);
    const std::vector<Callout> callouts =
        style_.calloutsVisible ? MeasureCallouts(dc, client.right / 4) : std::vector<Callout>{};
    PieLayoutInput in;
    // The layout area starts below the title and loses the title's height.
    in.bounds = {0, static_cast<double>(titleHeight), static_cast<double>(client.right),
                 static_cast<double>(client.bottom - titleHeight)};
    for (size_t i = 0; i < model_.Count(); ++i) in.values.push_back(model_.Slice(i).value);
    for (const Callout& m : callouts) in.calloutSizes.push_back(m.size);
    in.margin = Scale(4);
    in.calloutGap = Scale(style_.calloutGap);
    in.calloutSpacing = Scale(2);
    geometry_ = LayoutPie(in);
    {
        // The inner block ends the GDI+ drawing before DrawCallouts uses the same DC.
        SmoothGraphics sg(dc);  // flushed before the texts are drawn over it
        DrawSlices(sg.g);
        if (style_.calloutLines) DrawLines(sg.g);
    }
    DrawCallouts(dc, callouts);
}

int PieChart::DrawTitle(HDC dc, const RECT& client) const {
    // With no title, the pie gets the full height.
    if (model_.title.empty()) return 0;
    const platform::SelectedObject font(dc, GetFont(style_.titleFont));
    RECT r{client.left, client.top + Scale(4), client.right, client.bottom};
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, TextColour(style_.titleColour));
    // DrawTextW returns the text's height. Adding 8 covers the 4 units above and 4 below, so a
    // 15-pixel line gives 23 when the scale is 1.
    const int height = ::DrawTextW(dc, model_.title.c_str(), -1, &r,
                                   DT_CENTER | DT_TOP | DT_NOPREFIX | DT_END_ELLIPSIS);
    return height + Scale(8);
}

std::vector<PieChart::Callout> PieChart::MeasureCallouts(HDC dc, int maxWidth) const {
    const platform::SelectedObject font(dc, GetFont(style_.calloutFont));
    const int lineHeight = LineHeight(dc);
    // The padding is 3 units on each side of a boxed callout, and none for a transparent one.
    const int pad = style_.transparentCallouts ? 0 : Scale(3);
    std::vector<Callout> callouts;
    for (size_t i = 0; i < model_.Count(); ++i) {
        Callout callout{SplitLines(model_.CalloutText(i)), {}};
        int width = 0;
        for (const std::wstring& line : callout.lines) {
            RECT r{0, 0, 0, 0};
            ::DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &r,
                        DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            width = std::max(width, static_cast<int>(r.right));
        }
        callout.size = {
            static_cast<double>(std::min(width, maxWidth) + 2 * pad),
            static_cast<double>(lineHeight * static_cast<int>(callout.lines.size()) + 2 * pad)};
        callouts.push_back(std::move(callout));
    }
    return callouts;
}

void PieChart::DrawSlices(Gdiplus::Graphics& g) const {
    const auto r = static_cast<Gdiplus::REAL>(geometry_.radius);
    const Gdiplus::RectF circle(static_cast<Gdiplus::REAL>(geometry_.centre.x) - r,
                                static_cast<Gdiplus::REAL>(geometry_.centre.y) - r, 2 * r, 2 * r);
    // The path is the whole circle, so every slice's gradient is centred on the pie's centre.
    Gdiplus::GraphicsPath path;
    path.AddEllipse(circle);
    // An outline in the background colour separates neighbouring slices.
    Gdiplus::Pen outline(ToGdiplus(Background()), static_cast<Gdiplus::REAL>(Scale(1)));
    for (size_t i = 0; i < geometry_.arcs.size(); ++i) {
        const SliceArc& arc = geometry_.arcs[i];
        // Slices with no positive sweep, and any pie of zero radius, are skipped.
        if (arc.sweep <= 0 || r <= 0) continue;
        const Colour colour = model_.Slice(i).colour;
        Gdiplus::SolidBrush solid(ToGdiplus(colour));
        Gdiplus::PathGradientBrush gradient(&path);
        Gdiplus::Color surround = ToGdiplus(colour);
        int count = 1;
        gradient.SetCenterColor(ToGdiplus(Lighter(colour)));
        gradient.SetSurroundColors(&surround, &count);
        // Both brushes are built for every slice; the style decides which one fills it.
        const Gdiplus::Brush* brush =
            style_.radialGradient ? static_cast<const Gdiplus::Brush*>(&gradient) : &solid;
        const auto start = static_cast<Gdiplus::REAL>(arc.start);
        const auto sweep = static_cast<Gdiplus::REAL>(arc.sweep);
        // A slice covering the whole circle is filled as an ellipse and drawn without an outline.
        if (arc.sweep >= 359.999) {
            g.FillEllipse(brush, circle);
        } else {
            g.FillPie(brush, circle, start, sweep);
            g.DrawPie(&outline, circle, start, sweep);
        }
    }
}

void PieChart::DrawLines(Gdiplus::Graphics& g) const {
    Gdiplus::Pen line(ToGdiplus(style_.lineColour), static_cast<Gdiplus::REAL>(Scale(1)));
    auto at = [](const PointF& p) {
        return Gdiplus::PointF(static_cast<Gdiplus::REAL>(p.x), static_cast<Gdiplus::REAL>(p.y));
    };
    for (const CalloutPlace& m : geometry_.callouts) {
        // Each line runs from the slice's edge, through the elbow, to the callout's anchor.
        const Gdiplus::PointF points[] = {at(m.edge), at(m.elbow), at(m.anchor)};
        g.DrawLines(&line, points, 3);
    }
}

void PieChart::DrawCallouts(HDC dc, const std::vector<Callout>& callouts) const {
    if (callouts.empty()) return;
    const platform::SelectedObject font(dc, GetFont(style_.calloutFont));
    for (const CalloutPlace& place : geometry_.callouts) {
        const RECT box{Round(place.box.left), Round(place.box.top), Round(place.box.Right()),
                       Round(place.box.Bottom())};
        if (!style_.transparentCallouts) {
            FillSolid(dc, box, style_.calloutBack);
            FrameSolid(dc, box, style_.calloutFrame);
        }
        // place.slice indexes callouts, which MeasureCallouts built one per model slice in the
        // same order.
        DrawCalloutText(dc, callouts[place.slice], place.box);
    }
}

void PieChart::DrawCalloutText(HDC dc, const Callout& callout, const RectF& box) const {
    const int pad = style_.transparentCallouts ? 0 : Scale(3);
    const int lineHeight = LineHeight(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, TextColour(style_.calloutText));
    // Lines stack down from the padded top, one line height apart, each centred and cut with an
    // ellipsis if too wide.
    int top = Round(box.top) + pad;
    for (const std::wstring& line : callout.lines) {
        RECT r{Round(box.left) + pad, top, Round(box.Right()) - pad, top + lineHeight};
        ::DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &r,
                    DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        top += lineHeight;
    }
}

AccessibleFacts PieChart::AccessibleDescription(LONG part) const {
    AccessibleFacts item = Control::AccessibleDescription(part);
    if (part == CHILDID_SELF) {
        item.role = ROLE_SYSTEM_CHART;
        item.name = model_.title;
        return item;
    }
    // Part ids 1 to Count map to slices 0 to Count-1; any other id returns the base class's facts
    // unchanged.
    if (part < 1 || static_cast<size_t>(part) > model_.Count()) return item;
    const PieSlice& slice = model_.Slice(static_cast<size_t>(part - 1));
    item.role = ROLE_SYSTEM_GRAPHIC;
    item.name = slice.label;
    for (wchar_t& c : item.name)
        if (c == L'\r') c = L' ';  // a callout's line break reads as a blank
    // A slice with a negative value is reported as a 0 percent share.
    item.value = FormatPercent(slice.value > 0 ? slice.value : 0, model_.Total(), model_.percent);
    item.state = STATE_SYSTEM_READONLY;
    // The circle holds every slice: its square is where a reader points.
    const double r = geometry_.radius;
    const PointF c = geometry_.centre;
    // Every slice reports the circle's bounding square. MapWindowPoints converts its two corners
    // from client to screen coordinates.
    item.screen = RECT{std::lround(c.x - r), std::lround(c.y - r), std::lround(c.x + r),
                       std::lround(c.y + r)};
    ::MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&item.screen), 2);
    return item;
}

}  // namespace widgets
