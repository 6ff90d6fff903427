// Byte streams over a string, for the scan file's tests: a sink that may refuse after a given
// number of bytes, and a source that hands out small pieces so block edges are crossed.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "scan/keep/ByteStream.h"

namespace scan::test {

class StringSink final : public ByteSink {
  public:
    explicit StringSink(size_t limit = std::string::npos) : limit_(limit) {}
    bool Write(std::string_view bytes) override {
        const size_t room = limit_ - std::min(limit_, bytes_.size());
        bytes_.append(bytes.substr(0, room));
        return bytes.size() <= room;
    }
    std::string bytes_;

  private:
    size_t limit_;
};

class StringSource final : public ByteSource {
  public:
    explicit StringSource(std::string_view bytes, size_t piece = 4093)
        : bytes_(bytes), piece_(piece) {}
    size_t Read(char* data, size_t size) override {
        const size_t n = std::min({size, piece_, bytes_.size() - at_});
        std::memcpy(data, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }
    bool Failed() const override { return false; }

  private:
    std::string_view bytes_;
    size_t piece_;
    size_t at_ = 0;
};

}  // namespace scan::test
