// Real NTFS images for the MFT reader's tests (host only): an image file made with mkntfs
// in a temporary folder of its own, mounted through ntfs-3g to fill it and to walk it.
// Needs the ntfs-3g package, FUSE and the right to mount; Unavailable() says what is missing
// so that a test can skip with the reason instead of passing.
#pragma once

#if !defined(_WIN32)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testkit/MftImageFile.h"

namespace scan::test {

class NtfsImage {
  public:
    // Empty when images can be made and mounted here; otherwise why not.
    static std::string Unavailable() {
        if (std::system("{ command -v mkntfs && command -v ntfs-3g; } >/dev/null 2>&1") != 0) {
            return "mkntfs and ntfs-3g are not installed (Debian package ntfs-3g)";
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) return "FUSE (/dev/fuse) is not available";
        return {};
    }

    // A new image of the given size (sparse) with 4 KiB clusters; Error() tells a failure.
    explicit NtfsImage(uint64_t bytes) {
        std::string folder =
            (std::filesystem::temp_directory_path() / "spandle-ntfs-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) {
            error_ = "mkdtemp failed";
            return;
        }
        folder_ = folder;
        std::filesystem::create_directory(MountPoint());
        std::ofstream(Image()).close();
        std::filesystem::resize_file(Image(), bytes);
        Run("mkntfs -F -f -q -c 4096 '" + Image().string() + "' >/dev/null 2>&1", "mkntfs");
    }
    ~NtfsImage() {
        Unmount();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    NtfsImage(const NtfsImage&) = delete;
    NtfsImage& operator=(const NtfsImage&) = delete;

    const std::string& Error() const { return error_; }
    std::filesystem::path Image() const { return folder_ / "volume.img"; }
    std::filesystem::path MountPoint() const { return folder_ / "mnt"; }

    bool Mount(bool readOnly) {
        const std::string options = readOnly ? "-o ro " : "";
        mounted_ = Run("ntfs-3g " + options + "'" + Image().string() + "' '" +
                           MountPoint().string() + "' >/dev/null 2>&1",
                       "mounting the image with ntfs-3g (as root?)");
        return mounted_;
    }
    // Writes everything back to the image.
    void Unmount() {
        if (!mounted_) return;
        mounted_ = false;
        Run("umount '" + MountPoint().string() + "'", "umount");
    }

  private:
    bool Run(const std::string& command, const char* what) {
        if (!error_.empty()) return false;
        if (std::system(command.c_str()) != 0) error_ = std::string(what) + " failed";
        return error_.empty();
    }

    std::filesystem::path folder_;
    std::string error_;
    bool mounted_ = false;
};

// An image read through changed bytes: a corrupted copy without copying the image.
class PatchedImage final : public MftByteSource {
  public:
    explicit PatchedImage(const std::filesystem::path& image) : image_(image) {}
    void Patch(uint64_t offset, const std::vector<uint8_t>& bytes) { patches_[offset] = bytes; }
    // Reads fail from this offset on, as on a volume cut short.
    void CutAt(uint64_t offset) { cut_ = offset; }
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override {
        if (offset + bytes.size() > cut_ || !image_.ReadAt(offset, bytes)) return false;
        for (const auto& [at, patch] : patches_) {
            for (size_t i = 0; i < patch.size(); ++i) {
                if (at + i >= offset && at + i < offset + bytes.size())
                    bytes[at + i - offset] = patch[i];
            }
        }
        return true;
    }
    std::optional<uint64_t> Size() const override {
        const std::optional<uint64_t> size = image_.Size();
        return size ? std::min(*size, cut_) : size;
    }

  private:
    MftImageFile image_;
    std::map<uint64_t, std::vector<uint8_t>> patches_;
    uint64_t cut_ = UINT64_MAX;
};

}  // namespace scan::test
#endif
