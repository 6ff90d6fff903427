// A change journal's buffer as FSCTL_READ_USN_JOURNAL returns it, recorded byte for byte: V2
// and V3 records, a rename's two records, and buffers cut or lying about their lengths.
#include <gtest/gtest.h>

#include "scan/ntfs/UsnRecords.h"

namespace scan {
namespace {

void Put(std::vector<uint8_t>& bytes, size_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct Recorded {
    uint16_t version;
    uint64_t file, parent;
    int64_t usn;
    uint32_t reason;
    std::u16string name;
};

// One record as the system lays it out, padded to eight bytes.
std::vector<uint8_t> RecordBytes(const Recorded& r) {
    const bool v3 = r.version == 3;
    const size_t id = v3 ? 16 : 8, header = v3 ? 76 : 60;
    std::vector<uint8_t> bytes((header + r.name.size() * 2 + 7) / 8 * 8);
    Put(bytes, 0, bytes.size(), 4);
    Put(bytes, 4, r.version, 2);
    Put(bytes, 8, r.file, 8);
    Put(bytes, 8 + id, r.parent, 8);
    if (v3) Put(bytes, 8 + id + 8, 0xAB, 8);  // the high half of the parent's reference
    Put(bytes, 8 + 2 * id, static_cast<uint64_t>(r.usn), 8);
    Put(bytes, header - 20, r.reason, 4);
    Put(bytes, header - 8, 0x20, 4);  // attributes: archive
    Put(bytes, header - 4, r.name.size() * 2, 2);
    Put(bytes, header - 2, header, 2);
    for (size_t i = 0; i < r.name.size(); ++i) Put(bytes, header + 2 * i, r.name[i], 2);
    return bytes;
}

std::vector<uint8_t> Page(int64_t next, const std::vector<Recorded>& records) {
    std::vector<uint8_t> bytes(8);
    Put(bytes, 0, static_cast<uint64_t>(next), 8);
    for (const Recorded& r : records) {
        const auto record = RecordBytes(r);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

const std::vector<Recorded> kRename = {
    {2, 0x0001000000000041, 5, 4096, kUsnReasonFileCreate, u"新建文本文档.txt"},
    {2, 0x0001000000000041, 5, 4200, kUsnReasonRenameOldName, u"新建文本文档.txt"},
    {3, 0x0001000000000041, 9, 4300, kUsnReasonRenameNewName, u"报告.txt"},
};

TEST(UsnRecords, ReadsV2AndV3RecordsAndARenameNamesBothFolders) {
    const UsnPage page = ParseUsnPage(Page(5000, kRename));
    EXPECT_FALSE(page.broken);
    EXPECT_EQ(page.nextUsn, 5000);
    ASSERT_EQ(page.records.size(), 3u);
    EXPECT_EQ(page.records[0].majorVersion, 2);
    EXPECT_EQ(page.records[0].file.RecordNumber(), 0x41u);
    EXPECT_EQ(page.records[0].name, u"新建文本文档.txt");
    EXPECT_EQ(page.records[0].attributes, 0x20u);
    EXPECT_EQ(page.records[1].reason, kUsnReasonRenameOldName);
    const UsnRecord& renamed = page.records[2];
    EXPECT_EQ(renamed.majorVersion, 3);
    EXPECT_EQ(renamed.usn, 4300);
    EXPECT_EQ(renamed.parent, (UsnFileId{9, 0xAB}));
    EXPECT_EQ(renamed.name, u"报告.txt");
    EXPECT_EQ(ChangedParents(page.records), (std::vector<UsnFileId>{{5, 0}, {9, 0xAB}}));
}

TEST(UsnRecords, StopsAtARecordCutOrLyingAndKeepsThoseBefore) {
    const auto whole = Page(5000, kRename);
    const size_t third = 8 + RecordBytes(kRename[0]).size() * 2;
    const struct {
        const char* what;
        size_t cutTo;  // 0: not cut
        size_t at;     // a field changed, or 0
        uint64_t value;
        size_t width;
        size_t kept;
    } cases[] = {
        {"cut inside the third record", whole.size() - 10, 0, 0, 0, 2},
        {"cut inside the third's length", third + 3, 0, 0, 0, 2},
        {"a length past the end", 0, third, 4000, 4, 2},
        {"a length of zero", 0, 8, 0, 4, 0},
        {"an unknown version", 0, third + 4, 4, 2, 2},
        {"a name past its record", 0, third + 72, 400, 2, 2},
        {"a name inside the header", 0, third + 74, 10, 2, 2},
    };
    for (const auto& c : cases) {
        auto bytes = whole;
        if (c.cutTo) bytes.resize(c.cutTo);
        if (c.width) Put(bytes, c.at, c.value, c.width);
        const UsnPage page = ParseUsnPage(bytes);
        EXPECT_TRUE(page.broken) << c.what;
        EXPECT_EQ(page.records.size(), c.kept) << c.what;
    }
    EXPECT_TRUE(ParseUsnPage(std::span(whole).first(5)).broken) << "no next position";
    const UsnPage empty = ParseUsnPage(Page(77, {}));
    EXPECT_FALSE(empty.broken);
    EXPECT_EQ(empty.nextUsn, 77);
}

}  // namespace
}  // namespace scan
