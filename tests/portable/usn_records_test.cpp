// A change journal's buffer as FSCTL_READ_USN_JOURNAL returns it, recorded byte for byte: V2
// and V3 records, a rename's two records, and buffers cut or lying about their lengths.
#include <gtest/gtest.h>

#include "scan/ntfs/UsnRecords.h"
#include "shared/UsnPages.h"

namespace scan {
namespace {

using testing_support::PutLittleEndian;
using testing_support::RecordedUsn;
using testing_support::UsnPageBytes;
using testing_support::UsnRecordBytes;

// A create and both records of a rename of the same file record: the old name is under folder 5 in
// a V2 record, the new name under folder 9 in a V3 record.
const std::vector<RecordedUsn> kRename = {
    {2, 0x0001000000000041, 5, 4096, kUsnReasonFileCreate, u"新建文本文档.txt"},
    {2, 0x0001000000000041, 5, 4200, kUsnReasonRenameOldName, u"新建文本文档.txt"},
    {3, 0x0001000000000041, 9, 4300, kUsnReasonRenameNewName, u"报告.txt"},
};

TEST(UsnRecords, ReadsV2AndV3RecordsAndARenameNamesBothFolders) {
    const UsnPage page = ParseUsnPage(UsnPageBytes(5000, kRename));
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
    // Two records under folder 5 yield a single entry here, listed before folder 9.
    EXPECT_EQ(ChangedParents(page.records), (std::vector<UsnFileId>{{5, 0}, {9, 0xAB}}));
}

TEST(UsnRecords, StopsAtARecordCutOrLyingAndKeepsThoseBefore) {
    const auto whole = UsnPageBytes(5000, kRename);
    // The third record starts after the page's eight leading bytes and the two V2 records before
    // it, which are the same size because their names match.
    const size_t third = 8 + UsnRecordBytes(kRename[0]).size() * 2;
    const struct {
        const char* what;
        // cutTo truncates the bytes; at, value and width overwrite one little-endian field; kept
        // is how many records must survive before the fault.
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
        if (c.width) PutLittleEndian(bytes, c.at, c.value, c.width);
        const UsnPage page = ParseUsnPage(bytes);
        EXPECT_TRUE(page.broken) << c.what;
        EXPECT_EQ(page.records.size(), c.kept) << c.what;
    }
    // Five bytes cannot hold the page's leading position.
    EXPECT_TRUE(ParseUsnPage(std::span(whole).first(5)).broken) << "no next position";
    // A page with no records is whole and still reports its next position.
    const UsnPage empty = ParseUsnPage(UsnPageBytes(77, {}));
    EXPECT_FALSE(empty.broken);
    EXPECT_EQ(empty.nextUsn, 77);
}

}  // namespace
}  // namespace scan
