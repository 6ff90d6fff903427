// A search's matches as the report of /find: largest first, the 最大文件 page's columns, the
// bytes plain in a CSV and grouped elsewhere, the time in ISO 8601, read back with a CSV reader.
#include <gtest/gtest.h>

#include "commands/Export.h"
#include "export_fixture.h"
#include "shared/CsvReader.h"
#include "shared/FakeCodePage.h"
#include "views/FindReport.h"

namespace views {
namespace {

using scan::NewNode;

// The tree is D:\数据 holding folder "a, b" (with a 1234567-byte ISO of known time and skip.txt) and
// 小.iso of 10 bytes with time 0. Only the two ISO names fit *.iso, the uppercase .ISO included, so
// the CSV reads back as a header and two records.
TEST(FindReport, ListsTheMatchesLargestFirstWithTheLargestFilesColumns) {
    scan::test::FakeGbk codePage;
    scan::TreeModel model(codePage);
    const scan::NodeIndex root = model.AddRoot(u"D:\\数据", scan::kAttributeDirectory);
    // The comma in "a, b" and the quotes in the inner name force CSV quoting; ReadCsv must return
    // both fields unchanged.
    const NewNode top[] = {{u"a, b", scan::kAttributeDirectory}, {u"小.iso", 0, 10, 0, 10, 0}};
    const scan::NodeIndex folder = model.AppendChildren(root, top);
    const scan::WriteTime written = scan::WriteTimeFromUnix(scan::UnixFromCivil({2025, 3, 4, 5}));
    const NewNode inside[] = {{u"大 \"1\".ISO", 0, 1234567, 0, 1234567, written},
                              {u"skip.txt", 0, 5, 0, 5, 0}};
    model.AppendChildren(folder, inside);
    // 1234567 + 5 = 1234572, the two files just appended inside the folder.
    model.AddSize(folder, 1234572, 1234572);

    std::wstring error;
    const auto matcher = FindMatcher::Make({u"*.iso"}, error);
    const FindResult found = FindEntries(model, root, *matcher);
    const scan::NumberSeparators separators;
    const scan::UtcTime utc;
    const auto type = [](std::u16string_view) { return std::wstring(L"光盘映像文件"); };
    // true gives the CSV form with the byte count ungrouped; the text rows below pass false and
    // get the separators' grouping.
    FindReportRows csvRows(model, found, true, separators, utc, type);
    commands::test::StringSink csv;
    ASSERT_TRUE(RenderExport(commands::ExportKind::Csv, csvRows, csv));
    const auto records = testing_support::ReadCsv(csv.text);
    ASSERT_EQ(records.size(), 3u) << csv.text;
    const std::vector<std::string> header{"名称",   "文件夹", "大小(字节)", "大小",
                                          "百分比", "类型",   "修改时间"};
    EXPECT_EQ(records[0], header);
    EXPECT_EQ(records[1][0], "大 \"1\".ISO");
    EXPECT_EQ(records[1][1], "D:\\数据\\a, b");
    EXPECT_EQ(records[1][2], "1234567");
    EXPECT_EQ(records[1][5], "光盘映像文件");
    // A write time built from civil fields 2025-03-04 05:00 reads back the same through the UTC
    // zone, as ISO 8601 with a space between date and time.
    EXPECT_EQ(records[1][6], "2025-03-04 05:00:00");
    EXPECT_EQ(records[2][0], "小.iso");
    EXPECT_EQ(records[2][1], "D:\\数据");
    EXPECT_EQ(records[2][6], "");  // unknown time

    FindReportRows textRows(model, found, false, separators, utc, type);
    commands::test::StringSink text;
    ASSERT_TRUE(RenderExport(commands::ExportKind::Text, textRows, text));
    // Tabs bound each cell of the text export, so the grouped byte count sits between two of them.
    EXPECT_NE(text.text.find("\t1,234,567\t"), std::string::npos) << text.text;
}

}  // namespace
}  // namespace views
