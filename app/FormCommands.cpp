// The context menu's row commands. The grid's act on its focused row, which a right click
// has made the clicked row; a list of files' act on the list's entry (EntryCommand). Only 刷新
// and 删除到回收站 change the tree (FormRefresh.cpp, FormDelete.cpp).
#include "app/FormSpandle.h"
#include "commands/CommandPaths.h"
#include "commands/ContextMenu.h"
#include "commands/LargestFile.h"
#include "platform/FolderCheck.h"
#include "platform/Services.h"
#include "platform/SystemFolders.h"
#include "platform/Win32Owners.h"
#include "views/GridText.h"

namespace app {
namespace {

commands::ShellRequest ExplorerOf(std::wstring_view path, bool isFolder) {
    return commands::ExplorerRequest(path, isFolder, platform::WindowsFolder());
}
commands::ShellRequest OpenerOf(std::wstring_view path, bool isFolder) {
    return commands::OpenRequest(path, isFolder, platform::WindowsFolder());
}

}  // namespace

void TFormSpandle::PmTreeCommand(UINT command) {
    if (EntryCommand(command, vts.FocusedRow())) return;
    switch (command) {
        case commands::kNFindMax:
            return NFindMaxClick();
        case commands::kNExp:
            return NExpClick();
        case commands::kNCollapse:
            return NCollapseClick();
        case commands::kNCount:
            return NCountClick();
        case commands::kHtml1:
            return Html1Click();
        case commands::kRtf1:
            return Rtf1Click();
        case commands::kText1:
            return Text1Click();
        case commands::kCsv1:
            return Csv1Click();
        case commands::kNcduJson1:
            return NcduJson1Click();
        default:
            return;
    }
}

bool TFormSpandle::EntryCommand(UINT command, scan::NodeIndex entry) {
    if (KeptOffDisk(entry) && commands::ActsOnDisk(command)) return true;  // greyed
    switch (command) {
        case commands::kNRM:
            RunOnEntry(entry, &ExplorerOf);
            return true;
        case commands::kNOpen:
            RunOnEntry(entry, &OpenerOf);
            return true;
        case commands::kNSerch:
            RunOnEntry(entry, &commands::SearchRequest);
            return true;
        case commands::kNProperty:
            RunOnEntry(entry, &commands::PropertiesRequest);
            return true;
        case commands::kNRefresh:
            RefreshCommand(entry);
            return true;
        case commands::kNRecycle:
            DeleteEntry(entry, false);
            return true;
        default:
            return false;
    }
}

// Results of the shell are not checked: what the shell reports by itself is all the user sees.
void TFormSpandle::RunOnEntry(scan::NodeIndex node,
                              commands::ShellRequest (*request)(std::wstring_view, bool)) {
    if (node == scan::kNoNode) return;
    // An opened analysis may be old: say so rather than let the shell fail its own way.
    if (analysisFromFile_ && !platform::EntryExists(NodePath(node))) {
        MessageBox(L"该项目已不存在：\r" + views::StatusText(model_, node), FMsgTitle,
                   MB_OK | MB_ICONWARNING);
        return;
    }
    const commands::ShellRequest r = request(NodePath(node), model_.IsFolder(node));
    platform::Services& shell = platform::Current();
    switch (r.kind) {
        case commands::ShellKind::CommandLine:
            return shell.RunProgram(r.program, r.file, r.show);
        case commands::ShellKind::ShellExecute:
            return shell.ShellExecute(r.ownedByMainWindow ? hwnd_ : nullptr, r.verb, r.file,
                                      r.show);
        case commands::ShellKind::InvokeIdList:
            return shell.ShellExecuteInvokeIdList(r.verb, r.file);
    }
}

void TFormSpandle::NRMClick() {
    EntryCommand(commands::kNRM, vts.FocusedRow());
}
void TFormSpandle::NOpenClick() {
    EntryCommand(commands::kNOpen, vts.FocusedRow());
}
void TFormSpandle::NSerchClick() {
    EntryCommand(commands::kNSerch, vts.FocusedRow());
}
void TFormSpandle::NPropertyClick() {
    EntryCommand(commands::kNProperty, vts.FocusedRow());
}

void TFormSpandle::NFindMaxClick() {
    FocusLargestFile(vts.FocusedRow());
}

void TFormSpandle::FocusLargestFile(scan::NodeIndex node) {
    const scan::NodeIndex largest = commands::FindLargestFile(model_, node);
    if (largest == scan::kNoNode) return;
    ::SetFocus(vts.Handle());
    FocusRow(largest);
}

void TFormSpandle::NExpClick() {
    vts.FullExpand(vts.FocusedRow());
}
void TFormSpandle::NCollapseClick() {
    vts.FullCollapse(vts.FocusedRow());
}

bool TFormSpandle::IsRowKey(WPARAM key) {
    return key == VK_F5 || key == VK_DELETE;
}

bool TFormSpandle::RowKeyCommand(WPARAM key) {
    return EntryKeyCommand(key, vts.FocusedRow());
}

// F5 refreshes the entry, Del recycles it, Shift+Del deletes it for good.
bool TFormSpandle::EntryKeyCommand(WPARAM key, scan::NodeIndex entry) {
    if (KeptOffDisk(entry)) return IsRowKey(key);  // only read, or no folder on disk
    if (key == VK_F5)
        RefreshCommand(entry);
    else if (key == VK_DELETE)
        DeleteEntry(entry, ::GetKeyState(VK_SHIFT) < 0);
    return IsRowKey(key);
}

void TFormSpandle::NCountClick() {
    MessageBox(std::to_wstring(vts.TotalCount()) + FMsgRows, FMsgCount, MB_OK);
}

}  // namespace app
