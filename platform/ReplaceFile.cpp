#include "platform/ReplaceFile.h"

#include <windows.h>

#include <algorithm>

#include "platform/Win32Owners.h"

namespace platform {
namespace {

// Keeps the system's error of the first write that failed: what the rendering does after it
// may change the thread's last error.
class FileSink final : public scan::ByteSink {
  public:
    explicit FileSink(HANDLE file) : file_(file) {}
    bool Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(file_.Get(), bytes.data(), piece, &written, nullptr) || written == 0)
                return Fail();
            bytes.remove_prefix(written);
        }
        return true;
    }
    bool Flush() { return ::FlushFileBuffers(file_.Get()) || Fail(); }
    DWORD Error() const { return error_; }

  private:
    bool Fail() {
        if (error_ == ERROR_SUCCESS) error_ = ::GetLastError();
        if (error_ == ERROR_SUCCESS) error_ = ERROR_WRITE_FAULT;
        return false;
    }

    KernelHandle file_;
    DWORD error_ = ERROR_SUCCESS;
};

// The system's description of an error, without the line break it ends with.
std::wstring SystemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason(text ? text : L"", length);
    if (text) ::LocalFree(text);
    const size_t end = reason.find_last_not_of(L" \t\r\n");
    reason.erase(end == std::wstring::npos ? 0 : end + 1);
    return reason.empty() ? L"错误 " + std::to_wstring(error) : reason;
}

// The temporary file's error, else the replacement's. The temporary file goes on any way out
// but its replacing the target, a rendering that throws included.
DWORD WriteThenReplace(const std::wstring& temporary, const std::wstring& target,
                       const std::function<bool(scan::ByteSink&)>& render) {
    const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ::GetLastError();
    bool replaced = false;
    const ScopeExit removeLeftover([&] {
        if (!replaced) ::DeleteFileW(temporary.c_str());
    });
    DWORD error = ERROR_SUCCESS;
    {
        FileSink sink(file);  // closed before the leftover goes
        // A rendering that stops without a refused write has failed all the same.
        if (!render(sink) || !sink.Flush()) error = sink.Error() ? sink.Error() : ERROR_WRITE_FAULT;
    }
    if (error != ERROR_SUCCESS) return error;
    replaced = ::MoveFileExW(temporary.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    return replaced ? ERROR_SUCCESS : ::GetLastError();
}

}  // namespace

std::wstring WriteFailureText(const wchar_t* kind, const std::wstring& target,
                              unsigned long error) {
    const bool full = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
    std::wstring text = std::wstring(L"无法写入") + kind + L"“" + target + L"”：" +
                        (full ? L"磁盘空间不足，磁盘可能已满。" : SystemReason(error));
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        text += L" 原有的文件保持不变。";
    return text;
}

std::optional<std::wstring> WriteWholeOrNothing(
    const std::wstring& target, const wchar_t* kind,
    const std::function<bool(scan::ByteSink&)>& render) {
    // Beside the target, so that the replacement is a rename on the same volume.
    const std::wstring temporary =
        target + L"." + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    const DWORD error = WriteThenReplace(temporary, target, render);
    if (error == ERROR_SUCCESS) return std::nullopt;
    return WriteFailureText(kind, target, error);
}

}  // namespace platform
