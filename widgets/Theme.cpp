/*
 * Holds the default look and measures how far apart two colours stand for reading. ContrastRatio
 * linearises each sRGB channel, weighs the channels into a relative luminance and compares the
 * lighter colour with the darker one.
 */
#include "widgets/Theme.h"

#include <algorithm>
#include <cmath>

namespace widgets {

const Look& DefaultLook() {
    // This static is built once, and the reference returned stays valid. Members left unnamed,
    // such as dark, take their default values.
    static const Look look{
        .name = L"清新",
        .formBackground = Rgb(240, 240, 240),
        .toolbarTop = Rgb(255, 255, 255),
        .toolbarBottom = Rgb(210, 210, 255),
        .toolButtonHotTop = Rgb(255, 255, 255),
        .toolButtonHotBottom = Rgb(181, 228, 251),
        .toolButtonFrame = Rgb(176, 176, 255),
        .toolButtonText = Rgb(0, 0, 0),
        .pageBackground = Rgb(255, 255, 255),
        .panelBackground = Rgb(255, 255, 255),
        .buttonFace = Rgb(165, 231, 170),
        .buttonHot = Rgb(255, 251, 240),
        .buttonBorder = Rgb(96, 160, 104),
        .buttonText = Rgb(0, 0, 0),
        .buttonTextShadow = Rgb(255, 255, 255),
        .buttonDisabledText = Rgb(128, 128, 128),
        .tabFace = Rgb(236, 236, 236),
        .tabActiveFace = Rgb(255, 255, 255),
        .tabHighlight = Rgb(0, 0, 255),
        .tabText = Rgb(0, 0, 0),
        .tabBorder = Rgb(160, 160, 160),
        .statusTop = Rgb(250, 250, 250),
        .statusBottom = Rgb(220, 220, 230),
        .statusFrame = Rgb(160, 160, 176),
        .statusText = Rgb(0, 0, 0),
        .labelText = Rgb(0, 0, 0),
        .hintText = Rgb(0, 0, 128),
        .linkText = Rgb(60, 60, 120),
        .linkVisited = Rgb(130, 95, 70),
        .headerBackground = Rgb(255, 255, 255),
        .headerText = Rgb(0, 0, 0),
        .headerHot = Rgb(0, 0, 255),
        .selection = Rgb(51, 153, 255),
        .selectionUnfocused = Rgb(109, 109, 109),
        .groupFrame = Rgb(208, 208, 191),
        .groupText = Rgb(0, 70, 213),
        .buttonFaceTop = Rgb(255, 255, 255),
        .gridBackground = Rgb(255, 255, 255),
        .gridText = Rgb(0, 0, 0),
        .gridLine = Rgb(166, 202, 240),  // clSkyBlue
        .gridTreeLine = Rgb(128, 0, 0),  // clMaroon
        .gridNotedText = Rgb(128, 128, 128),
        .gridMarkText = Rgb(0, 102, 204),
        .listBackground = Rgb(255, 255, 255),
        .listText = Rgb(0, 0, 0),
    };
    return look;
}

namespace {

double Linear(uint8_t channel) {
    const double c = channel / 255.0;
    // This is the sRGB transfer curve: channels at or below 0.04045 are linear, and the rest
    // follow the 2.4 power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Colour c) {
    // Red sits in the low byte, so the shifts pick red, green and blue in turn before each gets
    // its weight.
    return 0.2126 * Linear(c & 0xFF) + 0.7152 * Linear((c >> 8) & 0xFF) +
           0.0722 * Linear((c >> 16) & 0xFF);
}

}  // namespace

double ContrastRatio(Colour a, Colour b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The ratio does not depend on argument order. White on black gives (1 + 0.05) / (0 + 0.05) =
    // 21, and any colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace widgets
