// The save step of the exports through the real file system: dialog settings, the file as
// rendered, a cancelled dialog and a file that cannot be written.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "app/FormSpandle.h"
#include "commands/SaveExport.h"
#include "platform/AppError.h"
#include "platform/Win32Owners.h"
#include "portable/export_fixture.h"
#include "support/FakeServices.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadWholeFile;

using commands::ExportKind;
using testing_support::FakeServices;
using testing_support::TempFolder;

// Runs SaveExport with no owner window and returns the message of the AppError it throws. If it
// returns normally, it returns a marker text instead, so a caller can compare messages without its
// own try block. Any other exception type passes through to the test.
std::wstring ErrorOf(ExportKind kind, commands::ExportRows& rows) {
    try {
        commands::SaveExport(nullptr, kind, rows);
    } catch (const platform::AppError& error) {
        return error.Message();
    }
    return L"(no error)";
}

TEST(SaveExport, AsksForItsFileTypeAndReplacesTheFileWithTheRendering) {
    const struct {
        ExportKind kind;
        const wchar_t *filter, *extension;
    } cases[] = {{ExportKind::Html, L"*.html|*.html", L"html"},
                 {ExportKind::Rtf, L"*.rtf|*.rtf", L"rtf"},
                 {ExportKind::Text, L"*.txt|*.txt", L"txt"}};
    for (const auto& c : cases) {
        FakeServices services;
        TempFolder temp;
        // The target already holds 3000000 bytes, far more than any rendering. The equality check
        // below therefore passes only if saving replaces the old content rather than overwriting
        // its start and leaving a tail.
        const std::wstring target = temp.File(L"导出.out", 3000000);  // longer than the export
        // Each queued answer is what one save dialog returns, so one answer allows exactly one
        // dialog.
        services.saveAnswers = {target};
        auto rows = commands::test::SmallTree();
        commands::SaveExport(nullptr, c.kind, rows);

        ASSERT_EQ(services.saveRequests.size(), 1u);
        EXPECT_EQ(services.saveRequests[0].filter, c.filter);
        EXPECT_EQ(services.saveRequests[0].defaultExtension, c.extension);
        EXPECT_EQ(services.saveRequests[0].filterIndex, 0);
        // The expected text is rendered from a second, identical tree, because the rows handed to
        // SaveExport may already have been read.
        auto again = commands::test::SmallTree();
        commands::test::StringSink expected;
        ASSERT_TRUE(commands::RenderExport(c.kind, again, expected));
        EXPECT_EQ(ReadWholeFile(target), expected.text);
        EXPECT_TRUE(services.messages.empty());
    }
}

TEST(SaveExport, ACancelledDialogWritesNothingAndReadsNoRow) {
    FakeServices services;
    TempFolder temp;
    // An empty answer plays the user cancelling the dialog.
    services.saveAnswers = {std::nullopt};
    // Three rows are offered; Left() still being 3 afterwards shows that no row was taken.
    commands::test::RepeatedRows rows({{scan::GridColumn::Name, u"名称"}}, {0, {u"x"}}, 3);
    commands::SaveExport(nullptr, ExportKind::Text, rows);
    EXPECT_EQ(services.saveRequests.size(), 1u);
    EXPECT_EQ(rows.Left(), 3u);
    EXPECT_TRUE(services.messages.empty());
    // Not even an empty or partial file may appear in the folder.
    EXPECT_TRUE(testing_support::EntriesOf(temp.Path()).empty());
}

// A full disk part way is tested with the other kinds of file in full_disk_test.cpp.
TEST(SaveExport, AFileThatCannotBeWrittenNamesItselfAndTheSystemsReasonAndLeavesNothing) {
    FakeServices services;
    TempFolder temp;
    // Two targets that cannot be opened for writing: a file inside a folder that does not exist,
    // and the path of an existing folder itself.
    const std::wstring missingFolder = temp.Path() + L"\\没有\\tree.html";
    const std::wstring aFolder = temp.Folder(L"已有文件夹");
    for (const std::wstring& target : {missingFolder, aFolder}) {
        services.saveAnswers = {target};
        auto rows = commands::test::SmallTree();
        const std::wstring error = ErrorOf(ExportKind::Html, rows);
        // The message must start with this fixed text and the quoted target; whatever follows is
        // taken as the system's reason.
        const std::wstring start = L"无法写入导出文件“" + target + L"”：";
        ASSERT_EQ(error.substr(0, start.size()), start);
        const std::wstring reason = error.substr(start.size());
        EXPECT_FALSE(reason.empty()) << target;
        // find_last_of with "\r\n" matches either character anywhere, so this rejects a reason
        // that ends in, or contains, a line break.
        EXPECT_EQ(reason.find_last_of(L"\r\n"), std::wstring::npos);
    }
    // The failed save creates neither the missing folder nor any file, so the only entry left is
    // the folder made above.
    EXPECT_FALSE(PathExists(missingFolder));
    EXPECT_EQ(testing_support::EntriesOf(temp.Path()), std::vector<std::wstring>{L"已有文件夹"});
}

}  // namespace
