/*
 * Turns file-system redirection off, either through kernel32 functions found at run time or
 * through calls a test has installed. DisableWow64RedirectionOnThisThread turns it off for good.
 * Wow64RedirectionOff turns it off for its own life and reverts with the value it saved. Each one
 * skips a function that is missing.
 */
#include "platform/Wow64Redirection.h"

#include <atomic>

namespace platform {
namespace {

template <typename Function>
Function Kernel32(const char* name) {
    // A missing export gives a null pointer, which every caller checks before calling it.
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

const Wow64RedirectionCalls& SystemCalls() {
    // The functions are looked up once, on first use, and kept for the life of the process.
    static const Wow64RedirectionCalls calls{
        Kernel32<decltype(Wow64RedirectionCalls::disable)>("Wow64DisableWow64FsRedirection"),
        Kernel32<decltype(Wow64RedirectionCalls::revert)>("Wow64RevertWow64FsRedirection")};
    return calls;
}

// Atomic, so a thread reading it sees a whole pointer even while a test swaps it; the calls it
// points to are not owned.
std::atomic<const Wow64RedirectionCalls*> replaced{nullptr};

const Wow64RedirectionCalls& Calls() {
    const Wow64RedirectionCalls* calls = replaced.load();
    return calls ? *calls : SystemCalls();
}

}  // namespace

void ReplaceWow64RedirectionCalls(const Wow64RedirectionCalls* calls) {
    replaced = calls;
}

void DisableWow64RedirectionOnThisThread() {
    PVOID previous = nullptr;
    // The previous state is dropped, so nothing here ever reverts it on this thread.
    if (Calls().disable) Calls().disable(&previous);
}

bool RunsUnderWow64() {
    BOOL wow64 = FALSE;
    // A failing IsWow64Process counts as not running under WOW64.
    return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

// calls_ keeps the set that was in force at construction, so the revert pairs with the same
// disable even if a test swaps the calls in between.
Wow64RedirectionOff::Wow64RedirectionOff() : calls_(Calls()) {
    // disabled_ is true only when the call exists and succeeds, so the destructor never reverts a
    // redirection it did not turn off.
    disabled_ = calls_.disable && calls_.disable(&previous_);
}

Wow64RedirectionOff::~Wow64RedirectionOff() {
    if (disabled_ && calls_.revert) calls_.revert(previous_);
}

}  // namespace platform
