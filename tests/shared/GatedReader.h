// Makes "during a scan" certain, with no sleep and no timing: a reader whose listing of one
// folder waits at a gate until the test opens it, and a helper that acts while the scan
// waits there. Portable, for the scanner's host tests and the window's tests alike.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "scan/walk/DirectoryReader.h"
#include "shared/Gate.h"

namespace testing_support {

class GatedReader final : public scan::DirectoryReader {
  public:
    // gatedFolder: the path (with its trailing separator) whose listing waits; empty: the
    // first folder listed, which is the root.
    explicit GatedReader(const scan::DirectoryReader& inner, std::u16string gatedFolder = {})
        : inner_(inner), gatedFolder_(std::move(gatedFolder)) {}

    char16_t Separator() const override { return inner_.Separator(); }
    scan::ListStatus List(std::u16string_view path, const std::atomic<bool>& stop,
                          scan::DirectoryListing& out) const override {
        if (gatedFolder_.empty() ? !gate_.Entered() : path == gatedFolder_) gate_.Pass();
        return inner_.List(path, stop, out);
    }
    scan::WriteTime FolderLastWrite(std::u16string_view path) const override {
        return inner_.FolderLastWrite(path);
    }

    // Until a worker waits at the gate; false when none arrives within a minute.
    bool WaitUntilEntered() const { return gate_.WaitUntilEntered(); }
    void Open() { gate_.Open(); }

  private:
    const scan::DirectoryReader& inner_;
    const std::u16string gatedFolder_;
    Gate gate_;
};

// Once a worker waits at the gate, runs act on a thread of its own, then opens the gate.
// Meanwhile the test's thread starts the scan and waits for it; in a window test its wait
// loop handles what act sends (SendMessage returns once the window has handled it).
class WhileGated {
  public:
    WhileGated(GatedReader& gate, std::function<void()> act)
        : thread_([&gate, act = std::move(act), this] {
              entered_ = gate.WaitUntilEntered();
              if (entered_) act();
              gate.Open();
          }) {}
    ~WhileGated() { Join(); }
    // Waits for the helper; true when it found the scan at the gate and acted.
    bool Join() {
        if (thread_.joinable()) thread_.join();
        return entered_;
    }

  private:
    bool entered_ = false;
    std::thread thread_;
};

}  // namespace testing_support
