// The catch-up after an MFT read: the journal's records since the read began, turned into the
// changes below the analysed folder, from recorded pages; a journal replaced, overrun or
// refusing a read is unreadable, and more than is worth following counts as everything.
#include <gtest/gtest.h>

#include "scan/ntfs/UsnJournal.h"
#include "shared/UsnPages.h"

namespace scan {
namespace {

using testing_support::RecordedJournal;
using testing_support::UsnPageBytes;

constexpr UsnPosition kStart{7, 1000, 0};

// Two pages of records since kStart: in the folder, in a folder below it (one reached by a V3
// reference, one named in another case), outside it, and in a folder that is gone.
RecordedJournal TwoPages() {
    RecordedJournal journal;
    journal.position = UsnPosition{7, 3000, 500};
    journal.folders = {
        {5, u"C:\\Data"}, {6, u"C:\\Data\\子目录"}, {8, u"C:\\Database"}, {9, u"c:\\data\\新"}};
    journal.pages[1000] =
        UsnPageBytes(2000, {{2, 40, 5, 1000, kUsnReasonFileCreate, u"a.txt"},
                            {2, 41, 6, 1100, kUsnReasonFileDelete, u"b.bin"},
                            {2, 42, 8, 1200, kUsnReasonFileCreate, u"outside.txt"}});
    journal.pages[2000] =
        UsnPageBytes(3000, {{2, 43, 6, 2000, kUsnReasonRenameOldName, u"x"},
                            {3, 43, 9, 2100, kUsnReasonRenameNewName, u"y"},
                            {2, 44, 12, 2200, kUsnReasonFileCreate, u"in a deleted folder"},
                            {2, 45, 5, 2300, 0x2, u"big.iso"}});
    return journal;
}

TEST(UsnJournal, GivesTheChangesBelowTheFolderSinceTheReadBegan) {
    RecordedJournal journal = TwoPages();
    const JournalChanges read = ReadJournalChanges(journal, kStart, u"C:\\Data\\");
    EXPECT_TRUE(read.readable);
    EXPECT_FALSE(read.tooMany);
    EXPECT_EQ(journal.reads, 2);
    ASSERT_EQ(read.changes.size(), 5u);
    const std::pair<uint32_t, std::u16string> expected[] = {
        {kUsnReasonFileCreate, u"a.txt"},
        {kUsnReasonFileDelete, u"子目录\\b.bin"},
        {kUsnReasonRenameOldName, u"子目录\\x"},
        {kUsnReasonRenameNewName, u"新\\y"},
        {0x2, u"big.iso"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(read.changes[i].reason, expected[i].first) << i;
        EXPECT_EQ(read.changes[i].path, expected[i].second) << i;
    }
}

TEST(UsnJournal, IsUnreadableWhenAnyRecordSinceTheStartCannotBeHad) {
    const struct {
        const char* what;
        void (*change)(RecordedJournal&);
    } cases[] = {
        {"no journal now", [](RecordedJournal& j) { j.position.reset(); }},
        {"made anew", [](RecordedJournal& j) { j.position->journalId = 8; }},
        {"overrun", [](RecordedJournal& j) { j.position->lowestValidUsn = 1001; }},
        {"a read refused", [](RecordedJournal& j) { j.pages.erase(2000); }},
        {"a page cut", [](RecordedJournal& j) { j.pages[2000].resize(30); }},
    };
    for (const auto& c : cases) {
        RecordedJournal journal = TwoPages();
        c.change(journal);
        const JournalChanges read = ReadJournalChanges(journal, kStart, u"C:\\Data");
        EXPECT_FALSE(read.readable) << c.what;
        EXPECT_TRUE(read.changes.empty()) << c.what;
    }
}

TEST(UsnJournal, StopsWhereNothingFurtherWasWritten) {
    RecordedJournal journal = TwoPages();
    journal.pages[2000] = UsnPageBytes(2000, {});
    const JournalChanges read = ReadJournalChanges(journal, kStart, u"C:\\Data");
    EXPECT_TRUE(read.readable);
    EXPECT_EQ(read.changes.size(), 2u);
    EXPECT_EQ(journal.reads, 2);
}

TEST(UsnJournal, MoreThanIsWorthFollowingCountsAsEverything) {
    RecordedJournal pages;  // one more page than a catch-up reads
    pages.position = UsnPosition{7, 1000 + kMaxJournalPages + 1, 0};
    for (int64_t at = 1000; at <= 1000 + int64_t{kMaxJournalPages}; ++at)
        pages.pages[at] = UsnPageBytes(at + 1, {});
    const JournalChanges longRead = ReadJournalChanges(pages, kStart, u"C:\\Data");
    EXPECT_TRUE(longRead.readable);
    EXPECT_TRUE(longRead.tooMany);

    RecordedJournal folders;  // more folders than are looked up one by one
    folders.position = UsnPosition{7, 2000, 0};
    std::vector<testing_support::RecordedUsn> records;
    for (uint64_t parent = 1; parent <= kMaxJournalFolders + 1; ++parent)
        records.push_back({2, 100, parent, 1000, kUsnReasonFileCreate, u"f"});
    folders.pages[1000] = UsnPageBytes(2000, records);
    const JournalChanges wide = ReadJournalChanges(folders, kStart, u"C:\\Data");
    EXPECT_TRUE(wide.readable);
    EXPECT_TRUE(wide.tooMany);
    EXPECT_TRUE(wide.changes.empty());
}

}  // namespace
}  // namespace scan
