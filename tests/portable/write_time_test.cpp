// The 32-bit last-write time: every second from 1980 into the 2100s is kept exactly, what lies
// outside is unknown, and the calendar texts are the ones ISO 8601 writes.
#include <gtest/gtest.h>

#include "scan/model/TreeModel.h"
#include "scan/model/WriteTime.h"
#include "shared/FakeCodePage.h"

namespace scan {
namespace {

TEST(WriteTime, KeepsEverySecondFrom1980PastTheYear2100AndNothingElse) {
    struct Case {
        CivilTime utc;
        bool known;
    } cases[] = {
        {{1979, 12, 31, 23, 59, 59}, false}, {{1980, 1, 1, 0, 0, 0}, true},
        {{1970, 1, 1, 0, 0, 0}, false},      {{2000, 2, 29, 12, 30, 45}, true},
        {{2024, 12, 31, 23, 59, 59}, true},  {{2100, 12, 31, 23, 59, 59}, true},
        {{2116, 2, 7, 6, 28, 14}, true},     {{2116, 2, 7, 6, 28, 15}, false},
        {{2500, 1, 1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utc.year);
        const int64_t unix = UnixFromCivil(c.utc);
        EXPECT_EQ(CivilFromUnix(unix), c.utc);
        const WriteTime time = WriteTimeFromUnix(unix);
        EXPECT_EQ(time != kUnknownTime, c.known);
        if (!c.known) continue;
        EXPECT_EQ(UnixSeconds(time), unix);
        EXPECT_EQ(WriteTimeFromFileTime(FileTimeOf(time)), time);
        // Windows ticks within the second are dropped, not rounded up.
        EXPECT_EQ(WriteTimeFromFileTime(FileTimeOf(time) + 9999999), time);
    }
    EXPECT_EQ(WriteTimeFromFileTime(0), kUnknownTime);
    EXPECT_EQ(WriteTimeFromFileTime(UINT64_MAX), kUnknownTime);
    EXPECT_EQ(WriteTimeFromUnix(INT64_MIN), kUnknownTime);
}

TEST(WriteTime, WritesTheIsoText) {
    std::string text;
    AppendIsoTime(text, CivilFromUnix(UnixFromCivil({1980, 1, 1, 0, 0, 0})));
    text += '|';
    AppendIsoTime(text, {2024, 7, 9, 8, 5, 3});
    EXPECT_EQ(text, "1980-01-01 00:00:00|2024-07-09 08:05:03");
}

// A folder shows the newest time of itself and everything below it, and keeps its own beside
// it, whichever way the tree was built.
TEST(WriteTime, AFolderShowsTheNewestBelowItAndKeepsItsOwn) {
    test::FakeGbk codePage;
    TreeModel model(codePage);
    const NodeIndex root = model.AddRoot(u"D:", kAttributeDirectory, 100);
    const NewNode top[] = {{u"a", kAttributeDirectory, 0, 0, 0, 300},
                           {u"b.txt", kAttributeArchive, 5, 0, 5, 200}};
    const NodeIndex a = model.AppendChildren(root, top);
    const NewNode inner[] = {{u"old.txt", kAttributeArchive, 1, 0, 1, 50},
                             {u"new.txt", kAttributeArchive, 1, 0, 1, 900},
                             {u"unknown.txt", kAttributeArchive, 1, 0, 1, kUnknownTime}};
    const NodeIndex old = model.AppendChildren(a, inner);
    EXPECT_EQ(model.LastWrite(root), 900u);
    EXPECT_EQ(model.OwnLastWrite(root), 100u);
    EXPECT_EQ(model.LastWrite(a), 900u);
    EXPECT_EQ(model.OwnLastWrite(a), 300u);
    EXPECT_EQ(model.LastWrite(a + 1), 200u);
    EXPECT_EQ(model.LastWrite(old + 2), kUnknownTime);

    model.SetOwnLastWrite(old + 1, 60);
    EXPECT_EQ(model.LastWrite(a), 300u);
    EXPECT_EQ(model.LastWrite(root), 300u);
    model.SetOwnLastWrite(a, 10);
    EXPECT_EQ(model.LastWrite(a), 60u);
    EXPECT_EQ(model.LastWrite(root), 200u);
}

}  // namespace
}  // namespace scan
