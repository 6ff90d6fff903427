/*
 * Drives the whole read. ReadMft clears the model, adds the root and runs one MftPass, turning
 * each MftFault, and each other non-allocation exception, into a result with the model emptied
 * again. MftPass::Run maps the $MFT, reads its records in chunks through its runs, fails if any
 * were torn, and then lets MftExtensions merge the records that attribute lists name. ParseRecord
 * turns each record in use into a Contents plus the names in names_, which is reused per record. A
 * plain base record goes straight to AddFile, while a listed base and each extension record wait
 * until Merge calls AddFile for the completed base.
 */
#include "scan/ntfs/MftReader.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "scan/model/Attributes.h"
#include "scan/model/MemoryLimit.h"
#include "scan/ntfs/MftAttributeList.h"
#include "scan/ntfs/MftExtensions.h"
#include "scan/ntfs/MftLayout.h"
#include "scan/ntfs/MftRecord.h"
#include "scan/ntfs/MftValue.h"

namespace scan {
namespace {

// Records are read 1 MiB at a time: with 1024-byte records that is 1024 records per chunk.
constexpr size_t kChunkBytes = size_t{1} << 20;
constexpr uint32_t kNtfsIndexBits = 0x30000000;  // NTFS's own bits, not Win32 attributes
// $BadClus's stream is as long as the volume but holds only the clusters found bad.
constexpr uint32_t kBadClustersRecord = 8;

// As FindFirstFile reports them: the directory bit from the record's header alone, as NTFS
// decides it (a 0x10 in the standard information is not NTFS's and would make a file an empty
// folder), NORMAL for none at all.
uint32_t Win32Attributes(uint32_t standard, bool directory) {
    // For example, a file whose standard attributes hold only an NTFS index bit ends with 0 here
    // and is reported as kAttributeNormal.
    uint32_t attributes = standard & ~(kNtfsIndexBits | kAttributeDirectory);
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

// One pass over one source. Records, extensions and the torn count accumulate across ReadRecords
// and are complete only when Run returns.
class MftPass {
  public:
    MftPass(MftByteSource& source, TreeModel& model, const std::atomic<bool>& stop,
            std::atomic<uint64_t>* recordsInUse)
        : source_(source), model_(model), stop_(stop), recordsInUse_(recordsInUse) {}
    MftVolume Run();

  private:
    // What ParseAttributes gathers from one record, apart from the names, which go to names_.
    struct Contents {
        MftParts parts;
        bool hasStandard = false;
        uint32_t standardAttributes = 0;
        WriteTime lastWrite = kUnknownTime;
    };
    void ReadRecords();
    void ParseRecord(uint32_t number, std::span<uint8_t> bytes);
    Contents ParseAttributes(const MftBytes& record, const MftRecordHeader& header,
                             uint32_t number);
    void AddData(const MftAttribute& data, MftParts& parts) const;
    void AddName(const MftBytes& value);
    void ReadList(uint32_t number, const MftAttribute& list);
    uint32_t ReparseTag(const MftAttribute& reparse) const;
    void AddFile(uint32_t record, const MftFile& file, const MftNames& names);

    MftByteSource& source_;
    TreeModel& model_;
    const std::atomic<bool>& stop_;
    std::atomic<uint64_t>* recordsInUse_;
    uint64_t inUse_ = 0;  // of the chunk being parsed
    MftLayout layout_;
    MftVolume volume_;
    MftExtensions extensions_;
    uint64_t torn_ = 0;
    MftNames names_;       // of the record being parsed
    bool listed_ = false;  // whether it has an attribute list
};

MftVolume MftPass::Run() {
    // The geometry and runs must be known before any record can be read.
    layout_ = MapMft(source_);
    volume_.clusterSize = layout_.geometry.clusterSize;
    volume_.recordSize = layout_.geometry.recordSize;
    volume_.mftExtents = static_cast<uint32_t>(layout_.runs.size());
    ReadRecords();
    if (torn_ != 0) {
        throw MftFault(MftError::TornRecords,
                       std::to_string(torn_) + " records failed their update-sequence check");
    }
    // Merging waits until every record is read, because an extension record may come before or
    // after its base in the table.
    volume_.extensionRecords =
        extensions_.Merge(volume_, [this](uint32_t record, const MftFile& file,
                                          const MftNames& names) { AddFile(record, file, names); });
    return std::move(volume_);
}

void MftPass::ReadRecords() {
    const uint32_t recordSize = layout_.geometry.recordSize;
    const uint32_t count = layout_.recordCount;
    // Each chunk holds at least one record. The buffer is the smaller of a chunk and the whole
    // table: 40 records of 1024 bytes need only 40960 bytes.
    const auto perChunk = static_cast<uint32_t>(std::max<size_t>(1, kChunkBytes / recordSize));
    const size_t chunkBytes = size_t{std::min(perChunk, count)} * recordSize;
    AnnounceAllocation(chunkBytes);
    std::vector<uint8_t> chunk(chunkBytes);
    for (uint32_t first = 0; first < count;) {
        // Stop is checked once per chunk, not per record.
        if (stop_.load(std::memory_order_relaxed)) throw MftFault(MftError::Stopped, "stopped");
        const uint32_t n = std::min(perChunk, count - first);
        const std::span<uint8_t> bytes(chunk.data(), size_t{n} * recordSize);
        ReadThroughRuns(source_, layout_.geometry.clusterSize, layout_.runs,
                        uint64_t{first} * recordSize, bytes, MftError::BadMftLayout);
        // The record table grows with the records read: a count the $MFT only claims costs
        // nothing.
        AnnounceAllocation(size_t{n} * sizeof(MftRecordState));
        // Growing the table before parsing makes volume_.records[number] valid for every record in
        // this chunk.
        volume_.records.resize(size_t{first} + n);
        inUse_ = 0;
        for (uint32_t i = 0; i < n; ++i) {
            ParseRecord(first + i, bytes.subspan(size_t{i} * recordSize, recordSize));
        }
        // The chunk's count is added once, so the shared counter is touched once per chunk.
        if (recordsInUse_ != nullptr) recordsInUse_->fetch_add(inUse_, std::memory_order_relaxed);
        first += n;
    }
}

void MftPass::ParseRecord(uint32_t number, std::span<uint8_t> bytes) {
    // A torn record is counted, not thrown, so the pass reads on and Run reports the total.
    if (!HasFileMagic(bytes) || !ApplyFixups(bytes)) {
        ++torn_;
        return;
    }
    const MftBytes record(bytes, MftError::BadRecord);
    const MftRecordHeader header = ParseRecordHeader(record, number);
    // A record not in use keeps the state resize gave it.
    if ((header.flags & kRecordInUse) == 0) return;
    ++inUse_;
    const bool directory = (header.flags & kRecordIsDirectory) != 0;
    MftRecordState& state = volume_.records[number];
    state.sequence = header.sequence;
    state.flags = kMftInUse | (directory ? kMftDirectory : 0);
    // Both are reset before the attributes are walked, so nothing from the previous record carries
    // over.
    names_.Clear();
    listed_ = false;
    const Contents contents = ParseAttributes(record, header, number);
    // A nonzero base reference marks an extension record. CheckPlace has already refused standard
    // information in it, so the check below is not made for it.
    if (header.baseReference != 0) {
        state.flags |= kMftExtension;
        extensions_.AddExtension(number, header.sequence, header.baseReference, contents.parts,
                                 names_);
        return;
    }
    if (!contents.hasStandard) {
        record.Fail("record " + std::to_string(number) + " has no standard information");
    }
    MftFile file;
    file.attributes = Win32Attributes(contents.standardAttributes, directory);
    file.lastWrite = contents.lastWrite;
    if (number == kMftRootRecord) volume_.rootLastWrite = contents.lastWrite;
    AddParts(file, contents.parts);
    // A listed base keeps only its own parts for now. Its names reach the model after Merge adds
    // the extension records' parts.
    if (listed_) {
        state.flags |= kMftListed;
        extensions_.AddListedBase(number, file, names_);
        return;
    }
    AddFile(number, file, names_);
}

// A file whose parts are all known: NTFS's own space counted, its names handed to the model as
// loose nodes (but a DOS 8.3 name beside a Win32 one, and the names of NTFS's own files).
void MftPass::AddFile(uint32_t record, const MftFile& file, const MftNames& names) {
    MftRecordState& state = volume_.records[record];
    const bool directory = (state.flags & kMftDirectory) != 0;
    // Records below kMftFirstUserRecord, except $BadClus, and every folder's bytes on disk count
    // as NTFS's own space.
    if ((record < kMftFirstUserRecord && record != kBadClustersRecord) || directory) {
        volume_.metadataOnDisk += file.sizeOnDisk;
    }
    // A folder that is an unfollowed link is flagged so its contents are not entered, and its node
    // carries kNodeLinkNotFollowed.
    const bool link = directory && IsUnfollowedLink(file.attributes, file.reparseTag);
    if (link) state.flags |= kMftNotEntered;
    bool win32 = false;
    for (const MftName& name : names.names) win32 |= name.nameSpace == kMftWin32Name;
    const auto shown = [win32](const MftName& name) {
        return !(win32 && name.nameSpace == kMftDosName);
    };
    // Only a non-folder is flagged. A Win32 name with its DOS twin counts as one shown name, while
    // two Win32 names count as two.
    if (!directory && std::count_if(names.names.begin(), names.names.end(), shown) > 1) {
        state.flags |= kMftManyNames;
    }
    // The system records stop here, after their space is counted, without any node.
    if (record < kMftFirstUserRecord) return;
    // A folder's size and size on disk stay 0 here, because its index is counted as metadata
    // above.
    NewNode node{{},
                 file.attributes,
                 directory ? 0 : file.size,
                 link ? kNodeLinkNotFollowed : 0,
                 directory ? 0 : file.sizeOnDisk,
                 file.lastWrite};
    for (const MftName& name : names.names) {
        if (!shown(name)) continue;
        // One node is added per shown name, each with that name's own parent and the parent's
        // sequence.
        node.name = names.Text(name);
        model_.AddLoose(node, record, name.parent, name.parentSequence);
    }
}

MftPass::Contents MftPass::ParseAttributes(const MftBytes& record, const MftRecordHeader& header,
                                           uint32_t number) {
    Contents c;
    MftAttributeReader reader(record, header);
    MftAttribute a;
    while (reader.Next(a)) {
        // Each attribute's placement is checked before its value is used.
        CheckPlace(a, header.baseReference != 0);
        switch (a.type) {
            case kAttrStandardInformation:
                // Created, modified, record changed, read: 100 ns ticks; then the attributes.
                c.hasStandard = true;
                c.lastWrite = WriteTimeFromFileTime(a.value.U64(0x08));
                c.standardAttributes = a.value.U32(0x20);
                break;
            case kAttrAttributeList:
                ReadList(number, a);
                break;
            case kAttrFileName:
                AddName(a.value);
                break;
            case kAttrData:
                AddData(a, c.parts);
                break;
            case kAttrIndexAllocation:
                // Only the first segment of an index carries its sizes.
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
    // A second first segment of an unnamed stream in the same file faults.
    if ((parts.flags & kMftHasUnnamedData) != 0) data.value.Fail("two unnamed streams");
    parts.flags |= kMftHasUnnamedData;
    parts.size = data.Length();
}

void MftPass::AddName(const MftBytes& value) {
    // The $FILE_NAME value holds the parent reference at 0, the length in UTF-16 units at 0x40,
    // the namespace at 0x41, and the characters from 0x42.
    const uint8_t length = value.U8(0x40);
    const uint8_t space = value.U8(0x41);
    if (length == 0 || space > 3) value.Fail("an impossible file name");
    // Sub checks that all 2 × length bytes lie within the value.
    const std::span<const uint8_t> chars = value.Sub(0x42, 2 * size_t{length}).Span();
    const auto textAt = static_cast<uint32_t>(names_.text.size());
    names_.text.resize(textAt + size_t{length});
    for (size_t i = 0; i < length; ++i) {
        // The two bytes are little-endian: low byte first.
        const auto c = static_cast<char16_t>(chars[2 * i] | chars[2 * i + 1] << 8);
        if (c == 0) value.Fail("a file name holds a zero character");
        names_.text[textAt + i] = c;
    }
    const uint64_t parentReference = value.U64(0);
    const uint64_t parent = ReferencedRecord(parentReference);
    // A parent number at or beyond kMftNoRecord is stored as kMftNoRecord; its sequence is kept
    // unchanged.
    names_.names.push_back({parent < kMftNoRecord ? static_cast<uint32_t>(parent) : kMftNoRecord,
                            ReferencedSequence(parentReference), space, textAt, length});
}

void MftPass::ReadList(uint32_t number, const MftAttribute& list) {
    // The length is capped before the value is read from disk.
    if (list.Length() > kLongestAttributeList) list.value.Fail("an attribute list too long");
    listed_ = true;
    const auto bytes = ReadAttributeValue(source_, layout_.geometry, list, list.Length());
    for (const MftListEntry& entry : ParseAttributeList(MftBytes(bytes, MftError::BadRecord))) {
        extensions_.Expect(number, entry.reference);
    }
}

uint32_t MftPass::ReparseTag(const MftAttribute& reparse) const {
    // A reparse point's value starts with the tag, its data length and a reserved word.
    if (reparse.Length() < 8) reparse.value.Fail("a reparse point too short for its tag");
    // Only the 4-byte tag is read, even when the value is non-resident.
    const auto head = ReadAttributeValue(source_, layout_.geometry, reparse, 4);
    return MftBytes(head, MftError::BadRecord).U32(0);
}

}  // namespace

MftReadResult ReadMft(MftByteSource& source, std::u16string_view rootName, TreeModel& model,
                      const std::atomic<bool>& stop, std::atomic<uint64_t>* recordsInUse) {
    MftReadResult result;
    // Clearing first means a failed read never leaves an earlier tree behind.
    model.Clear();
    try {
        model.AddRoot(rootName, kAttributeDirectory);
        result.volume = MftPass(source, model, stop, recordsInUse).Run();
    } catch (const MftFault& fault) {
        model.Clear();
        result.error = fault.Error();
        result.detail = fault.what();
    } catch (const std::bad_alloc&) {
        model.Clear();
        throw;
    } catch (const std::exception& error) {  // the model's own limits
        model.Clear();
        result.error = MftError::TooLarge;
        result.detail = error.what();
    }
    return result;
}

}  // namespace scan
