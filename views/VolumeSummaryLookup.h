// The volume summary's questions, asked on a thread of their own: an unreachable share or an
// empty card reader may take the system many seconds to answer, and the window must not wait.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/VolumeQueries.h"
#include "views/VolumeFigures.h"

namespace views {

// What the system says of the volume that holds the path; blocks as long as the system does.
VolumeFacts QueryVolume(platform::VolumeQueries& queries, const std::wstring& path);
// The same of every fixed local drive, A to Z, each with its label and file system.
std::vector<VolumeFacts> QueryFixedDrives(platform::VolumeQueries& queries);

// Keeps only the latest question's answer: one still coming for an earlier path is dropped.
class VolumeLookup {
  public:
    using Job = std::function<void()>;
    // Runs a job on some other thread; the default starts a detached thread of its own.
    using Starter = std::function<void(Job)>;

    // answerReady is called on the asking thread's behalf from the thread that found the
    // answer (so it must only post a wake-up), and never after this object is gone.
    explicit VolumeLookup(std::function<void()> answerReady, Starter start = StartThread);
    ~VolumeLookup();
    VolumeLookup(const VolumeLookup&) = delete;
    VolumeLookup& operator=(const VolumeLookup&) = delete;

    void Ask(std::shared_ptr<platform::VolumeQueries> queries, const std::wstring& path);
    // Every fixed local drive, for an analysis of them all.
    void AskFixedDrives(std::shared_ptr<platform::VolumeQueries> queries);
    void Forget();  // whatever is still coming is dropped
    // Asked and not yet taken.
    bool Waiting() const;
    // The latest question's answer once it has come, handed out once: one volume for Ask, a
    // volume per drive for AskFixedDrives.
    std::optional<std::vector<VolumeFacts>> TakeAnswer();

    static void StartThread(Job job);

  private:
    using Question = std::function<std::vector<VolumeFacts>(platform::VolumeQueries&)>;
    void AskFor(std::shared_ptr<platform::VolumeQueries> queries, Question ask);
    struct Shared;
    std::shared_ptr<Shared> shared_;
    Starter start_;
};

}  // namespace views
