// The 320-byte entry record: its bytes at their fixed offsets, and a node turned into a record
// and back.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "scan/model/TreeModel.h"
#include "shared/FakeCodePage.h"
#include "testkit/EntryRecord.h"
#include "testkit/NodeRecord.h"

namespace scan {
namespace {

constexpr uint32_t kFolder = kAttributeDirectory;
constexpr uint32_t kFile = kAttributeArchive;

// The write time's low word fills bytes 20 to 23 least significant byte first, so byte 20 holds
// 0x44, and the high word ends at byte 27 with 0x55.
TEST(EntryRecord, EncodesLittleEndianAtTheFixedOffsets) {
    EntryRecord record{};
    record.dwFileAttributes = kAttributeDirectory;
    record.ftLastWriteTime = {0x11223344u, 0x55667788u};
    // The 64-bit size is split into a high word of 5 and a low word of 7, which bytes 28 and 32
    // then show.
    StoreRecordSize(record, 0x0000000500000007LL);
    std::strcpy(record.cFileName, "C:");
    std::strcpy(record.cAlternateFileName, "SHORT~1");
    const EntryBytes bytes = EncodeEntryRecord(record);
    EXPECT_EQ(bytes[0], kAttributeDirectory);
    EXPECT_EQ(bytes[20], 0x44);
    EXPECT_EQ(bytes[27], 0x55);
    EXPECT_EQ(bytes[28], 5);  // nFileSizeHigh
    EXPECT_EQ(bytes[32], 7);  // nFileSizeLow
    EXPECT_EQ(bytes[44], 'C');
    EXPECT_EQ(bytes[45], ':');
    EXPECT_EQ(bytes[46], 0);
    EXPECT_EQ(bytes[304], 'S');
    const EntryRecord back = DecodeEntryRecord(bytes);
    // Decoding the encoded bytes gives back the value-initialised record byte for byte, padding
    // included, so the layout loses nothing.
    EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
}

TEST(NodeRecord, RoundTripsNameSizeAndAttributes) {
    test::FakeGbk gbk;
    TreeModel model(gbk);
    const NodeIndex root = model.AddRoot(u"D:\\Data", kFolder);
    const NewNode child[] = {{u"中文 file.txt", kFile | kAttributeHidden, 0, 0}};
    const NodeIndex file = model.AppendChildren(root, child);
    // 4294967296 + 7 is 2^32 + 7, so the record must carry 1 in the high word and 7 in the low
    // word.
    model.AddSize(file, 4294967296ull + 7);

    const EntryRecord record = MakeEntryRecord(model, file, gbk);
    EXPECT_EQ(record.dwFileAttributes, kFile | kAttributeHidden);
    EXPECT_EQ(record.nFileSizeHigh, 1u);
    EXPECT_EQ(record.nFileSizeLow, 7u);
    // The fake code page stores each Chinese character as two bytes and leaves the ASCII rest
    // unchanged.
    EXPECT_STREQ(record.cFileName, "\xD6\xD0\xCE\xC4 file.txt");
    const RecordNode back = ReadEntryRecord(DecodeEntryRecord(EncodeEntryRecord(record)), gbk);
    EXPECT_EQ(back.name, u"中文 file.txt");
    EXPECT_EQ(back.attributes, kFile | kAttributeHidden);
    EXPECT_EQ(back.size, 4294967303ull);

    // A root's record keeps its whole path as its name.
    const EntryRecord rootRecord = MakeEntryRecord(model, root, gbk);
    EXPECT_EQ(rootRecord.dwFileAttributes, kFolder);
    EXPECT_STREQ(rootRecord.cFileName, "D:\\Data");
}

TEST(NodeRecord, LongNamesStopAtAWholeCharacterWithin259Bytes) {
    test::FakeGbk gbk;
    struct Case {
        std::u16string name;
        size_t bytes;
    };
    // Worked cases: 300 letters are cut at 259 bytes; 130 two-byte characters would need 260, so
    // 129 of them fit in 258; one letter plus 129 characters fills exactly 259.
    const Case cases[] = {{std::u16string(300, u'x'), 259},
                          {std::u16string(130, u'中'), 258},
                          {u"x" + std::u16string(129, u'中'), 259}};
    for (const Case& c : cases) {
        TreeModel model(gbk);
        model.AddRoot(c.name, kFolder);
        const EntryRecord record = MakeEntryRecord(model, 0, gbk);
        EXPECT_EQ(std::string(record.cFileName).size(), c.bytes);
        const RecordNode back = ReadEntryRecord(record, gbk);
        // The name read back must be a prefix of the original, which shows the cut never splits a
        // character.
        EXPECT_EQ(back.name, c.name.substr(0, back.name.size()));
    }
}

}  // namespace
}  // namespace scan
