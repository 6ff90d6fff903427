/*
 * Gives the benchmarks a real window on the calling thread. It makes a visible 400×120 frame on
 * the default window procedure with a static label child, tears the pair down, and drains every
 * message waiting for the thread without blocking.
 */
#include "BenchWindow.h"

namespace bench {

BenchWindow CreateBenchWindow() {
    static const wchar_t* kClass = L"SpandleBenchWindow";
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    BenchWindow w;
    w.frame = CreateWindowExW(0, kClass, L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 120,
                              nullptr, nullptr, wc.hInstance, nullptr);
    w.label = CreateWindowExW(0, L"STATIC", L"0", WS_CHILD | WS_VISIBLE, 10, 10, 300, 20, w.frame,
                              nullptr, wc.hInstance, nullptr);
    return w;
}

void DestroyBenchWindow(BenchWindow& window) {
    DestroyWindow(window.frame);
    // Destroying the frame also destroys its label; the pump then handles what is still queued
    // before the handles are cleared.
    PumpPending();
    window = {};
}

int PumpPending() {
    int handled = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++handled;
    }
    return handled;
}

}  // namespace bench
