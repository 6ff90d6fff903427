#include "views/VolumeSummaryLookup.h"

#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

#include "views/LocalDrives.h"

namespace views {

// What the asking thread and the answering threads share; it outlives the lookup while a
// question is still under way.
struct VolumeLookup::Shared {
    std::mutex mutex;
    uint64_t latest = 0;  // the number of the only question whose answer is still wanted
    bool waiting = false;
    std::optional<std::vector<VolumeFacts>> answer;
    std::function<void()> answerReady;

    void Deliver(uint64_t question, std::optional<std::vector<VolumeFacts>> facts) {
        std::lock_guard<std::mutex> lock(mutex);
        if (question != latest) return;
        // Nothing to hand out when the question could not be asked at all.
        waiting = facts.has_value();
        answer = std::move(facts);
        if (waiting) answerReady();
    }
};

// A path the system cannot place is asked about as it stands.
VolumeFacts QueryVolume(platform::VolumeQueries& queries, const std::wstring& path) {
    VolumeFacts facts;
    facts.root = queries.VolumeRoot(path);
    if (facts.root.empty()) facts.root = path;
    facts.driveType = queries.DriveType(facts.root);
    facts.clusters = queries.Clusters(facts.root);
    if (facts.clusters) facts.space = queries.Space(facts.root);
    return facts;
}

std::vector<VolumeFacts> QueryFixedDrives(platform::VolumeQueries& queries) {
    std::vector<VolumeFacts> drives;
    for (const LocalDrive& drive : FixedDrives(queries)) {
        VolumeFacts facts = QueryVolume(queries, drive.Root());
        facts.root = drive.Root();
        facts.label = drive.label;
        facts.fileSystem = drive.fileSystem;
        drives.push_back(std::move(facts));
    }
    return drives;
}

VolumeLookup::VolumeLookup(std::function<void()> answerReady, Starter start)
    : shared_(std::make_shared<Shared>()), start_(std::move(start)) {
    shared_->answerReady = std::move(answerReady);
}

VolumeLookup::~VolumeLookup() {
    Forget();
}

void VolumeLookup::StartThread(Job job) {
    std::thread(std::move(job)).detach();
}

void VolumeLookup::Ask(std::shared_ptr<platform::VolumeQueries> queries, const std::wstring& path) {
    AskFor(std::move(queries), [path](platform::VolumeQueries& q) {
        return std::vector<VolumeFacts>{QueryVolume(q, path)};
    });
}

void VolumeLookup::AskFixedDrives(std::shared_ptr<platform::VolumeQueries> queries) {
    AskFor(std::move(queries), &QueryFixedDrives);
}

void VolumeLookup::AskFor(std::shared_ptr<platform::VolumeQueries> queries, Question ask) {
    uint64_t question = 0;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        question = ++shared_->latest;
        shared_->waiting = true;
        shared_->answer.reset();
    }
    std::shared_ptr<Shared> shared = shared_;
    Job job = [shared, queries = std::move(queries), ask = std::move(ask), question] {
        std::optional<std::vector<VolumeFacts>> facts;
        try {
            facts = ask(*queries);
        } catch (const std::exception&) {
            // Out of memory on this thread: the page stays empty rather than the program ending.
        }
        shared->Deliver(question, std::move(facts));
    };
    try {
        start_(std::move(job));
    } catch (const std::exception&) {
        shared_->Deliver(question, std::nullopt);  // no thread to ask on: nothing is known
    }
}

void VolumeLookup::Forget() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    ++shared_->latest;
    shared_->waiting = false;
    shared_->answer.reset();
}

bool VolumeLookup::Waiting() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->waiting;
}

std::optional<std::vector<VolumeFacts>> VolumeLookup::TakeAnswer() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    std::optional<std::vector<VolumeFacts>> answer = std::move(shared_->answer);
    shared_->answer.reset();
    if (answer) shared_->waiting = false;
    return answer;
}

}  // namespace views
