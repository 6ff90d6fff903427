// Reads a scan file into a model block by block. Each folder gets its children in one piece,
// as a scan gives them; folder totals are taken as written (they need not be the sum of the
// children, a hard link counts once), so nothing is added up again.
#include <algorithm>
#include <deque>
#include <new>
#include <stdexcept>
#include <vector>

#include "scan/keep/ScanFile.h"
#include "scan/keep/ScanFileLayout.h"
#include "scan/model/Attributes.h"
#include "scan/model/Crc32.h"

namespace scan {
namespace {

using namespace scanfile;

// Thrown to unwind out of the reading, carrying the error LoadScan returns.
struct Failure {
    ScanFileError error;
};

// Reads the header and then one checksummed block at a time, reusing block_ for each block.
class BlockReader {
  public:
    explicit BlockReader(ByteSource& source) : source_(source) {}

    // Reads exactly size bytes into out, or fails: Truncated at the end of the data.
    void ReadExactly(char* out, size_t size) {
        // Read may return fewer bytes than asked, so it loops until it has enough or gets 0 at the
        // end of the data.
        size_t got = 0;
        while (got < size) {
            const size_t n = source_.Read(out + got, size - got);
            if (n == 0) break;
            got += n;
        }
        if (got == size) return;
        // A medium failure counts first, even when nothing was read.
        if (source_.Failed()) throw Failure{ScanFileError::ReadFailed};
        // Empty only when not a byte came before the header. After ReadHeader a short read is
        // always Truncated.
        throw Failure{got == 0 && empty_ ? ScanFileError::Empty : ScanFileError::Truncated};
    }

    // The checks run in this order: a foreign file gives NotScanFile before its checksum is looked
    // at. The checksum covers the first 12 bytes (magic, version, reserved), and only then is the
    // version trusted.
    void ReadHeader() {
        char header[kHeaderBytes];
        ReadExactly(header, kHeaderBytes);
        empty_ = false;
        if (std::memcmp(header, kMagic, sizeof kMagic) != 0)
            throw Failure{ScanFileError::NotScanFile};
        if (Crc32c(0, header, 12) != Get32(header + 12)) throw Failure{ScanFileError::Checksum};
        if (Get16(header + 8) > kVersion) throw Failure{ScanFileError::NewerVersion};
        if (Get16(header + 8) == 0) throw Failure{ScanFileError::Damaged};
    }

    // The next block's kind; its checked payload is then Payload().
    uint32_t Next() {
        // The head stays at the front of block_ so that one checksum covers the kind, the length
        // and the payload in a row.
        block_.resize(kBlockHeadBytes);
        ReadExactly(block_.data(), kBlockHeadBytes);
        const uint32_t length = Get32(block_.data() + 4);
        // The length is bounded before the resize, so at most kMaxPayload plus 12 bytes are
        // allocated.
        if (length > kMaxPayload) throw Failure{ScanFileError::Damaged};
        block_.resize(kBlockHeadBytes + length + kBlockTailBytes);
        ReadExactly(block_.data() + kBlockHeadBytes, length + kBlockTailBytes);
        const size_t tail = kBlockHeadBytes + length;
        if (Crc32c(0, block_.data(), tail) != Get32(block_.data() + tail))
            throw Failure{ScanFileError::Checksum};
        return Get32(block_.data());
    }
    // The view points into block_ and holds only until the next call to Next.
    std::string_view Payload() const {
        return std::string_view(block_).substr(kBlockHeadBytes,
                                               block_.size() - kBlockHeadBytes - kBlockTailBytes);
    }

    bool AtEnd() {
        char extra;
        // A trailing byte or a failing read both mean the data did not end cleanly.
        return source_.Read(&extra, 1) == 0 && !source_.Failed();
    }

  private:
    ByteSource& source_;
    std::string block_;
    bool empty_ = true;
};

void Require(bool condition) {
    if (!condition) throw Failure{ScanFileError::Damaged};
}

// The name is kept as an offset into names_, because names_ may move while it grows.
struct Record {
    uint16_t flags;
    uint32_t attributes;
    uint64_t size, onDisk;
    uint32_t childCount;
    size_t nameAt, nameLength;  // in the loader's name buffer
    WriteTime lastWrite;        // the entry's own
};

// Gathers the records of one folder's children and appends them as one block.
class TreeLoader {
  public:
    explicit TreeLoader(TreeModel& model) : model_(model) {}

    // Record layout: name length at 0, flags at 2, attributes at 4, size at 8, size on disk at 16,
    // child count at 24. The record's bytes are removed from payload so the caller can loop.
    void Take(std::string_view& payload) {
        Require(payload.size() >= kRecordFixedBytes);
        const char* p = payload.data();
        Record r{Get16(p + 2),  Get32(p + 4),  Get64(p + 8), Get64(p + 16),
                 Get32(p + 24), names_.size(), Get16(p),     NextTime()};
        Require(payload.size() >= kRecordFixedBytes + 2 * r.nameLength);
        GetUnits(p + kRecordFixedBytes, r.nameLength, names_);
        payload.remove_prefix(kRecordFixedBytes + 2 * r.nameLength);
        // The search starts at this record's name, so earlier names are not checked again.
        Require(names_.find(u'\0', r.nameAt) == std::u16string::npos);
        Require(r.childCount == 0 || IsFolder(r.attributes));
        ++nodesRead_;
        // The first record is the root. Each later record goes to the oldest waiting folder until
        // that folder has its count. For example, root(2), a(3), b: the records a and b fill the
        // root, and the next three fill a.
        if (model_.Root() == kNoNode) return TakeRoot(r);
        if (missing_ == 0) StartFolder();
        group_.push_back(r);
        if (--missing_ == 0) FinishFolder();
    }

    // The times of the next NODE block's records; without them its times are unknown.
    void TakeTimes(std::string_view payload) {
        // A second TIME block before its NODE block, an empty one, or one with a partial entry is
        // damage.
        Require(times_.empty() && !payload.empty() && payload.size() % kTimeEntryBytes == 0);
        for (size_t at = 0; at < payload.size(); at += kTimeEntryBytes)
            times_.push_back(Get32(payload.data() + at));
        nextTime_ = 0;
    }
    // After a NODE block: the times given for it must have been its records' exactly.
    void EndNodeBlock() {
        // Without a TIME block both values are zero, so the check passes.
        Require(nextTime_ == times_.size());
        times_.clear();
        nextTime_ = 0;
    }

    // Whether every folder got all its children, and every time a record.
    bool Complete() const {
        // times_ left non-empty means a TIME block had no NODE block after it.
        return model_.Root() != kNoNode && missing_ == 0 && waiting_.empty() && times_.empty();
    }
    uint64_t NodesRead() const { return nodesRead_; }

  private:
    // More records than the TIME block gave times is damage.
    WriteTime NextTime() {
        if (times_.empty()) return kUnknownTime;
        Require(nextTime_ < times_.size());
        return times_[nextTime_++];
    }
    void TakeRoot(const Record& r) {
        // Only the root's name is in names_ at this point, so the whole buffer is its name.
        const NodeIndex root = model_.AddRoot(names_, r.attributes, r.lastWrite);
        model_.AddSize(root, r.size, r.onDisk);
        ApplyFlags(root, r.flags);
        if (r.childCount != 0) waiting_.push_back({root, r.childCount});
        names_.clear();
    }
    void StartFolder() {
        // No folder waiting means there are more records than the folders asked for.
        Require(!waiting_.empty());
        folder_ = waiting_.front().folder;
        missing_ = waiting_.front().count;
        waiting_.pop_front();
    }
    void FinishFolder() {
        nodes_.clear();
        for (const Record& r : group_) {
            const std::u16string_view name(names_.data() + r.nameAt, r.nameLength);
            nodes_.push_back(
                {name, r.attributes, r.size, NodeFlags(r.flags), r.onDisk, r.lastWrite});
        }
        // The children get consecutive indices from first on, so first + i is group_[i]'s node.
        const NodeIndex first = model_.AppendChildren(folder_, nodes_);
        for (uint32_t i = 0; i < group_.size(); ++i) {
            ApplyFlags(first + i, group_[i].flags);
            // Queued at the back, so folders are filled in the order their records came (breadth
            // first).
            if (group_[i].childCount != 0) waiting_.push_back({first + i, group_[i].childCount});
        }
        group_.clear();
        // The next group's name offsets start again from 0.
        names_.clear();
    }
    static uint32_t NodeFlags(uint16_t flags) {
        return ((flags & kFlagLinkNotFollowed) ? kNodeLinkNotFollowed : 0) |
               ((flags & kFlagExcluded) ? kNodeExcluded : 0);
    }
    // The read state, two bits above the link bit, is set only when it is not Complete.
    void ApplyFlags(NodeIndex node, uint16_t flags) {
        model_.SetFlag(node, kNodeLinkNotFollowed, (flags & kFlagLinkNotFollowed) != 0);
        model_.SetFlag(node, kNodeExcluded, (flags & kFlagExcluded) != 0);
        const auto state = static_cast<ReadState>((flags >> kFlagReadStateShift) & 3u);
        if (state != ReadState::Complete) model_.SetReadState(node, state);
    }

    struct Waiting {
        NodeIndex folder;
        uint32_t count;
    };
    TreeModel& model_;
    std::deque<Waiting> waiting_;
    NodeIndex folder_ = kNoNode;
    uint32_t missing_ = 0;
    std::vector<Record> group_;
    std::vector<NewNode> nodes_;
    std::u16string names_;
    uint64_t nodesRead_ = 0;
    std::vector<WriteTime> times_;
    size_t nextTime_ = 0;
};

// INFO layout: time at 0, node count at 8, method at 12, path length at 16, the path from 20, then
// optional 32-bit source bits.
uint32_t ReadInfo(std::string_view payload, ScanInfo& info) {
    Require(payload.size() >= 20);
    const char* p = payload.data();
    info.time = Get64(p);
    const uint32_t nodes = Get32(p + 8);
    const uint32_t method = Get32(p + 12);
    Require(method <= static_cast<uint32_t>(ScanMethod::Mft));
    info.method = static_cast<ScanMethod>(method);
    const uint32_t folderLength = Get32(p + 16);
    // Done in 64 bits so that a huge length cannot overflow. For example, length 3 needs 26 bytes.
    Require(uint64_t{payload.size()} - 20 >= uint64_t{folderLength} * 2);
    info.folder.clear();
    GetUnits(p + 20, folderLength, info.folder);
    // The source's bits follow the path; files from before them end there.
    const size_t source = 20 + size_t{folderLength} * 2;
    // With length 3 the source bits sit at 26, and are read only if bytes 26 to 29 exist.
    info.ofImage = payload.size() >= source + 4 && (Get32(p + source) & kSourceImage) != 0;
    return nodes;
}

// A LINK block's entries: names of hard-linked files by their place in the file.
void ReadLinks(std::string_view payload, uint32_t nodes, std::vector<LinkedName>& linked) {
    // Entries are node, name count and counted name. Several LINK blocks add to the same list.
    Require(payload.size() % kLinkEntryBytes == 0);
    for (const char* p = payload.data(); p != payload.data() + payload.size();
         p += kLinkEntryBytes) {
        const LinkedName name{Get32(p), Get32(p + 4), Get32(p + 8)};
        Require(name.node < nodes && name.countedName < nodes && name.names >= 2);
        linked.push_back(name);
    }
}

void ReadTree(BlockReader& blocks, TreeModel& model, ScanInfo& info) {
    blocks.ReadHeader();
    Require(blocks.Next() == kInfoBlock);
    const uint32_t expected = ReadInfo(blocks.Payload(), info);
    // kNoNode as a count is refused, so every node index fits below it.
    Require(expected != 0 && expected != kNoNode);
    TreeLoader loader(model);
    std::vector<LinkedName> linked;
    for (;;) {
        const uint32_t kind = blocks.Next();
        if (kind == kEndBlock) break;
        if (kind == kLinkBlock) ReadLinks(blocks.Payload(), expected, linked);
        if (kind == kTimeBlock) loader.TakeTimes(blocks.Payload());
        if (kind != kNodeBlock) continue;  // a later minor addition: skipped, still checked
        for (std::string_view payload = blocks.Payload(); !payload.empty();) {
            loader.Take(payload);
            // Checked after each record, so a file with too many records stops early.
            Require(loader.NodesRead() <= expected);
        }
        loader.EndNodeBlock();
    }
    // The END block's first 4 bytes must repeat the node count from INFO.
    Require(blocks.Payload().size() >= 4 && Get32(blocks.Payload().data()) == expected);
    Require(loader.Complete() && loader.NodesRead() == expected);
    Require(blocks.AtEnd());
    // Sorted by node so that duplicates sit side by side, and a node listed twice is damage.
    std::sort(linked.begin(), linked.end(),
              [](const LinkedName& a, const LinkedName& b) { return a.node < b.node; });
    Require(std::adjacent_find(linked.begin(), linked.end(), [](const auto& a, const auto& b) {
                return a.node == b.node;
            }) == linked.end());
    model.SetLinkedNames(std::move(linked));
}

}  // namespace

ScanFileError LoadScan(ByteSource& source, TreeModel& model, ScanInfo& info) {
    // Thrown before the try, so the caller gets this exception rather than an error code.
    if (model.Count() != 0) throw std::logic_error("a scan loads into an empty model");
    BlockReader blocks(source);
    try {
        ReadTree(blocks, model, info);
    } catch (const Failure& failure) {
        return failure.error;
    } catch (const std::length_error&) {
        return ScanFileError::TooLarge;
    } catch (const std::bad_alloc&) {
        return ScanFileError::TooLarge;
    } catch (const std::exception&) {  // whatever else the model refuses: not a file we wrote
        return ScanFileError::Damaged;
    }
    return ScanFileError::None;
}

}  // namespace scan
