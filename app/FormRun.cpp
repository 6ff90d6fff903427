// One analysis from the Run button to the idle window again. The scan runs on worker threads;
// this thread keeps dispatching messages while it waits, so the window never freezes.
//
// The run owns the tree from its first step to its last, a cancelled scan winding down
// included: every request for another analysis meanwhile is refused, nothing clears the
// tree while a worker can still write it, and a close waits for the run's end.
#include <atomic>
#include <functional>
#include <new>
#include <system_error>
#include <thread>

#include "app/ElapsedText.h"
#include "app/FormSpandle.h"
#include "app/MessageLoop.h"
#include "app/MessageTexts.h"
#include "app/OutOfMemoryText.h"
#include "platform/FolderCheck.h"
#include "platform/Services.h"
#include "platform/Win32Owners.h"
#include "platform/Wow64Redirection.h"
#include "scan/model/Utf16.h"
#include "scan/walk/Win32DirectoryReader.h"
#include "views/GridText.h"

namespace app {
namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr DWORD kProgressIntervalMs = 100;

}  // namespace

bool TFormSpandle::RefuseWhileBusy() {
    if (!runInProgress_) return false;
    MessageBox(FMsgBusy, FMsgTitle, MB_OK | MB_ICONERROR);
    return true;
}

void TFormSpandle::BTNRunClick() {
    if (RefuseWhileBusy()) return;
    // 分析 on an opened image reads the image again.
    if (analysisOfImage_ && FPath == scan::ToWide(scanInfo_.folder)) {
        OpenImageFile(FPath);
        return;
    }
    runInProgress_ = true;
    const platform::ScopeExit runEnds([this] { runInProgress_ = false; });
    if (FPath.empty()) {
        MessageBox(FMsgChooseFolder, FMsgTitle, MB_OK | MB_ICONWARNING);
        Label13.SetText(L"");
        return;
    }
    const std::wstring path = FPath;  // what a handler does meanwhile does not change the run
    const bool allDrives = path == views::kAllDrivesText;
    if (!allDrives && RefuseExcludedFolder(path)) return;  // before anything on screen changes
    lastRunFailed_ = false;
    const platform::ScopeExit closing([this] { CloseRun(); });
    Label13.SetText(FMsgScanning);
    ShowVolumeSummary(L"");
    SetBusyState();
    FCancelled = 0;  // before the busy state is painted, so that a cancel meanwhile counts
    ProcessPendingMessages(*this);
    if (FCancelled == 1) {  // cancelled, or the window asked to close, before the scan began
        Label13.SetText(FMsgCancelled);
        return;
    }
    StartProgress();
    ShowVolumeSummary(path);
    if (allDrives)
        AnalyzeAllDrives();
    else
        AnalyzeFolder(path);
    if (!lastRunFailed_ && RunOutOfMemory()) FCancelled = 1;  // stopped as a cancel stops it
    if (lastRunFailed_)
        Label13.SetText(L"");
    else
        Label13.SetText(FCancelled == 0 ? FMsgDone : FMsgCancelled);
    if (RunOutOfMemory()) {
        const bool mft = lastScanMethod_ == scan::ScanMethod::Mft;
        MessageBox(OutOfMemoryText(mft ? texts::kOutOfMemoryMft : texts::kOutOfMemoryScan, L"\r"),
                   FMsgTitle, MB_OK | MB_ICONERROR);
    }
}

// 已扫描文件 and the elapsed time count from zero.
void TFormSpandle::StartProgress() {
    FFileCount = 0;
    FElapsedSeconds = 0;
    Label9.SetText(L"0");
    Label10.SetText(L"0");
    ::SetTimer(hwnd_, kTimer1, 1000, nullptr);
}

void TFormSpandle::CloseRun() {
    BTNCancelClick();
    RzPageControlMain.SetActivePage(TabReport);
    FocusAnalysis();
    // A close confirmed during the run is posted, so that it is handled once the run has
    // left the stack.
    if (closeAfterRun_) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

// After an analysis the keyboard starts on the grid's focused row, so that the arrows and the
// menu key work at once; a window the user has left gets it back there.
void TFormSpandle::FocusAnalysis() {
    if (model_.Root() == scan::kNoNode || !::IsWindowVisible(vts.Handle())) return;
    if (::GetActiveWindow() == hwnd_)
        ::SetFocus(vts.Handle());
    else
        focusMemory_.Remember(vts.Handle());
}

void TFormSpandle::SetBusyState() {
    ImageScan.SetVisible(false);
    cxImgScan.SetVisible(true);
    BTNCancel.SetVisible(true);
    BTNRun.SetEnabled(false);
}

void TFormSpandle::AnalyzeFolder(const std::wstring& path) {
    if (!platform::FolderExists(path)) {
        MessageBox(FMsgOpenError + path, FMsgTitle, MB_OK | MB_ICONWARNING);
        lastRunFailed_ = true;
        return;
    }
    std::wstring folder = path;
    if (folder.back() != L'\\') folder += L'\\';
    // The grid shows nothing while the scanner owns the tree; its end sorts the new tree.
    const platform::ScopeExit batchEnds([this] { vts.EndUpdate(); });
    vts.BeginUpdate();
    vts.Clear();
    LetGoOfTree();  // before the scanner takes the tree
    AppStatusBar.SetNote(L"");
    analysedPath_ = path;
    StartWatching();
    if (!ScanTree(folder)) {
        StopWatching();
        model_.Clear();  // every worker has ended
        PiePage.Show({});
        MessageBox(FMsgScanError + folder, FMsgTitle, MB_OK | MB_ICONERROR);
        lastRunFailed_ = true;
    }
    const scan::NodeIndex root = model_.Root();
    if (root == scan::kNoNode) {
        journal_.reset();
        return;
    }
    foldersNotFullyRead_ = FoldersNotFullyRead();
    AppStatusBar.SetNote(views::RunNoteText(lastScanMethod_, foldersNotFullyRead_));
    ShowUsedSpaceAccount(folder);
    RememberScan();
    ShowNewTree();
}

// What is kept beside the tree goes before another tree takes its place.
void TFormSpandle::LetGoOfTree() {
    StopPageWork();
    ClearFound();
    ClearDuplicates();
    EndComparison();
}

// The pages made from a new tree, its root chosen and open.
void TFormSpandle::ShowNewTree() {
    const scan::NodeIndex root = model_.Root();
    FillFolderPie(root);
    StartPageWork();
    vts.Select(root);
    vts.SetExpanded(root, true);
    vts.SetFocusedRow(root);
    CatchUpWithJournal();
}

// False when the scan could not start or failed; its threads have ended either way. A folder
// on a local NTFS volume is read through the MFT; any other, or one whose read fails, walked.
bool TFormSpandle::ScanTree(const std::wstring& folder) {
    lastScanMethod_ = scan::ScanMethod::Walk;
    runExcluding_ = !FExclusions.empty();  // the list may change on the Options page meanwhile
    switch (ReadThroughMft(folder)) {
        case MftRun::Read:
            lastScanMethod_ = scan::ScanMethod::Mft;
            return true;
        case MftRun::Failed:
            return false;
        case MftRun::NotUsed:
            break;
    }
    FFileCount = 0;  // a failed read may have counted records
    Label9.SetText(L"0");
    return WalkTree(folder, model_);
}

// The walk of a run, or of a refresh into a tree of its own.
bool TFormSpandle::WalkTree(const std::wstring& folder, scan::TreeModel& model) {
    scan::ScanOptions options;
    options.workers = options_.scanWorkers;
    options.threadInit = &platform::DisableWow64RedirectionOnThisThread;
    options.startThread = options_.startScanThread;
    // A path item is compared with full paths: a refreshed folder is walked from its own.
    options.exclusions = ExclusionPattern();
    HWND window = hwnd_;
    options.onDone = [window] { ::PostMessageW(window, WM_NULL, 0, 0); };  // wakes the wait
    const scan::DirectoryReader& reader = options_.reader ? *options_.reader : fileSystem_;
    try {
        // All or nothing: when it fails, no worker runs and the tree is as it was.
        if (!scanner_.Start(scan::ToUtf16(folder), model, reader, options)) return false;
    } catch (const std::exception&) {
        return false;
    }
    const bool waited =
        WaitForScan({[this] { return scanner_.Done(); }, [this] { scanner_.Cancel(); },
                     [this] { return scanner_.Progress(); }});
    return waited && !scanner_.Failed();
}

// False when the wait itself failed: the scan is then cancelled and has ended.
bool TFormSpandle::WaitForScan(const RunningScan& scan) {
    try {
        ShowProgressUntilDone(scan);
        return true;
    } catch (const std::exception&) {
        scan.cancel();
        while (!scan.done()) DispatchFor(kProgressIntervalMs);
        return false;
    }
}

TFormSpandle::ThreadRead TFormSpandle::ReadOnThread(
    const std::function<void(const std::atomic<bool>& stop)>& read,
    const std::function<scan::ScanProgress()>& progress) {
    std::atomic<bool> stop{false}, done{false}, outOfMemory{false};
    HWND window = hwnd_;
    std::thread reader;
    try {
        reader = std::thread([&] {
            try {
                read(stop);
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            }
            done = true;
            ::PostMessageW(window, WM_NULL, 0, 0);
        });
    } catch (const std::system_error&) {  // no thread could be made: nothing was read
        return ThreadRead::NotStarted;
    }
    const bool waited = WaitForScan({[&] { return done.load(); }, [&] { stop = true; }, progress});
    reader.join();
    if (outOfMemory) return ThreadRead::OutOfMemory;
    return waited ? ThreadRead::Done : ThreadRead::WaitFailed;
}

void TFormSpandle::ShowProgressUntilDone(const RunningScan& scan) {
    DWORD lastProgress = ::GetTickCount();
    while (!scan.done()) {
        if (!DispatchFor(kProgressIntervalMs) || FCancelled == 1) scan.cancel();
        if (::GetTickCount() - lastProgress >= kProgressIntervalMs) {
            ShowScanProgress(scan.progress());
            lastProgress = ::GetTickCount();
        }
    }
    ShowScanProgress(scan.progress());
}

// Waits for a message or the time, then handles what is pending; false after WM_QUIT.
bool TFormSpandle::DispatchFor(DWORD milliseconds) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return ProcessPendingMessages(*this);
}

void TFormSpandle::ShowScanProgress(const scan::ScanProgress& progress) {
    FFileCount = static_cast<int32_t>(progress.entriesAdded);
    if (FFileCount > 0) Label9.SetText(std::to_wstring(FFileCount));
    if (!progress.currentFolder.empty())
        AppStatusBar.Panel().SetText(scan::ToWide(progress.currentFolder));
}

void TFormSpandle::BTNCancelClick() {
    ::KillTimer(hwnd_, kTimer1);
    FCancelled = 1;
    scanner_.Cancel();
    mftScan_.Cancel();
    cxImgScan.SetVisible(false);
    ImageScan.SetVisible(true);
    BTNCancel.SetVisible(false);
    BTNRun.SetEnabled(true);
}

void TFormSpandle::Timer1Timer() {
    ++FElapsedSeconds;
    Label10.SetText(FormatElapsed(FElapsedSeconds, FMsgMinutes, FMsgSeconds));
}

void TFormSpandle::RzBtnDirectoryClick() {
    // With auto-analysis the choice would start a run: refused before the dialog, not after.
    if (FAutoAnalyze && RefuseWhileBusy()) return;
    const auto chosen = platform::Current().ChooseFolder(hwnd_, L"选择文件夹或盘符", LabCur.Text());
    if (!chosen) return;
    ProcessPendingMessages(*this);
    const std::wstring folder = scan::FullPathName(*chosen);
    if (!platform::FolderExists(folder)) {
        MessageBox(FMsgChooseFolder, FMsgTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    if (FAutoAnalyze && RefuseWhileBusy()) return;
    FPath = folder;
    LabCur.SetText(FPath);
    Label1.SetText(L"");
    if (FAutoAnalyze) BTNRunClick();
}

}  // namespace app
