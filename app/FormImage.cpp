// Opening a disk image (a raw volume or disk, VHD, VHDX) instead of scanning: it is read on a
// thread of its own while the window shows the run's progress and takes a cancel, into a model
// of its own that replaces the analysis on screen only once it is whole. What an image holds
// is only ever read: no command that would change a file, or that would hand the shell a path
// inside the image, is offered for it.
#include <optional>

#include "app/FormSpandle.h"
#include "app/ImageFiles.h"
#include "app/MessageTexts.h"
#include "app/OutOfMemoryText.h"
#include "app/ScanFiles.h"
#include "platform/Win32Owners.h"
#include "scan/model/Utf16.h"

namespace app {

bool TFormSpandle::OpenImageFile(const std::wstring& path) {
    if (RefuseWhileBusy()) return false;
    // The run's labels count the read; a read that replaces nothing gives them back.
    const std::wstring status = Label13.Text(), files = Label9.Text(), elapsed = Label10.Text();
    const int32_t fileCount = FFileCount;
    const auto restoreLabels = [&] {
        Label13.SetText(status);
        Label9.SetText(files);
        Label10.SetText(elapsed);
        FFileCount = fileCount;
    };
    scan::TreeModel loaded(codePage_);
    std::optional<views::ImageRead> read;
    std::vector<views::ImageVolume> volumes;
    {
        runInProgress_ = true;
        const platform::ScopeExit openEnds([this] { runInProgress_ = false; });
        read = ReadImageWhileWaiting(path, loaded, volumes);
    }
    if (!read || !read->error.empty()) restoreLabels();
    if (!read) return false;
    if (!read->error.empty()) {
        MessageBox(
            L"无法打开映像：\r" + path + L"\r" + read->error + L"。\r当前的分析结果保持不变。",
            FMsgTitle, MB_OK | MB_ICONERROR);
        return false;
    }
    const scan::ScanInfo info{scan::ToUtf16(path), NowFileTime(), scan::ScanMethod::Mft, true};
    ShowOpenedTree(loaded, info, L"（磁盘映像，只读）",
                   L"磁盘映像：只读，不能刷新或删除其中的项目");
    analysisOfImage_ = true;
    // What the image holds, not the drive the file lies on.
    SummaryPage.ShowVolumesOfImage(views::SummariseImage(volumes, model_, FSeparators));
    return true;
}

// The read, with the busy state shown meanwhile; nothing when it was cancelled or memory ran
// out (said here): the analysis on screen stays. The volumes are the summary's.
std::optional<views::ImageRead> TFormSpandle::ReadImageWhileWaiting(
    const std::wstring& path, scan::TreeModel& loaded, std::vector<views::ImageVolume>& volumes) {
    const platform::ScopeExit closing([this] { CloseRun(); });
    Label13.SetText(FMsgScanning);
    SetBusyState();
    FCancelled = 0;
    StartProgress();
    std::atomic<uint64_t> records{0};
    views::ImageRead read;
    const views::ImageReadOptions options{ExclusionPattern(), FSeparators, &records};
    const ThreadRead ended = ReadOnThread(
        [&](const std::atomic<bool>& stop) {
            read = ReadImageFile(path, loaded, options, stop);
            if (read.error.empty() && !read.stopped)
                volumes = ReadImageVolumes(path, options.separators);
        },
        [&] {
            scan::ScanProgress progress;
            progress.entriesAdded = records.load();
            return progress;
        });
    if (ended == ThreadRead::NotStarted)
        return views::ImageRead{L"无法开始读取映像（系统资源不足）", "no thread"};
    if (ended == ThreadRead::OutOfMemory) {
        loaded.Clear();
        MessageBox(OutOfMemoryText(texts::kOutOfMemoryImage, L"\r"), FMsgTitle,
                   MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    if (read.stopped || FCancelled == 1) return std::nullopt;
    return read;
}

}  // namespace app
