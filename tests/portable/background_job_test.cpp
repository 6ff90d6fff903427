// Work off the user-interface thread: finished once, never after a stop, and a new start
// stops the work under way.
#include <future>
#include <gtest/gtest.h>

#include "views/BackgroundJob.h"

namespace {

TEST(BackgroundJob, FinishedRunsAfterTheWorkAndNotAfterAStop) {
    views::BackgroundJob job;
    std::promise<void> done;
    int result = 0;
    // The finished callback sets the promise, so the wait below returns only after the work has
    // run.
    job.Start([&](const std::atomic<bool>&) { result = 42; }, [&] { done.set_value(); });
    done.get_future().wait();
    job.Join();
    EXPECT_EQ(result, 42);

    std::promise<void> entered;
    bool finished = false;
    job.Start(
        [&](const std::atomic<bool>& stop) {
            entered.set_value();
            while (!stop) std::this_thread::yield();
        },
        [&] { finished = true; });
    entered.get_future().wait();
    // Stop lands while the work spins on the flag; the test expects no finished call after it.
    job.Stop();
    EXPECT_FALSE(finished);
}

TEST(BackgroundJob, ANewStartStopsTheWorkUnderWayAndAThrowingWorkStillFinishes) {
    views::BackgroundJob job;
    std::promise<void> entered;
    bool firstStopped = false;
    job.Start(
        [&](const std::atomic<bool>& stop) {
            entered.set_value();
            while (!stop) std::this_thread::yield();
            firstStopped = true;
        },
        nullptr);
    entered.get_future().wait();
    std::promise<void> done;
    // This work throws bad_alloc, yet the test still waits for finished to run.
    job.Start([](const std::atomic<bool>&) { throw std::bad_alloc(); }, [&] { done.set_value(); });
    // This is checked right after Start returns, without waiting: the new start must stop the
    // earlier work and let it end first.
    EXPECT_TRUE(firstStopped);
    done.get_future().wait();
}

}  // namespace
