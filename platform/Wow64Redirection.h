// The 32-bit build on 64-bit Windows sees System32 redirected to SysWOW64 unless a thread
// turns the redirection off. The program looks at the file system as it is everywhere: scan
// threads turn it off for good, the user-interface thread around each path query (left off,
// a system DLL loaded later would be the 64-bit one).
#pragma once

#include <windows.h>

namespace platform {

// kernel32's two calls, looked up at run time: not every system has them.
struct Wow64RedirectionCalls {
    BOOL(WINAPI* disable)(PVOID* previous);
    BOOL(WINAPI* revert)(PVOID previous);
};
// Tests put calls of their own; nullptr restores kernel32's.
void ReplaceWow64RedirectionCalls(const Wow64RedirectionCalls* calls);

// Turns redirection off for the calling thread; does nothing where there is none (64-bit
// builds, 32-bit Windows). For ScanOptions::threadInit.
void DisableWow64RedirectionOnThisThread();

// Whether this is a 32-bit program on a 64-bit Windows, where the 64-bit build would have far
// more memory to use.
bool RunsUnderWow64();

// Redirection off on this thread for the object's life, as it was afterwards.
class Wow64RedirectionOff {
  public:
    Wow64RedirectionOff();
    ~Wow64RedirectionOff();
    Wow64RedirectionOff(const Wow64RedirectionOff&) = delete;
    Wow64RedirectionOff& operator=(const Wow64RedirectionOff&) = delete;

  private:
    const Wow64RedirectionCalls& calls_;
    PVOID previous_ = nullptr;
    bool disabled_ = false;
};

}  // namespace platform
