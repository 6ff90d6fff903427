// The settings: read once at start, written the moment one changes on the Options page.
#include <algorithm>
#include <iterator>

#include "app/FormSpandle.h"
#include "platform/AppError.h"
#include "settings/ByteCount.h"
#include "settings/ColumnSettings.h"
#include "settings/SettingsFile.h"
#include "widgets/GridColumns.h"
#include "widgets/Looks.h"
#include "widgets/SystemLook.h"

namespace app {
namespace {

constexpr wchar_t kAuto[] = L"Auto", kSkin[] = L"Skin", kSize[] = L"Size";
using settings::kColumnKeys;
constexpr const wchar_t* kCol = settings::kColumnSection;
// [Size] OnDisk came later: a file without it keeps the default.
constexpr wchar_t kOnDiskKey[] = L"OnDisk";
// The 重复文件 page's minimum, in KB: a whole KB is as fine as a duplicate search needs.
constexpr wchar_t kDuplicates[] = L"Duplicates", kMinimumKey[] = L"MinKB";
constexpr int32_t kDefaultMinimumKB = 1024;
// [Live] Auto came later still: on unless the user turned it off.
constexpr wchar_t kLive[] = L"Live", kLiveAutoKey[] = L"Auto";

// The place in settings::kColumnKeys (and FShowColumn) of a column box's settings code; -1
// for other codes. The boxes added later took codes after the skin's 8.
int KeyOfBoxTag(int tag) {
    if (tag >= 2 && tag <= 7) return tag - 2;
    if (tag == TFormSpandle::kSizeOnDiskBoxTag) return 6;
    if (tag == TFormSpandle::kLastWriteBoxTag) return 7;
    return -1;
}

// Bytes to the whole KB that holds them, within what the key can keep.
int32_t MinimumKB(uint64_t bytes) {
    return static_cast<int32_t>(std::min<uint64_t>((bytes + 1023) / 1024, INT32_MAX));
}

}  // namespace

std::wstring TFormSpandle::SettingsPath() const {
    return options_.settingsPath.empty() ? settings::DefaultSettingsPath() : options_.settingsPath;
}

void TFormSpandle::LoadSettings() {
    FAutoAnalyze = true;
    for (size_t i = 0; i < FShowColumn.size(); ++i) FShowColumn[i] = kColumnKeys[i].shownByDefault;
    FSkinIndex = 1;
    const settings::SettingsFile file(SettingsPath());
    FAutoAnalyze = file.ReadBool(kAuto, L"Act", true);
    for (size_t i = 0; i < FShowColumn.size(); ++i)
        FShowColumn[i] = file.ReadBool(kCol, kColumnKeys[i].key, kColumnKeys[i].shownByDefault);
    FSkinIndex = file.ReadInteger(kSkin, L"Sk", 1);
    FCountOnDisk = file.ReadBool(kSize, kOnDiskKey, false);
    model_.CountSizeOnDisk(FCountOnDisk);
    FLiveUpdate = file.ReadBool(kLive, kLiveAutoKey, true);
    FExclusions = file.ReadExclusions();
    const int32_t minimumKB = file.ReadInteger(kDuplicates, kMinimumKey, kDefaultMinimumKB);
    FDuplicateMinimum = uint64_t{static_cast<uint32_t>(std::max(minimumKB, 0))} * 1024;
    EDDuplicateMinimum.SetText(settings::ByteCountText(FDuplicateMinimum));
    ShowExclusions(-1);
    for (size_t i = 0; i < FShowColumn.size(); ++i)
        ShowColumn(kColumnKeys[i].column, FShowColumn[i]);
    // Putting the controls in line runs their handlers where a state changes, which writes
    // those keys again; a refused write is reported (once) and the rest still applies.
    if (widgets::IsLookNumber(FSkinIndex)) ApplySkin(FSkinIndex);
    widgets::RadioButton* radios[] = {&RadioButton1, &RadioButton2, &RadioButton3,
                                      &RadioButton4, &RadioButton5, &RadioButton6};
    if (FSkinIndex >= 2 && FSkinIndex <= 6) Guarded([&] { radios[FSkinIndex - 1]->Check(); });
    Guarded([&] { CBAuto.SetChecked(FAutoAnalyze); });
    Guarded([&] { CBOnDisk.SetChecked(FCountOnDisk); });
    Guarded([&] { CBLive.SetChecked(FLiveUpdate); });
    widgets::CheckBox* boxes[] = {&CB1, &CB2, &CB3, &CB4, &CB5, &CB6, &CB7, &CB8};
    static_assert(std::size(boxes) == settings::kColumnKeyCount);
    for (size_t i = 0; i < std::size(boxes); ++i)
        Guarded([&] { boxes[i]->SetChecked(FShowColumn[i]); });
}

void TFormSpandle::SaveSetting(int32_t code) {
    const auto unsignedCode = static_cast<uint32_t>(code);
    if (unsignedCode < 1 || unsignedCode > kDuplicateMinimumCode) return;
    const settings::SettingsFile file(SettingsPath());
    const wchar_t* key = L"Sk";
    try {
        const int column = KeyOfBoxTag(code);
        if (code == 1) file.WriteBool(kAuto, key = L"Act", FAutoAnalyze);
        if (column >= 0) file.WriteBool(kCol, key = kColumnKeys[column].key, FShowColumn[column]);
        if (code == 8) file.WriteInteger(kSkin, key, FSkinIndex);
        if (code == kCountOnDiskTag) file.WriteBool(kSize, key = kOnDiskKey, FCountOnDisk);
        if (code == kExclusionsCode) file.WriteExclusions(FExclusions), key = L"Exclude";
        if (code == kDuplicateMinimumCode)
            file.WriteInteger(kDuplicates, key = kMinimumKey, MinimumKB(FDuplicateMinimum));
        if (code == kLiveUpdateTag) file.WriteBool(kLive, key = kLiveAutoKey, FLiveUpdate);
    } catch (const platform::AppError& error) {
        // A file that refuses one key refuses the next ones too: one box per start says so.
        if (!settingsWriteReported_) ReportException(hwnd_, error);
        settingsWriteReported_ = true;
        return;
    }
    if (options_.onSettingWritten) options_.onSettingWritten(key);
}

void TFormSpandle::CBAutoClick() {
    FAutoAnalyze = CBAuto.Checked();
    SaveSetting(1);
}

void TFormSpandle::CB1Click(widgets::CheckBox& sender) {
    const int tag = sender.Tag();
    if (const int column = KeyOfBoxTag(tag); column >= 0) {
        FShowColumn[column] = sender.Checked();
        ShowColumn(kColumnKeys[column].column, sender.Checked());
    }
    SaveSetting(tag);
}

// Only what is drawn changes: the tree keeps both sizes of every node. The pages' background
// job reads the sizes, so it stops before the basis changes and starts again after. During a
// run nothing is drawn from the tree; its end draws with the new basis.
void TFormSpandle::CBOnDiskClick() {
    FCountOnDisk = CBOnDisk.Checked();
    const bool redraw = !runInProgress_ && model_.Root() != scan::kNoNode;
    // 查找's minimum size and order are of the size in use too.
    const std::optional<views::FindQuery> findAgain = FindInForce();
    if (redraw) {
        StopPageWork();
        StopFind();
    }
    model_.CountSizeOnDisk(FCountOnDisk);
    SaveSetting(kCountOnDiskTag);
    if (!redraw) return;
    vts.Invalidate();
    FillFolderPie(model_.Root());
    RepeatFind(findAgain);
    StartPageWork();
}

void TFormSpandle::RadioButton1Click(widgets::RadioButton& sender) {
    if (widgets::IsLookNumber(sender.Tag())) ApplySkin(sender.Tag());
    FSkinIndex = sender.Tag();
    SaveSetting(8);
}

void TFormSpandle::ApplySkin(int32_t number) {
    widgets::SetCurrentLook(widgets::NumberedLook(number));
    widgets::SetDarkFrame(hwnd_, widgets::CurrentLook().dark);
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Showing or hiding replaces the column's whole option set.
void TFormSpandle::ShowColumn(scan::GridColumn column, bool shown) {
    vts.SetColumnOptions(static_cast<int>(column),
                         shown ? widgets::kColumnShown : widgets::kColumnHidden);
}

}  // namespace app
