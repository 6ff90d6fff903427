// The scan file's constants and byte order, shared by its writer and reader. Every number is
// little-endian; docs/SCAN-FORMAT.md lays the file out.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace scan::scanfile {

constexpr char kMagic[8] = {'S', 'P', 'A', 'N', 'D', 'L', 'E', '\x1A'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderBytes = 16;  // magic, version, reserved, checksum of the first 12

constexpr uint32_t Tag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}
constexpr uint32_t kInfoBlock = Tag("INFO");
constexpr uint32_t kNodeBlock = Tag("NODE");
constexpr uint32_t kEndBlock = Tag("END.");
constexpr uint32_t kLinkBlock = Tag("LINK");
constexpr size_t kLinkEntryBytes = 12;  // a name, the file's name count, its counted name
// The own last-write times of the records of the NODE block that follows, one each.
// The INFO block's source bits, after the folder's path.
constexpr uint32_t kSourceImage = 1;  // read from a disk image

constexpr uint32_t kTimeBlock = Tag("TIME");
constexpr size_t kTimeEntryBytes = 4;

constexpr size_t kBlockHeadBytes = 8;  // kind, payload length
constexpr size_t kBlockTailBytes = 4;  // checksum of kind, length and payload
// Node blocks are cut near this size; the reader refuses anything above the maximum, so a
// damaged length never makes it allocate much.
constexpr size_t kBlockTarget = 256 * 1024;
constexpr size_t kMaxPayload = 1024 * 1024;

// A node record: name length, flags, attributes, size, size on disk, child count, then the
// name's UTF-16 code units.
constexpr size_t kRecordFixedBytes = 28;
constexpr uint16_t kFlagLinkNotFollowed = 1;
constexpr unsigned kFlagReadStateShift = 1;  // two bits: scan::ReadState
constexpr uint16_t kFlagExcluded = 8;        // a folder the exclusions left out

inline void Put16(std::string& out, uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    out.append(b, 2);
}
inline void Put32(std::string& out, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.append(b, 4);
}
inline void Put64(std::string& out, uint64_t v) {
    Put32(out, uint32_t(v));
    Put32(out, uint32_t(v >> 32));
}
inline void PutUnits(std::string& out, std::u16string_view text) {
    if constexpr (std::endian::native == std::endian::little) {
        out.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    } else {
        for (char16_t c : text) Put16(out, c);
    }
}

inline uint16_t Get16(const char* p) {
    return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8);
}
inline uint32_t Get32(const char* p) {
    return uint32_t(Get16(p)) | uint32_t(Get16(p + 2)) << 16;
}
inline uint64_t Get64(const char* p) {
    return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32;
}
inline void GetUnits(const char* p, size_t units, std::u16string& out) {
    const size_t at = out.size();
    out.resize(at + units);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data() + at, p, units * 2);
    } else {
        for (size_t i = 0; i < units; ++i) out[at + i] = Get16(p + 2 * i);
    }
}

}  // namespace scan::scanfile
