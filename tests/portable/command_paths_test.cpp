/*
 * Checks how a tree row's path becomes shell requests. DirectoryPart cuts a path to its folder,
 * ExplorerProgram places explorer.exe in the Windows folder, and the four request builders choose
 * the call kind, verb, text and program by command and by whether the row is a folder. Row paths
 * end in a separator, files included.
 */
#include <gtest/gtest.h>

#include "commands/CommandPaths.h"

namespace commands {
namespace {

// DirectoryPart drops what follows the last separator and that separator too, unless it starts the
// path or follows a drive colon or another separator. Without any separator only a drive prefix
// remains, so "C:a.txt" gives "C:" and "name" gives nothing.
TEST(DirectoryPart, KeepsTheSeparatorOnlyAfterADriveOrAnotherSeparator) {
    const struct {
        const wchar_t* path;
        const wchar_t* directory;
    } cases[] = {
        {L"C:\\Data\\Music\\", L"C:\\Data\\Music"},
        {L"C:\\Data\\Music\\song.mp3", L"C:\\Data\\Music"},
        {L"C:\\", L"C:\\"},
        {L"C:\\song.mp3", L"C:\\"},
        {L"C:", L"C:"},
        {L"C:a.txt", L"C:"},
        {L"\\", L"\\"},
        {L"\\\\server\\share\\", L"\\\\server\\share"},
        {L"a\\\\", L"a\\\\"},
        {L"name", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
}

constexpr wchar_t kWindows[] = L"C:\\Windows";
constexpr wchar_t kExplorer[] = L"C:\\Windows\\explorer.exe";

// Builds an explorer.exe command line: the program's path in quotes, then the arguments, with
// kExplorer as the program. The false and 1 are the values every such request here carries.
ShellRequest Explorer(const std::wstring& arguments) {
    return {ShellKind::CommandLine,
            false,
            L"",
            L"\"C:\\Windows\\explorer.exe\" " + arguments,
            1,
            kExplorer};
}

// A file row opens through ShellExecute with its trailing separator dropped and searches in its
// folder. A folder row opens in Explorer, and the /e request shows the folder itself or the file's
// folder. Paths given to Explorer lose their final separator and are quoted, except a bare drive
// root.
TEST(ShellRequests, FollowTheRowKindForEveryCommand) {
    using K = ShellKind;
    const struct {
        const wchar_t* nodePath;
        bool folder;
        ShellRequest explorer, open, search, properties;
    } cases[] = {
        {L"C:\\Data\\Music\\",
         true,
         Explorer(L"/e, \"C:\\Data\\Music\""),
         Explorer(L"\"C:\\Data\\Music\""),
         {K::ShellExecute, false, L"find", L"C:\\Data\\Music\\", 5},
         {K::InvokeIdList, false, L"properties", L"C:\\Data\\Music\\", 0}},
        {L"C:\\Data\\Music\\song.mp3\\",
         false,
         Explorer(L"/e, \"C:\\Data\\Music\""),
         {K::ShellExecute, true, L"open", L"C:\\Data\\Music\\song.mp3", 1},
         {K::ShellExecute, false, L"find", L"C:\\Data\\Music\\", 5},
         {K::InvokeIdList, false, L"properties", L"C:\\Data\\Music\\song.mp3", 0}},
        {L"C:\\song.mp3\\",
         false,  // the drive root stays bare: "C:\" would end in \"
         Explorer(L"/e, C:\\"),
         {K::ShellExecute, true, L"open", L"C:\\song.mp3", 1},
         {K::ShellExecute, false, L"find", L"C:\\", 5},
         {K::InvokeIdList, false, L"properties", L"C:\\song.mp3", 0}},
        {L"C:\\",
         true,  // the row of an analysed drive
         Explorer(L"/e, C:\\"),
         Explorer(L"C:\\"),
         {K::ShellExecute, false, L"find", L"C:\\", 5},
         {K::InvokeIdList, false, L"properties", L"C:\\", 0}},
        {L"C:\\Data\\",
         true,  // the row of an analysed folder
         Explorer(L"/e, \"C:\\Data\""),
         Explorer(L"\"C:\\Data\""),
         {K::ShellExecute, false, L"find", L"C:\\Data\\", 5},
         {K::InvokeIdList, false, L"properties", L"C:\\Data\\", 0}},
        {L"D:\\My Music\\a b.mp3\\",
         false,
         Explorer(L"/e, \"D:\\My Music\""),
         {K::ShellExecute, true, L"open", L"D:\\My Music\\a b.mp3", 1},
         {K::ShellExecute, false, L"find", L"D:\\My Music\\", 5},
         {K::InvokeIdList, false, L"properties", L"D:\\My Music\\a b.mp3", 0}},
        {L"D:\\a,b\\",
         true,  // Explorer splits its arguments at commas: quoted, a,b stays one folder
         Explorer(L"/e, \"D:\\a,b\""),
         Explorer(L"\"D:\\a,b\""),
         {K::ShellExecute, false, L"find", L"D:\\a,b\\", 5},
         {K::InvokeIdList, false, L"properties", L"D:\\a,b\\", 0}},
        {L"D:\\x,y z\\Tom & Jerry\\100%\\%PATH%\\f.txt\\",
         false,  // no shell reads the line: & and % stay as they are
         Explorer(L"/e, \"D:\\x,y z\\Tom & Jerry\\100%\\%PATH%\""),
         {K::ShellExecute, true, L"open", L"D:\\x,y z\\Tom & Jerry\\100%\\%PATH%\\f.txt", 1},
         {K::ShellExecute, false, L"find", L"D:\\x,y z\\Tom & Jerry\\100%\\%PATH%\\", 5},
         {K::InvokeIdList, false, L"properties", L"D:\\x,y z\\Tom & Jerry\\100%\\%PATH%\\f.txt",
          0}},
        {L"\\\\server\\share,1\\",
         true,  // a share's root has no final "\" before the quote
         Explorer(L"/e, \"\\\\server\\share,1\""),
         Explorer(L"\"\\\\server\\share,1\""),
         {K::ShellExecute, false, L"find", L"\\\\server\\share,1\\", 5},
         {K::InvokeIdList, false, L"properties", L"\\\\server\\share,1\\", 0}},
    };
    // ExplorerRequest and OpenRequest take the Windows folder to name explorer.exe; the search and
    // properties requests need only the row.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.folder ? "folder " : "file ") << c.nodePath);
        EXPECT_EQ(ExplorerRequest(c.nodePath, c.folder, kWindows), c.explorer);
        EXPECT_EQ(OpenRequest(c.nodePath, c.folder, kWindows), c.open);
        EXPECT_EQ(SearchRequest(c.nodePath, c.folder), c.search);
        EXPECT_EQ(PropertiesRequest(c.nodePath, c.folder), c.properties);
    }
}

// ExplorerProgram adds a separator only when the folder lacks one, so "C:\" gives
// "C:\explorer.exe". An empty folder gives an empty program rather than a bare name.
TEST(ExplorerProgram, IsAnAbsolutePathInTheWindowsFolderOrNothing) {
    EXPECT_EQ(ExplorerProgram(L"C:\\Windows"), kExplorer);
    EXPECT_EQ(ExplorerProgram(L"C:\\"), L"C:\\explorer.exe");
    EXPECT_EQ(ExplorerProgram(L""), L"") << "never a bare name the system would search for";
    EXPECT_EQ(ExplorerRequest(L"C:\\Data\\", true, L"").program, L"");
}

}  // namespace
}  // namespace commands
