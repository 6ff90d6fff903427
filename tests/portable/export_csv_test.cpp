#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

#include "commands/ExportCsv.h"
#include "export_fixture.h"
#include "scan/model/NumberText.h"
#include "scan/model/TreeEdit.h"
#include "shared/CsvReader.h"
#include "shared/FakeCodePage.h"
#include "views/GridText.h"

namespace commands {
namespace {

using testing_support::CsvRecord;
using testing_support::ReadCsv;

const CsvRecord kHeader = {"路径",          "名称",           "层级",   "大小(字节)", "大小",
                           "占上级文件夹%", "占总量%",        "文件数", "文件夹数",   "属性",
                           "未完整读取",    "占用空间(字节)", "标记",   "修改时间"};

// Beijing time: eight hours ahead of UTC all year.
class BeijingTime final : public scan::LocalTime {
  public:
    scan::CivilTime Civil(scan::WriteTime time) const override {
        return scan::CivilFromUnix(scan::UnixSeconds(time) + 8 * 3600);
    }
    std::wstring WindowText(scan::WriteTime) const override { return {}; }
};

scan::WriteTime Utc(scan::CivilTime civil) {
    return scan::WriteTimeFromUnix(scan::UnixFromCivil(civil));
}

// D:\数据 holding names a CSV writer must quote or keep intact, a folder that could not be
// read, a file of a tenth of the whole, a hard-linked song and a file in the cloud. Times: the
// first file's is a leap day's last half hour in UTC (the next day in Beijing), the song's the
// first second of 1980, the file in the cloud's unknown; 音乐's own, before 1980, is unknown too.
struct CsvFixture {
    scan::test::FakeGbk gbk;
    scan::TreeModel model{gbk};
    scan::NumberSeparators separators;

    CsvFixture() {
        const auto root = model.AddRoot(u"D:\\数据", scan::kAttributeDirectory);
        const scan::NewNode top[] = {
            {u"a,b \"c\".txt", scan::kAttributeReadOnly | scan::kAttributeArchive, 0, 0, 0,
             Utc({2024, 2, 29, 23, 30, 0})},
            {u"音乐 \U0001F600", scan::kAttributeDirectory, 0, 0, 0, Utc({1979, 12, 31, 23, 0, 0})},
            {u"锁住", scan::kAttributeDirectory},
            {u"two\r\nlines", scan::kAttributeArchive}};
        const auto first = model.AppendChildren(root, top);
        const scan::NewNode inMusic[] = {
            {u"Песня.mp3", scan::kAttributeArchive, 0, 0, 0, Utc({1980, 1, 1, 0, 0, 0})},
            {u"空", scan::kAttributeHidden | scan::kAttributeDirectory}};
        const auto song = model.AppendChildren(first + 1, inMusic);
        model.AddSize(first, 1000, 4096);
        model.AddSize(song, 8000, 8192);
        model.AddSize(first + 3, 1000, 0);
        linked = song;
        inCloud = first + 3;
        model.SetReadState(first + 2, scan::ReadState::Unreadable);
    }

    // The grid's marks for the linked song and the file in the cloud; its export times.
    struct Marks final : CellTexts {
        const CsvFixture& fixture;
        const views::GridCellTexts grid;
        explicit Marks(const CsvFixture& f) : fixture(f), grid(f.model, f.separators, f.beijing) {}
        void AppendCell(scan::NodeIndex node, scan::GridColumn column,
                        std::string& out) const override {
            grid.AppendCell(node, column, out);
        }
        void AppendMark(scan::NodeIndex node, std::string& out) const override {
            if (node == fixture.linked) out += "硬链接：共 2 个名称";
            if (node == fixture.inCloud) out += "云端";
        }
    };

    std::vector<CsvRecord> Read(std::function<std::u16string(scan::NodeIndex)> placeOf = {}) {
        test::StringSink sink;
        const Marks marks(*this);
        const CsvSource source{model, separators,
                               [](scan::NodeIndex) { return std::u16string(u"无法读取"); }, &marks,
                               std::move(placeOf)};
        EXPECT_TRUE(RenderCsv(source, sink));
        text = sink.text;
        return ReadCsv(text);
    }
    std::string text;
    BeijingTime beijing;
    scan::NodeIndex linked = scan::kNoNode, inCloud = scan::kNoNode;
};

TEST(CsvExport, EveryNodeInTreeOrderWithItsNameIntactAndItsFiguresAsNumbers) {
    CsvFixture fixture;
    const std::vector<CsvRecord> records = fixture.Read();
    const std::vector<CsvRecord> expected = {
        kHeader,
        {"D:\\数据", "D:\\数据", "0", "10000", "10KB", "", "100.000", "3", "3", "D", "", "12288",
         "", "2024-03-01 07:30:00"},
        {"D:\\数据\\音乐 😀", "音乐 😀", "1", "8000", "8KB", "80.000", "80.000", "1", "1", "D", "",
         "8192", "", "1980-01-01 08:00:00"},
        {"D:\\数据\\音乐 😀\\Песня.mp3", "Песня.mp3", "2", "8000", "8KB", "100.000", "80.000", "0",
         "0", "A", "", "8192", "硬链接：共 2 个名称", "1980-01-01 08:00:00"},
        {"D:\\数据\\音乐 😀\\空", "空", "2", "0", "0Byte", "0.000", "0.000", "0", "0", "HD", "", "0",
         "", ""},
        {"D:\\数据\\a,b \"c\".txt", "a,b \"c\".txt", "1", "1000", "1000Byte", "10.000", "10.000",
         "0", "0", "RA", "", "4096", "", "2024-03-01 07:30:00"},
        {"D:\\数据\\two\r\nlines", "two\r\nlines", "1", "1000", "1000Byte", "10.000", "10.000", "0",
         "0", "A", "", "0", "云端", ""},
        {"D:\\数据\\锁住", "锁住", "1", "0", "0Byte", "0.000", "0.000", "0", "0", "D", "无法读取",
         "0", "", ""},
    };
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i], expected[i]) << "row " << i;
    EXPECT_EQ(fixture.text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(fixture.text.find("\r\n\"D:\\数据\\a,b \"\"c\"\".txt\","), std::string::npos);
}

// A drive's row under 此电脑 is its root: its path and those below it are the drive's own.
TEST(CsvExport, ARowThatStandsForAPlaceGivesItsPathToWhatLiesBelow) {
    CsvFixture fixture;
    const scan::NodeIndex music = scan::ChildNamed(fixture.model, fixture.model.Root(), u"音乐 😀");
    const std::vector<CsvRecord> records = fixture.Read([music](scan::NodeIndex node) {
        return node == music ? std::u16string(u"M:") : std::u16string();
    });
    ASSERT_GE(records.size(), 5u);
    EXPECT_EQ(records[1][0], "D:\\数据");
    EXPECT_EQ(records[2][0], "M:");
    EXPECT_EQ(records[2][1], "音乐 😀");
    EXPECT_EQ(records[3][0], "M:\\Песня.mp3");
    EXPECT_EQ(records[3][1], "Песня.mp3");
    EXPECT_EQ(records[5][0], "D:\\数据\\a,b \"c\".txt");
}

TEST(CsvExport, TheFilesBytesAddUpToTheRootAndEveryFolderCountsWhatIsBelowIt) {
    CsvFixture fixture;
    const std::vector<CsvRecord> records = fixture.Read();
    uint64_t fileBytes = 0, files = 0, folders = 0;
    for (size_t i = 2; i < records.size(); ++i) {
        const bool folder = records[i][9].find('D') != std::string::npos;
        (folder ? folders : files) += 1;
        if (!folder) fileBytes += std::strtoull(records[i][3].c_str(), nullptr, 10);
    }
    EXPECT_EQ(std::to_string(fileBytes), records[1][3]);
    EXPECT_EQ(std::to_string(files), records[1][7]);
    EXPECT_EQ(std::to_string(folders), records[1][8]);
}

TEST(CsvExport, AFailedWriteStopsTheRendering) {
    CsvFixture fixture;
    test::StringSink sink(0);
    EXPECT_FALSE(RenderCsv({fixture.model, fixture.separators, nullptr, nullptr}, sink));
    EXPECT_EQ(sink.writes, 1u);
}

// With 按占用空间统计 on the shares count the size on disk, as the grid's do; the byte columns
// stay what they say.
TEST(CsvExport, SharesFollowTheSizeTheGridCounts) {
    CsvFixture fixture;
    fixture.model.CountSizeOnDisk(true);
    std::map<std::string, CsvRecord> byName;
    for (const CsvRecord& record : fixture.Read()) byName[record[1]] = record;
    // The root has 12288 bytes on disk: 音乐 8192 (its song all of them), a,b "c".txt 4096.
    const struct {
        const char* name;
        const char* ofFolder;
        const char* ofTotal;
    } cases[] = {{"音乐 😀", "66.666", "66.666"},
                 {"Песня.mp3", "100.000", "66.666"},
                 {"a,b \"c\".txt", "33.333", "33.333"},
                 {"two\r\nlines", "0.000", "0.000"}};  // in the cloud: no room taken here
    for (const auto& c : cases) {
        EXPECT_EQ(byName[c.name][5], c.ofFolder) << c.name;
        EXPECT_EQ(byName[c.name][6], c.ofTotal) << c.name;
    }
    EXPECT_EQ(byName["D:\\数据"][3], "10000");
    EXPECT_EQ(byName["D:\\数据"][11], "12288");
}

}  // namespace
}  // namespace commands
