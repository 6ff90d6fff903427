// The tree's CSV as Python's csv module reads it: the header keeps its columns' places, and the
// last column parses as a local time with datetime, or is empty for an unknown time. Host only;
// skipped without python3.
#if !defined(_WIN32)
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "commands/ExportCsv.h"
#include "export_fixture.h"
#include "scan/model/TreeModel.h"
#include "shared/FakeCodePage.h"
#include "views/GridText.h"

namespace commands {
namespace {

// Prints each row's name and last field as Python read them, "|" between, one row a line; fails
// (exit 1) on a header out of place, a row of another width or a time datetime cannot parse.
constexpr char kReader[] = R"(import csv, datetime, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f))
header = rows[0]
assert header[:3] == ['路径', '名称', '层级'] and header[12] == '标记', header
assert header[-1] == '修改时间' and len(header) == 14, header
for row in rows[1:]:
    assert len(row) == len(header), row
    if row[-1]:
        datetime.datetime.strptime(row[-1], '%Y-%m-%d %H:%M:%S')
    print(row[1].replace('\r\n', '/') + '|' + row[-1])
)";

std::string RunPython(const std::string& csv) {
    char pattern[] = "/tmp/spandle-csv-XXXXXX";
    if (!mkdtemp(pattern)) return "no folder";
    const std::filesystem::path folder = pattern;
    std::ofstream(folder / "tree.csv", std::ios::binary) << csv;
    std::ofstream(folder / "read.py", std::ios::binary) << kReader;
    const std::string command = "python3 " + (folder / "read.py").string() + " " +
                                (folder / "tree.csv").string() + " >" +
                                (folder / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ostringstream out;
    out << std::ifstream(folder / "out.txt", std::ios::binary).rdbuf();
    std::filesystem::remove_all(folder);
    return status == 0 ? out.str() : "python3 failed: " + out.str();
}

scan::WriteTime Utc(scan::CivilTime civil) {
    return scan::WriteTimeFromUnix(scan::UnixFromCivil(civil));
}

TEST(CsvExportRead, PythonsCsvModuleReadsTheTimesInTheLastColumn) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is missing";
    scan::test::FakeGbk gbk;
    scan::TreeModel model{gbk};
    const auto root = model.AddRoot(u"D:\\旧", scan::kAttributeDirectory);
    // A name with the separator, a quote and a line break before the time; the last second the
    // time holds; a time before 1980, which is unknown.
    const scan::NewNode files[] = {
        {u"a,\"b\"\r\nc.txt", 0, 5, 0, 0, Utc({2024, 2, 29, 23, 59, 59})},
        {u"晚.dat", 0, 5, 0, 0, Utc({2116, 2, 7, 6, 28, 14})},
        {u"早.dat", 0, 5, 0, 0, Utc({1979, 12, 31, 23, 59, 59})}};
    model.AppendChildren(root, files);
    const scan::NumberSeparators separators;
    const scan::UtcTime utc;
    const views::GridCellTexts cells(model, separators, utc);
    test::StringSink sink;
    ASSERT_TRUE(RenderCsv({model, separators, nullptr, &cells}, sink));
    EXPECT_EQ(RunPython(sink.text),
              "D:\\旧|2116-02-07 06:28:14\n"
              "a,\"b\"/c.txt|2024-02-29 23:59:59\n"
              "晚.dat|2116-02-07 06:28:14\n"
              "早.dat|\n");
}

}  // namespace
}  // namespace commands
#endif
