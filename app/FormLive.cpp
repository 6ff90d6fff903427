// 实时: while the window shows an analysis of a folder on disk, a watch on that folder
// (platform::FolderWatch) announces the folders that changed, and the window reads them again
// through the refresh's edits, so every page follows without a new analysis. Changes wait
// while a run, a refresh or a delete has the tree, and are applied once it is free. After an
// MFT read the volume's change journal adds what changed during the read.
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

#include "app/FormSpandle.h"
#include "app/MessageTexts.h"
#include "platform/FolderCheck.h"
#include "platform/Win32Owners.h"
#include "scan/model/Utf16.h"
#include "scan/walk/FoldersInTree.h"

namespace app {
namespace {

constexpr UINT kRetryMs = 500;

std::wstring ClockText() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    wchar_t text[16];
    std::swprintf(text, std::size(text), L"%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    return text;
}

// A file of the tree that the path names exactly (one modified in place): its entry alone is
// read again, from one listing of its folder.
scan::NodeIndex FileAt(const scan::TreeModel& model, const std::u16string& path) {
    const scan::NodeIndex node = scan::NodeOnPath(model, path);
    const bool file = node != scan::kNoNode && !model.IsFolder(node);
    return file && scan::PathBelowRoot(model, node) == path ? node : scan::kNoNode;
}

// A journal record as the watch would have reported the change.
scan::ChangeNotice NoticeOf(const scan::JournalChange& change) {
    const auto action = [reason = change.reason] {
        if (reason & scan::kUsnReasonFileDelete) return scan::ChangeAction::Removed;
        if (reason & scan::kUsnReasonFileCreate) return scan::ChangeAction::Added;
        if (reason & scan::kUsnReasonRenameOldName) return scan::ChangeAction::RenamedOldName;
        if (reason & scan::kUsnReasonRenameNewName) return scan::ChangeAction::RenamedNewName;
        return scan::ChangeAction::Modified;
    };
    return {action(), change.path};
}

}  // namespace

// Watching starts before the scan, so that what changes while it reads is not lost: those
// changes wait for the run's end like any other.
void TFormSpandle::StartWatching() {
    StopWatching();
    liveWithoutJournal_ = false;
    // 此电脑 has several roots: an analysis of every drive is not watched.
    if (!FLiveUpdate || analysedPath_.empty() || analysedPath_ == views::kAllDrivesText) return;
    HWND window = hwnd_;
    const auto announce = [window] { ::PostMessageW(window, kLiveChanges, 0, 0); };
    if (!folderWatch_.Start(analysedPath_, announce)) return;
    AppStatusBar.SetLive(LiveText(L""));
}

std::wstring TFormSpandle::LiveText(const std::wstring& updated) const {
    std::wstring text = texts::kLive;
    if (liveWithoutJournal_) text += texts::kLiveWithoutJournal;
    return updated.empty() ? text : text + L" " + updated;
}

// The journal is read on a thread of its own: on a busy volume up to 1 024 pages and 10 000
// folder lookups, which the window must not wait for. It is let go once read.
void TFormSpandle::CatchUpWithJournal() {
    std::shared_ptr<scan::UsnJournal> journal = std::move(journal_);
    if (!journal || lastScanMethod_ != scan::ScanMethod::Mft || !folderWatch_.Running()) return;
    if (!journalStart_) {
        ApplyJournal({});
        return;
    }
    const WPARAM read = ++journalReads_;
    HWND window = hwnd_;
    try {
        journalJob_.Start(
            [this, journal, start = *journalStart_,
             folder = scan::ToUtf16(analysedPath_)](const std::atomic<bool>&) {
                journalChanges_ = scan::ReadJournalChanges(*journal, start, folder);
            },
            [window, read] { ::PostMessageW(window, kJournalRead, read, 0); });
    } catch (const std::system_error&) {  // no thread: the watch alone follows
        ApplyJournal({});
    }
}

void TFormSpandle::JournalRead(WPARAM read) {
    if (read != journalReads_) return;  // overtaken by a new analysis
    journalJob_.Join();
    if (folderWatch_.Running()) ApplyJournal(std::exchange(journalChanges_, {}));
}

// Where the journal cannot be read (none kept, replaced or overrun meanwhile), the watch started
// before the read is all there is: the status bar says so.
void TFormSpandle::ApplyJournal(const scan::JournalChanges& read) {
    if (!read.readable) {
        liveWithoutJournal_ = true;
        AppStatusBar.SetLive(LiveText(L""));
        AppStatusBar.Panel().SetText(texts::kJournalUnreadable);
        return;
    }
    std::vector<scan::ChangeNotice> notices;
    notices.reserve(read.changes.size());
    for (const scan::JournalChange& change : read.changes) notices.push_back(NoticeOf(change));
    folderWatch_.Add(notices, read.tooMany);
    if (read.tooMany || !notices.empty()) ::PostMessageW(hwnd_, kLiveChanges, 0, 0);
}

void TFormSpandle::StopWatching() {
    journalJob_.Stop();
    ++journalReads_;  // a read already posted is no longer awaited
    folderWatch_.Stop();
    if (hwnd_) ::KillTimer(hwnd_, kLiveTimer);
    AppStatusBar.SetLive(L"");
}

void TFormSpandle::EndWatching(const std::wstring& reason) {
    StopWatching();
    AppStatusBar.Panel().SetText(reason);
}

bool TFormSpandle::LiveMustWait() const {
    return runInProgress_ || DuplicateSearchRunning();
}

void TFormSpandle::LiveChangesReady() {
    ::KillTimer(hwnd_, kLiveTimer);
    if (!folderWatch_.Running()) return;
    if (LiveMustWait()) {
        ::SetTimer(hwnd_, kLiveTimer, kRetryMs, nullptr);
        return;
    }
    if (!platform::FolderExists(analysedPath_))
        return EndWatching(texts::kLiveFolderGone + analysedPath_);
    const bool ended = folderWatch_.Ended();
    const scan::ChangedFolders::Folders changed = folderWatch_.Take();
    if (!changed.paths.empty()) ApplyLiveChanges(changed);
    if (ended) EndWatching(texts::kLiveEnded + analysedPath_);
}

// Each changed folder is read again once: paths that lead past what the tree holds become the
// folder before, and a folder inside another one read again goes with it; a file changed in
// place is read alone. The paths are found in the tree again before each read, since an edit
// gives nodes new indices.
void TFormSpandle::ApplyLiveChanges(const scan::ChangedFolders::Folders& changed) {
    std::vector<std::u16string> paths;
    for (const std::u16string& path : changed.paths) {
        if (FileAt(model_, path) != scan::kNoNode) {
            paths.push_back(path);
            continue;
        }
        const scan::NodeIndex folder = scan::FolderToReadAgain(model_, path);
        if (folder != scan::kNoNode) paths.push_back(scan::PathBelowRoot(model_, folder));
    }
    runInProgress_ = true;
    const platform::ScopeExit ends([this] { runInProgress_ = false; });
    SetBusyState();
    bool cancelled = false;
    for (const std::u16string& path : scan::OutermostFolders(std::move(paths))) {
        if (const scan::NodeIndex file = FileAt(model_, path); file != scan::kNoNode) {
            RefreshFile(file);
            continue;
        }
        const scan::NodeIndex folder = scan::FolderToReadAgain(model_, path);
        if (folder == scan::kNoNode) continue;
        const FolderRead read = ReadFolderAgain(folder);
        cancelled = read.cancelled || !read.scanned;
        if (cancelled) break;
    }
    BTNCancelClick();  // the busy state ends as a run's does
    AppStatusBar.SetLive(LiveText(ClockText()));
    if (cancelled)
        AppStatusBar.Panel().SetText(texts::kLiveIncomplete);
    else if (changed.broad)
        AppStatusBar.Panel().SetText(texts::kLiveBroad);
    if (closeAfterRun_) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void TFormSpandle::CBLiveClick() {
    FLiveUpdate = CBLive.Checked();
    SaveSetting(kLiveUpdateTag);
    const bool watchable = !runInProgress_ && !analysisFromFile_ && model_.Root() != scan::kNoNode;
    if (!FLiveUpdate)
        StopWatching();
    else if (watchable && !folderWatch_.Running())
        StartWatching();
}

}  // namespace app
