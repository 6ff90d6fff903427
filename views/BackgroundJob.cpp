/*
 * Start stops and joins any running work, clears both flags, then starts a thread that runs the
 * work with the shared stop flag. Stop sets that flag and joins, so one job never has two threads
 * at once.
 */
#include "views/BackgroundJob.h"

#include <exception>
#include <new>

namespace views {

void BackgroundJob::Start(Work work, std::function<void()> finished) {
    Stop();
    stop_ = false;
    outOfMemory_ = false;
    thread_ = std::thread([this, work = std::move(work), finished = std::move(finished)] {
        try {
            work(stop_);
        } catch (const std::bad_alloc&) {
            outOfMemory_ = true;
        } catch (const std::exception&) {
            // The owner finds no result and shows nothing.
        }
        // A job that threw still reaches finished, so the owner hears of it and finds no result.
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
