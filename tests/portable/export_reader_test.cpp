// The RTF and HTML exports as a real word processor reads them: LibreOffice converts them to
// text, which must give back every caption and cell, every name whole. Host only; skipped
// without LibreOffice.
#if !defined(_WIN32)
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "commands/Export.h"
#include "export_fixture.h"

namespace commands {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// The export as LibreOffice reads it, converted to plain text: one line per paragraph, each
// table cell its own paragraph. Empty when LibreOffice is not installed.
std::vector<std::string> ReadWithLibreOffice(ExportKind kind, ExportRows& rows) {
    char pattern[] = "/tmp/spandle-export-XXXXXX";
    if (!mkdtemp(pattern)) return {};
    const std::filesystem::path folder = pattern;
    const std::filesystem::path file =
        folder / (kind == ExportKind::Html ? "tree.html" : "tree.rtf");
    test::StringSink sink;
    EXPECT_TRUE(RenderExport(kind, rows, sink));
    std::ofstream(file, std::ios::binary) << sink.text;
    // A profile of its own, so a LibreOffice the user has open does not take the job.
    const std::string command = "soffice -env:UserInstallation=file://" + folder.string() +
                                "/profile --headless --convert-to txt:Text --outdir " +
                                folder.string() + " " + file.string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> read = Lines(ReadAll(folder / "tree.txt"));
    std::filesystem::remove_all(folder);
    return read;
}

bool HaveLibreOffice() {
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

TEST(RtfExportRead, LibreOfficeReadsBackEveryCellInOrder) {
    if (!HaveLibreOffice()) GTEST_SKIP() << "soffice (package libreoffice-writer-nogui) is missing";
    test::FixtureRows rows = test::SmallTree();
    const std::vector<std::string> read = ReadWithLibreOffice(ExportKind::Rtf, rows);

    std::vector<std::string> expected;  // the converter puts each table cell on its own line
    for (const char* caption : {"大小(字节)", "名称", "总%", "总比列图"})
        expected.push_back(caption);
    for (const auto& row : rows.Rows())
        for (const std::u16string& cell : row.cells) expected.push_back(scan::ToUtf8(cell));
    while (!expected.empty() && expected.back().empty()) expected.pop_back();
    EXPECT_EQ(read, expected);
}

// Each name comes back whole, blanks and all, once the indent of its depth is taken off.
// (Only HTML: LibreOffice turns runs of blanks in RTF from other writers into six-per-em
// spaces on purpose, so there it would measure the reader.)
TEST(HtmlExportRead, LibreOfficeKeepsEveryBlankOfEveryName) {
    if (!HaveLibreOffice()) GTEST_SKIP() << "soffice (package libreoffice-writer-nogui) is missing";
    test::FixtureRows rows = test::BlankNames();
    std::vector<std::string> read = ReadWithLibreOffice(ExportKind::Html, rows);
    for (std::string& line : read)
        while (line.rfind("\xC2\xA0", 0) == 0) line.erase(0, 2);  // the no-break spaces of depth
    for (const auto& row : rows.Rows()) {
        const std::string name = scan::ToUtf8(row.cells[0]);
        EXPECT_NE(std::find(read.begin(), read.end(), name), read.end())
            << testing::PrintToString(name) << " in " << testing::PrintToString(read);
    }
}

}  // namespace
}  // namespace commands
#endif
