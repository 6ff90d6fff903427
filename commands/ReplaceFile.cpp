/*
 * Renders a report into a new file beside the target, named with the process id, flushes it and
 * renames it over the target; on any failure it deletes that file and returns a message naming the
 * file and the system's reason.
 */
#include "commands/ReplaceFile.h"

#include "commands/FileSink.h"

namespace commands {
namespace {

std::wstring Failure(const wchar_t* what, const std::wstring& name, DWORD error) {
    return std::wstring(what) + L"“" + name + L"”：" + SystemReason(error);
}

}  // namespace

std::optional<std::wstring> WriteWholeOrNothing(const std::wstring& target,
                                                const std::function<bool(ByteSink&)>& render) {
    // Beside the target, so that the replacement is a rename on the same volume.
    const std::wstring temporary =
        target + L"." + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    // CREATE_NEW fails on a leftover of the same name instead of reusing it; share mode 0 keeps
    // others out while writing.
    const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failure(L"无法创建文件", temporary, ::GetLastError());
    bool written = false;
    DWORD error = ERROR_SUCCESS;
    {
        FileSink sink(file);
        written = render(sink) && ::FlushFileBuffers(file);
        if (!written) error = ::GetLastError();
    }
    if (written && ::MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::nullopt;
    // Taken only when the rename failed; otherwise error already holds the render or flush
    // failure.
    if (written) error = ::GetLastError();
    ::DeleteFileW(temporary.c_str());
    return Failure(L"无法写入报告文件", target, error);
}

}  // namespace commands
