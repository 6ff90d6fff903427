/*
 * Replaces a duplicate with a hard link to the kept file. The link is made under a free name
 * beside the copy and then renamed over it; if the rename fails, the link is deleted again. All
 * paths pass through PathForDeletion.
 */
#include "platform/HardLinkReplace.h"

#include "platform/EntryDelete.h"

namespace platform {
namespace {

std::wstring VolumeOf(const std::wstring& path) {
    const std::wstring full = PathForDeletion(path);
    std::wstring volume(full.size() + 2, L'\0');
    if (!::GetVolumePathNameW(full.c_str(), volume.data(), static_cast<DWORD>(volume.size())))
        return {};
    volume.resize(::wcslen(volume.c_str()));
    return volume;
}

// A name beside the copy that nothing has yet; none after a thousand tries.
std::wstring FreeNameBeside(const std::wstring& copy) {
    // Each name carries the process id and a counter from 0 to 999, so names from two processes
    // never collide.
    for (unsigned n = 0; n < 1000; ++n) {
        std::wstring name = copy + L".spandle-link-" + std::to_wstring(::GetCurrentProcessId()) +
                            L"-" + std::to_wstring(n);
        if (::GetFileAttributesW(PathForDeletion(name).c_str()) == INVALID_FILE_ATTRIBUTES)
            return name;
    }
    return {};
}

}  // namespace

std::optional<uint64_t> FileBytesNow(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(PathForDeletion(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    // Joins the two 32-bit halves of the size: high 1 and low 5 give 4294967301 bytes.
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

bool OnSameVolume(const std::wstring& a, const std::wstring& b) {
    const std::wstring volume = VolumeOf(a);
    return !volume.empty() &&
           ::CompareStringOrdinal(volume.c_str(), -1, VolumeOf(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

DWORD ReplaceWithHardLink(const std::wstring& copy, const std::wstring& kept) {
    const std::wstring link = FreeNameBeside(copy);
    if (link.empty()) return ERROR_FILE_EXISTS;
    if (!::CreateHardLinkW(PathForDeletion(link).c_str(), PathForDeletion(kept).c_str(), nullptr))
        return ::GetLastError();
    if (::MoveFileExW(PathForDeletion(link).c_str(), PathForDeletion(copy).c_str(),
                      MOVEFILE_REPLACE_EXISTING))
        return ERROR_SUCCESS;
    // The error is saved before DeleteFileW can overwrite it; removing the extra link leaves the
    // copy untouched.
    const DWORD error = ::GetLastError();
    ::DeleteFileW(PathForDeletion(link).c_str());
    return error;
}

}  // namespace platform
