// Small owners of Win32 resources. Each gives back what it holds when its scope ends, so no
// way out of a function (an early return, an exception) leaks a handle or leaves a DC with
// one of our objects still selected in it.
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

// Runs an action when the scope ends, however it ends.
template <typename Action>
class ScopeExit {
  public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  private:
    Action action_;
};

// One handle, closed once. Traits say which values hold nothing and how to close the rest.
template <typename Traits>
class UniqueHandle {
  public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        Reset(std::exchange(other.handle_, Handle{}));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle Get() const { return handle_; }
    explicit operator bool() const { return Traits::Holds(handle_); }
    void Reset(Handle handle = Handle{}) {
        if (Traits::Holds(handle_)) Traits::Close(handle_);
        handle_ = handle;
    }
    // For the functions that hand out a new handle through a pointer.
    Handle* Receive() {
        Reset();
        return &handle_;
    }

  private:
    Handle handle_{};
};

struct KernelHandleTraits {
    using Handle = HANDLE;
    static bool Holds(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { ::CloseHandle(handle); }
};

struct RegistryKeyTraits {
    using Handle = HKEY;
    static bool Holds(HKEY key) { return key != nullptr; }
    static void Close(HKEY key) { ::RegCloseKey(key); }
};

template <typename Object>
struct GdiObjectTraits {
    using Handle = Object;
    static bool Holds(Object object) { return object != nullptr; }
    static void Close(Object object) { ::DeleteObject(object); }
};

struct MemoryDcTraits {
    using Handle = HDC;
    static bool Holds(HDC dc) { return dc != nullptr; }
    static void Close(HDC dc) { ::DeleteDC(dc); }
};

// A file, process, thread or other kernel object (CloseHandle).
using KernelHandle = UniqueHandle<KernelHandleTraits>;
using RegistryKey = UniqueHandle<RegistryKeyTraits>;
// A pen, brush, bitmap or font that we created (DeleteObject).
template <typename Object>
using GdiObject = UniqueHandle<GdiObjectTraits<Object>>;

class SolidBrush : public GdiObject<HBRUSH> {
  public:
    explicit SolidBrush(COLORREF colour) : UniqueHandle(::CreateSolidBrush(colour)) {}
};

// A solid pen one pixel wide.
class SolidPen : public GdiObject<HPEN> {
  public:
    explicit SolidPen(COLORREF colour) : UniqueHandle(::CreatePen(PS_SOLID, 1, colour)) {}
};

// A memory DC compatible with another DC.
class MemoryDc : public UniqueHandle<MemoryDcTraits> {
  public:
    explicit MemoryDc(HDC like) : UniqueHandle(::CreateCompatibleDC(like)) {}
};

// The DC of a window, or of the screen for no window, released at the end.
class WindowDc {
  public:
    explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~WindowDc() { ::ReleaseDC(window_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC and puts back what was there before when the scope ends.
// Declare it after the owner of the object, so that the object leaves the DC first.
class SelectedObject {
  public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectedObject() { ::SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

    // Another object in the same place; the end still puts back the one from before.
    void Select(HGDIOBJ object) const { ::SelectObject(dc_, object); }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A COM interface pointer, released at the end.
template <typename Interface>
class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For the functions that hand out a new interface through a pointer (IID_PPV_ARGS).
    Interface** Receive() {
        Reset();
        return &pointer_;
    }

  private:
    void Reset() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }

    Interface* pointer_ = nullptr;
};

}  // namespace platform
