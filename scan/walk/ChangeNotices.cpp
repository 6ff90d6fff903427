#include "scan/walk/ChangeNotices.h"

namespace scan {
namespace {

constexpr size_t kHeaderBytes = 12;  // NextEntryOffset, Action, FileNameLength
// A path below the watched folder is at most 32 767 UTF-16 units long.
constexpr uint32_t kMaxNameBytes = 32767 * 2;

uint32_t U32At(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

ChangeAction KnownAction(uint32_t action) {
    if (action >= 1 && action <= 5) return static_cast<ChangeAction>(action);
    return ChangeAction::Modified;
}

}  // namespace

bool ParseChangeNotices(std::span<const uint8_t> bytes, std::vector<ChangeNotice>& notices) {
    std::vector<ChangeNotice> parsed;
    size_t at = 0;
    while (true) {
        if (bytes.size() - at < kHeaderBytes) return false;
        const uint32_t next = U32At(bytes, at), nameBytes = U32At(bytes, at + 8);
        if (nameBytes == 0 || nameBytes % 2 || nameBytes > kMaxNameBytes) return false;
        if (nameBytes > bytes.size() - at - kHeaderBytes) return false;
        // Windows pads each record to four bytes, Wine does not: the fields are read a byte at
        // a time, so either chain is read.
        if (next != 0 && (next < kHeaderBytes + nameBytes || next > bytes.size() - at))
            return false;
        ChangeNotice notice{KnownAction(U32At(bytes, at + 4)), {}};
        notice.path.resize(nameBytes / 2);
        for (size_t i = 0; i < notice.path.size(); ++i) {
            const size_t c = at + kHeaderBytes + 2 * i;
            notice.path[i] = static_cast<char16_t>(bytes[c] | bytes[c + 1] << 8);
        }
        parsed.push_back(std::move(notice));
        if (next == 0) break;
        at += next;
    }
    notices.insert(notices.end(), std::make_move_iterator(parsed.begin()),
                   std::make_move_iterator(parsed.end()));
    return true;
}

}  // namespace scan
