// Folders that reach the program from the shell: the Explorer verb, the command line and
// files dropped on the window.
#include <windows.h>

#include <shellapi.h>

#include <utility>

#include "app/AppInfo.h"
#include "app/FormSpandle.h"
#include "app/ImageFiles.h"
#include "app/ScanFiles.h"
#include "platform/FolderCheck.h"
#include "platform/SystemFolders.h"
#include "scan/walk/Win32DirectoryReader.h"
#include "settings/CommandLine.h"
#include "settings/ExplorerVerb.h"

namespace app {

void TFormSpandle::BTNAddRegClick() {
    try {
        settings::RegisterFolderVerb(kFormCaption, platform::ExecutablePath());
        MessageBox(L"系统右键菜单已注册！", FMsgTitle, MB_OK | MB_ICONINFORMATION);
    } catch (const std::exception&) {
        MessageBox(L"系统右键菜单注册失败！", FMsgTitle, MB_OK | MB_ICONERROR);
    }
}

void TFormSpandle::BTNDelRegClick() {
    try {
        settings::RemoveFolderVerb();
        MessageBox(L"系统右键菜单已删除！", FMsgTitle, MB_OK | MB_ICONINFORMATION);
    } catch (const std::exception&) {
        MessageBox(L"系统右键菜单删除失败！", FMsgTitle, MB_OK | MB_ICONERROR);
    }
}

void TFormSpandle::ReadCommandLine() {
    const auto argument = settings::FirstArgument(options_.commandLine);
    if (!argument) return;
    if (IsScanFileName(*argument) || IsImageFileName(*argument)) {
        pendingFile_ = scan::FullPathName(*argument);
        return;
    }
    const std::wstring folder = scan::FullPathName(*argument);
    if (!platform::FolderExists(folder)) {
        MessageBox(FMsgChooseFolder, FMsgTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    FPath = folder;
    FPendingPath = folder;
    LabCur.SetText(folder);
    Label1.SetText(L"");
}

void TFormSpandle::FormActivate() {
    // Emptied first, so later activations (also those during the run) start nothing.
    if (!pendingFile_.empty()) OpenFile(std::exchange(pendingFile_, std::wstring()));
    if (FPendingPath.empty()) return;
    FPendingPath.clear();
    BTNRunClick();
}

// A scan file or a disk image, by its name: given on the command line or dropped.
void TFormSpandle::OpenFile(const std::wstring& path) {
    if (IsScanFileName(path))
        OpenScanFile(path);
    else
        OpenImageFile(path);
}

void TFormSpandle::WMDropFiles(HDROP drop) {
    std::wstring name;
    if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
        name.resize(::DragQueryFileW(drop, 0, nullptr, 0) + 1);
        name.resize(::DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
    }
    ::DragFinish(drop);
    if (IsScanFileName(name) || IsImageFileName(name)) {
        OpenFile(scan::FullPathName(name));
        return;
    }
    const std::wstring folder = scan::FullPathName(name);
    if (name.empty() || !platform::FolderExists(folder)) return;
    if (RefuseWhileBusy()) return;
    FPath = folder;
    LabCur.SetText(folder);
    BTNRunClick();
}

}  // namespace app
