// The grid's context commands after a real analysis: shell calls through the seam, the
// largest file, expand and collapse, the row count and the exports of the whole tree.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/ContextMenu.h"
#include "platform/AppError.h"
#include "platform/RegionalTime.h"
#include "shared/CsvReader.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/TempFolder.h"

namespace {

using scan::NodeIndex;
using testing_support::FormFixture;
using testing_support::TempFolder;
using testing_support::Utf8;

// <temp>
//   报告.txt        300
//   a.bin           100
//   b.bin           100
//   收藏\            (files: 深\大.bin 900, 同样.bin 900 — a tie, 大.bin is met first)
//   空\              零.txt 0, 子\ (empty)
class ContextCommands : public FormFixture {
  protected:
    // Builds the tree drawn above in a fresh temp folder and analyses it through the Run button,
    // which reads FPath, so FPath must be set before the click.
    void SetUp() override {
        FormFixture::SetUp();
        temp.File(L"报告.txt", 300);
        temp.File(L"a.bin", 100);
        temp.File(L"b.bin", 100);
        temp.Folder(L"收藏");
        temp.Folder(L"收藏\\深");
        temp.File(L"收藏\\深\\大.bin", 900);
        temp.File(L"收藏\\同样.bin", 900);
        temp.Folder(L"空");
        temp.File(L"空\\零.txt", 0);
        temp.Folder(L"空\\子");
        form->FPath = temp.Path();
        form->BTNRun.PerformClick();
        form->vts.SetSort(
            {scan::GridColumn::Name, true});  // by name, ascending: 深 comes before 同样.bin
        Pump();
    }
    // Finds a row by a linear scan over every node, comparing full paths that end in a backslash,
    // file rows included: Row(L"收藏\深") matches "<temp>\收藏\深\". The analysed folder itself cannot
    // be found this way, so tests use Model().Root() for it. A miss records a non-fatal failure
    // and yields kNoNode, so the test goes on.
    NodeIndex Row(const std::wstring& relative) const {
        const auto& model = form->Model();
        for (NodeIndex n = 0; n < model.Count(); ++n)
            if (form->NodePath(n) == temp.Path() + L"\\" + relative + L"\\") return n;
        ADD_FAILURE() << "no row " << testing::PrintToString(relative);
        return scan::kNoNode;
    }
    void Focus(NodeIndex row) { form->vts.SetFocusedRow(row); }
    // Answers the save dialog with a file beside the temp folder, not inside it, named after the
    // command so each export gets its own file. The file is read whole as raw bytes and deleted
    // before the text is returned.
    std::string Export(UINT command) {
        const std::wstring file = temp.Path() + L"\\..\\export-" + std::to_wstring(command);
        services.saveAnswers = {file};
        form->PmTreeCommand(command);
        const std::string text = testing_support::ReadWholeFile(file);
        std::filesystem::remove(std::filesystem::path(file));
        return text;
    }

    // Holds the analysed tree; SetUp fills it before every test.
    TempFolder temp;
};

// Explorer is started from the Windows folder, never by a name the system would search for.
std::wstring WindowsExplorer() {
    wchar_t windows[MAX_PATH] = {};
    ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    // Gives a full path such as <windows>\explorer.exe, which must equal the program the seam
    // records for command-line calls.
    return std::wstring(windows) + L"\\explorer.exe";
}

// Each case focuses one row, runs one command and expects exactly one recorded shell call. On the
// analysed folder, Open starts Explorer by command line; on a file it uses ShellExecute with the
// main window as owner. Search on a folder searches that folder, and on a file its parent folder,
// t followed by a backslash.
TEST_F(ContextCommands, ShellCommandsActOnTheFocusedRowOnly) {
    const std::wstring t = temp.Path(), explorer = WindowsExplorer();
    // The quoted program path and a space start every expected command line, giving
    // "<windows>\explorer.exe" /e, "<temp>" for kNRM.
    const std::wstring quotedExplorer = L"\"" + explorer + L"\" ";
    const HWND main = form->Handle();
    struct Case {
        std::wstring row;  // "" for the analysed folder's row
        UINT command;
        testing_support::ShellCall call;
    } cases[] = {
        {L"",
         commands::kNRM,
         {L"CommandLine", nullptr, L"", quotedExplorer + L"/e, \"" + t + L"\"", 1, explorer}},
        {L"",
         commands::kNOpen,
         {L"CommandLine", nullptr, L"", quotedExplorer + L"\"" + t + L"\"", 1, explorer}},
        {L"收藏", commands::kNSerch, {L"ShellExecute", nullptr, L"find", t + L"\\收藏\\", 5}},
        {L"收藏",
         commands::kNProperty,
         {L"InvokeIdList", nullptr, L"properties", t + L"\\收藏\\", 0}},
        {L"报告.txt",
         commands::kNRM,
         {L"CommandLine", nullptr, L"", quotedExplorer + L"/e, \"" + t + L"\"", 1, explorer}},
        {L"报告.txt", commands::kNOpen, {L"ShellExecute", main, L"open", t + L"\\报告.txt", 1}},
        {L"报告.txt", commands::kNSerch, {L"ShellExecute", nullptr, L"find", t + L"\\", 5}},
        {L"报告.txt",
         commands::kNProperty,
         {L"InvokeIdList", nullptr, L"properties", t + L"\\报告.txt", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " on " << testing::PrintToString(c.row));
        // An empty row name stands for the root, which Row cannot find by path.
        Focus(c.row.empty() ? form->Model().Root() : Row(c.row));
        // Cleared per case so the count below covers only this command.
        services.shellCalls.clear();
        form->PmTreeCommand(c.command);
        // ASSERT, not EXPECT: with no call recorded, reading element 0 below would run past the
        // end.
        ASSERT_EQ(services.shellCalls.size(), 1u);
        const auto& call = services.shellCalls[0];
        EXPECT_EQ(call.kind, c.call.kind);
        EXPECT_EQ(call.owner, c.call.owner);
        EXPECT_EQ(call.verb, c.call.verb);
        EXPECT_EQ(call.file, c.call.file);
        EXPECT_EQ(call.show, c.call.show);
        EXPECT_EQ(call.program, c.call.program);
    }
    // A right click makes the clicked row the focused one before any menu opens.
    const NodeIndex clicked = Row(L"a.bin");
    // Column 0 is the name column. The click lands 4 pixels inside its right edge at the row's
    // vertical middle, in grid client coordinates packed by MAKELPARAM with x low and y high.
    const RECT cell = form->vts.CellRect(clicked, 0);
    ::SendMessageW(form->vts.Handle(), WM_RBUTTONDOWN, MK_RBUTTON,
                   MAKELPARAM(cell.right - 4, (cell.top + cell.bottom) / 2));
    EXPECT_EQ(form->vts.FocusedRow(), clicked);

    // With no focused row, all four shell commands must be silent: no shell call and no message
    // box.
    services.shellCalls.clear();
    Focus(scan::kNoNode);
    for (UINT command : {commands::kNRM, commands::kNOpen, commands::kNSerch, commands::kNProperty})
        form->PmTreeCommand(command);
    EXPECT_TRUE(services.shellCalls.empty());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ContextCommands, LargestFileOpensCollapsedFoldersAndFocusesTheFirstOfATie) {
    // The tie between the two 900-byte files is settled by the name sort set in SetUp. 深 comes
    // first, so the file inside it is the one met first.
    const NodeIndex big = Row(L"收藏\\深\\大.bin");
    // A precondition: if 收藏 already stood open, the expansion checks below would prove nothing.
    ASSERT_FALSE(form->vts.Expanded(Row(L"收藏")));
    ::SetFocus(form->BTNRun.Handle());
    Focus(form->Model().Root());
    form->PmTreeCommand(commands::kNFindMax);
    EXPECT_EQ(form->vts.FocusedRow(), big);
    EXPECT_EQ(form->vts.SelectedRow(), big);
    EXPECT_TRUE(form->vts.Expanded(Row(L"收藏")));
    EXPECT_TRUE(form->vts.Expanded(Row(L"收藏\\深")));
    EXPECT_EQ(::GetFocus(), form->vts.Handle());
    // The status bar shows the found file's full path, without the trailing backslash that
    // NodePath gives.
    EXPECT_EQ(form->AppStatusBar.Panel().Text(), temp.Path() + L"\\收藏\\深\\大.bin");
    const RECT cell = form->vts.CellRect(big, 0);
    EXPECT_LT(cell.top, cell.bottom) << "the row is on screen";
}

TEST_F(ContextCommands, LargestFileDoesNothingWithoutAFileAboveZeroBytes) {
    // 空 holds only a zero-byte file, 子 holds nothing and 报告.txt is a file row. In each case the
    // command must leave the focus, the keyboard focus and 空's collapsed state untouched.
    for (const wchar_t* row : {L"空", L"空\\子", L"报告.txt"}) {
        const NodeIndex start = Row(row);
        ::SetFocus(form->BTNRun.Handle());
        Focus(start);
        Pump();
        form->PmTreeCommand(commands::kNFindMax);
        EXPECT_EQ(form->vts.FocusedRow(), start) << testing::PrintToString(row);
        EXPECT_EQ(::GetFocus(), form->BTNRun.Handle()) << testing::PrintToString(row);
        EXPECT_FALSE(form->vts.Expanded(Row(L"空"))) << testing::PrintToString(row);
    }
}

TEST_F(ContextCommands, ExpandAndCollapseTheFocusedBranchOrTheWholeTree) {
    // kNExp on 收藏 opens its whole branch, 深 included, but not the sibling 空. kNCollapse on the
    // root closes every level and keeps the focus on the root. With no focused row, kNExp opens
    // the whole tree.
    const NodeIndex root = form->Model().Root(), deep = Row(L"收藏\\深");
    Focus(Row(L"收藏"));
    form->PmTreeCommand(commands::kNExp);
    EXPECT_TRUE(form->vts.Expanded(deep));
    EXPECT_FALSE(form->vts.Expanded(Row(L"空")));
    Focus(root);
    form->PmTreeCommand(commands::kNCollapse);
    EXPECT_FALSE(form->vts.Expanded(root));
    EXPECT_FALSE(form->vts.Expanded(deep));
    EXPECT_EQ(form->vts.FocusedRow(), root);
    Focus(scan::kNoNode);
    form->PmTreeCommand(commands::kNExp);
    EXPECT_TRUE(form->vts.Expanded(Row(L"空")));
    EXPECT_TRUE(form->vts.Expanded(deep));
}

// Uses its own form instead of the fixture. Seven rows are counted: the analysed folder, its three
// files, sub and sub's two files.
TEST(RowCount, CountsTheAnalysedFolderAndEveryRowBelowIt) {
    // Declared first so it is destroyed last, after the form and the temp folder, since locals are
    // destroyed in reverse order.
    testing_support::FakeServices services;
    TempFolder temp;
    for (const wchar_t* file : {L"1.txt", L"2.txt", L"3.txt"}) temp.File(file, 10);
    temp.Folder(L"sub");
    temp.File(L"sub\\4.txt", 10);
    temp.File(L"sub\\5.txt", 10);
    app::FormOptions options;
    options.quitOnClose = false;
    app::TFormSpandle form(std::move(options));
    form.FPath = temp.Path();
    form.BTNRun.PerformClick();
    form.vts.SetFocusedRow(scan::kNoNode);  // the focus plays no part
    form.PmTreeCommand(commands::kNCount);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"7行");
    EXPECT_EQ(services.messages[0].caption, L"统计");
    EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(services.messages[0].owner, form.Handle());
}

// The time an export writes: ISO 8601 in the machine's zone.
std::string ExportedTime(scan::WriteTime time) {
    std::string text;
    scan::AppendLocalIsoTime(text, platform::RegionalTime(), time);
    return text;
}

// A hidden column stays out; the time, hidden too, is carried before the mark all the same.
TEST_F(ContextCommands, TextExportHoldsEveryRowByDepthWithoutTheHiddenColumn) {
    form->TBOptions.PerformClick();
    form->CB2.PerformClick();  // hides column 2, 大小
    const std::string text = Export(commands::kText1);

    // Starts with the UTF-8 byte order mark. The header leaves out the hidden column but keeps the
    // time and mark columns at the end.
    std::string expected =
        "\xEF\xBB\xBF名称\t大小(字节)\t文件夹内%\t文件夹内比列图\t总%"
        "\t总比列图\t占用空间\t修改时间\t标记\r\n";
    const auto& model = form->Model();
    int rows = 0;
    // Walks every node in Next order from the root, collapsed folders included. Each line gets one
    // tab per depth level, the name, the six shown columns, the time and an empty mark, ended by
    // CR LF. The 11 nodes are the root, 报告.txt, a.bin, b.bin, 收藏, 深, 大.bin, 同样.bin, 空, 零.txt and
    // 子.
    for (NodeIndex n = model.Root(); n != scan::kNoNode; n = model.Next(n), ++rows) {
        expected.append(model.Level(n), '\t');
        expected += Utf8(form->vtsGetText(n, scan::GridColumn::Name));
        using scan::GridColumn;
        for (GridColumn column :
             {GridColumn::Bytes, GridColumn::FolderShare, GridColumn::FolderBar,
              GridColumn::TotalShare, GridColumn::TotalBar, GridColumn::SizeOnDisk}) {
            expected += '\t';
            expected += Utf8(form->vtsGetText(n, column));
        }
        expected += '\t' + ExportedTime(model.LastWrite(n));
        expected += "\t\r\n";  // no row of the fixture has a mark
    }
    EXPECT_EQ(rows, 11);  // collapsed folders and all
    EXPECT_EQ(text, expected);
    // 大.bin sits at depth 3 (root 0, 收藏 1, 深 2), so three tabs lead. It shows 100.00% because it
    // holds all of 深's bytes.
    EXPECT_NE(text.find("\t\t\t大.bin\t900\t100.00%"), std::string::npos);
}

TEST_F(ContextCommands, HtmlAndRtfExportsCarryTheCollapsedRowsToo) {
    const std::string html = Export(commands::kHtml1);
    EXPECT_NE(html.find("<caption>Profiler Unit HTML Export</caption>"), std::string::npos);
    EXPECT_NE(html.find("&nbsp;大.bin</td>"), std::string::npos);
    const std::string rtf = Export(commands::kRtf1);
    EXPECT_NE(rtf.find("\\u22823?.bin\\cell"), std::string::npos);  // 大.bin
    // Each export asks for a save target once, in order: html first, then rtf.
    ASSERT_EQ(services.saveRequests.size(), 2u);
    EXPECT_EQ(services.saveRequests[0].defaultExtension, L"html");
    EXPECT_EQ(services.saveRequests[1].defaultExtension, L"rtf");
}

TEST_F(ContextCommands, CsvExportHoldsEveryNodeWithItsFullPathAndTheFixturesTotals) {
    // records[0] is the header and records[1] the analysed folder.
    const auto records = testing_support::ReadCsv(Export(commands::kCsv1));
    ASSERT_EQ(services.saveRequests.size(), 1u);
    EXPECT_EQ(services.saveRequests[0].filter, L"*.csv|*.csv");
    EXPECT_EQ(services.saveRequests[0].defaultExtension, L"csv");
    ASSERT_EQ(records.size(), 12u);  // the header and every node, collapsed folders included
    // The fixture holds 6 files of 2 300 bytes in all and 4 folders.
    EXPECT_EQ(records[1][0], Utf8(temp.Path()));
    // 2300 = 300 + 100 + 100 + 900 + 900 + 0. The four folders are 收藏, 深, 空 and 子, with the root
    // not counted.
    EXPECT_EQ(records[1][3], "2300");
    EXPECT_EQ(records[1][7], "6");
    EXPECT_EQ(records[1][8], "4");
    const std::string deep = Utf8(temp.Path() + L"\\收藏\\深\\大.bin");
    const auto big = std::find_if(records.begin(), records.end(),
                                  [&](const auto& record) { return record[0] == deep; });
    ASSERT_NE(big, records.end());
    const std::string onDisk = std::to_string(form->Model().SizeOnDisk(Row(L"收藏\\深\\大.bin")));
    const std::string time = ExportedTime(form->Model().LastWrite(Row(L"收藏\\深\\大.bin")));
    EXPECT_EQ(time.size(), 19u);
    // 3 is the file's depth. 100.000 is its share of 深, and 39.130 its share of the whole tree:
    // 900 / 2300 = 0.391304.
    EXPECT_EQ(*big, (testing_support::CsvRecord{deep, "大.bin", "3", "900", "900Byte", "100.000",
                                                "39.130", "0", "0", "A", "", onDisk, "", time}));
}

TEST_F(ContextCommands, AnUnwritableTargetIsReportedAndLeavesTheGridAsItWas) {
    const NodeIndex focused = Row(L"收藏");
    Focus(focused);
    const std::wstring target = temp.Path() + L"\\没有这个文件夹\\tree.html";
    services.saveAnswers = {target};
    // The target lies in a folder that does not exist, so the file cannot be created. The handler
    // is called directly and its AppError is caught here.
    try {
        form->Html1Click();
        ADD_FAILURE() << "no error";
    } catch (const platform::AppError& error) {
        // Only the start of the message is fixed; the reason after the colon is not compared.
        const std::wstring start = L"无法写入导出文件“" + target + L"”：";
        EXPECT_EQ(error.Message().substr(0, start.size()), start);
    }
    // A failed export must not touch the grid: the focus stays, 收藏 stays collapsed and the model
    // keeps its 11 nodes.
    EXPECT_EQ(form->vts.FocusedRow(), focused);
    EXPECT_FALSE(form->vts.Expanded(focused));
    EXPECT_EQ(form->Model().Count(), 11u);
}

}  // namespace
