/*
 * Builds the six looks once, on first use, and hands them out by number. The first is DefaultLook
 * unchanged and the fourth is the dark look, which assigns nearly every colour itself. The other
 * four start from DefaultLook and overwrite only the colours a Palette carries, so any Look field
 * not copied in FromPalette keeps the default's value. NumberedLook maps a number outside 1 to 6
 * to look 1 rather than failing.
 */
#include "widgets/Looks.h"

#include <array>

namespace widgets {
namespace {

// A look derived from the default one: the colours that make a skin recognisable.
struct Palette {
    const wchar_t* name;
    // The fields are positional. Each brace list in Looks() gives, after the name, 22 colours in
    // exactly this order, so inserting or reordering a field shifts every later colour.
    Colour form, barTop, barBottom, hotTop, hotBottom, hotFrame, page, panel;
    Colour button, buttonHot, buttonBorder, tabHighlight, statusTop, statusBottom, statusFrame;
    Colour header, headerText, selection, groupFrame, groupText, text;
    Colour barText;  // on the toolbar and the status bar
};

// One palette colour feeds two Look fields in two places: text feeds labelText and tabText, and
// barText feeds toolButtonText and statusText. Fields such as buttonFaceTop, buttonText and
// gridBackground are not assigned here and stay as DefaultLook has them.
Look FromPalette(const Palette& p) {
    Look look = DefaultLook();
    look.name = p.name;
    look.formBackground = p.form;
    look.toolbarTop = p.barTop;
    look.toolbarBottom = p.barBottom;
    look.toolButtonHotTop = p.hotTop;
    look.toolButtonHotBottom = p.hotBottom;
    look.toolButtonFrame = p.hotFrame;
    look.pageBackground = p.page;
    look.panelBackground = p.panel;
    look.buttonFace = p.button;
    look.buttonHot = p.buttonHot;
    look.buttonBorder = p.buttonBorder;
    look.tabHighlight = p.tabHighlight;
    look.statusTop = p.statusTop;
    look.statusBottom = p.statusBottom;
    look.statusFrame = p.statusFrame;
    look.headerBackground = p.header;
    look.headerText = p.headerText;
    look.selection = p.selection;
    look.groupFrame = p.groupFrame;
    look.groupText = p.groupText;
    look.labelText = p.text;
    look.toolButtonText = p.barText;
    look.tabText = p.text;
    look.statusText = p.barText;
    return look;
}

// Light text on near-black, as Windows' own dark mode: every main text at least 4.5:1.
Look DarkLook() {
    // Starting from the default keeps any Look field that is not listed below defined.
    Look look = DefaultLook();
    look.name = L"深色";
    // Of the looks built in this file, only this one sets dark.
    look.dark = true;
    look.formBackground = Rgb(32, 32, 32);
    look.toolbarTop = Rgb(52, 52, 56);
    look.toolbarBottom = Rgb(30, 30, 34);
    look.toolButtonHotTop = Rgb(72, 72, 80);
    look.toolButtonHotBottom = Rgb(52, 52, 60);
    look.toolButtonFrame = Rgb(110, 110, 125);
    look.toolButtonText = Rgb(235, 235, 235);
    look.pageBackground = Rgb(37, 37, 38);
    look.panelBackground = Rgb(43, 43, 45);
    look.buttonFaceTop = Rgb(84, 84, 92);
    look.buttonFace = Rgb(60, 60, 66);
    look.buttonHot = Rgb(78, 78, 90);
    look.buttonBorder = Rgb(115, 115, 125);
    look.buttonText = Rgb(240, 240, 240);
    look.buttonTextShadow = Rgb(20, 20, 20);
    look.buttonDisabledText = Rgb(145, 145, 145);
    look.tabFace = Rgb(45, 45, 48);
    look.tabActiveFace = Rgb(62, 62, 66);
    look.tabHighlight = Rgb(0, 120, 215);
    look.tabText = Rgb(230, 230, 230);
    look.tabBorder = Rgb(80, 80, 86);
    look.statusTop = Rgb(45, 45, 48);
    look.statusBottom = Rgb(32, 32, 34);
    look.statusFrame = Rgb(70, 70, 76);
    look.statusText = Rgb(220, 220, 220);
    look.labelText = Rgb(230, 230, 230);
    look.hintText = Rgb(150, 180, 255);
    look.linkText = Rgb(120, 170, 255);
    look.linkVisited = Rgb(190, 150, 230);
    look.headerBackground = Rgb(45, 45, 48);
    look.headerText = Rgb(230, 230, 230);
    look.headerHot = Rgb(110, 170, 255);
    look.selection = Rgb(38, 79, 120);
    look.selectionUnfocused = Rgb(70, 70, 70);
    look.groupFrame = Rgb(80, 80, 86);
    look.groupText = Rgb(120, 170, 255);
    look.gridBackground = Rgb(30, 30, 30);
    look.gridText = Rgb(230, 230, 230);
    look.gridLine = Rgb(62, 62, 68);
    look.gridTreeLine = Rgb(170, 120, 120);
    look.gridNotedText = Rgb(150, 150, 150);
    look.gridMarkText = Rgb(110, 170, 255);
    look.listBackground = Rgb(30, 30, 30);
    look.listText = Rgb(230, 230, 230);
    return look;
}

// A function-local static, so the table is built on the first call and shared by every later one.
// The position in this list is the look's number minus one: the dark look is number 4.
const std::array<Look, kLookCount>& Looks() {
    static const std::array<Look, kLookCount> looks = {
        DefaultLook(),
        FromPalette({L"奢华金",          Rgb(245, 238, 220), Rgb(255, 250, 235), Rgb(222, 190, 120),
                     Rgb(255, 248, 225), Rgb(240, 205, 130), Rgb(180, 140, 60),  Rgb(255, 255, 255),
                     Rgb(255, 252, 244), Rgb(236, 204, 140), Rgb(255, 244, 214), Rgb(170, 130, 60),
                     Rgb(190, 140, 40),  Rgb(250, 242, 222), Rgb(220, 196, 140), Rgb(170, 140, 80),
                     Rgb(252, 246, 232), Rgb(80, 50, 10),    Rgb(200, 150, 50),  Rgb(210, 180, 120),
                     Rgb(140, 90, 20),   Rgb(40, 30, 10),    Rgb(40, 30, 10)}),
        FromPalette({L"新世代红",        Rgb(250, 236, 236), Rgb(255, 245, 245), Rgb(220, 90, 90),
                     Rgb(255, 240, 240), Rgb(245, 160, 160), Rgb(190, 40, 40),   Rgb(255, 255, 255),
                     Rgb(255, 250, 250), Rgb(240, 160, 160), Rgb(255, 228, 228), Rgb(170, 40, 40),
                     Rgb(200, 20, 20),   Rgb(255, 240, 240), Rgb(225, 150, 150), Rgb(170, 60, 60),
                     Rgb(255, 244, 244), Rgb(120, 0, 0),     Rgb(210, 60, 60),   Rgb(220, 160, 160),
                     Rgb(170, 20, 20),   Rgb(40, 0, 0),      Rgb(40, 0, 0)}),
        DarkLook(),
        FromPalette({L"默认 Win7",       Rgb(240, 240, 240), Rgb(252, 253, 254), Rgb(219, 229, 243),
                     Rgb(253, 254, 255), Rgb(196, 224, 252), Rgb(125, 162, 206), Rgb(255, 255, 255),
                     Rgb(255, 255, 255), Rgb(225, 225, 225), Rgb(229, 241, 251), Rgb(112, 112, 112),
                     Rgb(51, 153, 255),  Rgb(241, 245, 251), Rgb(214, 225, 240), Rgb(160, 175, 195),
                     Rgb(255, 255, 255), Rgb(30, 57, 91),    Rgb(51, 153, 255),  Rgb(213, 223, 229),
                     Rgb(30, 57, 91),    Rgb(0, 0, 0),       Rgb(0, 0, 0)}),
        FromPalette({L"进取蓝",          Rgb(226, 236, 250), Rgb(235, 244, 255), Rgb(60, 120, 200),
                     Rgb(230, 242, 255), Rgb(130, 180, 240), Rgb(30, 80, 160),   Rgb(255, 255, 255),
                     Rgb(244, 249, 255), Rgb(150, 190, 240), Rgb(220, 236, 255), Rgb(30, 80, 160),
                     Rgb(20, 90, 200),   Rgb(236, 244, 255), Rgb(150, 185, 230), Rgb(60, 100, 170),
                     Rgb(236, 244, 255), Rgb(10, 40, 100),   Rgb(20, 100, 220),  Rgb(150, 180, 220),
                     Rgb(20, 70, 160),   Rgb(0, 20, 60),     Rgb(0, 20, 60)}),
    };
    return looks;
}

}  // namespace

// For example, 0 and 7 both return false.
bool IsLookNumber(int number) {
    return number >= 1 && number <= kLookCount;
}

const Look& NumberedLook(int number) {
    // For example, 4 gives index 3, the dark look, while 0 or 7 gives index 0, the default.
    return Looks()[static_cast<size_t>(IsLookNumber(number) ? number - 1 : 0)];
}

}  // namespace widgets
