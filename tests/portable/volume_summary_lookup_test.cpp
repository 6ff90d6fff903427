// The summary's volume questions asked off the window's thread: only the latest answer counts.
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "views/VolumeSummaryLookup.h"

namespace views {
namespace {

// Every path is on a volume whose root is the path's first three characters.
class FakeVolumes final : public platform::VolumeQueries {
  public:
    // Records every question so tests can check what was asked, and in what order. With
    // placesPaths off it returns an empty root, and QueryVolume then asks the remaining questions
    // about the path as given.
    std::wstring VolumeRoot(const std::wstring& path) override {
        asked.push_back(path);
        return placesPaths ? path.substr(0, 3) : L"";
    }
    // The three-character root of the slow share path used below gets type 4, and every other root
    // gets 3. This lets the drive type differ between the two questions.
    unsigned DriveType(const std::wstring& root) override {
        asked.push_back(root);
        return root == L"\\\\s" ? 4 : 3;
    }
    // Returning nullopt here, with answersClusters off, is what makes QueryVolume skip the Space
    // question.
    std::optional<platform::ClusterGeometry> Clusters(const std::wstring& root) override {
        asked.push_back(root);
        if (!answersClusters) return std::nullopt;
        return platform::ClusterGeometry{8, 512};
    }
    std::optional<platform::VolumeSpace> Space(const std::wstring& root) override {
        asked.push_back(root);
        return platform::VolumeSpace{1, 2};
    }

    bool placesPaths = true, answersClusters = true;
    std::vector<std::wstring> asked;
};

// QueryVolume asks for the root first, then asks the drive type, clusters and space of that root.
// That gives one path and three roots. In the second case the clusters go unanswered, so only
// three questions are asked and Space is never reached.
TEST(QueryVolume, AsksAboutTheRootAndStopsWhenTheVolumeDoesNotAnswer) {
    FakeVolumes volumes;
    VolumeFacts facts = QueryVolume(volumes, L"C:\\data");
    EXPECT_EQ(volumes.asked, (std::vector<std::wstring>{L"C:\\data", L"C:\\", L"C:\\", L"C:\\"}));
    EXPECT_EQ(facts.root, L"C:\\");
    EXPECT_EQ(facts.driveType, 3u);
    ASSERT_TRUE(facts.space);
    EXPECT_EQ(facts.space->totalToCaller, 2u);

    FakeVolumes unplaced;
    unplaced.placesPaths = false;
    unplaced.answersClusters = false;
    facts = QueryVolume(unplaced, L"Q:\\x");
    EXPECT_EQ(facts.root, L"Q:\\x");  // asked about as it stands
    EXPECT_EQ(unplaced.asked.size(), 3u);
    EXPECT_FALSE(facts.clusters);
    EXPECT_FALSE(facts.space);
}

// Keeps the jobs instead of starting threads, so a test runs them in the order it wants.
class LookupTest : public ::testing::Test {
  protected:
    // Built on first use, so a test can reset it and later get a new one. The wake callback only
    // counts, and the starter stores each job so the test decides when it runs.
    VolumeLookup& Lookup() {
        if (!lookup)
            lookup.emplace([this] { ++wakes; },
                           [this](VolumeLookup::Job job) { jobs.push_back(std::move(job)); });
        return *lookup;
    }
    void Ask(const std::wstring& path) { Lookup().Ask(volumes, path); }

    // Held by shared_ptr because stored jobs keep asking this fake after Ask has returned, even
    // once the lookup is gone.
    std::shared_ptr<FakeVolumes> volumes = std::make_shared<FakeVolumes>();
    std::vector<VolumeLookup::Job> jobs;
    int wakes = 0;
    std::optional<VolumeLookup> lookup;
};

TEST_F(LookupTest, TheAnswerIsFoundByTheStartedJobAndHandedOutOnce) {
    Ask(L"D:\\photos");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(volumes->asked.empty());  // nothing asked on the asking thread
    EXPECT_TRUE(Lookup().Waiting());
    EXPECT_FALSE(Lookup().TakeAnswer());
    // Running the job by hand stands for the worker thread. Its answer wakes the asker once.
    jobs[0]();
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(Lookup().Waiting());  // until the page has taken it
    const std::optional<std::vector<VolumeFacts>> answer = Lookup().TakeAnswer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->front().root, L"D:\\");
    EXPECT_FALSE(Lookup().Waiting());
    EXPECT_FALSE(Lookup().TakeAnswer());
}

TEST_F(LookupTest, AnAnswerForAnEarlierPathIsDroppedWhicheverComesFirst) {
    // Both rounds ask E: last, so only its answer may come out, with a single wake, whether its
    // job finishes before or after the share's.
    for (const bool laterAnswersFirst : {true, false}) {
        SCOPED_TRACE(laterAnswersFirst);
        jobs.clear();
        wakes = 0;
        Ask(L"\\\\slow\\share");
        Ask(L"E:\\stick");
        ASSERT_EQ(jobs.size(), 2u);
        if (laterAnswersFirst) std::swap(jobs[0], jobs[1]);
        jobs[0]();
        jobs[1]();
        EXPECT_EQ(wakes, 1);
        const std::optional<std::vector<VolumeFacts>> answer = Lookup().TakeAnswer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->front().root, L"E:\\");
        EXPECT_FALSE(Lookup().Waiting());
    }
}

// Forget withdraws the pending question, so the job's later answer neither wakes anyone nor
// becomes takeable.
TEST_F(LookupTest, AnAnswerAfterForgetOrAfterTheLookupIsGoneWakesNobody) {
    Ask(L"C:\\a");
    Lookup().Forget();
    EXPECT_FALSE(Lookup().Waiting());
    jobs[0]();
    EXPECT_EQ(wakes, 0);
    EXPECT_FALSE(Lookup().TakeAnswer());

    Ask(L"C:\\b");
    lookup.reset();
    jobs[1]();  // the shared state outlives the lookup
    EXPECT_EQ(wakes, 0);
}

// The starter fails the way std::thread does when no thread can be made. Ask must then leave
// nothing pending.
TEST(VolumeLookup, WithoutAThreadToAskOnNothingIsAwaited) {
    int wakes = 0;
    VolumeLookup lookup([&wakes] { ++wakes; },
                        [](VolumeLookup::Job) {
                            throw std::system_error(
                                std::make_error_code(std::errc::resource_unavailable_try_again));
                        });
    lookup.Ask(std::make_shared<FakeVolumes>(), L"C:\\");
    EXPECT_FALSE(lookup.Waiting());
    EXPECT_FALSE(lookup.TakeAnswer());
    EXPECT_EQ(wakes, 0);
}

// The thread is joined before the test ends: a thread still ending while the process exits
// can hang Wine's process exit.
TEST(VolumeLookup, ARealThreadWakesTheAskerWithTheAnswer) {
    std::mutex mutex;
    std::condition_variable woken;
    bool ready = false;
    std::thread asker;
    // The wake runs on the worker thread. Setting ready under the mutex keeps the wait below from
    // missing a notify that comes before it starts.
    VolumeLookup lookup(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            ready = true;
            woken.notify_one();
        },
        [&asker](VolumeLookup::Job job) { asker = std::thread(std::move(job)); });
    lookup.Ask(std::make_shared<FakeVolumes>(), L"F:\\music");
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a wake that already happened and spurious wakeups.
        woken.wait(lock, [&] { return ready; });
    }
    const std::optional<std::vector<VolumeFacts>> answer = lookup.TakeAnswer();
    asker.join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->front().root, L"F:\\");
}

}  // namespace
}  // namespace views
