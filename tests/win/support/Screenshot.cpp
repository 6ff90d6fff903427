/*
 * Copies a window's client area from the screen into a bitmap after forcing a full repaint, then
 * either saves it as PNG through GDI+ into a screenshots folder by the executable or returns its
 * pixels. Because the copy comes from the screen, anything covering the window appears in the
 * result. ScreenPixel reads one pixel straight from the window's DC instead.
 */
#include "support/Screenshot.h"

#include <memory>

#include "platform/SystemFolders.h"
#include "platform/Win32Owners.h"
#include "widgets/Gdiplus.h"

namespace testing_support {
namespace {

bool PngEncoder(CLSID& clsid) {
    UINT count = 0, size = 0;
    // Two steps: first the size of the encoder list, then the list itself into a buffer of that
    // size; the records and their strings share the buffer, so it is allocated as bytes.
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (size == 0) return false;
    auto buffer = std::make_unique<char[]>(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.get());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

std::wstring ScreenshotFolder() {
    const std::wstring folder = platform::ExecutableFolder() + L"screenshots";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

// The client area, freshly painted, copied from the screen into a bitmap.
platform::GdiObject<HBITMAP> CaptureClient(HWND window, RECT& client) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GetClientRect(window, &client);
    const platform::WindowDc screen(window);
    const platform::MemoryDc memory(screen.Get());
    platform::GdiObject<HBITMAP> bitmap(
        ::CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    const platform::SelectedObject selected(memory.Get(), bitmap.Get());
    ::BitBlt(memory.Get(), 0, 0, client.right, client.bottom, screen.Get(), 0, 0, SRCCOPY);
    return bitmap;
}

}  // namespace

std::wstring SaveScreenshot(HWND window, const std::wstring& name) {
    // GDI+ must be started before any of its calls.
    widgets::EnsureGdiplus();
    RECT client{};
    const platform::GdiObject<HBITMAP> bitmap = CaptureClient(window, client);
    std::wstring path;
    CLSID png{};
    if (PngEncoder(png)) {
        Gdiplus::Bitmap image(bitmap.Get(), nullptr);
        path = ScreenshotFolder() + name + L".png";
        // An empty path reports a failed save; no PNG encoder gives an empty path too.
        if (image.Save(path.c_str(), &png, nullptr) != Gdiplus::Ok) path.clear();
    }
    return path;
}

std::vector<uint32_t> ScreenPixels(HWND window) {
    RECT client{};
    const platform::GdiObject<HBITMAP> bitmap = CaptureClient(window, client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Width times height values, pixel (x, y) at index y * width + x; a 200 by 100 client gives
    // 20000.
    std::vector<uint32_t> pixels(static_cast<size_t>(client.right) * client.bottom);
    ::GetDIBits(platform::WindowDc(nullptr).Get(), bitmap.Get(), 0, client.bottom, pixels.data(),
                &info, DIB_RGB_COLORS);
    return pixels;
}

COLORREF ScreenPixel(HWND window, int x, int y) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Unlike ScreenPixels this copies no bitmap; x and y are client coordinates of the window's
    // DC.
    return ::GetPixel(platform::WindowDc(window).Get(), x, y);
}

}  // namespace testing_support
