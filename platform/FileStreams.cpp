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

ReplacingFileSink::~ReplacingFileSink() {
    if (!temporary_.empty()) {
        file_.Reset();
        ::DeleteFileW(temporary_.c_str());
    }
}

bool ReplacingFileSink::Open(const std::wstring& target) {
    target_ = target;
    const size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : target.substr(0, slash + 1);
    std::wstring name(MAX_PATH + folder.size() + 16, L'\0');
    if (!::GetTempFileNameW(folder.c_str(), L"spd", 0, name.data())) return false;
    temporary_ = name.c_str();
    file_.Reset(::CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file_);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool ReplacingFileSink::Write(std::string_view bytes) {
    return WriteAll(file_.Get(), bytes);
}

bool ReplacingFileSink::Commit() {
    const bool flushed = ::FlushFileBuffers(file_.Get()) != 0;
    file_.Reset();
    if (!flushed || !::MoveFileExW(temporary_.c_str(), target_.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return false;
    temporary_.clear();
    return true;
}

}  // namespace platform
