// Puts the current directory back when it goes out of scope. Dialogs may move it to the
// folder the user browsed to, and a program or library named without a path could then be
// found there: a file planted beside an export must never run with the program's rights.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

class KeepCurrentDirectory {
  public:
    KeepCurrentDirectory() {
        saved_.resize(::GetCurrentDirectoryW(0, nullptr));
        saved_.resize(::GetCurrentDirectoryW(static_cast<DWORD>(saved_.size()), saved_.data()));
    }
    ~KeepCurrentDirectory() {
        if (!saved_.empty()) ::SetCurrentDirectoryW(saved_.c_str());
    }
    KeepCurrentDirectory(const KeepCurrentDirectory&) = delete;
    KeepCurrentDirectory& operator=(const KeepCurrentDirectory&) = delete;

  private:
    std::wstring saved_;
};

}  // namespace platform
