// One piece of work at a time on a thread of its own, for what the pages compute from the
// tree after an analysis (types, treemap), so the window never waits for it. Starting new
// work stops the old; the owner stops the job before anything changes the tree.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace views {

class BackgroundJob {
  public:
    using Work = std::function<void(const std::atomic<bool>& stop)>;
    BackgroundJob() = default;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;
    ~BackgroundJob() { Stop(); }

    // Runs `work`, then `finished` on the worker unless the job was stopped (the owner posts
    // itself a message there; work that threw leaves no result, and OutOfMemory tells whether
    // memory ran out). Throws what std::thread throws when no thread can be made.
    void Start(Work work, std::function<void()> finished);
    // Asks the work to stop and waits for the thread.
    void Stop();
    // Waits for work that has finished or is finishing (after `finished` was called).
    void Join();
    // Whether the last work ran out of memory; read after Join.
    bool OutOfMemory() const { return outOfMemory_.load(); }

  private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> outOfMemory_{false};
};

}  // namespace views
