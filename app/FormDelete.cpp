// 删除到回收站 (Del) and the permanent delete (Shift+Del) of an entry (the grid's focused row,
// or a list's), after the user's confirmation. A success takes the entry out of the tree and
// every figure above it at once; a failure reports the system's reason and reads the entry
// again from the disk.
#include "app/FormSpandle.h"
#include "app/MessageTexts.h"
#include "commands/ContextMenu.h"
#include "platform/EntryDelete.h"
#include "platform/Win32Owners.h"
#include "scan/model/NumberText.h"
#include "scan/model/TreeEdit.h"
#include "views/GridText.h"

namespace app {

using scan::kNoNode;
using scan::NodeIndex;

void TFormSpandle::NRecycleClick() {
    DeleteEntry(vts.FocusedRow(), false);
}

void TFormSpandle::DeleteFocusedPermanently() {
    DeleteEntry(vts.FocusedRow(), true);
}

// Never the analysed folder, nor a folder that is the root of a volume (a drive, a mount
// point).
bool TFormSpandle::CanDelete(NodeIndex node) const {
    if (node == kNoNode || node == model_.Root() || analysisOfImage_) return false;
    if (!model_.IsFolder(node)) return true;
    const std::wstring folder = views::NodePath(model_, node);
    wchar_t volume[MAX_PATH + 1] = {};
    if (folder.size() < MAX_PATH && ::GetVolumePathNameW(folder.c_str(), volume, MAX_PATH + 1) &&
        folder == volume)
        return false;
    return true;
}

// What an image holds is only read, and 此电脑 is no folder: the commands on the entry on disk
// are all greyed for them.
HMENU TFormSpandle::PreparedPmTree(HMENU menu, NodeIndex entry) {
    for (UINT command = commands::kNRM; command <= commands::kNRecycle; ++command) {
        if (!commands::ActsOnDisk(command)) continue;
        const bool offered =
            !KeptOffDisk(entry) && (command != commands::kNRecycle || CanDelete(entry));
        ::EnableMenuItem(menu, command, MF_BYCOMMAND | (offered ? MF_ENABLED : MF_GRAYED));
    }
    return menu;
}

void TFormSpandle::DeleteEntry(NodeIndex node, bool permanently) {
    if (RefuseWhileBusy()) return;
    if (!CanDelete(node)) return;
    const std::wstring path = views::StatusText(model_, node);
    if (!ConfirmDelete(node, path, permanently)) return;
    platform::DeleteOutcome outcome;
    {
        runInProgress_ = true;
        const platform::ScopeExit deleteEnds([this] { runInProgress_ = false; });
        outcome = permanently ? platform::DeletePermanently(path)
                              : platform::MoveToRecycleBin(hwnd_, path);
    }
    using Result = platform::DeleteOutcome::Result;
    if (outcome.result == Result::Deleted) return RemoveEntry(node);
    const bool notRecycled = outcome.result == Result::NotRecycled;
    MessageBox((notRecycled ? texts::kNotRecycled : texts::kDeleteFailed) + path + L"\r\r" +
                   outcome.reason,
               FMsgTitle, MB_OK | MB_ICONERROR);
    if (!notRecycled) RefreshEntry(node);
}

// The path, its size and, for a folder, its number of files; a permanent delete asks twice.
bool TFormSpandle::ConfirmDelete(NodeIndex node, const std::wstring& path, bool permanently) {
    std::wstring what =
        path + L"\r" + texts::kDeleteSize + scan::FormatSize(model_.SizeOf(node), FSeparators);
    if (model_.IsFolder(node)) {
        const scan::SubtreeFigures figures = scan::FiguresOf(model_, node);
        what += std::wstring(L"\r") + texts::kDeleteFiles +
                (figures.notFullyRead ? texts::kAtLeast : L"") + std::to_wstring(figures.files);
    }
    if (!permanently)
        return MessageBox(texts::kConfirmRecycle + what, texts::kRecycleCaption,
                          MB_YESNO | MB_ICONQUESTION) == IDYES;
    return MessageBox(texts::kConfirmDelete + what, texts::kDeleteCaption,
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES &&
           MessageBox(texts::kConfirmDeleteAgain + path, texts::kDeleteCaption,
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

}  // namespace app
