// The file attribute bits the program reads, as Windows defines them (FILE_ATTRIBUTE_*), and
// the questions asked of them. Every source of entries (the walk, the MFT read, scan files) stores
// attributes in this form.
#pragma once

#include <cstdint>

namespace scan {

constexpr uint32_t kAttributeReadOnly = 0x1;
constexpr uint32_t kAttributeHidden = 0x2;
constexpr uint32_t kAttributeSystem = 0x4;
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr uint32_t kAttributeArchive = 0x20;
constexpr uint32_t kAttributeNormal = 0x80;
constexpr uint32_t kAttributeReparsePoint = 0x400;
constexpr uint32_t kAttributeCompressed = 0x800;
constexpr uint32_t kAttributeOffline = 0x1000;
constexpr uint32_t kAttributeEncrypted = 0x4000;
constexpr uint32_t kAttributeRecallOnOpen = 0x40000;
constexpr uint32_t kAttributeRecallOnDataAccess = 0x400000;

constexpr uint32_t kReparseTagMountPoint = 0xA0000003;
constexpr uint32_t kReparseTagSymlink = 0xA000000C;
constexpr uint32_t kReparseTagNameSurrogateBit = 0x20000000;

inline bool IsFolder(uint32_t attributes) {
    return (attributes & kAttributeDirectory) != 0;
}

// A cloud placeholder or an offline file: opening it (or listing it, for a folder) can make
// its provider download it, so the program never does.
inline bool IsInCloud(uint32_t attributes) {
    return (attributes &
            (kAttributeOffline | kAttributeRecallOnOpen | kAttributeRecallOnDataAccess)) != 0;
}

// A folder that stands for another place (junction, directory link, mount point) is listed
// but not entered. Wine reports a Linux directory link with tag 0, so 0 counts as a link.
inline bool IsUnfollowedLink(uint32_t attributes, uint32_t reparseTag) {
    constexpr uint32_t folderLink = kAttributeReparsePoint | kAttributeDirectory;
    return (attributes & folderLink) == folderLink &&
           (reparseTag == 0 || (reparseTag & kReparseTagNameSurrogateBit) != 0);
}

}  // namespace scan
