// The lists' exports: their rows in the order shown, the list's own columns, and CSV that a
// reader splits back into the same cells wherever a special character stands.
#include <gtest/gtest.h>

#include "commands/Export.h"
#include "commands/ListExportRows.h"
#include "export_fixture.h"
#include "shared/CsvReader.h"

namespace commands {
namespace {

using Records = std::vector<std::vector<std::string>>;

TEST(ListExport, RowsInTheOrderShownWithTheListsColumnsAsCsv) {
    const std::vector<std::vector<std::wstring>> list = {
        {L"a.jpg", L"D:\\照片", L"300,000"},
        {L"long name, with a comma.bin", L"D:\\x", L"7"},
        {L"say \"hi\"\r\nthere", L"D:\\", L"1,234,567"},
    };
    // Shown sorted some other way, and the folder column dragged in front of the name.
    ListExportRows rows({{scan::GridColumn::Name, u"文件夹"},
                         {scan::GridColumn::Name, u"名称"},
                         {scan::GridColumn::Bytes, u"大小(字节)", true}},
                        {1, 0, 2}, {2, 0, 1},
                        [&](uint32_t row, int column) { return list[row][column]; });
    test::StringSink sink;
    ASSERT_TRUE(RenderExport(ExportKind::Csv, rows, sink));
    ASSERT_EQ(sink.text.substr(0, 3), "\xEF\xBB\xBF");
    const Records expected = {
        {"文件夹", "名称", "大小(字节)"},
        {"D:\\", "say \"hi\"\r\nthere", "1,234,567"},
        {"D:\\照片", "a.jpg", "300,000"},
        {"D:\\x", "long name, with a comma.bin", "7"},
    };
    EXPECT_EQ(testing_support::ReadCsv(sink.text.substr(3)), expected);
}

}  // namespace
}  // namespace commands
