// The exclusions: the list on the Options page, kept in the settings file, and what every scan
// the window makes (the walk, the MFT read, a refresh) leaves out by it.
#include <algorithm>

#include "app/FormSpandle.h"
#include "platform/Services.h"
#include "scan/model/Utf16.h"
#include "scan/walk/Win32DirectoryReader.h"
#include "settings/ExclusionSettings.h"
#include "views/ExcludedFolder.h"

namespace app {

void TFormSpandle::BTNAddExcludedFolderClick() {
    const auto chosen =
        platform::Current().ChooseFolder(hwnd_, L"选择分析时不进入的文件夹", LabCur.Text());
    if (chosen) AddExclusion(scan::ToUtf16(scan::FullPathName(*chosen)));
}

void TFormSpandle::BTNAddExcludedNameClick() {
    const std::wstring typed = EDExclusion.Text();
    if (settings::TidyExclusions({scan::ToUtf16(typed)}).empty()) {
        MessageBox(L"请在“添加名称”左边的框中输入要排除的名称，例如 node_modules 或 *.tmp。",
                   FMsgTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    EDExclusion.SetText(L"");
    AddExclusion(scan::ToUtf16(typed));
}

void TFormSpandle::BTNRemoveExclusionClick() {
    const int row = LBExclusions.Selected();
    if (row < 0 || row >= static_cast<int>(FExclusions.size())) {
        MessageBox(L"请先在排除列表中选中要删除的一项。", FMsgTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    std::vector<std::u16string> items = FExclusions;
    items.erase(items.begin() + row);
    ChangeExclusions(std::move(items), std::min(row, static_cast<int>(items.size()) - 1));
}

// An item already listed (in any case) is only selected; the list holds at most
// settings::kMaxExclusions, and a further item is refused with a word why.
void TFormSpandle::AddExclusion(const std::u16string& item) {
    if (const size_t same = settings::FindExclusion(FExclusions, item); same != item.npos)
        return ShowExclusions(static_cast<int>(same));
    if (FExclusions.size() >= settings::kMaxExclusions) {
        MessageBox(L"排除列表最多" + std::to_wstring(settings::kMaxExclusions) +
                       L"项，请先删除不再需要的项。",
                   FMsgTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    std::vector<std::u16string> items = FExclusions;
    items.push_back(item);
    ChangeExclusions(settings::TidyExclusions(items), static_cast<int>(FExclusions.size()));
}

void TFormSpandle::ChangeExclusions(std::vector<std::u16string> items, int selected) {
    FExclusions = std::move(items);
    ShowExclusions(selected);
    SaveSetting(kExclusionsCode);
}

void TFormSpandle::ShowExclusions(int selected) {
    std::vector<std::wstring> rows;
    for (const std::u16string& item : FExclusions) rows.push_back(scan::ToWide(item));
    LBExclusions.SetItems(rows, selected);
}

scan::NamePattern TFormSpandle::ExclusionPattern() const {
    return scan::NamePattern::OfItems(FExclusions);
}

bool TFormSpandle::RefuseExcludedFolder(const std::wstring& path) {
    const auto excluded = views::FindExcludedFolder(FExclusions, path);
    if (!excluded) return false;
    MessageBox(views::ExcludedFolderText(path, *excluded), FMsgTitle, MB_OK | MB_ICONWARNING);
    return true;
}

}  // namespace app
