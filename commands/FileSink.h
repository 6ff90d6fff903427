// A file as the sink of an export, and the system's words for why a file step failed.
#pragma once

#include <windows.h>

#include <string>

#include "commands/ExportOutput.h"
#include "platform/Win32Owners.h"

namespace commands {

class FileSink final : public ByteSink {
  public:
    explicit FileSink(HANDLE file) : file_(file) {}
    bool Write(std::string_view bytes) override;

  private:
    platform::KernelHandle file_;
};

// The system's description of an error, without the line break it ends with.
std::wstring SystemReason(DWORD error);

}  // namespace commands
