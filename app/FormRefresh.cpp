// 刷新: one folder's contents scanned again in place, with the run's workers, progress,
// 已扫描文件 and Cancel and the exclusions in force, then grafted into the tree; a file's entry
// read again; the analysed folder analysed anew. Every change of the tree after a run goes through
// EditTree.
#include "app/FormSpandle.h"
#include "app/MessageLoop.h"
#include "app/MessageTexts.h"
#include "app/OutOfMemoryText.h"
#include "platform/FolderCheck.h"
#include "platform/Win32Owners.h"
#include "scan/model/TreeEdit.h"
#include "scan/model/Utf16.h"
#include "views/DuplicatePlaces.h"
#include "views/GridText.h"

namespace app {

using scan::kNoNode;
using scan::NodeIndex;

void TFormSpandle::NRefreshClick() {
    RefreshCommand(vts.FocusedRow());
}

void TFormSpandle::RefreshCommand(NodeIndex node) {
    if (RefuseWhileBusy()) return;
    if (node == kNoNode || analysisOfImage_) return;
    if (node != model_.Root()) return RefreshEntry(node);
    FPath = analysedPath_;
    LabCur.SetText(FPath);
    BTNRunClick();
}

void TFormSpandle::RefreshEntry(NodeIndex node) {
    runInProgress_ = true;
    const platform::ScopeExit refreshEnds([this] { runInProgress_ = false; });
    if (model_.IsFolder(node))
        RefreshFolder(node);
    else
        RefreshFile(node);
}

void TFormSpandle::RefreshFolder(NodeIndex folder) {
    const std::wstring path = views::StatusText(model_, folder);
    const NodeIndex parent = model_.Parent(folder);
    if (!platform::FolderExists(path)) {
        if (parent == kNoNode) {
            MessageBox(FMsgOpenError + path, FMsgTitle, MB_OK | MB_ICONWARNING);
            return;
        }
        return RemoveEntry(folder);
    }
    // Refreshed with the exclusions in force now: a folder they name becomes an empty row.
    if (parent != kNoNode && ExclusionPattern().Matches(model_.Name(folder), scan::ToUtf16(path)))
        return LeaveOutFolder(folder);
    Label13.SetText(FMsgScanning);
    SetBusyState();
    FCancelled = 0;
    const int32_t treeEntries = FFileCount;
    StartProgress();
    const bool scanned = WalkTree(path + L"\\", refreshModel_);
    // Memory that ran out stopped the walk as a cancel stops it: what was read is kept.
    const bool outOfMemory = scanner_.OutOfMemory();
    const bool cancelled = scanner_.Cancelled() || outOfMemory;
    CloseRun();
    FFileCount = treeEntries;
    if (!scanned) {
        refreshModel_.Clear();
        Label9.SetText(std::to_wstring(FFileCount));
        Label13.SetText(L"");
        MessageBox(FMsgScanError + path, FMsgTitle, MB_OK | MB_ICONERROR);
        return;
    }
    EditTree(folder, [&] {
        scan::ReplaceChildren(model_, folder, refreshModel_);
        model_.SetFlag(folder, scan::kNodeExcluded, false);  // entered now
        // What the cancel cut off is missing somewhere below: the folder says so itself.
        if (cancelled) model_.SetReadState(folder, scan::ReadState::Cancelled);
    });
    refreshModel_.Clear();
    Label13.SetText(cancelled ? FMsgCancelled : FMsgDone);
    if (outOfMemory)
        MessageBox(OutOfMemoryText(texts::kOutOfMemoryScan, L"\r"), FMsgTitle,
                   MB_OK | MB_ICONERROR);
}

// As the scan leaves a folder the exclusions name: listed, empty, not entered.
void TFormSpandle::LeaveOutFolder(NodeIndex folder) {
    refreshModel_.Clear();
    refreshModel_.AddRoot(model_.Name(folder), scan::kAttributeDirectory);
    EditTree(folder, [&] {
        scan::ReplaceChildren(model_, folder, refreshModel_);
        model_.SetFlag(folder, scan::kNodeExcluded, true);
    });
    refreshModel_.Clear();
    Label13.SetText(FMsgDone);
}

// The file's folder is listed again and the file's entry taken from it; a file that became
// a folder, or a folder that cannot be listed, has its folder scanned again.
void TFormSpandle::RefreshFile(NodeIndex file) {
    const NodeIndex parent = model_.Parent(file);
    // A file the exclusions name now is not listed, as in a scan.
    if (ExclusionPattern().Matches(model_.Name(file),
                                   scan::ToUtf16(views::StatusText(model_, file))))
        return RemoveEntry(file);
    const scan::DirectoryReader& reader = options_.reader ? *options_.reader : fileSystem_;
    scan::DirectoryListing listing;
    const std::atomic<bool> go{false};
    const std::u16string folder = scan::ToUtf16(views::NodePath(model_, parent));
    const scan::ListStatus status = reader.List(folder, go, listing);
    bool becameFolder = false;
    for (size_t i = 0; status == scan::ListStatus::Complete && i < listing.Count(); ++i) {
        if (listing.Name(i) != model_.Name(file)) continue;
        const scan::DirectoryListing::Entry& e = listing.At(i);
        becameFolder = scan::IsFolder(e.attributes);
        if (becameFolder) break;
        return EditTree(parent,
                        [&] { scan::SetFileFigures(model_, file, e.size, e.onDisk, e.lastWrite); });
    }
    if (status != scan::ListStatus::Complete || becameFolder) return RefreshFolder(parent);
    RemoveEntry(file);
}

// An entry gone from the disk leaves the tree. Its folder changed with it: the folder's own
// last-write time is read again (kept as it was when it cannot be). A grid focus that went with
// it moves to the row that took the entry's place.
void TFormSpandle::RemoveEntry(NodeIndex node) {
    const NodeIndex parent = model_.Parent(node);
    const uint32_t position = model_.DisplayPosition(node);
    const auto goes = [&](NodeIndex row) {
        return row != kNoNode && (row == node || model_.IsBelow(row, node));
    };
    const bool focusGoes =
        vts.FocusedRow() == kNoNode || goes(vts.FocusedRow()) || goes(vts.SelectedRow());
    const scan::DirectoryReader& reader = options_.reader ? *options_.reader : fileSystem_;
    const scan::WriteTime parentTime =
        reader.FolderLastWrite(scan::ToUtf16(views::NodePath(model_, parent)));
    EditTree(parent, [&] {
        scan::RemoveNode(model_, node);
        if (parentTime != scan::kUnknownTime) model_.SetOwnLastWrite(parent, parentTime);
    });
    if (!focusGoes) return;
    const uint32_t count = model_.ChildCount(parent);
    FocusRow(count == 0 ? parent : model_.DisplayChild(parent, std::min(position, count - 1)));
}

// The pages' work stops before the tree changes; afterwards the grid learns the rows below
// folder again and every figure shown follows: totals, counts, pie, treemap, types, the
// largest files, the matches of 查找 and the duplicates' groups.
void TFormSpandle::EditTree(NodeIndex folder, const std::function<void()>& edit) {
    NodeIndex zoom = treemapRoot_;
    if (zoom != kNoNode && (zoom == folder || model_.IsBelow(zoom, folder))) zoom = folder;
    StopPageWork();
    const std::optional<views::FindQuery> findAgain = FindInForce();
    StopFind();
    // The files a duplicate search reads may change with the tree: it ends, and the groups
    // found keep what is still true.
    const bool duplicateSearchEnds = DuplicateSearchRunning();
    StopDuplicateSearch();
    const std::optional<views::DuplicatePlaces> copies =
        copiedBytes_ ? std::optional<views::DuplicatePlaces>(std::in_place, model_, duplicates_)
                     : std::nullopt;
    const scan::SubtreeFigures before = scan::FiguresOf(model_, folder);
    edit();
    const scan::SubtreeFigures after = scan::FiguresOf(model_, folder);
    foldersNotFullyRead_ = foldersNotFullyRead_ - before.notFullyRead + after.notFullyRead;
    FFileCount = static_cast<int32_t>(FFileCount - before.entries + after.entries);
    vts.RowsReplaced(folder);
    Label9.SetText(std::to_wstring(FFileCount));
    AppStatusBar.SetNote(views::RunNoteText(lastScanMethod_, foldersNotFullyRead_));
    AppStatusBar.Panel().SetText(views::StatusText(model_, vts.FocusedRow()));
    FillFolderPie(model_.Root());
    RepeatFind(findAgain);  // the nodes' indices may have changed
    if (copies) ShowDuplicates(copies->FindAgain(model_));
    if (duplicateSearchEnds) AppStatusBar.Panel().SetText(L"重复文件查找已停止：分析结果已更改");
    treemapRoot_ = zoom;
    StartTreemap();
}

}  // namespace app
