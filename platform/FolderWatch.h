// Watches a folder and everything below it with one overlapped, recursive
// ReadDirectoryChangesW on a thread of its own. Changes are gathered until they settle (a
// quarter of a second without one, at most a second after the first) and then announced; the
// window takes the folders to read again when it is free. The folder is opened with every
// share mode, so the watch never stops the user deleting or renaming it; its parent is watched
// too (its own names only), so that the folder's deletion or rename is learnt at once.
#pragma once

#include <windows.h>

#include <functional>
#include <future>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "scan/walk/ChangedFolders.h"

namespace platform {

class FolderWatch {
  public:
    FolderWatch() = default;
    ~FolderWatch() { Stop(); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts watching folder (a watch already running stops first); announce is called on
    // the watch's thread once gathered changes settle, and once when the watch ends by itself.
    // False when the folder cannot be opened or watched.
    bool Start(const std::wstring& folder, std::function<void()> announce);
    // Ends the watch and its thread; nothing is announced afterwards.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // Changes learnt elsewhere (the volume's change journal) join those gathered; lost: every
    // folder may have changed. Nothing is announced: the caller knows.
    void Add(const std::vector<scan::ChangeNotice>& notices, bool lost);
    // The folders gathered since last taken.
    scan::ChangedFolders::Folders Take();
    // The watch ended by itself: the folder went away or the system refused to go on.
    bool Ended();

  private:
    void Watch(HANDLE folder, HANDLE parent, HANDLE stop, const std::function<void()>& announce,
               std::promise<void>& reading);
    bool Gather(std::span<const uint8_t> bytes);

    std::thread thread_;
    HANDLE folder_ = INVALID_HANDLE_VALUE;
    HANDLE parent_ = INVALID_HANDLE_VALUE;  // watched for the folder's own deletion or rename
    HANDLE stop_ = nullptr;
    std::mutex mutex_;
    scan::ChangedFolders changed_;
    bool ended_ = false;
};

}  // namespace platform
