// The ages of last change: the steps at their edges, the pass's totals and largest files per
// age, and how the treemap colours by age.
#include "views/Ages.h"

#include <gtest/gtest.h>

#include "scan/model/Utf16.h"
#include "shared/FakeCodePage.h"
#include "views/CushionShading.h"
#include "views/FileTypeLists.h"
#include "views/FileTypes.h"
#include "views/TreemapColours.h"

namespace {

using scan::NodeIndex;
using views::Age;

constexpr uint32_t kFolder = scan::kAttributeDirectory, kFile = scan::kAttributeArchive;
constexpr int64_t kDay = 86400;
// 2026-06-15 10:00:00 UTC.
const int64_t kNow = scan::UnixFromCivil({2026, 6, 15, 10, 0, 0});

// A zone hours east of UTC, for the start of a local day.
class ShiftedTime final : public scan::LocalTime {
  public:
    // Hours east become seconds added to UTC before converting, so negative hours give a zone west
    // of UTC.
    explicit ShiftedTime(int hours) : shift_(hours * 3600) {}
    scan::CivilTime Civil(scan::WriteTime time) const override {
        return scan::CivilFromUnix(scan::UnixSeconds(time) + shift_);
    }
    std::wstring WindowText(scan::WriteTime) const override { return {}; }

  private:
    int64_t shift_;
};

// A write time the given number of seconds before kNow; a negative count gives a time in the
// future.
scan::WriteTime Ago(int64_t seconds) {
    return scan::WriteTimeFromUnix(kNow - seconds);
}

TEST(Ages, EachTimeFallsInOneStepAtTheEdges) {
    // With UTC as the local time, today begins at 00:00 UTC, ten hours before kNow.
    const views::AgeClock clock = views::MakeAgeClock(kNow, scan::UtcTime{});
    ASSERT_EQ(clock.todayStart, kNow - 10 * 3600);
    const struct {
        scan::WriteTime time;
        Age age;
        const char* what;
    } cases[] = {
        {scan::kUnknownTime, Age::Unknown, "no time"},
        {Ago(0), Age::Today, "now"},
        {Ago(10 * 3600), Age::Today, "local midnight"},
        {Ago(10 * 3600 + 1), Age::Week, "a second before midnight"},
        {Ago(-kDay), Age::Today, "a day ahead: a clock running fast"},
        {Ago(-kDay - 1), Age::Unknown, "further ahead"},
        {scan::WriteTimeFromUnix(scan::UnixFromCivil({2100, 1, 1, 0, 0, 0})), Age::Unknown, "2100"},
        {Ago(7 * kDay - 1), Age::Week, "just under 7 days"},
        {Ago(7 * kDay), Age::Month, "7 days"},
        {Ago(30 * kDay - 1), Age::Month, "just under 30 days"},
        {Ago(30 * kDay), Age::Year, "30 days"},
        {Ago(365 * kDay - 1), Age::Year, "just under 365 days"},
        {Ago(365 * kDay), Age::TwoYears, "365 days"},
        {Ago(730 * kDay - 1), Age::TwoYears, "just under 2 years"},
        {Ago(730 * kDay), Age::FiveYears, "2 years"},
        {Ago(1825 * kDay - 1), Age::FiveYears, "just under 5 years"},
        {Ago(1825 * kDay), Age::Older, "5 years"},
        {1, Age::Older, "the first second of 1980"},
    };
    // Today runs from local midnight, but the later edges count whole days back from now: Ago(7 *
    // kDay) is already Month, though midnight is only ten hours back. Up to one day ahead still
    // counts as Today; anything further ahead is Unknown.
    for (const auto& c : cases) EXPECT_EQ(views::AgeOf(c.time, clock), c.age) << c.what;
}

TEST(Ages, TodayStartsAtTheLocalMidnight) {
    // 20:00 UTC is 04:00 the next day eight hours east, and 13:00 seven hours west.
    const int64_t evening = scan::UnixFromCivil({2026, 6, 15, 20, 0, 0});
    EXPECT_EQ(views::MakeAgeClock(evening, ShiftedTime(8)).todayStart, evening - 4 * 3600);
    EXPECT_EQ(views::MakeAgeClock(evening, ShiftedTime(-7)).todayStart, evening - 13 * 3600);
    // Five hours back is 15:00 UTC, which is 23:00 local on the day before. That is earlier than
    // this zone's midnight at evening minus four hours, so the age is Week.
    const views::AgeClock east = views::MakeAgeClock(evening, ShiftedTime(8));
    EXPECT_EQ(views::AgeOf(scan::WriteTimeFromUnix(evening - 5 * 3600), east), Age::Week)
        << "yesterday where the user is, though today in UTC";
}

// Builds a small tree in a TreeModel: a root named R and blocks of children, each with a size and
// a write time.
class AgedTree {
  public:
    AgedTree() { root = model.AddRoot(u"R", kFolder); }
    // An all-ones size marks an entry as a folder, which gets the directory attribute and no size.
    static constexpr uint64_t kIsFolder = ~uint64_t{0};
    struct File {
        const char16_t* name;
        uint64_t size;  // kIsFolder: a folder
        scan::WriteTime time;
    };
    // The folder's one block of children; returns the first one's index.
    NodeIndex Add(NodeIndex folder, std::initializer_list<File> files) {
        std::vector<scan::NewNode> nodes;
        for (const File& f : files)
            nodes.push_back({f.name, f.size == kIsFolder ? kFolder : kFile, 0, 0, 0, f.time});
        // AppendChildren adds the whole block at once and returns its first index. The loop below
        // relies on the block's entries taking consecutive indexes in the order given.
        const NodeIndex first = model.AppendChildren(folder, nodes);
        NodeIndex n = first;
        for (const File& f : files) {
            if (f.size != kIsFolder) model.AddSize(n, f.size);
            ++n;
        }
        return first;
    }
    scan::test::FakeGbk codePage;
    scan::TreeModel model{codePage};
    NodeIndex root;
};

TEST(Ages, ThePassTotalsEveryAgeAndKeepsEachAgesLargestFiles) {
    AgedTree t;
    const views::AgeClock clock = views::MakeAgeClock(kNow, scan::UtcTime{});
    // The root's files are old2.bin 900 (exactly five years, Older), old3.bin 100 (time 1, Older),
    // week.doc 40 (Week), none 3 (Unknown) and new2.txt 20 (an hour old, Today). The folder sub is
    // not a file, so its own time is never totalled.
    const NodeIndex sub = t.Add(t.root, {{u"sub", AgedTree::kIsFolder, Ago(9000 * kDay)},
                                         {u"old2.bin", 900, Ago(1825 * kDay)},
                                         {u"old3.bin", 100, 1},
                                         {u"week.doc", 40, Ago(2 * kDay)},
                                         {u"none", 3, scan::kUnknownTime},
                                         {u"new2.txt", 20, Ago(3600)}});
    // Children are numbered from sub, so b is old2.bin, b + 3 is none and b + 4 is new2.txt.
    const NodeIndex b = sub + 1;
    // Inside sub are old.bin 700 (Older), new.txt 10 (Today) and future.txt 5. Being ten days
    // ahead, future.txt is Unknown.
    const NodeIndex a = t.Add(sub, {{u"old.bin", 700, Ago(3000 * kDay)},
                                    {u"new.txt", 10, Ago(60)},
                                    {u"future.txt", 5, Ago(-10 * kDay)}});
    const views::FileTypeSummary s = views::SummariseFileTypes(t.model, t.root, clock, 2);
    const auto& ages = s.Ages();
    const auto at = [&](Age age) { return ages[static_cast<size_t>(age)]; };
    // Today holds 20 + 10 = 30 bytes in two files, Older holds 900 + 100 + 700 = 1700 in three,
    // and Unknown holds 3 + 5 = 8.
    EXPECT_EQ(at(Age::Today).bytes, 30);
    EXPECT_EQ(at(Age::Today).files, 2u);
    EXPECT_EQ(at(Age::Week).bytes, 40);
    EXPECT_EQ(at(Age::Older).bytes, 1700);
    EXPECT_EQ(at(Age::Older).files, 3u);
    EXPECT_EQ(at(Age::Unknown).bytes, 8) << "no time, and a time ten days ahead";
    EXPECT_EQ(at(Age::Month).files, 0u);
    int64_t bytes = 0;
    uint64_t files = 0;
    for (const views::AgeTotal& age : ages) {
        bytes += age.bytes;
        files += age.files;
    }
    // The ages split every file once, so their sums must equal the root's size, 30 + 40 + 1700 + 8
    // = 1778, and the eight files.
    EXPECT_EQ(bytes, t.model.SizeOf(t.root));
    EXPECT_EQ(files, 8u);
    using Nodes = std::vector<NodeIndex>;
    // With two kept per age, Older keeps old2.bin (900) and old.bin (700); old3.bin (100) is third
    // and falls out.
    EXPECT_EQ(s.LargestOfAge(Age::Older), (Nodes{b, a})) << "two kept, largest first";
    EXPECT_EQ(s.LargestOfAge(Age::Today), (Nodes{b + 4, a + 1}));
    EXPECT_EQ(s.LargestOfAge(Age::Unknown), (Nodes{a + 2, b + 3}));
    EXPECT_TRUE(s.LargestOfAge(Age::Year).empty());
    EXPECT_EQ(s.Largest(), (Nodes{b, a})) << "the overall list is unchanged by the ages";
    EXPECT_EQ(s.Clock().now, kNow);
}

TEST(Ages, TheRampRunsFromLightToDeepInOneHueAndUnknownIsGrey) {
    // Weighted brightness using the 299/587/114 weights for red, green and blue.
    const auto luminance = [](uint32_t rgb) {
        return 299 * (rgb >> 16) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF);
    };
    // Walks Today through Older in enum order, comparing each age with the one before it: every
    // step must be darker and keep blue above red.
    for (int age = 1; age < static_cast<int>(Age::Unknown); ++age) {
        const uint32_t younger = views::AgeRgb(static_cast<Age>(age - 1)),
                       older = views::AgeRgb(static_cast<Age>(age));
        EXPECT_GT(luminance(younger), luminance(older)) << age;
        EXPECT_GT(older & 0xFF, older >> 16) << "blue over red: one hue " << age;
    }
    // Unknown takes the colour used for other file types rather than a step of the ramp.
    EXPECT_EQ(views::AgeRgb(Age::Unknown), views::kOtherTypesRgb);
}

TEST(Ages, TheTreemapColoursByTheChosenColouring) {
    using views::TreemapColouring;
    // In these cases ByChange stays only when the second argument is true, and ByDuplicates only
    // when the third is; otherwise the choice falls back to ByType.
    EXPECT_EQ(views::ShownColouring(TreemapColouring::ByChange, false, true),
              TreemapColouring::ByType);
    EXPECT_EQ(views::ShownColouring(TreemapColouring::ByChange, true, false),
              TreemapColouring::ByChange);
    EXPECT_EQ(views::ShownColouring(TreemapColouring::ByAge, true, false), TreemapColouring::ByAge);
    EXPECT_EQ(views::ShownColouring(TreemapColouring::ByDuplicates, true, false),
              TreemapColouring::ByType);
    EXPECT_EQ(views::ShownColouring(TreemapColouring::ByDuplicates, false, true),
              TreemapColouring::ByDuplicates);

    AgedTree t;
    const NodeIndex a = t.Add(t.root, {{u"a.txt", 100, Ago(60)}, {u"b.jpg", 50, Ago(3000 * kDay)}});
    const views::FileTypeSummary s =
        views::SummariseFileTypes(t.model, t.root, views::MakeAgeClock(kNow, scan::UtcTime{}));
    const auto area = [](NodeIndex node, bool remainder) {
        return views::TreemapArea{node, remainder, 0, 0, 1, 1, {}};
    };
    views::AreaColours colours;
    colours.types = &s;
    EXPECT_EQ(views::AreaRgb(t.model, area(a, false), colours), s.ColourOfName(u"a.txt"));
    colours.colouring = TreemapColouring::ByChange;  // no comparison: by type
    EXPECT_EQ(views::AreaRgb(t.model, area(a, false), colours), s.ColourOfName(u"a.txt"));
    colours.colouring = TreemapColouring::ByAge;
    EXPECT_EQ(views::AreaRgb(t.model, area(a, false), colours), views::AgeRgb(Age::Today));
    EXPECT_EQ(views::AreaRgb(t.model, area(a + 1, false), colours), views::AgeRgb(Age::Older));
    // The root's remainder area is not a file, so colouring by age gives it the other-types grey.
    EXPECT_EQ(views::AreaRgb(t.model, area(t.root, true), colours), views::kOtherTypesRgb);
    // Choosing an age dims the areas of every other age and leaves the chosen one at full colour.
    colours.chosenAge = static_cast<int>(Age::Older);
    EXPECT_EQ(views::AreaRgb(t.model, area(a, false), colours),
              views::Dimmed(views::AgeRgb(Age::Today)));
    EXPECT_EQ(views::AreaRgb(t.model, area(a + 1, false), colours), views::AgeRgb(Age::Older));
    // -1 clears the chosen age. In ByDuplicates, only nodes listed in copies get the copy colour
    // and the rest get the other-types colour.
    colours.chosenAge = -1;
    const std::vector<NodeIndex> copies{a + 1};
    colours.copies = &copies;
    colours.colouring = TreemapColouring::ByDuplicates;
    EXPECT_EQ(views::AreaRgb(t.model, area(a, false), colours), views::kOtherTypesRgb);
    EXPECT_EQ(views::AreaRgb(t.model, area(a + 1, false), colours), views::kCopyRgb);
}

TEST(Ages, TheListsShowAgesAndTimesAndSortNewestFirst) {
    AgedTree t;
    const NodeIndex a = t.Add(t.root, {{u"a", 1, Ago(5 * kDay)},
                                       {u"b", 2, scan::kUnknownTime},
                                       {u"c", 3, scan::WriteTimeFromUnix(kNow)}});
    const scan::UtcTime utc;
    const scan::NumberSeparators separators;
    // A known time is shown in the given zone as year-month-day and 24-hour time; the unknown time
    // gives an empty cell.
    EXPECT_EQ(views::LargestCellText(t.model, a + 2, views::LargestColumn::Modified, 6, L"",
                                     separators, utc),
              L"2026-06-15 10:00:00");
    EXPECT_EQ(views::LargestCellText(t.model, a + 1, views::LargestColumn::Modified, 6, L"",
                                     separators, utc),
              L"");
    const std::vector<NodeIndex> files{a, a + 1, a + 2};
    // The result holds positions into files: c (at kNow) first, then a (five days back), then b
    // with no time last. false gives this descending order.
    EXPECT_EQ(views::LargestOrder(t.model, files, views::LargestColumn::Modified, false),
              (std::vector<uint32_t>{2, 0, 1}))
        << "newest first, unknown last";

    // Week holds 1500 bytes in 3 files and Older 500 in 1. Of 2000 bytes, Week's share is 75.00%
    // and the test expects its bar to be 150 wide.
    std::array<views::AgeTotal, views::kAgeCount> ages{};
    ages[static_cast<size_t>(Age::Week)] = {1500, 3};
    ages[static_cast<size_t>(Age::Older)] = {500, 1};
    EXPECT_EQ(views::AgeCellText(Age::Week, ages[1], views::AgeColumn::Age, 2000, separators),
              L"7 天内");
    EXPECT_EQ(views::AgeCellText(Age::Week, ages[1], views::AgeColumn::Share, 2000, separators),
              L"75.00%");
    EXPECT_EQ(views::AgeBarWidth(ages[1], 2000), 150);
    const auto byBytes = views::AgeOrder(ages, views::AgeColumn::Bytes, false);
    EXPECT_EQ(byBytes[0], static_cast<uint32_t>(Age::Week));
    EXPECT_EQ(byBytes[1], static_cast<uint32_t>(Age::Older));
    // Sorted by age with true, Unknown comes last at position 7.
    EXPECT_EQ(views::AgeOrder(ages, views::AgeColumn::Age, true)[7],
              static_cast<uint32_t>(Age::Unknown));
}

}  // namespace
