// Reading files' contents, behind a seam: the duplicate search reads through it, the program
// with the Win32 reader (platform/Win32FileContents), tests from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// One open file, read by one thread at a time.
class OpenFile {
  public:
    virtual ~OpenFile() = default;
    // Fills `into` from `offset` on; the bytes read, fewer only at the file's end. None (a
    // negative count) when the read fails.
    virtual std::ptrdiff_t Read(uint64_t offset, std::span<std::byte> into) = 0;
};

class FileContents {
  public:
    virtual ~FileContents() = default;
    // Opens a file for reading, itself and never what a link names; none when it cannot be
    // opened. Called from several threads at once.
    virtual std::unique_ptr<OpenFile> Open(const std::wstring& path) const = 0;
};

}  // namespace platform
