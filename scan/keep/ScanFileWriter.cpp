// Writes a model as a scan file: the root, then the children of each folder in the order the
// folders were written (breadth first), so the reader can give each folder its block of
// children in one piece, as a scan does.
#include <deque>
#include <map>

#include "scan/keep/ScanFile.h"
#include "scan/keep/ScanFileLayout.h"
#include "scan/model/Crc32.h"

namespace scan {
namespace {

using namespace scanfile;

class BlockWriter {
  public:
    explicit BlockWriter(ByteSink& sink) : sink_(sink) { block_.reserve(kBlockTarget * 2); }

    std::string& Payload() { return block_; }
    bool ok() const { return ok_; }

    void Begin(uint32_t kind) {
        block_.clear();
        Put32(block_, kind);
        Put32(block_, 0);  // the length, filled in by End
    }
    void End() {
        const auto length = static_cast<uint32_t>(block_.size() - kBlockHeadBytes);
        for (int i = 0; i < 4; ++i) block_[4 + i] = char(length >> (8 * i));
        Put32(block_, Crc32c(0, block_.data(), block_.size()));
        ok_ = ok_ && sink_.Write(block_);
        block_.clear();
    }
    void Write(uint32_t kind, std::string_view payload) {
        Begin(kind);
        block_.append(payload);
        End();
    }

  private:
    ByteSink& sink_;
    std::string block_;
    bool ok_ = true;
};

uint16_t FlagsOf(const TreeModel& model, NodeIndex node) {
    uint16_t flags = model.HasFlag(node, kNodeLinkNotFollowed) ? kFlagLinkNotFollowed : 0;
    if (model.HasFlag(node, kNodeExcluded)) flags |= kFlagExcluded;
    return flags | uint16_t(static_cast<uint16_t>(model.ReadStateOf(node)) << kFlagReadStateShift);
}

void PutRecord(std::string& out, const TreeModel& model, NodeIndex node) {
    const std::u16string_view name = model.Name(node);
    Put16(out, static_cast<uint16_t>(name.size()));
    Put16(out, FlagsOf(model, node));
    Put32(out, model.Attributes(node));
    Put64(out, static_cast<uint64_t>(model.SizeOf(node)));
    Put64(out, static_cast<uint64_t>(model.SizeOnDisk(node)));
    Put32(out, model.ChildCount(node));
    PutUnits(out, name);
}

// Node records and their own last-write times, cut into blocks together: each NODE block
// follows the TIME block of its records, left out when none of them has a known time.
class NodeBlocks {
  public:
    explicit NodeBlocks(BlockWriter& writer) : writer_(writer) {
        records_.reserve(kBlockTarget * 2);
        times_.reserve(kBlockTarget);
    }
    void Add(const TreeModel& model, NodeIndex node) {
        if (records_.size() >= kBlockTarget) Flush();
        PutRecord(records_, model, node);
        const WriteTime time = model.OwnLastWrite(node);
        Put32(times_, time);
        anyTime_ = anyTime_ || time != kUnknownTime;
    }
    void Flush() {
        if (anyTime_) writer_.Write(kTimeBlock, times_);
        writer_.Write(kNodeBlock, records_);
        records_.clear();
        times_.clear();
        anyTime_ = false;
    }

  private:
    BlockWriter& writer_;
    std::string records_;
    std::string times_;
    bool anyTime_ = false;
};

void WriteInfo(BlockWriter& writer, const TreeModel& model, const ScanInfo& info) {
    writer.Begin(kInfoBlock);
    std::string& out = writer.Payload();
    Put64(out, info.time);
    Put32(out, model.ReachableCount());
    Put32(out, static_cast<uint32_t>(info.method));
    Put32(out, static_cast<uint32_t>(info.folder.size()));
    PutUnits(out, info.folder);
    Put32(out, info.ofImage ? kSourceImage : 0);
    writer.End();
}

// The names of hard-linked files by their place in the file, which is what the reader's
// model numbers them by.
class LinkedPlaces {
  public:
    void Note(const TreeModel& model, NodeIndex node) {
        if (model.NameCount(node) > 1) places_.emplace(node, written_);
        ++written_;
    }
    uint32_t Written() const { return written_; }
    void Write(BlockWriter& writer, const TreeModel& model) const {
        if (places_.empty()) return;
        writer.Begin(kLinkBlock);
        for (const auto& [node, place] : places_) {
            if (writer.Payload().size() >= kBlockTarget) {
                writer.End();
                writer.Begin(kLinkBlock);
            }
            const auto counted = places_.find(model.CountedName(node));
            Put32(writer.Payload(), place);
            Put32(writer.Payload(), model.NameCount(node));
            Put32(writer.Payload(), counted == places_.end() ? place : counted->second);
        }
        writer.End();
    }

  private:
    std::map<NodeIndex, uint32_t> places_;
    uint32_t written_ = 0;
};

// Returns the number of nodes written: those reachable from the root (a refresh or a delete
// leaves replaced nodes in the model, unreachable).
uint32_t WriteNodes(BlockWriter& writer, const TreeModel& model) {
    // Folders whose children are still to be written, in the order they were written.
    std::deque<NodeIndex> waiting{model.Root()};
    LinkedPlaces linked;
    NodeBlocks blocks(writer);
    blocks.Add(model, model.Root());
    linked.Note(model, model.Root());
    while (!waiting.empty() && writer.ok()) {
        const NodeIndex folder = waiting.front();
        waiting.pop_front();
        const uint32_t count = model.ChildCount(folder);
        for (uint32_t i = 0; i < count; ++i) {
            const NodeIndex child = model.Child(folder, i);
            if (model.ChildCount(child) != 0) waiting.push_back(child);
            blocks.Add(model, child);
            linked.Note(model, child);
        }
    }
    blocks.Flush();
    linked.Write(writer, model);
    return linked.Written();
}

}  // namespace

ScanFileError SaveScan(const TreeModel& model, const ScanInfo& info, ByteSink& sink) {
    std::string header(kMagic, sizeof kMagic);
    Put16(header, kVersion);
    Put16(header, 0);
    Put32(header, Crc32c(0, header.data(), header.size()));
    if (!sink.Write(header)) return ScanFileError::WriteFailed;
    BlockWriter writer(sink);
    WriteInfo(writer, model, info);
    const uint32_t written = WriteNodes(writer, model);
    writer.Begin(kEndBlock);
    Put32(writer.Payload(), written);
    writer.End();
    return writer.ok() ? ScanFileError::None : ScanFileError::WriteFailed;
}

}  // namespace scan
