// 刷新: one folder's contents scanned again in place, with the run's workers, progress,
// 已扫描文件 and Cancel and the exclusions in force, then grafted into the tree; a file's entry
// read again; the analysed folder analysed anew. Every change of the tree after a run goes through
// EditTree.
#include <atomic>
#include <thread>

#include "app/FormSpandle.h"
#include "app/MessageLoop.h"
#include "app/MessageTexts.h"
#include "app/OutOfMemoryText.h"
#include "platform/FileNames.h"
#include "platform/FolderCheck.h"
#include "platform/Win32Owners.h"
#include "scan/model/TreeEdit.h"
#include "scan/model/Utf16.h"
#include "scan/walk/FoldersInTree.h"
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
    if (model_.Parent(folder) == kNoNode && !platform::FolderExists(path)) {
        MessageBox(FMsgOpenError + path, FMsgTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    Label13.SetText(FMsgScanning);
    SetBusyState();
    const int32_t treeEntries = FFileCount;
    StartProgress();
    FFileCount = treeEntries;
    const FolderRead read = ReadFolderAgain(folder);
    CloseRun();
    Label9.SetText(std::to_wstring(FFileCount));
    if (!read.scanned) {
        Label13.SetText(L"");
        MessageBox(FMsgScanError + path, FMsgTitle, MB_OK | MB_ICONERROR);
        return;
    }
    Label13.SetText(read.cancelled ? FMsgCancelled : FMsgDone);
    if (read.outOfMemory)
        MessageBox(OutOfMemoryText(texts::kOutOfMemoryScan, L"\r"), FMsgTitle,
                   MB_OK | MB_ICONERROR);
}

// A folder gone from the disk leaves the tree; one the exclusions name now (they are in force
// as they are now) becomes an empty row; any other is walked again and grafted in place of its
// old contents. The analysed folder itself must still be there.
TFormSpandle::FolderRead TFormSpandle::ReadFolderAgain(NodeIndex folder) {
    const std::wstring path = views::StatusText(model_, folder);
    const NodeIndex parent = model_.Parent(folder);
    if (parent != kNoNode && !platform::FolderExists(path)) {
        RemoveEntry(folder);
        return {};
    }
    if (parent != kNoNode && ExclusionPattern().Matches(model_.Name(folder), scan::ToUtf16(path))) {
        LeaveOutFolder(folder);
        return {};
    }
    FCancelled = 0;
    const int32_t treeEntries = FFileCount;
    FolderRead read;
    read.scanned = WalkTree(path + L"\\", refreshModel_);
    FFileCount = treeEntries;
    // Memory that ran out stopped the walk as a cancel stops it: what was read is kept.
    read.outOfMemory = scanner_.OutOfMemory();
    read.cancelled = scanner_.Cancelled() || read.outOfMemory;
    if (read.scanned) {
        const RowsByPath kept = RowsBelow(folder);
        EditTree(folder, [&] {
            scan::ReplaceChildren(model_, folder, refreshModel_, [this](NodeIndex name) {
                return platform::NameCountNow(views::StatusText(model_, name));
            });
            model_.SetFlag(folder, scan::kNodeExcluded, false);  // entered now
            // What the cancel cut off is missing somewhere below: the folder says so itself.
            if (read.cancelled) model_.SetReadState(folder, scan::ReadState::Cancelled);
        });
        FindRowsAgain(kept);
    }
    refreshModel_.Clear();
    return read;
}

// The focused and selected rows by their paths, when they lie below folder: grafting the folder's
// contents anew gives them new indices.
TFormSpandle::RowsByPath TFormSpandle::RowsBelow(NodeIndex folder) const {
    const auto pathOf = [&](NodeIndex row) -> std::optional<std::u16string> {
        if (row == kNoNode || !model_.IsBelow(row, folder)) return std::nullopt;
        return scan::PathBelowRoot(model_, row);
    };
    return {pathOf(vts.FocusedRow()), pathOf(vts.SelectedRow())};
}

// Rows gone from the tree give way to the nearest folder above them that is still there.
void TFormSpandle::FindRowsAgain(const RowsByPath& rows) {
    if (rows.focused) vts.SetFocusedRow(scan::NodeOnPath(model_, *rows.focused));
    if (rows.selected) vts.Select(scan::NodeOnPath(model_, *rows.selected));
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
        EditTree(parent,
                 [&] { scan::SetFileFigures(model_, file, e.size, e.onDisk, e.lastWrite); });
        return;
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
    const NodeIndex left = EditTree(parent, [&] {
        scan::RemoveNode(model_, node);
        if (parentTime != scan::kUnknownTime) model_.SetOwnLastWrite(parent, parentTime);
    });
    if (!focusGoes) return;
    const uint32_t count = model_.ChildCount(left);
    FocusRow(count == 0 ? left : model_.DisplayChild(left, std::min(position, count - 1)));
}

// Edits leave replaced blocks behind; once they are a twelfth of the model it is compacted, and
// every index the window holds is mapped to its new place (the pages' work is stopped already).
// The copy is made on a thread of its own while the window goes on answering (a million nodes take
// longer than a frozen window may); the tree counts as in use meanwhile, so nothing edits it.
void TFormSpandle::CompactTree(NodeIndex& folder, NodeIndex& zoom) {
    const bool wasInUse = std::exchange(runInProgress_, true);
    const platform::ScopeExit ends([&] { runInProgress_ = wasInUse; });
    std::shared_ptr<scan::TreeModel::Compacted> copy;
    std::atomic<bool> copied{false};
    HWND window = hwnd_;
    try {
        std::thread worker([&] {
            try {
                copy = model_.CopyReachable();
            } catch (const std::exception&) {
                // Memory ran out: the tree stays as it is, uncompacted.
            }
            copied = true;
            ::PostMessageW(window, WM_NULL, 0, 0);  // wakes the wait
        });
        while (!copied) DispatchFor(100);
        worker.join();
    } catch (const std::system_error&) {
        return;  // no thread: compacted after a later edit
    }
    if (!copy) return;
    const std::vector<NodeIndex> renumbered = model_.Adopt(*copy);
    const auto mapped = [&](NodeIndex node) {
        return node < renumbered.size() ? renumbered[node] : kNoNode;
    };
    folder = mapped(folder);
    zoom = mapped(zoom);
    vts.RowsRenumbered(renumbered);
}

// The pages' work stops before the tree changes; afterwards the grid learns the rows below
// folder (returned, as a compaction may have moved it) again and every figure shown follows:
// totals, counts, pie, treemap, types, the largest files, the matches of 查找 and the
// duplicates' groups.
NodeIndex TFormSpandle::EditTree(NodeIndex folder, const std::function<void()>& edit) {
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
    if (model_.WorthCompacting()) CompactTree(folder, zoom);
    FollowTreeEdit(folder);
    AppStatusBar.Panel().SetText(views::StatusText(model_, vts.FocusedRow()));
    FillFolderPie(model_.Root());
    RepeatFind(findAgain);  // the nodes' indices may have changed
    if (copies) ShowDuplicates(copies->FindAgain(model_));
    if (duplicateSearchEnds) AppStatusBar.Panel().SetText(L"重复文件查找已停止：分析结果已更改");
    treemapRoot_ = zoom;
    StartTreemap();
    return folder;
}

}  // namespace app
