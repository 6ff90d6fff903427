// A flat pie chart drawn antialiased with GDI+: always a circle, slices in the order added,
// an optional radial gradient, a title, and a callout per slice beside it, joined to it by a
// line or, transparent, showing only its percentage. The owner fills the model; tests read
// it back, and the geometry of the last paint, to see what the chart shows.
#pragma once

#include "widgets/Control.h"
#include "widgets/Fonts.h"
#include "widgets/Gdiplus.h"
#include "widgets/PieLayout.h"
#include "widgets/PieModel.h"

namespace widgets {

struct PieChartStyle {
    Colour background = Rgb(255, 255, 255);
    FontSpec titleFont{L"Arial", -13, true};
    Colour titleColour = Rgb(0, 0, 0);
    bool radialGradient = false;
    bool calloutsVisible = true;
    bool transparentCallouts = false;  // no box behind the callout's text
    bool calloutLines = true;          // a line from each slice to its callout
    int calloutGap = 16;               // 96 DPI: from the circle to the nearest callout
    FontSpec calloutFont{L"Arial", -11};
    Colour calloutText = Rgb(0, 0, 0);
    Colour calloutBack = Rgb(255, 255, 225);
    Colour calloutFrame = Rgb(128, 128, 128);
    Colour lineColour = Rgb(128, 128, 128);
    // On a page: background, title and callouts' texts in the look's page colours instead.
    bool pageColours = false;
};

class PieChart : public Control {
  public:
    void Create(HWND parent, const Bounds& bounds, const PieChartStyle& style);
    const PieModel& Model() const { return model_; }
    const PieChartStyle& Style() const { return style_; }

    void SetTitle(const std::wstring& title);
    void SetCalloutFormat(CalloutStyle style, const PercentFormat& percent);
    void ClearSlices();
    void Add(double value, const std::wstring& label, Colour colour = kAutoColour);

    // Where the last paint put the circle and the callouts, in client pixels.
    const PieGeometry& LastGeometry() const { return geometry_; }

    // A chart named by its title, with a part per slice: its label, its share as the value.
    AccessibleFacts AccessibleDescription(LONG part) const override;
    LONG AccessibleChildCount() const override { return static_cast<LONG>(model_.Count()); }

  protected:
    void PaintBackground(HDC dc, const RECT& client) override;
    void Paint(HDC dc, const RECT& client) override;

  private:
    struct Callout {
        std::vector<std::wstring> lines;
        SizeF size;
    };
    Colour Background() const;
    Colour TextColour(Colour own) const;
    int DrawTitle(HDC dc, const RECT& client) const;
    std::vector<Callout> MeasureCallouts(HDC dc, int maxWidth) const;
    void DrawSlices(Gdiplus::Graphics& g) const;
    void DrawLines(Gdiplus::Graphics& g) const;
    void DrawCallouts(HDC dc, const std::vector<Callout>& callouts) const;
    void DrawCalloutText(HDC dc, const Callout& callout, const RectF& box) const;

    PieChartStyle style_;
    PieModel model_;
    PieGeometry geometry_;
};

}  // namespace widgets
