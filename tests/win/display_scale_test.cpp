// The window at every scale, after a move between monitors, in the dark look and in Windows'
// high-contrast mode.
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "widgets/Dpi.h"
#include "widgets/Fonts.h"
#include "widgets/Looks.h"
#include "widgets/SystemLook.h"

namespace {

using testing_support::FormFixture;
using testing_support::ScreenPixel;
using testing_support::ScreenPixels;

BOOL CALLBACK CollectTooltipFont(HWND window, LPARAM heights) {
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 && ::GetObjectW(handle, sizeof font, &font))
        reinterpret_cast<std::vector<LONG>*>(heights)->push_back(font.lfHeight);
    return TRUE;
}

class DisplayScale : public FormFixture {
  protected:
    // Restores the DPI captured in startDpi_, drops the high-contrast query override and returns
    // colours to following the system. All of this happens before the base fixture's own teardown,
    // so the next test starts from the same state.
    void TearDown() override {
        widgets::SetDpi(startDpi_);
        widgets::SetHighContrastQuery(nullptr);
        widgets::FollowSystemColours();
        FormFixture::TearDown();
    }

    // As Windows tells a window dragged onto a monitor of this DPI: the same place, its size
    // at the new scale.
    RECT MoveToDpi(int dpi) {
        // Mimics the WM_DPICHANGED rectangle: the top-left corner stays put and the width and
        // height are scaled by dpi/now. For example, an 848-pixel-wide window at 96 DPI moving to
        // 192 DPI is given a width of MulDiv(848, 192, 96) = 1696.
        RECT r{};
        ::GetWindowRect(form->Handle(), &r);
        const int now = widgets::Dpi();
        const RECT suggested{r.left, r.top, r.left + ::MulDiv(r.right - r.left, dpi, now),
                             r.top + ::MulDiv(r.bottom - r.top, dpi, now)};
        ::SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        // Pumps messages before returning, so any work the form queued in answer to the message
        // has run by the time the test looks at the layout.
        Pump();
        return suggested;
    }

    // These are listed left to right, and the button-row test depends on that order: it takes the
    // gap between neighbours and looks for BTNSaveScan at row[i + 1].
    std::vector<widgets::BitButton*> RunButtons() const {
        return {&form->RzBtnDirectory, &form->BTNAllDrives, &form->BTNRun,      &form->BTNFind,
                &form->BTNCancel,      &form->BTNSaveScan,  &form->BTNOpenScan, &form->BTNCompare};
    }

    static std::vector<HWND> ShownChildren(HWND parent) {
        std::vector<HWND> children;
        // Walks only the direct children of parent, in z-order. A hidden child or one with an
        // empty rectangle is skipped, so a hidden Cancel button cannot count as overlapping.
        for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            const RECT r = PlaceOf(c);
            if (::IsWindowVisible(c) && r.right > r.left && r.bottom > r.top) children.push_back(c);
        }
        return children;
    }

    static void ExpectNoOverlap(HWND parent) {
        const std::vector<HWND> children = ShownChildren(parent);
        // Checks every unordered pair once, n(n-1)/2 pairs in all. A failure message names the
        // current DPI and the texts of both windows.
        for (size_t i = 0; i < children.size(); ++i) {
            for (size_t j = i + 1; j < children.size(); ++j) {
                RECT a = PlaceOf(children[i]), b = PlaceOf(children[j]), both{};
                EXPECT_FALSE(::IntersectRect(&both, &a, &b))
                    << "at " << widgets::Dpi()
                    << " DPI: " << testing::PrintToString(TextOf(children[i])) << " and "
                    << testing::PrintToString(TextOf(children[j]));
            }
        }
    }

    static std::vector<LONG> TooltipFontHeights() {
        // Comes back empty when the thread has no tooltip window with a font that GetObjectW can
        // read.
        std::vector<LONG> heights;
        ::EnumThreadWindows(::GetCurrentThreadId(), &CollectTooltipFont,
                            reinterpret_cast<LPARAM>(&heights));
        return heights;
    }

    // Initialised when the fixture is constructed, before any test moves the window, so TearDown
    // can return to the starting scale.
    const int startDpi_ = widgets::Dpi();
};

TEST_F(DisplayScale, TheButtonRowIsOneTidyGroupWhoseCaptionsFitAtEveryScale) {
    // The scales rise to 200 % and then fall back, so the layout is checked after moves in both
    // directions.
    for (int dpi : {96, 144, 192, 120, 168}) {  // 100, 150, 200, 125 and 175 %
        MoveToDpi(dpi);
        SCOPED_TRACE(dpi);
        const std::vector<widgets::BitButton*> row = RunButtons();
        const RECT first = PlaceOf(row[0]->Handle());
        // The expected values are the 96-DPI layout scaled. At 192 DPI the first button is
        // expected at left 236 and top 112, with a height of 58.
        EXPECT_EQ(first.left, ::MulDiv(118, dpi, 96));
        EXPECT_EQ(first.top, ::MulDiv(56, dpi, 96));
        EXPECT_EQ(first.bottom - first.top, ::MulDiv(29, dpi, 96));
        std::vector<int> gaps;
        for (size_t i = 0; i < row.size(); ++i) {
            const RECT r = PlaceOf(row[i]->Handle());
            EXPECT_EQ(r.top, first.top) << i;
            EXPECT_EQ(r.bottom, first.bottom) << i;
            // The caption, its glyph and a margin each side fit the button.
            EXPECT_GE(r.right - r.left, row[i]->ContentWidth() + ::MulDiv(8, dpi, 96)) << i;
            // gaps[i - 1] is the space between button i - 1 and button i: its left edge minus its
            // neighbour's right edge.
            if (i > 0) gaps.push_back(r.left - PlaceOf(row[i - 1]->Handle()).right);
        }
        // Equal gaps, and a wider one before the scan files' buttons (保存结果 ...).
        EXPECT_EQ(gaps[0], ::MulDiv(6, dpi, 96));
        // gaps[i] is the gap just before row[i + 1]. The gap in front of BTNSaveScan must be wider
        // than the first gap (6 pixels at 96 DPI); every other gap must match it.
        for (size_t i = 0; i < gaps.size(); ++i) {
            if (row[i + 1] == &form->BTNSaveScan)
                EXPECT_GT(gaps[i], gaps[0]);
            else
                EXPECT_EQ(gaps[i], gaps[0]) << i;
        }
        // The toolbar's captions fit their buttons too.
        for (widgets::ToolButton* button : form->RzToolbar1.Buttons()) {
            const RECT r = PlaceOf(button->Handle());
            // Each caption is measured in a fixed Arial -11 font and must be no wider than its
            // button at this scale.
            EXPECT_LE(widgets::MeasureText({L"Arial", -11}, button->Text()).cx, r.right - r.left)
                << testing::PrintToString(button->Text());
        }
        // Cancel is shown only for the overlap checks below and is hidden again at the end of each
        // pass, so the next scale starts with it hidden.
        form->BTNCancel.SetVisible(true);  // as during a run: it has its own place
        ExpectNoOverlap(form->Panel1.Handle());
        ExpectNoOverlap(form->RzToolbar1.Handle());
        // Within the window's width at this scale (a small test screen may clip the window).
        EXPECT_LE(PlaceOf(form->BTNCompare.Handle()).right, ::MulDiv(848, dpi, 96));
        form->BTNCancel.SetVisible(false);
    }
}

TEST_F(DisplayScale, AMoveToAnotherScaleTakesTheSuggestedPlaceAndScalesEverythingInIt) {
    widgets::TreeGrid& grid = form->vts;
    // The width is set before the widths are recorded, so a width changed by the user must also
    // scale and come back unchanged.
    grid.SetColumnWidth(0, 137);  // as the user dragged it
    const std::vector<int> columns = grid.VisibleColumns();
    std::vector<int> widths;
    for (int c : columns) widths.push_back(grid.Column(c).width);
    // Up from 96, down from a larger scale: the window must fit the test's screen.
    const int from = widgets::Dpi(), to = from == 96 ? 144 : 96;
    // The ratio is 1.5 when going from 96 to 144 DPI. A 137-pixel column then expects 205.5, and a
    // tolerance of 0.5 accepts either rounding.
    const double ratio = static_cast<double>(to) / from;

    const RECT suggested = MoveToDpi(to);
    testing_support::SaveScreenshot(form->Handle(), L"moved-to-" + std::to_wstring(to) + L"-dpi");
    RECT window{};
    ::GetWindowRect(form->Handle(), &window);
    // The window must take exactly the rectangle that was sent with WM_DPICHANGED.
    EXPECT_TRUE(::EqualRect(&window, &suggested));
    EXPECT_EQ(widgets::Dpi(), to);
    EXPECT_EQ(PlaceOf(form->RzToolbar1.Handle()).bottom, ::MulDiv(68, to, 96));
    EXPECT_EQ(PlaceOf(form->TBAnalysis.Handle()).right, ::MulDiv(84, to, 96));
    EXPECT_EQ(grid.RowHeight(), ::MulDiv(18, to, 96));
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_NEAR(grid.Column(columns[i]).width, widths[i] * ratio, 0.5) << i;
    // A system control takes its font at the new size.
    LOGFONTW font{};
    ::GetObjectW(
        reinterpret_cast<HFONT>(::SendMessageW(form->LBExclusions.Handle(), WM_GETFONT, 0, 0)),
        sizeof font, &font);
    // At 192 DPI, an 11-pixel font is expected to have lfHeight -22.
    EXPECT_EQ(font.lfHeight, -::MulDiv(11, to, 96));
    // Tooltips, windows of their own, take the tooltip font at the new size.
    NONCLIENTMETRICSW metrics{};
    // cbSize has to be set before the SPI_GETNONCLIENTMETRICS query.
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const std::vector<LONG> tipHeights = TooltipFontHeights();
    // Without at least one tooltip, the loop below would pass without checking anything.
    EXPECT_FALSE(tipHeights.empty());
    for (LONG height : tipHeights)
        EXPECT_EQ(height, ::MulDiv(metrics.lfStatusFont.lfHeight, to, widgets::SystemDpi()));
    // The labels keep their places at the new scale.
    EXPECT_EQ(PlaceOf(form->Label15.Handle()).left, ::MulDiv(120, to, 96));
    EXPECT_EQ(PlaceOf(form->Label15.Handle()).top, ::MulDiv(88, to, 96));

    // The move back expects exact widths, not approximate ones, so rounding must not drift over a
    // round trip.
    MoveToDpi(from);  // and back: nothing has crept
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(grid.Column(columns[i]).width, widths[i]) << i;
    RECT client{};
    ::GetClientRect(form->Handle(), &client);
    EXPECT_NEAR(client.right, ::MulDiv(848, from, 96), 1);
}

// The colour found most often in the client rectangle r of the screen's picture, and the one
// furthest from it in contrast: a text's background and its ink.
struct Inked {
    // background is the most frequent colour in the sampled rectangle; ink is the sampled colour
    // with the highest contrast against it.
    widgets::Colour background, ink;
};
Inked InkIn(HWND window, const RECT& r) {
    RECT client{};
    ::GetClientRect(window, &client);
    const std::vector<uint32_t> pixels = ScreenPixels(window);
    std::map<widgets::Colour, int> counts;
    std::vector<widgets::Colour> seen;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // The pixels are stored row by row with client.right as the stride, so r must be in
            // client coordinates and lie inside the client area.
            const uint32_t p = pixels[static_cast<size_t>(y) * client.right + x];
            const widgets::Colour c = widgets::Rgb(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
            ++counts[c];
            seen.push_back(c);
        }
    }
    Inked found{};
    int most = 0;
    for (const auto& [c, n] : counts) {
        // The comparison is strict, so when two colours tie the one that comes first in the map's
        // key order is kept.
        if (n > most) most = n, found.background = c;
    }
    // Starting ink at the background means that a rectangle of a single colour returns the
    // background as its ink.
    found.ink = found.background;
    for (widgets::Colour c : seen) {
        if (widgets::ContrastRatio(c, found.background) >
            widgets::ContrastRatio(found.ink, found.background))
            found.ink = c;
    }
    return found;
}

RECT InForm(HWND form, HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(DisplayScale, TheDarkLookIsDarkWithReadableTextsOnItsPagesGridAndCharts) {
    int darkNumber = 0;
    // If several looks are dark, the highest-numbered one is chosen; 0 means none is, and the
    // ASSERT stops the test.
    for (int n = 1; n <= widgets::kLookCount; ++n)
        if (widgets::NumberedLook(n).dark) darkNumber = n;
    ASSERT_NE(darkNumber, 0);
    widgets::RadioButton* radios[] = {&form->RadioButton1, &form->RadioButton2,
                                      &form->RadioButton3, &form->RadioButton4,
                                      &form->RadioButton5, &form->RadioButton6};
    // The radio at index n - 1 selects look n.
    radios[darkNumber - 1]->PerformClick();
    const widgets::Look& look = widgets::NumberedLook(darkNumber);
    Pump();
    testing_support::SaveScreenshot(form->Handle(), L"dark-report-page");
    const HWND w = form->Handle();
    // A colour counts as dark when its contrast ratio against Colour 0 is below 2.0.
    auto isDark = [](widgets::Colour c) { return widgets::ContrastRatio(c, 0) < 2.0; };

    // The report panel's hint line and the grid's empty rows.
    const Inked hint = InkIn(w, InForm(w, form->Label15.Handle()));
    EXPECT_TRUE(isDark(hint.background));
    EXPECT_GE(widgets::ContrastRatio(hint.ink, hint.background), 4.5);
    const RECT grid = InForm(w, form->vts.Handle());
    // There are no rows yet, so the centre of the grid shows only the grid background.
    const POINT empty{(grid.left + grid.right) / 2, (grid.top + grid.bottom) / 2};  // no rows yet
    EXPECT_EQ(ScreenPixel(w, empty.x, empty.y), look.gridBackground);
    const Inked header =
        InkIn(w, {grid.left, grid.top, grid.left + 200, grid.top + form->vts.RowHeight()});
    EXPECT_GE(widgets::ContrastRatio(header.ink, header.background), 4.5);

    // The summary and the pie's page, and the Options page with its previews.
    for (int page : {app::TFormSpandle::TabSummary, app::TFormSpandle::TabPie}) {
        form->RzPageControl1.SetActivePage(page);
        Pump();
        const RECT r = InForm(w, form->RzPageControl1.Page(page).Handle());
        // The sample point is 5 pixels in from the page's bottom-right corner.
        EXPECT_TRUE(isDark(ScreenPixel(w, r.right - 5, r.bottom - 5))) << page;
    }
    form->TBOptions.PerformClick();
    Pump();
    testing_support::SaveScreenshot(w, L"dark-options-page");
    const RECT options =
        InForm(w, form->RzPageControlMain.Page(app::TFormSpandle::TabOptions).Handle());
    EXPECT_TRUE(isDark(ScreenPixel(w, options.right - 5, options.bottom - 5)));
    const Inked optionText = InkIn(w, InForm(w, form->CBAuto.Handle()));
    EXPECT_GE(widgets::ContrastRatio(optionText.ink, optionText.background), 4.5);
}

TEST_F(DisplayScale, HighContrastDrawsInTheSystemColoursAndFollowsAChangeWhileRunning) {
    const HWND w = form->Handle();
    const RECT bar = InForm(w, form->RzToolbar1.Handle());
    const POINT sample{bar.right - 4, bar.bottom - 2};
    // The look's own colour at this point is recorded before high contrast is switched on, so the
    // last check can compare against it.
    const COLORREF lookColour = ScreenPixel(w, sample.x, sample.y);

    bool on = true;
    // The lambda captures on by reference, so setting on to false later changes the answer without
    // installing a new query. TearDown clears the query before the local variable goes away.
    widgets::SetHighContrastQuery([&on] { return on; });
    ::SendMessageW(w, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    Pump();
    EXPECT_EQ(ScreenPixel(w, sample.x, sample.y), ::GetSysColor(COLOR_BTNFACE));
    const RECT grid = InForm(w, form->vts.Handle());
    EXPECT_EQ(ScreenPixel(w, (grid.left + grid.right) / 2, (grid.top + grid.bottom) / 2),
              ::GetSysColor(COLOR_WINDOW));
    testing_support::SaveScreenshot(w, L"high-contrast-report-page");

    // Switching off is announced with WM_SYSCOLORCHANGE rather than WM_SETTINGCHANGE, and the form
    // is expected to return to the look's colour.
    on = false;
    ::SendMessageW(w, WM_SYSCOLORCHANGE, 0, 0);
    Pump();
    EXPECT_EQ(ScreenPixel(w, sample.x, sample.y), lookColour);
}

}  // namespace
