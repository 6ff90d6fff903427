// Makes "during an MFT read" certain, with no sleep and no timing: a byte source whose reads
// wait at a gate until the test opens it, then read from a source the test keeps. Portable,
// for the MFT scan's host tests and the window's tests alike.
#pragma once

#include "scan/ntfs/MftByteSource.h"
#include "shared/Gate.h"

namespace testing_support {

class GatedByteSource final : public scan::MftByteSource {
  public:
    explicit GatedByteSource(scan::MftByteSource& inner) : inner_(inner) {}
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override {
        gate_.Pass();
        return inner_.ReadAt(offset, bytes);
    }
    // Until a read waits at the gate; false when none arrives within a minute.
    bool WaitUntilEntered() const { return gate_.WaitUntilEntered(); }
    void Open() { gate_.Open(); }

  private:
    scan::MftByteSource& inner_;
    Gate gate_;
};

// Lends a source the test keeps to a scan that would own it.
class BorrowedByteSource final : public scan::MftByteSource {
  public:
    explicit BorrowedByteSource(scan::MftByteSource& inner) : inner_(inner) {}
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override {
        return inner_.ReadAt(offset, bytes);
    }

  private:
    scan::MftByteSource& inner_;
};

}  // namespace testing_support
