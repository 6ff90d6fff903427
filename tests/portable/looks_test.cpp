/*
 * Checks the numbered colour looks, 1 to kLookCount, against contrast rules. ContrastRatio must
 * give the WCAG figures. Look 1 must be light with a white grid, and exactly one look may be dark.
 * Every main text must reach 4.5:1 on its background in each look, and the dark look's backgrounds
 * must all sit close to black.
 */
#include "widgets/Looks.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

TEST(Looks, ContrastRatioIsTheWcagOne) {
    // Swapping the arguments gives the same ratio, and black against white is the maximum of 21:1.
    EXPECT_NEAR(ContrastRatio(Rgb(0, 0, 0), Rgb(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgb(255, 255, 255), Rgb(0, 0, 0)), 21.0, 1e-9);
    // This grey on white comes out just under the 4.5 threshold that the tests below demand.
    EXPECT_NEAR(ContrastRatio(Rgb(119, 119, 119), Rgb(255, 255, 255)), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(Rgb(0, 0, 255), Rgb(255, 255, 255)), 8.59, 0.01);
}

TEST(Looks, TheDefaultStaysLightAndExactlyOneLookIsDark) {
    EXPECT_FALSE(NumberedLook(1).dark);
    EXPECT_EQ(NumberedLook(1).gridBackground, Rgb(255, 255, 255));
    int dark = 0;
    for (int n = 1; n <= kLookCount; ++n) dark += NumberedLook(n).dark ? 1 : 0;
    EXPECT_EQ(dark, 1);
}

// The main texts on their backgrounds, in every look: readable at WCAG's 4.5:1.
TEST(Looks, EveryMainTextIsReadableOnItsBackground) {
    for (int n = 1; n <= kLookCount; ++n) {
        const Look& look = NumberedLook(n);
        const struct {
            const char* what;
            Colour text, background;
        } pairs[] = {
            {"grid", look.gridText, look.gridBackground},
            {"list", look.listText, look.listBackground},
            {"label on page", look.labelText, look.pageBackground},
            {"label on panel", look.labelText, look.panelBackground},
            {"header", look.headerText, look.headerBackground},
            {"tab", look.tabText, look.tabActiveFace},
            {"button", look.buttonText, look.buttonFace},
            {"status", look.statusText, look.statusBottom},
        };
        for (const auto& p : pairs) {
            EXPECT_GE(ContrastRatio(p.text, p.background), 4.5) << "look " << n << ": " << p.what;
        }
    }
}

TEST(Looks, TheDarkLookIsDarkWhereverItDraws) {
    for (int n = 1; n <= kLookCount; ++n) {
        const Look& look = NumberedLook(n);
        // Only a dark look is held to these rules; light looks are skipped.
        if (!look.dark) continue;
        for (Colour background :
             {look.formBackground, look.pageBackground, look.panelBackground, look.gridBackground,
              look.listBackground, look.toolbarBottom, look.headerBackground, look.statusBottom})
            EXPECT_LT(ContrastRatio(background, Rgb(0, 0, 0)), 2.0) << std::hex << background;
        EXPECT_GE(ContrastRatio(look.gridNotedText, look.gridBackground), 4.5);
        EXPECT_GE(ContrastRatio(look.gridMarkText, look.gridBackground), 4.5);
    }
}

}  // namespace
}  // namespace widgets
