// A report's /olderthan and /newerthan: both tree renderers keep the files of that age, every
// folder with its full total, and no file whose time is unknown.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "commands/Export.h"
#include "commands/ExportCsv.h"
#include "commands/TreeExportRows.h"
#include "export_fixture.h"
#include "scan/model/Utf16.h"
#include "shared/CsvReader.h"
#include "shared/FakeCodePage.h"

namespace commands {
namespace {

constexpr int64_t kDay = 86400;

// Gives every column the node's name in UTF-8 and writes no mark, so both exports carry names
// alone.
struct NameTexts final : CellTexts {
    const scan::TreeModel& model;
    explicit NameTexts(const scan::TreeModel& m) : model(m) {}
    void AppendCell(scan::NodeIndex node, scan::GridColumn, std::string& out) const override {
        scan::AppendUtf8(model.Name(node), out);
    }
    void AppendMark(scan::NodeIndex, std::string&) const override {}
};

// The names of the rows as the text export writes them, and the CSV's; with the CSV's total of
// the analysed folder.
struct Rendered {
    std::vector<std::string> text, csv;
    std::string rootBytes;
};

// Renders the same filtered tree twice: as a text export with one name column, and as CSV. Both
// outputs are read back through the CSV reader.
Rendered Render(const scan::TreeModel& model, const FileAgeFilter& filter) {
    const NameTexts names(model);
    TreeExportRows rows(model, {{scan::GridColumn::Name, u"名称"}}, names, filter);
    test::StringSink text, csv;
    EXPECT_TRUE(RenderExport(ExportKind::Text, rows, text));
    EXPECT_TRUE(RenderCsv({model, {}, nullptr, &names}, csv, filter));
    Rendered rendered;
    for (const auto& record : testing_support::ReadCsv(text.text))
        rendered.text.push_back(record[0].substr(record[0].find_first_not_of('\t')));
    const auto records = testing_support::ReadCsv(csv.text);
    // Skips the CSV header row; the name is the second field.
    for (size_t i = 1; i < records.size(); ++i) rendered.csv.push_back(records[i][1]);
    // The first data row is the analysed folder; its fourth field is its total bytes.
    rendered.rootBytes = records.at(1).at(3);
    rendered.text.erase(rendered.text.begin());  // the header
    return rendered;
}

TEST(FileAgeFilter, ReportsKeepTheFilesOfThatAgeAndEveryFolder) {
    const int64_t now = scan::UnixFromCivil({2026, 12, 13, 12, 0, 0});
    const auto ago = [now](int64_t seconds) { return scan::WriteTimeFromUnix(now - seconds); };
    scan::test::FakeGbk gbk;
    scan::TreeModel model(gbk);
    const auto root = model.AddRoot(u"D:\\r", scan::kAttributeDirectory);
    // Sizes keep the display order (largest first) the order written here.
    const scan::NewNode top[] = {{u"old", scan::kAttributeDirectory, 0, 0, 0, ago(900 * kDay)},
                                 {u"c.txt", 0, 0, 0, 0, ago(kDay)},
                                 {u"unknown.txt"},
                                 {u"future.txt", 0, 0, 0, 0, ago(-kDay)}};
    const auto old = model.AppendChildren(root, top);
    const scan::NewNode inOld[] = {{u"a.txt", 0, 0, 0, 0, ago(400 * kDay)},
                                   {u"edge.txt", 0, 0, 0, 0, ago(30 * kDay)},
                                   {u"b.txt", 0, 0, 0, 0, ago(10 * kDay)}};
    const auto a = model.AppendChildren(old, inOld);
    // a.txt, edge.txt and b.txt get 100, 99 and 98.
    for (uint32_t i = 0; i < 3; ++i) model.AddSize(a + i, 100 - i);
    // old + 1 to old + 3 are c.txt, unknown.txt and future.txt, the siblings after old, which get
    // 49, 48 and 47.
    for (uint32_t i = 1; i < 4; ++i) model.AddSize(old + i, 50 - i);

    using Days = std::optional<uint32_t>;
    // Bounds are strict: edge.txt, exactly 30 days old, fails both "older than 30" and "newer than
    // 30" but passes 29. With older set to 0, c.txt is kept, while unknown.txt and future.txt are
    // not.
    const struct {
        Days older, newer;
        std::vector<std::string> rows;
    } cases[] = {
        {{},
         {},
         {"D:\\r", "old", "a.txt", "edge.txt", "b.txt", "c.txt", "unknown.txt", "future.txt"}},
        {30u, {}, {"D:\\r", "old", "a.txt"}},
        {29u, {}, {"D:\\r", "old", "a.txt", "edge.txt"}},
        {0u, {}, {"D:\\r", "old", "a.txt", "edge.txt", "b.txt", "c.txt"}},
        {{}, 30u, {"D:\\r", "old", "b.txt", "c.txt", "future.txt"}},
        {5u, 31u, {"D:\\r", "old", "edge.txt", "b.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.older ? std::to_string(*c.older) : "-") + " " +
                     (c.newer ? std::to_string(*c.newer) : "-"));
        const Rendered rendered = Render(model, FileAgeFilter(now, c.older, c.newer));
        EXPECT_EQ(rendered.text, c.rows);
        EXPECT_EQ(rendered.csv, c.rows);
        // The root's total does not change under any filter.
        EXPECT_EQ(rendered.rootBytes, "441");
    }
}

// A search's time limits keep exactly the files the filter keeps, at each bound's second and
// for bounds before 1980 or beyond every time.
TEST(FileAgeFilter, ItsTimeLimitsKeepWhatItKeeps) {
    // Each day count gets files one second before, at and after its boundary, plus a file at time
    // 1, the earliest. Bounds of 99999 days lie beyond every time.
    const int64_t now = scan::UnixFromCivil({2026, 12, 13, 12, 0, 0});
    scan::test::FakeGbk gbk;
    scan::TreeModel model(gbk);
    const auto root = model.AddRoot(u"D:", scan::kAttributeDirectory);
    std::vector<scan::NewNode> files;
    for (const int64_t days : {0, 1, 5, 30, 16000, 20000})
        for (const int64_t second : {-1, 0, 1})
            files.push_back({u"f", scan::kAttributeArchive, 1, 0, 1,
                             scan::WriteTimeFromUnix(now - days * kDay + second)});
    files.push_back({u"first", scan::kAttributeArchive, 1, 0, 1, 1});
    const auto first = model.AppendChildren(root, files);
    using Days = std::optional<uint32_t>;
    const std::pair<Days, Days> bounds[] = {{0u, {}},     {5u, {}},  {{}, 1u},    {{}, 99999u},
                                            {99999u, {}}, {1u, 30u}, {0u, 16000u}};
    for (const auto& [older, newer] : bounds) {
        const FileAgeFilter filter(now, older, newer);
        const FileAgeFilter::TimeLimits limits = filter.Limits();
        for (uint32_t i = 0; i < files.size(); ++i) {
            const scan::WriteTime time = model.LastWrite(first + i);
            // The reference rule: an unknown time never passes, and a known one must fall in the
            // half-open range from inclusive to before exclusive, where an unknown limit leaves
            // that side open.
            const bool limited = time != scan::kUnknownTime &&
                                 (limits.from == scan::kUnknownTime || time >= limits.from) &&
                                 (limits.before == scan::kUnknownTime || time < limits.before);
            EXPECT_EQ(limited, filter.Keeps(model, first + i))
                << (older ? *older : -1) << " " << (newer ? *newer : -1) << " " << time;
        }
    }
}

}  // namespace
}  // namespace commands
