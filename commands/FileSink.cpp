/*
 * Writes export bytes to a Windows file handle and turns a system error code into its message
 * text.
 */
#include "commands/FileSink.h"

#include <algorithm>

namespace commands {

bool FileSink::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD length, so each call writes at most 1 GiB: a 3 GiB buffer takes
        // three calls.
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        // Zero bytes written counts as failure, or the loop would never end.
        if (!::WriteFile(file_.Get(), bytes.data(), piece, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

std::wstring SystemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason(text ? text : L"", length);
    if (text) ::LocalFree(text);
    // Drops the trailing line break; a message of only blanks becomes empty.
    const size_t end = reason.find_last_not_of(L" \t\r\n");
    reason.erase(end == std::wstring::npos ? 0 : end + 1);
    return reason;
}

}  // namespace commands
