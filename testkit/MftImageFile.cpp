/*
 * Reads an image file through an ifstream at absolute offsets; Size is empty when the file's size
 * could not be found.
 */
#include "testkit/MftImageFile.h"

#include <limits>

namespace scan {

MftImageFile::MftImageFile(const std::filesystem::path& path)
    : file_(path, std::ios::binary | std::ios::in) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!error) size_ = size;
}

bool MftImageFile::ReadAt(uint64_t offset, std::span<uint8_t> bytes) {
    if (!file_.is_open()) return false;
    constexpr auto kMaxOffset = static_cast<uint64_t>(std::numeric_limits<std::streamoff>::max());
    if (offset > kMaxOffset || bytes.size() > kMaxOffset - offset) return false;
    // Clears the eof or fail state a short earlier read left behind, which would otherwise make
    // this seek and read fail.
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file_.gcount() == static_cast<std::streamsize>(bytes.size());
}

}  // namespace scan
