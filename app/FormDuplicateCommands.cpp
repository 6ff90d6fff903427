// The 重复文件 list's commands. A copy's row has a file's commands (资源管理器 to 删除到回收站);
// deleting is refused where no other copy of the group is left on the disk, and a group's row
// is never deleted whole. 替换为硬链接 turns copies into names of the one kept, after the user
// has read what happens; 导出 writes the groups as the report mode's /duplicates does.
#include <algorithm>

#include "app/FormSpandle.h"
#include "commands/ContextMenu.h"
#include "commands/SaveExport.h"
#include "platform/EntryDelete.h"
#include "platform/HardLinkReplace.h"
#include "platform/RegionalTime.h"
#include "platform/Win32FileContents.h"
#include "scan/model/CachedLocalTime.h"
#include "views/DuplicatePlaces.h"
#include "views/DuplicateReport.h"
#include "views/GridText.h"
#include "views/SameContents.h"

namespace app {

using scan::NodeIndex;
using widgets::RowId;

namespace {

constexpr UINT kEntryItems[] = {commands::kNRM,       commands::kNOpen,    commands::kNSerch,
                                commands::kNProperty, commands::kNRefresh, commands::kNRecycle};
// The copies a confirmation names one by one; more are counted.
constexpr size_t kCopiesNamed = 8;

}  // namespace

HMENU TFormSpandle::DuplicatePopupMenu(RowId row) {
    if (row >= duplicateRows_.TotalCount()) return nullptr;
    const NodeIndex member = DuplicateMember(row);
    for (const UINT item : kEntryItems)
        ::EnableMenuItem(PmDuplicates, item,
                         MF_BYCOMMAND | (member != scan::kNoNode ? MF_ENABLED : MF_GRAYED));
    return member != scan::kNoNode ? PreparedPmTree(PmDuplicates, member) : PmDuplicates;
}

void TFormSpandle::DuplicateMenuCommand(UINT command) {
    const RowId row = DuplicateGrid.FocusedRow();
    if (const auto kind = commands::ExportKindOf(command)) {
        const platform::RegionalTime regional;
        const scan::CachedLocalTime local(regional);
        views::DuplicateReportRows rows(model_, duplicates_.groups,
                                        *kind == commands::ExportKind::Csv, FSeparators, local);
        return commands::SaveExport(hwnd_, *kind, rows);
    }
    if (command == commands::kReplaceWithLink) return ReplaceWithHardLinks(row);
    const NodeIndex member = DuplicateMember(row);
    if (member == scan::kNoNode) return;
    if (command == commands::kNRecycle && RefuseLastCopy(row)) return;
    EntryCommand(command, member);
}

bool TFormSpandle::DuplicateKeyCommand(RowId row, WPARAM key) {
    if (!IsRowKey(key) || row >= duplicateRows_.TotalCount()) return false;
    if (key == VK_DELETE && RefuseLastCopy(row)) return true;
    const NodeIndex member = DuplicateMember(row);
    return member != scan::kNoNode && EntryKeyCommand(key, member);
}

// The copies may have changed since the search: the other copies are looked for on the disk.
bool TFormSpandle::RefuseLastCopy(RowId row) {
    if (duplicateRows_.IsGroup(row)) {
        MessageBox(L"不能一次删除一组中的所有副本。请展开该组，选择要删除的副本。", FMsgTitle,
                   MB_OK | MB_ICONWARNING);
        return true;
    }
    const views::DuplicateGroup& group = duplicates_.groups[duplicateRows_.GroupOf(row)];
    const NodeIndex member = DuplicateMember(row);
    for (const NodeIndex other : group.members) {
        if (other != member &&
            platform::FileBytesNow(views::StatusText(model_, other)) == group.size)
            return false;
    }
    MessageBox(L"该组的其他副本已不在原处或已更改，这是仅存的一份，不能删除：\r" +
                   views::StatusText(model_, member),
               FMsgTitle, MB_OK | MB_ICONWARNING);
    return true;
}

void TFormSpandle::ReplaceWithHardLinks(RowId row) {
    if (RefuseWhileBusy() || row >= duplicateRows_.TotalCount()) return;
    const uint32_t g = duplicateRows_.GroupOf(row);
    const std::vector<NodeIndex> members = duplicates_.groups[g].members;
    const NodeIndex chosen = DuplicateMember(row);
    // A copy's row replaces that copy by the group's first other one; a group's row every
    // copy but the first.
    const NodeIndex kept = members[chosen == members.front() ? 1 : 0];
    std::vector<NodeIndex> replaced;
    for (const NodeIndex m : members)
        if (m != kept && (chosen == scan::kNoNode || m == chosen)) replaced.push_back(m);
    std::wstring what = L"将删除下列副本，并在原处建立指向保留文件的硬链接：\r\r保留：" +
                        views::StatusText(model_, kept);
    for (size_t i = 0; i < replaced.size() && i < kCopiesNamed; ++i)
        what += L"\r替换：" + views::StatusText(model_, replaced[i]);
    if (replaced.size() > kCopiesNamed)
        what += L"\r……等共 " + std::to_wstring(replaced.size()) + L" 个副本";
    what +=
        L"\r\r替换后这些名称共用同一份数据：修改其中一个，其他名称的内容也随之改变。"
        L"\r是否继续？";
    if (MessageBox(what, L"替换为硬链接", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    std::vector<NodeIndex> linked;
    for (const NodeIndex copy : replaced) {
        if (!ReplaceCopy(copy, kept)) break;
        linked.push_back(copy);
    }
    if (linked.empty()) return;
    ShowDuplicates(views::WithoutCopies(duplicates_, linked));
    RefreshLinkedFolder(kept, linked);
}

// The copy must still hold the kept file's bytes, read again now, and lie on its volume.
bool TFormSpandle::ReplaceCopy(NodeIndex copy, NodeIndex kept) {
    const std::wstring copyPath = views::StatusText(model_, copy);
    const std::wstring keptPath = views::StatusText(model_, kept);
    std::wstring refusal;
    if (!platform::OnSameVolume(copyPath, keptPath))
        refusal = L"两个文件不在同一卷上，不能建立硬链接：\r";
    else if (!views::SameContents(platform::Win32FileContents(), copyPath, keptPath,
                                  static_cast<uint64_t>(model_.SizeOf(kept))))
        refusal = L"文件在查找之后已更改或已不存在，请重新查找重复文件：\r";
    else if (const DWORD error = platform::ReplaceWithHardLink(copyPath, keptPath))
        refusal = L"无法替换为硬链接：\r" + copyPath + L"\r\r" + platform::SystemErrorText(error);
    if (refusal.empty()) return true;
    if (refusal.back() == L'\r') refusal += copyPath;
    MessageBox(refusal, FMsgTitle, MB_OK | MB_ICONERROR);
    return false;
}

// The replaced copies are names of the kept file now: the folder that holds them all and the
// kept file is read again, so that the tree counts the file once.
void TFormSpandle::RefreshLinkedFolder(NodeIndex kept, const std::vector<NodeIndex>& linked) {
    NodeIndex folder = model_.Parent(kept);
    for (const NodeIndex copy : linked)
        while (folder != model_.Root() && !model_.IsBelow(copy, folder))
            folder = model_.Parent(folder);
    RefreshEntry(folder);
}

}  // namespace app
