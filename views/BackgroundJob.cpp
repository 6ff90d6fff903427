#include "views/BackgroundJob.h"

#include <exception>

namespace views {

void BackgroundJob::Start(Work work, std::function<void()> finished) {
    Stop();
    stop_ = false;
    thread_ = std::thread([this, work = std::move(work), finished = std::move(finished)] {
        try {
            work(stop_);
        } catch (const std::exception&) {
            // Out of memory, most likely: the owner finds no result and shows nothing.
        }
        if (!stop_ && finished) finished();
    });
}

void BackgroundJob::Stop() {
    stop_ = true;
    Join();
}

void BackgroundJob::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace views
