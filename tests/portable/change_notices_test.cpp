// A watch's buffer of FILE_NOTIFY_INFORMATION records, laid out byte for byte as the system
// writes them, and buffers whose offsets and lengths lie.
#include <gtest/gtest.h>

#include "scan/walk/ChangeNotices.h"

namespace scan {
namespace {

// Writes value little-endian into the four bytes starting at at; the vector must already reach
// that far.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Records chained as the system chains them: each padded to four bytes (Windows) or not (Wine),
// the last offset 0.
std::vector<uint8_t> Chain(const std::vector<std::pair<uint32_t, std::u16string>>& records,
                           size_t padTo = 4) {
    std::vector<uint8_t> bytes;
    size_t previous = 0;
    for (size_t r = 0; r < records.size(); ++r) {
        const size_t at = bytes.size();
        // A record's first field is the byte distance to the next record, which is known only once
        // that record starts. The last record keeps the 0 that the resize left.
        if (r > 0) PutU32(bytes, previous, static_cast<uint32_t>(at - previous));
        const auto& [action, name] = records[r];
        // Each record is a 12-byte header (next offset, action, name length in bytes) followed by
        // the UTF-16 name, rounded up to padTo. For example, u"b" takes 14 bytes, or 16 when
        // padded to four.
        bytes.resize(at + (12 + name.size() * 2 + padTo - 1) / padTo * padTo);
        PutU32(bytes, at + 4, action);
        PutU32(bytes, at + 8, static_cast<uint32_t>(name.size() * 2));
        for (size_t i = 0; i < name.size(); ++i) {
            bytes[at + 12 + 2 * i] = static_cast<uint8_t>(name[i]);
            bytes[at + 13 + 2 * i] = static_cast<uint8_t>(name[i] >> 8);
        }
        previous = at;
    }
    return bytes;
}

TEST(ChangeNotices, ReadsEveryRecordOfAChainWithItsActionAndPath) {
    // Both layouts must parse to the same four records.
    for (const size_t padTo : {4, 1}) {
        std::vector<ChangeNotice> notices;
        const auto chain =
            Chain({{1, u"新建文件夹\\a.txt"}, {4, u"b"}, {5, u"c\\bb"}, {99, u"d"}}, padTo);
        ASSERT_TRUE(ParseChangeNotices(chain, notices)) << padTo;
        ASSERT_EQ(notices.size(), 4u) << padTo;
        EXPECT_EQ(notices[3].path, u"d") << padTo;
    }
    const auto bytes = Chain({{1, u"新建文件夹\\a.txt"}, {4, u"b"}, {5, u"c\\bb"}, {99, u"d"}});
    std::vector<ChangeNotice> notices;
    ASSERT_TRUE(ParseChangeNotices(bytes, notices));
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0].action, ChangeAction::Added);
    EXPECT_EQ(notices[0].path, u"新建文件夹\\a.txt");
    EXPECT_EQ(notices[1].action, ChangeAction::RenamedOldName);
    EXPECT_EQ(notices[2].action, ChangeAction::RenamedNewName);
    EXPECT_EQ(notices[2].path, u"c\\bb");
    EXPECT_EQ(notices[3].action, ChangeAction::Modified) << "an unknown action still reads again";
}

TEST(ChangeNotices, RefusesABufferWhoseFieldsLeadOutsideItOrBackwards) {
    // Record 0, "abc", is 12 + 6 = 18 bytes padded to 20. So record 1 starts at 20 and its name
    // length sits at 28.
    const auto good = Chain({{1, u"abc"}, {2, u"de"}});
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"offset past the end", 0, 4000},       {"offset onto its own name", 0, 12},
        {"offset inside its own header", 0, 8}, {"name longer than the buffer", 8, 4000},
        {"name of odd length", 8, 5},           {"empty name", 8, 0},
        {"huge name length", 8, 0xFFFFFFF0},    {"last record's name past the end", 20 + 8, 64},
    };
    // Each case corrupts one field in a copy of the good chain.
    for (const Case& c : cases) {
        auto bytes = good;
        PutU32(bytes, c.at, c.value);
        std::vector<ChangeNotice> notices;
        EXPECT_FALSE(ParseChangeNotices(bytes, notices)) << c.what;
        // A refused buffer yields no notices at all, not even the records read before the bad one.
        EXPECT_TRUE(notices.empty()) << c.what;
    }
    std::vector<ChangeNotice> notices;
    // Ten bytes are fewer than one 12-byte header.
    EXPECT_FALSE(ParseChangeNotices(std::span(good).first(10), notices)) << "a cut header";
    EXPECT_FALSE(ParseChangeNotices({}, notices)) << "no bytes";
}

}  // namespace
}  // namespace scan
