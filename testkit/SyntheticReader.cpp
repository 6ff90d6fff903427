/*
 * Serves a made-up tree whose names, sizes and times are computed from the seed and each folder's
 * place, so nothing is stored. A folder's id is the seed at the root and ChildId of its parent's
 * id and index below that; Locate rebuilds the id from a path, and Expected walks the same tree
 * with the same hashes.
 */
#include "testkit/SyntheticReader.h"

#include "scan/model/Attributes.h"

namespace scan {
namespace {

constexpr std::u16string_view kFolderPrefix = u"folder_";
constexpr std::u16string_view kFilePrefix = u"file_";
constexpr std::u16string_view kFileSuffix = u".dat";

uint64_t Mix(uint64_t x) {  // splitmix64
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Folder i of a given parent always gets the same id, so repeated listings agree.
uint64_t ChildId(uint64_t parent, unsigned i) {
    return Mix(parent * 31 + i + 1);
}

// Appends prefix, the decimal digits of i and suffix to a reusable buffer.
std::u16string_view MakeName(std::u16string& buffer, std::u16string_view prefix, unsigned i,
                             std::u16string_view suffix) {
    buffer.assign(prefix);
    // Ten digits hold any 32-bit unsigned; they are made lowest first and appended in reverse.
    char16_t digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + i % 10);
        i /= 10;
    } while (i != 0);
    while (n > 0) buffer.push_back(digits[--n]);
    buffer.append(suffix);
    return buffer;
}

bool ParseIndex(std::u16string_view name, unsigned& index) {
    if (name.substr(0, kFolderPrefix.size()) != kFolderPrefix) return false;
    name.remove_prefix(kFolderPrefix.size());
    // At most nine digits keeps index below 1,000,000,000, so it cannot overflow and never equals
    // ~0u, the index FolderLastWrite uses for the root.
    if (name.empty() || name.size() > 9) return false;
    index = 0;
    for (char16_t c : name) {
        if (c < u'0' || c > u'9') return false;
        index = index * 10 + (c - u'0');
    }
    return true;
}

}  // namespace

SyntheticReader::SyntheticReader(std::u16string root, SyntheticShape shape)
    : root_(std::move(root)), shape_(shape) {}

unsigned SyntheticReader::FolderCount(unsigned depth) const {
    return depth < shape_.depth ? shape_.foldersPerFolder : 0;
}

// A file's size and time come from one hash of its place, as one entry of a listing gives
// both; a folder's time from a hash of its own.
uint64_t SyntheticReader::FileHash(uint64_t folder, unsigned i) {
    return Mix(folder ^ (uint64_t{i} << 40));
}

uint64_t SyntheticReader::FileSize(uint64_t hash) const {
    const uint64_t size = hash % (shape_.maxFileSize + 1);
    // Skewed sizes shift right by 0 to 19 bits chosen by the hash's top six bits: a top value of
    // 45 gives 45 % 20 = 5, so size >> 5.
    return shape_.skewed ? size >> ((hash >> 58) % 20) : size;
}

WriteTime SyntheticReader::TimeOf(uint64_t hash) const {
    if (!shape_.times) return kUnknownTime;
    constexpr int64_t k2000 = 946684800, kSpan = 25ll * 365 * 86400;
    // Times fall within kSpan seconds (25 years of 365 days) after k2000.
    return WriteTimeFromUnix(k2000 + static_cast<int64_t>((hash >> 24) % kSpan));
}

WriteTime SyntheticReader::FolderTime(uint64_t parent, unsigned i) const {
    if (!shape_.times) return kUnknownTime;
    return TimeOf(Mix(parent ^ (uint64_t{i} << 20) ^ 0x7157));
}

// Finds the folder a path names: its id and depth.
bool SyntheticReader::Locate(std::u16string_view path, uint64_t& id, unsigned& depth) const {
    // A path must be root_, a separator, then each folder_N followed by a separator: with root
    // u"/r", u"/r/folder_2/folder_0/" gives ChildId(ChildId(seed, 2), 0) at depth 2, and
    // u"/r/folder_2" fails.
    if (path.substr(0, root_.size()) != root_) return false;
    path.remove_prefix(root_.size());
    id = shape_.seed;
    depth = 0;
    if (path.empty() || path[0] != Separator()) return false;
    path.remove_prefix(1);
    while (!path.empty()) {
        const size_t end = path.find(Separator());
        unsigned index = 0;
        if (end == path.npos || !ParseIndex(path.substr(0, end), index)) return false;
        // An index at or past this depth's folder count names no folder, so the path is
        // unreadable.
        if (index >= FolderCount(depth)) return false;
        id = ChildId(id, index);
        ++depth;
        path.remove_prefix(end + 1);
    }
    return true;
}

ListStatus SyntheticReader::List(std::u16string_view path, const std::atomic<bool>& stop,
                                 DirectoryListing& out) const {
    uint64_t id = 0;
    unsigned depth = 0;
    if (!Locate(path, id, depth)) return ListStatus::Unreadable;
    std::u16string name;
    for (unsigned i = 0; i < shape_.filesPerFolder; ++i) {
        if (stop.load(std::memory_order_relaxed)) return ListStatus::Stopped;
        const uint64_t hash = FileHash(id, i);
        const uint64_t size = FileSize(hash);
        // On-disk size equals the size, and files come before folders in every listing.
        out.Add(MakeName(name, kFilePrefix, i, kFileSuffix), 0x20, size, 0, size, 0, TimeOf(hash));
    }
    for (unsigned i = 0; i < FolderCount(depth); ++i) {
        if (stop.load(std::memory_order_relaxed)) return ListStatus::Stopped;
        out.Add(MakeName(name, kFolderPrefix, i, u""), kAttributeDirectory, 0, 0, 0, 0,
                FolderTime(id, i));
    }
    return ListStatus::Complete;
}

// A folder's own time is the one its parent's listing gives it; the root's as if it had one.
WriteTime SyntheticReader::FolderLastWrite(std::u16string_view path) const {
    uint64_t id = 0;
    unsigned depth = 0;
    if (!Locate(path, id, depth)) return kUnknownTime;
    if (depth == 0) return FolderTime(id, ~0u);
    // Drops the trailing separator Locate required, so rfind finds the one before the last
    // component: for u"/r/folder_2/folder_0/" the parent is u"/r/folder_2/".
    const std::u16string_view inner = path.substr(0, path.size() - 1);
    const size_t cut = inner.rfind(Separator()) + 1;
    unsigned index = 0;
    // Locate has already checked this component and its parent, so both results go unchecked.
    ParseIndex(inner.substr(cut), index);
    Locate(path.substr(0, cut), id, depth);
    return FolderTime(id, index);
}

void SyntheticReader::Count(uint64_t folder, unsigned depth, Totals& totals) const {
    std::u16string name;
    for (unsigned i = 0; i < shape_.filesPerFolder; ++i) {
        totals.bytes += FileSize(FileHash(folder, i));
        totals.nameChars += MakeName(name, kFilePrefix, i, kFileSuffix).size();
    }
    for (unsigned i = 0; i < FolderCount(depth); ++i) {
        totals.nameChars += MakeName(name, kFolderPrefix, i, u"").size();
        Count(ChildId(folder, i), depth + 1, totals);
    }
    // Counts this folder's children, not the folder itself, so the root is never counted as an
    // entry.
    totals.entries += shape_.filesPerFolder + FolderCount(depth);
}

SyntheticReader::Totals SyntheticReader::Expected() const {
    Totals totals;
    Count(shape_.seed, 0, totals);
    return totals;
}

}  // namespace scan
