/*
 * Opens a file for one sequential pass and fills the scan reader's requests with a loop of
 * ReadFile calls, recording a failed call so that Failed can report it.
 */
#include "platform/FileStreams.h"

#include <algorithm>

namespace platform {

bool FileSource::Open(const std::wstring& path) {
    file_.Reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    return static_cast<bool>(file_);
}

size_t FileSource::Read(char* data, size_t size) {
    size_t got = 0;
    while (got < size) {
        // ReadFile takes a DWORD count, so each piece is capped at 1 GiB: a 3 GiB request takes
        // three calls.
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(size - got, 1u << 30));
        DWORD read = 0;
        if (!::ReadFile(file_.Get(), data + got, piece, &read, nullptr)) {
            failed_ = true;
            break;
        }
        if (read == 0) break;
        got += read;
    }
    return got;
}

}  // namespace platform
