/*
 * Reads the master file table in one sequential pass. MftPass::Run maps the $MFT's runs and sizes
 * the file table, then ReadRecords pulls chunks through those runs and ParseRecord handles each
 * record. A base record's attributes fill its MftFile row directly. An extension record's parts go
 * to MftExtensions, and every attribute list's entries are registered there as expectations, to be
 * merged only after the last chunk. Torn records are counted as they are met and fail the read
 * only after the whole pass. ReadMft turns any MftFault into an error in the result.
 */
#include "scan/MftReader.h"

#include <algorithm>
#include <string>

#include "scan/EntryRecord.h"
#include "scan/MftAttributeList.h"
#include "scan/MftExtensions.h"
#include "scan/MftLayout.h"
#include "scan/MftRecord.h"
#include "scan/MftValue.h"

namespace scan {
namespace {

// Each chunk holds as many whole records as fit in 4 MiB, and at least one. For example, 1024-byte
// records give 4096 per chunk.
constexpr size_t kChunkBytes = size_t{4} << 20;
// This cap is checked before the value is read, so a corrupt length cannot ask for a huge buffer.
constexpr uint64_t kLongestAttributeList = uint64_t{4} << 20;  // far beyond any real one
constexpr uint32_t kNtfsIndexBits = 0x30000000;  // NTFS's own bits, not Win32 attributes
constexpr uint32_t kAttributeNormal = 0x80;

// As FindFirstFile reports them: the directory bit from the record, NORMAL for none at all.
uint32_t Win32Attributes(uint32_t standard, bool directory) {
    // These bits are cleared first, so a file whose only set bits are among them still ends up
    // NORMAL. Example: a file with standard attributes 0 gets 0x80.
    uint32_t attributes = standard & ~kNtfsIndexBits;
    if (directory) attributes |= kAttributeDirectory;
    return attributes != 0 ? attributes : kAttributeNormal;
}

// Names and standard information are always resident; standard information and the
// attribute list are found in base records only.
void CheckPlace(const MftAttribute& a, bool inExtension) {
    const bool residentOnly = a.type == kAttrStandardInformation || a.type == kAttrFileName;
    if (residentOnly && a.nonResident) a.value.Fail("a non-resident name or information");
    if (inExtension && (a.type == kAttrStandardInformation || a.type == kAttrAttributeList)) {
        a.value.Fail("an extension record holds what only a base record may");
    }
}

// Holds the state shared across the pass: the volume being filled, the extension side table and
// the torn count. Run moves volume_ out, so an instance serves one run.
class MftPass {
  public:
    MftPass(MftByteSource& source, const std::atomic<bool>& stop,
            std::atomic<uint64_t>* recordsInUse)
        : source_(source), stop_(stop), recordsInUse_(recordsInUse) {}
    MftVolume Run();

  private:
    struct Contents {
        MftParts parts;
        bool hasStandard = false;
        uint32_t standardAttributes = 0;
    };
    void ReadRecords();
    void ParseRecord(uint32_t number, std::span<uint8_t> bytes);
    Contents ParseAttributes(const MftBytes& record, const MftRecordHeader& header,
                             uint32_t number);
    void AddData(const MftAttribute& data, MftParts& parts) const;
    void AddName(uint32_t number, const MftBytes& value, MftParts& parts);
    void ReadList(uint32_t number, const MftAttribute& list);
    uint32_t ReparseTag(const MftAttribute& reparse) const;
    void CountNames();

    MftByteSource& source_;
    const std::atomic<bool>& stop_;
    std::atomic<uint64_t>* recordsInUse_;
    // This is reset per chunk and added to the shared counter once per chunk, so the atomic is
    // touched once per chunk rather than once per record.
    uint64_t inUse_ = 0;  // of the chunk being parsed
    MftLayout layout_;
    MftVolume volume_;
    MftExtensions extensions_;
    // Torn records are counted rather than thrown at once, so the pass goes on to the end and the
    // message can give the total.
    uint64_t torn_ = 0;
    std::u16string name_;  // reused for each name
};

MftVolume MftPass::Run() {
    layout_ = MapMft(source_);
    volume_.clusterSize = layout_.geometry.clusterSize;
    volume_.recordSize = layout_.geometry.recordSize;
    volume_.mftExtents = static_cast<uint32_t>(layout_.runs.size());
    // One row per record number. A row for a record that is torn, not in use or never parsed stays
    // zeroed, so IsBaseInUse is false for it.
    volume_.files.resize(layout_.recordCount);
    ReadRecords();
    if (torn_ != 0) {
        throw MftFault(MftError::TornRecords,
                       std::to_string(torn_) + " records failed their update-sequence check");
    }
    // Merge must follow the torn check and precede CountNames. Names found in extension records
    // are re-owned by their base in Merge; only then do they count toward that base, and
    // kMftHasWin32Name only then reaches it.
    volume_.extensionRecords = extensions_.Merge(volume_);
    CountNames();
    return std::move(volume_);
}

void MftPass::ReadRecords() {
    const uint32_t recordSize = layout_.geometry.recordSize;
    const uint32_t count = layout_.recordCount;
    const auto perChunk = static_cast<uint32_t>(std::max<size_t>(1, kChunkBytes / recordSize));
    // The buffer is sized for the smaller of a chunk and the whole table, so a small $MFT gets a
    // small buffer. A count of 0 reads nothing.
    std::vector<uint8_t> chunk(size_t{std::min(perChunk, count)} * recordSize);
    for (uint32_t first = 0; first < count;) {
        // Stop is checked only between chunks, so it takes effect after at most one chunk's read
        // and parse.
        if (stop_.load(std::memory_order_relaxed)) throw MftFault(MftError::Stopped, "stopped");
        const uint32_t n = std::min(perChunk, count - first);
        const std::span<uint8_t> bytes(chunk.data(), size_t{n} * recordSize);
        ReadThroughRuns(source_, layout_.geometry.clusterSize, layout_.runs,
                        uint64_t{first} * recordSize, bytes, MftError::BadMftLayout);
        inUse_ = 0;
        for (uint32_t i = 0; i < n; ++i) {
            ParseRecord(first + i, bytes.subspan(size_t{i} * recordSize, recordSize));
        }
        if (recordsInUse_ != nullptr) recordsInUse_->fetch_add(inUse_, std::memory_order_relaxed);
        first += n;
    }
}

void MftPass::ParseRecord(uint32_t number, std::span<uint8_t> bytes) {
    // The fixups are applied in place in the chunk buffer. A failing record leaves its row
    // untouched, so it looks not in use.
    if (!HasFileMagic(bytes) || !ApplyFixups(bytes)) {
        ++torn_;
        return;
    }
    const MftBytes record(bytes, MftError::BadRecord);
    const MftRecordHeader header = ParseRecordHeader(record, number);
    if ((header.flags & kRecordInUse) == 0) return;
    ++inUse_;
    const bool directory = (header.flags & kRecordIsDirectory) != 0;
    MftFile& file = volume_.files[number];
    file.sequence = header.sequence;
    // The flags are assigned rather than OR'd, because each record number is parsed once and its
    // row starts at zero.
    file.flags = kMftInUse | (directory ? kMftDirectory : 0);
    const Contents contents = ParseAttributes(record, header, number);
    // A nonzero base reference marks an extension record. Its row keeps kMftExtension so that
    // IsBaseInUse rejects it, and its parts wait in extensions_ until Merge.
    if (header.baseReference != 0) {
        file.flags |= kMftExtension;
        extensions_.AddExtension(number, header.sequence, header.baseReference, contents.parts);
        return;
    }
    if (!contents.hasStandard) {
        record.Fail("record " + std::to_string(number) + " has no standard information");
    }
    file.attributes = Win32Attributes(contents.standardAttributes, directory);
    AddParts(file, contents.parts);
}

MftPass::Contents MftPass::ParseAttributes(const MftBytes& record, const MftRecordHeader& header,
                                           uint32_t number) {
    Contents c;
    MftAttributeReader reader(record, header);
    MftAttribute a;
    while (reader.Next(a)) {
        CheckPlace(a, header.baseReference != 0);
        switch (a.type) {
            case kAttrStandardInformation:
                c.hasStandard = true;
                // Offset 0x20 of the standard information value holds the file attribute flags.
                c.standardAttributes = a.value.U32(0x20);
                break;
            case kAttrAttributeList:
                ReadList(number, a);
                break;
            case kAttrFileName:
                AddName(number, a.value, c.parts);
                break;
            case kAttrData:
                AddData(a, c.parts);
                break;
            case kAttrIndexAllocation:
                // As with $DATA, only the first segment counts, and an index adds only to size on
                // disk.
                if (a.lowestVcn == 0) c.parts.AddOnDisk(a.SizeOnDisk());
                break;
            case kAttrReparsePoint:
                c.parts.flags |= kMftHasReparsePoint;
                c.parts.reparseTag = ReparseTag(a);
                break;
            default:
                break;
        }
    }
    return c;
}

// Only a stream's first segment carries its sizes.
void MftPass::AddData(const MftAttribute& data, MftParts& parts) const {
    if (data.lowestVcn != 0) return;
    parts.AddOnDisk(data.SizeOnDisk());
    if (data.named) return;
    // This catches two unnamed streams in one record. A second one in another record of the same
    // file is caught by AddParts.
    if ((parts.flags & kMftHasUnnamedData) != 0) data.value.Fail("two unnamed streams");
    parts.flags |= kMftHasUnnamedData;
    parts.size = data.Length();
}

void MftPass::AddName(uint32_t number, const MftBytes& value, MftParts& parts) {
    // Layout of the $FILE_NAME value: parent reference at 0, name length in UTF-16 units at 0x40,
    // namespace at 0x41, characters from 0x42. Sub checks that the characters fit in the value.
    const uint8_t length = value.U8(0x40);
    const uint8_t space = value.U8(0x41);
    if (length == 0 || space > 3) value.Fail("an impossible file name");
    const MftBytes chars = value.Sub(0x42, 2 * size_t{length});
    name_.clear();
    for (size_t i = 0; i < length; ++i) {
        const char16_t c = chars.U16(2 * i);
        if (c == 0) value.Fail("a file name holds a zero character");
        name_ += c;
    }
    const uint64_t parentReference = value.U64(0);
    // A parent number at or beyond kMftNoRecord is stored as kMftNoRecord. IsBaseInUse rejects
    // that, so the tree builder treats the name as an orphan.
    const uint64_t parent = ReferencedRecord(parentReference);
    // Names of extension records are stored under the extension's own number too, until Merge
    // re-owns them.
    volume_.names.push_back(
        {number, parent < kMftNoRecord ? static_cast<uint32_t>(parent) : kMftNoRecord,
         volume_.nameText.Add(name_), ReferencedSequence(parentReference), space});
    if (space == kMftWin32Name) parts.flags |= kMftHasWin32Name;
}

void MftPass::ReadList(uint32_t number, const MftAttribute& list) {
    if (list.Length() > kLongestAttributeList) list.value.Fail("an attribute list too long");
    const auto bytes =
        ReadAttributeValue(source_, layout_.geometry, list, static_cast<size_t>(list.Length()));
    // Every reference the list gives becomes an expectation, checked against the extension records
    // in Merge.
    for (const MftListEntry& entry : ParseAttributeList(MftBytes(bytes, MftError::BadRecord))) {
        extensions_.Expect(number, entry.reference);
    }
}

uint32_t MftPass::ReparseTag(const MftAttribute& reparse) const {
    // A reparse point's value starts with the tag, its data length and a reserved word.
    if (reparse.Length() < 8) reparse.value.Fail("a reparse point too short for its tag");
    // Only the 4 tag bytes are read, even when the value is non-resident.
    const auto head = ReadAttributeValue(source_, layout_.geometry, reparse, 4);
    return MftBytes(head, MftError::BadRecord).U32(0);
}

// Hard links: every name counts but a DOS 8.3 twin of a Win32 name.
void MftPass::CountNames() {
    for (const MftName& name : volume_.names) {
        // This skips unused and extension records, so names still owned by an unmerged extension
        // are not counted.
        if (!volume_.IsBaseInUse(name.record)) continue;
        MftFile& file = volume_.files[name.record];
        if (name.nameSpace == kMftDosName && (file.flags & kMftHasWin32Name) != 0) continue;
        // The count saturates at 0xFFFF instead of wrapping to 0.
        if (file.nameCount < 0xFFFF) ++file.nameCount;
    }
}

}  // namespace

MftReadResult ReadMft(MftByteSource& source, const std::atomic<bool>& stop,
                      std::atomic<uint64_t>* recordsInUse) {
    MftReadResult result;
    try {
        // On a fault the assignment never happens, so result.volume stays default-constructed and
        // empty.
        result.volume = MftPass(source, stop, recordsInUse).Run();
    } catch (const MftFault& fault) {
        result.error = fault.Error();
        result.detail = fault.what();
    }
    return result;
}

}  // namespace scan
