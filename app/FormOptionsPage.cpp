// The Options page: auto-analysis, the grid's columns, the Explorer verb, the exclusions and the
// skins.
#include "app/AppInfo.h"
#include "app/FormFont.h"
#include "app/FormSpandle.h"
#include "settings/ExclusionSettings.h"
#include "widgets/Dpi.h"

namespace app {
namespace {

// The page's bands, top to bottom, each as wide as the page, in 96-DPI heights; the last one
// takes what is left.
constexpr int kHeaderHeight = 41, kGeneralHeight = 172, kSkinHeaderHeight = 41;

}  // namespace

// Each band is created at a provisional width of 848 and the page's top; LayoutOptionsPage at the
// end gives all four their real bounds, so it must run only after CreateSkinGroup has created
// GroupBox2, the last band.
void TFormSpandle::CreateOptionsPage(HWND page) {
    Panel3.Create(page, L"", {0, 0, 848, kHeaderHeight}, &widgets::PageColour);
    Image5.Create(Panel3.Handle(), widgets::ToolGlyph::Tools, {15, 4, 32, 32});
    Label4.Create(Panel3.Handle(), L"参数设置", 59, 15,
                  {{L"Arial", -12, true}, std::nullopt, false});

    GroupBox3.Create(page, L"", {0, 0, 848, kGeneralHeight});
    HWND g3 = GroupBox3.Handle();
    CBAuto.Create(g3, L"目录选中后自动进行分析", 1, {16, 16, 260, 17}, kFormFont, true);
    CBAuto.OnClick([this] { CBAutoClick(); });
    CBOnDisk.Create(g3, L"按占用空间统计", kCountOnDiskTag, {296, 16, 120, 17}, kFormFont, false);
    CBOnDisk.OnClick([this] { CBOnDiskClick(); });
    CBLive.Create(g3, L"自动更新结果", kLiveUpdateTag, {424, 16, 113, 17}, kFormFont, true);
    CBLive.OnClick([this] { CBLiveClick(); });
    GroupBox4.Create(g3, L"表格显示的列", {13, 40, 524, 89});
    HWND g4 = GroupBox4.Handle();
    // The tag is the box's settings code: the 占用空间 and 修改时间 boxes came after the skin's
    // code 8. The three columns of boxes leave the page's right side to the exclusions.
    const struct {
        widgets::CheckBox& box;
        const wchar_t* caption;
        int tag, left, top;
    } columns[] = {{CB1, L"大小(字节)", 2, 20, 22},
                   {CB2, L"大小", 3, 190, 22},
                   {CB3, L"文件夹内%", 4, 360, 22},
                   {CB4, L"文件夹内比例图", 5, 20, 44},
                   {CB5, L"总%", 6, 190, 44},
                   {CB6, L"总比例图", 7, 360, 44},
                   {CB7, L"占用空间", kSizeOnDiskBoxTag, 20, 66},
                   {CB8, L"修改时间", kLastWriteBoxTag, 190, 66}};
    // The last argument is true for every column box except 修改时间.
    for (const auto& c : columns) {
        c.box.Create(g4, c.caption, c.tag, {c.left, c.top, 160, 17}, kFormFont,
                     c.tag != kLastWriteBoxTag);
        // The capture binds to the member control that c.box refers to, not to c: the columns
        // array is local and is gone once this function returns, while the handler outlives it.
        c.box.OnClick([this, &box = c.box] { CB1Click(box); });
    }
    BTNAddReg.Create(g3, L"注册系统右键", widgets::ButtonGlyph::OpenFolder, {11, 132, 258, 29},
                     kFormFont);
    BTNAddReg.OnClick([this] { BTNAddRegClick(); });
    BTNDelReg.Create(g3, L"删除系统右键", widgets::ButtonGlyph::Cross, {279, 132, 258, 29},
                     kFormFont);
    BTNDelReg.OnClick([this] { BTNDelRegClick(); });
    // The exclusion group starts at x 545, just right of GroupBox4, which ends at 13 + 524 = 537.
    CreateExclusionGroup(g3);

    Panel2.Create(page, L"", {0, 0, 848, kSkinHeaderHeight}, &widgets::PageColour);
    Image4.Create(Panel2.Handle(), widgets::ToolGlyph::LetterA, {15, 0, 32, 32});
    Label12.Create(Panel2.Handle(), L"皮肤选择", 62, 15,
                   {{L"Arial", -12, true}, std::nullopt, false});
    CreateSkinGroup(page);
    RECT client{};
    ::GetClientRect(page, &client);
    LayoutOptionsPage(client);
}

// Right of the columns: the list, a box to type a name or pattern in, the buttons, and what the
// list does in two lines.
void TFormSpandle::CreateExclusionGroup(HWND parent) {
    GroupBox5.Create(parent, L"排除", {545, 4, 292, 164});
    HWND g5 = GroupBox5.Handle();
    LBExclusions.Create(g5, {10, 18, 272, 58}, kFormFont);
    EDExclusion.Create(g5, {10, 80, 178, 22}, kFormFont, settings::kMaxExclusionLength);
    BTNAddExcludedName.Create(g5, L"添加名称", widgets::ButtonGlyph::Plus, {194, 79, 88, 24},
                              kFormFont);
    BTNAddExcludedName.OnClick([this] { BTNAddExcludedNameClick(); });
    // Enter in the edit box adds the typed name exactly as the 添加名称 button does.
    EDExclusion.OnEnter([this] { BTNAddExcludedNameClick(); });
    BTNAddExcludedFolder.Create(g5, L"添加文件夹…", widgets::ButtonGlyph::OpenFolder,
                                {10, 106, 132, 24}, kFormFont);
    BTNAddExcludedFolder.OnClick([this] { BTNAddExcludedFolderClick(); });
    BTNRemoveExclusion.Create(g5, L"删除所选", widgets::ButtonGlyph::Cross, {150, 106, 132, 24},
                              kFormFont);
    BTNRemoveExclusion.OnClick([this] { BTNRemoveExclusionClick(); });
    const widgets::Label::Style hint{kFormFont, std::nullopt, false};
    LabExclusionHint1.Create(g5, L"分析时不进入这些文件夹，也不列出这些文件。", 10, 134, hint);
    LabExclusionHint2.Create(g5, L"含 \\ 的项比对完整路径，其余比对名称；可用 * 和 ?", 10, 148,
                             hint);
}

// Heights are scaled from 96 DPI and the bands are stacked with no gaps, each spanning the full
// width. Assuming Scale leaves 96-DPI values unchanged, a client area 600 pixels high gives:
// header 0–41, general 41–213, skin header 213–254, and the skins 254–600.
void TFormSpandle::LayoutOptionsPage(const RECT& page) {
    using widgets::Scale;
    const struct {
        widgets::Control& band;
        int height;  // 0: the rest of the page
    } bands[] = {{Panel3, kHeaderHeight},
                 {GroupBox3, kGeneralHeight},
                 {Panel2, kSkinHeaderHeight},
                 {GroupBox2, 0}};
    int top = 0;
    for (const auto& b : bands) {
        // A height of 0 marks the last band, which runs to the page's bottom whatever the DPI.
        const int bottom = b.height ? top + Scale(b.height) : page.bottom;
        b.band.SetPixelBounds({0, top, page.right, bottom});
        top = bottom;
    }
}

void TFormSpandle::CreateSkinGroup(HWND page) {
    GroupBox2.Create(page, L"", {0, 0, 848, 274});
    HWND g2 = GroupBox2.Handle();
    const struct {
        widgets::LookPreview& preview;
        widgets::RadioButton& radio;
        int left, top, radioLeft;
    } skins[] = {{Image6, RadioButton1, 12, 27, 120},    {Image7, RadioButton2, 292, 27, 392},
                 {Image8, RadioButton3, 572, 27, 695},   {Image12, RadioButton4, 13, 148, 123},
                 {Image13, RadioButton5, 292, 148, 392}, {Image14, RadioButton6, 573, 148, 698}};
    // Tags run from 1 to 6 in array order; each preview and its radio button share the same tag.
    int tag = 1;
    for (const auto& s : skins) {
        s.preview.Create(g2, tag, kFormCaption, {s.left, s.top, 252, 90});
        // The radio sits directly below its preview, whose height is 90. Only the first radio, tag
        // 1, is passed true.
        s.radio.Create(g2, L"", tag, {s.radioLeft, s.top + 90, 15, 17}, kFormFont, tag == 1);
        // All six radios share RadioButton1Click, which receives the radio that was clicked; the
        // lambda binds to the member control for the same reason as the column boxes.
        s.radio.OnClick([this, &radio = s.radio] { RadioButton1Click(radio); });
        ++tag;
    }
}

}  // namespace app
