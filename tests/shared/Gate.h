// A gate that a test opens: a thread that passes it waits until it is open, and the test
// learns when one has arrived. Makes "during a scan" certain with no sleep and no timing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testing_support {

class Gate {
  public:
    ~Gate() { Open(); }
    // Notes the arrival, then waits until the gate is open.
    void Pass() const {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // As Pass, but gives up after `wait`: false when the gate was still shut then.
    bool PassWithin(std::chrono::milliseconds wait) const {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        return changed_.wait_for(lock, wait, [this] { return open_; });
    }
    bool Entered() const {
        std::lock_guard lock(mutex_);
        return entered_;
    }
    // False when no thread arrives within a minute, so that a broken test fails, not hangs.
    bool WaitUntilEntered() const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [this] { return entered_; });
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable bool entered_ = false;
    bool open_ = false;
};

}  // namespace testing_support
