#include "platform/FolderWatch.h"

#include <algorithm>
#include <future>
#include <optional>
#include <span>
#include <vector>

#include "scan/model/Utf16.h"
#include "scan/walk/Win32DirectoryReader.h"

namespace platform {
namespace {

// Bursts of thousands of names fit; a share takes at most 64 KiB.
constexpr DWORD kLocalBufferBytes = 1024 * 1024, kShareBufferBytes = 64 * 1024;
constexpr DWORD kSettleMs = 250, kGatherMs = 1000;
constexpr DWORD kWhatChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                               FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                               FILE_NOTIFY_CHANGE_ATTRIBUTES;

HANDLE OpenFolder(const std::wstring& folder) {
    std::wstring path = folder;
    if (path.empty() || path.back() != L'\\') path += L'\\';
    path = scan::ExtendedSearchPattern(scan::ToUtf16(path));
    path.pop_back();  // the pattern's '*'
    return ::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
}

// How long to wait for the next change: for ever while nothing is gathered, else until the
// changes have settled or have waited their longest.
DWORD GatherWait(bool gathering, DWORD first, DWORD last) {
    if (!gathering) return INFINITE;
    const DWORD now = ::GetTickCount();
    const DWORD settle = now - last >= kSettleMs ? 0 : kSettleMs - (now - last);
    const DWORD most = now - first >= kGatherMs ? 0 : kGatherMs - (now - first);
    return std::min(settle, most);
}

// One overlapped read of a folder's changes, issued again after each completion.
class ChangeRead {
  public:
    ChangeRead(HANDLE folder, bool subtree, DWORD what, DWORD bytes)
        : folder_(folder), subtree_(subtree), what_(what), buffer_(bytes) {
        overlapped_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~ChangeRead() {
        if (pending_) {
            ::CancelIoEx(folder_, &overlapped_);
            DWORD count = 0;
            ::GetOverlappedResult(folder_, &overlapped_, &count, TRUE);
        }
        if (overlapped_.hEvent) ::CloseHandle(overlapped_.hEvent);
    }
    ChangeRead(const ChangeRead&) = delete;
    ChangeRead& operator=(const ChangeRead&) = delete;

    HANDLE Event() const { return overlapped_.hEvent; }
    bool Issue() {
        ::ResetEvent(overlapped_.hEvent);
        pending_ =
            overlapped_.hEvent &&
            ::ReadDirectoryChangesW(folder_, buffer_.data(), static_cast<DWORD>(buffer_.size()),
                                    subtree_, what_, nullptr, &overlapped_, nullptr);
        // A share refuses buffers above 64 KiB.
        if (!pending_ && ::GetLastError() == ERROR_INVALID_PARAMETER &&
            buffer_.size() > kShareBufferBytes) {
            buffer_.resize(kShareBufferBytes);
            return Issue();
        }
        return pending_;
    }
    // The completed read's bytes; none after an overflow. False when the folder is gone.
    bool Result(std::span<const uint8_t>& bytes) {
        pending_ = false;
        DWORD count = 0;
        const bool got = ::GetOverlappedResult(folder_, &overlapped_, &count, FALSE);
        bytes = got ? std::span<const uint8_t>(buffer_.data(), count) : std::span<const uint8_t>();
        return got || ::GetLastError() == ERROR_NOTIFY_ENUM_DIR;
    }

  private:
    HANDLE folder_;
    bool subtree_;
    DWORD what_;
    std::vector<uint8_t> buffer_;
    OVERLAPPED overlapped_{};
    bool pending_ = false;
};

// The folder that holds it, for learning when it is deleted or renamed; none for a drive's root.
std::wstring ParentOf(const std::wstring& folder) {
    std::wstring path = folder;
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash + 1 == path.size()) return {};
    return path.substr(0, slash + 1);
}

}  // namespace

bool FolderWatch::Start(const std::wstring& folder, std::function<void()> announce) {
    Stop();
    HANDLE handle = OpenFolder(folder);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const std::wstring parentPath = ParentOf(folder);
    parent_ = parentPath.empty() ? INVALID_HANDLE_VALUE : OpenFolder(parentPath);
    HANDLE stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!stop) {
        ::CloseHandle(handle);
        return false;
    }
    {
        const std::lock_guard lock(mutex_);
        changed_.Take();
        ended_ = false;
    }
    folder_ = handle;
    stop_ = stop;
    // Changes count from the first read on: Start returns once it is issued, so nothing made
    // after it is missed.
    std::promise<void> reading;
    std::future<void> issued = reading.get_future();
    thread_ = std::thread([this, handle, parent = parent_, stop, announce = std::move(announce),
                           reading = std::move(reading)]() mutable {
        Watch(handle, parent, stop, announce, reading);
    });
    issued.wait();
    return true;
}

void FolderWatch::Stop() {
    if (!thread_.joinable()) return;
    ::SetEvent(stop_);
    thread_.join();
    ::CloseHandle(stop_);
    ::CloseHandle(folder_);
    if (parent_ != INVALID_HANDLE_VALUE) ::CloseHandle(parent_);
    stop_ = nullptr;
    folder_ = parent_ = INVALID_HANDLE_VALUE;
}

scan::ChangedFolders::Folders FolderWatch::Take() {
    const std::lock_guard lock(mutex_);
    return changed_.Take();
}

void FolderWatch::Add(const std::vector<scan::ChangeNotice>& notices, bool lost) {
    const std::lock_guard lock(mutex_);
    if (lost) changed_.AddLoss();
    for (const scan::ChangeNotice& notice : notices) changed_.Add(notice);
}

bool FolderWatch::Ended() {
    const std::lock_guard lock(mutex_);
    return ended_;
}

// False when the bytes were not what the system writes: then everything counts as changed.
bool FolderWatch::Gather(std::span<const uint8_t> bytes) {
    std::vector<scan::ChangeNotice> notices;
    const bool parsed = !bytes.empty() && scan::ParseChangeNotices(bytes, notices);
    Add(notices, !parsed);
    return parsed;
}

// Changes below the folder are gathered until they settle; a change of the names in the
// folder's parent is announced at once, for the window to check that the folder is still there.
void FolderWatch::Watch(HANDLE folder, HANDLE parent, HANDLE stop,
                        const std::function<void()>& announce, std::promise<void>& reading) {
    ChangeRead below(folder, TRUE, kWhatChanges, kLocalBufferBytes);
    std::optional<ChangeRead> beside;
    if (parent != INVALID_HANDLE_VALUE) {
        beside.emplace(parent, FALSE, FILE_NOTIFY_CHANGE_DIR_NAME, kShareBufferBytes);
        if (!beside->Issue()) beside.reset();
    }
    DWORD first = 0, last = 0;
    bool gathering = false, watching = below.Issue();
    reading.set_value();
    while (watching) {
        const HANDLE events[] = {stop, below.Event(), beside ? beside->Event() : stop};
        const DWORD woke =
            ::WaitForMultipleObjects(3, events, FALSE, GatherWait(gathering, first, last));
        if (woke == WAIT_OBJECT_0) return;
        if (woke == WAIT_TIMEOUT) {
            gathering = false;
            announce();
        } else if (woke == WAIT_OBJECT_0 + 2) {
            std::span<const uint8_t> bytes;
            if (!beside->Result(bytes) || !beside->Issue()) beside.reset();
            announce();
        } else {
            std::span<const uint8_t> bytes;
            if (!below.Result(bytes)) break;  // the folder went away
            Gather(bytes);
            last = ::GetTickCount();
            if (!gathering) first = last;
            gathering = true;
            watching = below.Issue();
        }
    }
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    announce();
}

}  // namespace platform
