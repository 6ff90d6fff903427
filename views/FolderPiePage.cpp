/*
 * Builds and fills the folder pie page. Create makes the chart with a fixed dark style and
 * label-and-percent callouts, Layout stretches it over its parent's client area, and Show replaces
 * every slice with the given ones. Create must run first, because Layout finds the page through
 * the chart's handle.
 */
#include "views/FolderPiePage.h"

namespace views {
namespace {

widgets::PieChartStyle ChartDictStyle() {
    widgets::PieChartStyle style;
    style.background = widgets::Rgb(0, 0, 0);
    style.titleFont = {L"Arial", -13, true};
    style.titleColour = widgets::Rgb(255, 255, 255);
    style.radialGradient = true;
    style.lineColour = widgets::Rgb(210, 210, 210);
    return style;
}

}  // namespace

void FolderPiePage::Create(HWND page) {
    ChartDict.Create(page, {0, 0, 10, 10}, ChartDictStyle());
    ChartDict.SetCalloutFormat(widgets::CalloutStyle::LabelPercent, {});
    // The chart is made 10 by 10 pixels, so it is sized to the page here at once.
    Layout();
}

void FolderPiePage::Layout() {
    RECT page{};
    ::GetClientRect(::GetParent(ChartDict.Handle()), &page);
    ChartDict.SetPixelBounds(page);
}

void FolderPiePage::Show(const std::vector<FolderSlice>& slices) {
    ChartDict.SetTitle(L"");
    // Clearing first means a second Show replaces the slices instead of adding to them.
    ChartDict.ClearSlices();
    for (const FolderSlice& slice : slices)
        ChartDict.Add(static_cast<double>(slice.size), slice.label);
}

}  // namespace views
