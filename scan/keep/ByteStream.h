// Where the scan file's bytes go and come from: a file in the program, memory in tests.
#pragma once

#include <cstddef>
#include <string_view>

namespace scan {

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes all the bytes; false when the medium took them only in part or not at all.
    virtual bool Write(std::string_view bytes) = 0;
};

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes; fewer only at the end of the data or on a failure.
    virtual size_t Read(char* data, size_t size) = 0;
    // Whether a read failed (as opposed to reaching the end).
    virtual bool Failed() const = 0;
};

}  // namespace scan
