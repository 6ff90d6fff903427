// 所有磁盘: every fixed local drive analysed in one run, under a root row 此电脑 with a row per
// drive. The drives are read on a thread of their own (those on different disks at once) while
// the window shows the run's progress and takes a cancel; a drive that cannot be read keeps its
// row, marked unreadable, and the status bar says why. Several roots are not watched: an
// analysis of every drive does not follow later changes (刷新 reads a folder again).
#include <atomic>

#include "app/DriveReads.h"
#include "app/FormSpandle.h"
#include "platform/VolumeQueries.h"
#include "platform/Win32Owners.h"
#include "scan/model/TreeEdit.h"
#include "views/GridText.h"

namespace app {

void TFormSpandle::BTNAllDrivesClick() {
    if (RefuseWhileBusy()) return;
    FPath = views::kAllDrivesText;
    LabCur.SetText(FPath);
    BTNRunClick();
}

bool TFormSpandle::KeptOffDisk(scan::NodeIndex entry) const {
    return analysisOfImage_ || (entry == model_.Root() && views::IsAllDrives(model_));
}

void TFormSpandle::AnalyzeAllDrives() {
    const platform::ScopeExit batchEnds([this] { vts.EndUpdate(); });
    vts.BeginUpdate();
    vts.Clear();
    LetGoOfTree();  // before the readers take the tree
    StopWatching();
    AppStatusBar.SetNote(L"");
    analysedPath_ = views::kAllDrivesText;
    runExcluding_ = !FExclusions.empty();
    if (!ReadDrivesWhileWaiting()) {
        model_.Clear();
        PiePage.Show({});
        if (!drivesOutOfMemory_)
            MessageBox(FMsgScanError + analysedPath_, FMsgTitle, MB_OK | MB_ICONERROR);
        lastRunFailed_ = !drivesOutOfMemory_;
        return;
    }
    const scan::NodeIndex root = model_.Root();
    lastScanMethod_ = scan::ScanMethod::Walk;
    for (const views::DriveRead& read : driveReads_) {
        if (read.method == scan::ScanMethod::Mft) lastScanMethod_ = scan::ScanMethod::Mft;
    }
    foldersNotFullyRead_ = scan::FiguresOf(model_, root).notFullyRead;
    std::wstring note = views::RunNoteText(lastScanMethod_, foldersNotFullyRead_);
    if (drives_.empty()) note = L"没有找到本地硬盘";
    const std::wstring unread = views::UnreadDrivesText(drives_, driveReads_);
    if (!unread.empty()) note += L"；" + unread;
    AppStatusBar.SetNote(note);
    ShowDriveAnalyses();
    RememberScan();
    ShowNewTree();
}

// False when the read could not run or memory ran out; the readers have ended either way.
bool TFormSpandle::ReadDrivesWhileWaiting() {
    drives_.clear();
    driveReads_.clear();
    drivesOutOfMemory_ = false;
    std::atomic<uint64_t> entries{0};
    DrivesAtWork atWork;
    DriveReadSetup setup;
    setup.exclusions = ExclusionPattern();
    setup.exclusionItems = FExclusions;
    setup.reader = options_.reader ? options_.reader : &fileSystem_;
    setup.openVolume = [this](const std::wstring& root) -> std::unique_ptr<scan::MftByteSource> {
        std::optional<MftTarget> target = OpenMftTarget(root);
        return target ? std::move(target->source) : nullptr;
    };
    setup.workers = options_.scanWorkers;
    setup.startThread = options_.startScanThread;
    setup.entries = &entries;
    setup.atWork = &atWork;
    const std::shared_ptr<platform::VolumeQueries> queries = platform::Volumes();
    const ThreadRead ended = ReadOnThread(
        [&](const std::atomic<bool>& stop) {
            drives_ = views::FixedDrives(*queries);
            driveReads_ = ReadDrives(setup, drives_, model_, stop);
        },
        [&] {
            scan::ScanProgress progress;
            progress.entriesAdded = entries.load();
            progress.currentFolder = atWork.Text();
            return progress;
        });
    AppStatusBar.Panel().SetText(L"");  // no drive is read any longer
    if (ended == ThreadRead::OutOfMemory) {
        model_.Clear();
        drivesOutOfMemory_ = true;
    }
    for (const views::DriveRead& read : driveReads_) {
        if (read.outOfMemory) drivesOutOfMemory_ = true;
    }
    return ended == ThreadRead::Done && model_.Root() != scan::kNoNode;
}

// Each drive's account of its used space, from its row of the tree.
void TFormSpandle::ShowDriveAnalyses() {
    std::vector<views::AnalysedSpace> analyses;
    const scan::NodeIndex root = model_.Root();
    for (size_t i = 0; i < drives_.size() && i < driveReads_.size(); ++i) {
        const views::DriveRead& read = driveReads_[i];
        const scan::NodeIndex row = model_.Child(root, static_cast<uint32_t>(i));
        if (!read.failure.empty() || model_.HasFlag(row, scan::kNodeExcluded)) continue;
        views::AnalysedSpace analysed;
        analysed.folder = drives_[i].Root();
        analysed.foundOnDisk = model_.SizeOnDisk(row);
        if (read.method == scan::ScanMethod::Mft) {
            analysed.metadataOnDisk = static_cast<scan::Size>(read.metadataOnDisk);
            analysed.excludedOnDisk = static_cast<scan::Size>(read.excludedOnDisk);
        }
        analysed.excluding = runExcluding_;
        analysed.foldersNotRead = scan::FiguresOf(model_, row).notFullyRead;
        analyses.push_back(std::move(analysed));
    }
    SummaryPage.SetDriveAnalyses(std::move(analyses));
}

}  // namespace app
