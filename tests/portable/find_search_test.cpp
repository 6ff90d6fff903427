// 查找 over a finished tree: patterns, expressions, size and date limits at their edges, hard
// links counted once, and (host) the same files Python's fnmatch finds walking the disk.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "scan/model/HardLinks.h"
#include "shared/FakeCodePage.h"
#include "views/FindSearch.h"

namespace views {
namespace {

using scan::NewNode;
using scan::NodeIndex;

// Plain files carry the archive attribute, folders the directory one.
constexpr uint32_t kFile = scan::kAttributeArchive, kFolder = scan::kAttributeDirectory;

// D:\ holding docs\ (a.txt 100 B at time 1000, B.TXT 5000 B at 2000, old.log 1 B unknown time)
// and bin\ (tool.exe 70000 B at 3000, a.txt 100 B at 1500).
class FindSearch : public ::testing::Test {
  protected:
    // AppendChildren returns the first new child's index, so docs + 1 is bin, docs + 2 to docs + 4
    // are a.txt, B.TXT and old.log, and docs + 5 and docs + 6 are tool.exe and bin's a.txt, the
    // indexes the hard-link test uses.
    void SetUp() override {
        const NodeIndex root = model.AddRoot(u"D:", kFolder);
        const NewNode top[] = {{u"docs", kFolder}, {u"bin", kFolder}};
        docs = model.AppendChildren(root, top);
        const NewNode inDocs[] = {{u"a.txt", kFile, 100, 0, 100, 1000},
                                  {u"B.TXT", kFile, 5000, 0, 5000, 2000},
                                  {u"old.log", kFile, 1, 0, 1, scan::kUnknownTime}};
        model.AppendChildren(docs, inDocs);
        // The sums of the children just appended: 100 + 5000 + 1 = 5101 here, 70000 + 100 = 70100
        // for bin below.
        model.AddSize(docs, 5101, 5101);
        const NewNode inBin[] = {{u"tool.exe", kFile, 70000, 0, 70000, 3000},
                                 {u"a.txt", kFile, 100, 0, 100, 1500}};
        model.AppendChildren(docs + 1, inBin);
        model.AddSize(docs + 1, 70100, 70100);
    }
    // Fails the test with the matcher's message when the query is refused. Each match is named by
    // its parent's name and its own, so the two a.txt stay apart in the set.
    std::set<std::u16string> Find(const FindQuery& query, uint64_t* bytes = nullptr) {
        std::wstring error;
        const auto matcher = FindMatcher::Make(query, error);
        EXPECT_TRUE(matcher) << std::string(error.begin(), error.end());
        if (!matcher) return {};
        const FindResult result = FindEntries(model, model.Root(), *matcher);
        std::set<std::u16string> names;
        for (NodeIndex n : result.matches)
            names.insert(std::u16string(model.Name(model.Parent(n))) + u"\\" +
                         std::u16string(model.Name(n)));
        if (bytes) *bytes = result.bytes;
        return names;
    }

    scan::test::FakeGbk codePage;
    scan::TreeModel model{codePage};
    NodeIndex docs = scan::kNoNode;
};

// Minimum bytes is inclusive: 100 keeps a.txt, 101 drops it. From is inclusive (1500 keeps
// bin\a.txt), before is exclusive (1500 drops it), and old.log with its unknown time falls out
// whenever a date limit is set. Case never matters, for patterns (B.TXT) or expressions (re:LOG$).
// A pattern or expression with backslashes is matched against the path. With folders on, d* finds
// docs but not the root, though D: fits it. An empty text finds nothing.
TEST_F(FindSearch, PatternsSizesDatesAndFoldersAsTheUserAsks) {
    using Names = std::set<std::u16string>;
    struct Case {
        const char16_t* text;
        uint64_t minBytes;
        scan::WriteTime from, before;
        bool folders;
        Names expected;
    } cases[] = {
        {u"*.txt", 0, 0, 0, false, {u"docs\\a.txt", u"docs\\B.TXT", u"bin\\a.txt"}},
        {u"*.txt", 100, 0, 0, false, {u"docs\\a.txt", u"docs\\B.TXT", u"bin\\a.txt"}},
        {u"*.txt", 101, 0, 0, false, {u"docs\\B.TXT"}},
        {u"*", 0, 1500, 0, false, {u"docs\\B.TXT", u"bin\\tool.exe", u"bin\\a.txt"}},
        {u"*", 0, 0, 1500, false, {u"docs\\a.txt"}},
        {u"*", 0, 1000, 2001, false, {u"docs\\a.txt", u"docs\\B.TXT", u"bin\\a.txt"}},
        {u"*\\bin\\*", 0, 0, 0, false, {u"bin\\tool.exe", u"bin\\a.txt"}},
        {u"d*", 0, 0, 0, true, {u"D:\\docs"}},
        {u"re:^[ab]\\.txt$", 0, 0, 0, false, {u"docs\\a.txt", u"docs\\B.TXT", u"bin\\a.txt"}},
        {u"re:\\\\bin\\\\", 0, 0, 0, false, {u"bin\\tool.exe", u"bin\\a.txt"}},
        {u"re:LOG$", 0, 0, 0, false, {u"docs\\old.log"}},
        {u"", 0, 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        const std::u16string_view text(c.text);
        // Each UTF-16 unit is narrowed to a char, enough for these ASCII patterns.
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_EQ(Find({c.text, c.minBytes, c.from, c.before, c.folders}), c.expected);
    }
}

// The error quotes the expression without its re: prefix and says where it failed: at the end for
// an unclosed bracket, or by a position counted from one, the ) of 报告)b being the 3rd character.
TEST_F(FindSearch, AnInvalidExpressionIsRefusedWithItsTextAndWhere) {
    std::wstring error;
    EXPECT_FALSE(FindMatcher::Make({u"re:([a-"}, error));
    EXPECT_EQ(error, L"正则表达式无效：([a-（错误在末尾）");
    EXPECT_FALSE(FindMatcher::Make({u"re:报告)b"}, error));
    EXPECT_EQ(error, L"正则表达式无效：报告)b（错误在第 3 个字符）");
}

// With folders matched, docs and bin are found beside the five files, yet the total is 100 + 5000
// + 1 + 70000 + 100 = 75201: each file counts once, not again inside its folder.
TEST_F(FindSearch, LargestFirstAndTheTotalCountsAFileWithTwoNamesOnce) {
    std::wstring error;
    // Folders matched with what lies in them count once.
    const auto both = FindMatcher::Make({u"*", 0, 0, 0, true}, error);
    EXPECT_EQ(FindEntries(model, model.Root(), *both).bytes, 75201u);
    // The two a.txt are one file: its second name counts nothing more.
    model.SetLinkedNames({{docs + 2, 2, docs + 2}, {docs + 6, 2, docs + 2}});
    uint64_t bytes = 0;
    Find({u"*.txt"}, &bytes);
    EXPECT_EQ(bytes, 5000u + 100u);
    const auto matcher = FindMatcher::Make({u"*"}, error);
    const FindResult all = FindEntries(model, model.Root(), *matcher);
    // Without the folders flag only the five files match; tool.exe at 70000 bytes comes first and
    // old.log at 1 byte last.
    ASSERT_EQ(all.matches.size(), 5u);
    EXPECT_EQ(model.Name(all.matches.front()), u"tool.exe");
    EXPECT_EQ(model.Name(all.matches.back()), u"old.log");
}

TEST_F(FindSearch, AStopEndsTheSearchAndSaysSo) {
    std::wstring error;
    const auto matcher = FindMatcher::Make({u"*"}, error);
    // The flag is already set before the call; only the complete flag is checked, not which
    // matches were gathered.
    const std::atomic<bool> stop{true};
    const FindResult result = FindEntries(model, model.Root(), *matcher, &stop);
    EXPECT_FALSE(result.complete);
}

}  // namespace
}  // namespace views

#if !defined(_WIN32)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "scan/model/Utf16.h"
#include "scan/walk/Scanner.h"
#include "shared/CommandOutput.h"
#include "testkit/PosixDirectoryReader.h"

namespace views {
namespace {

namespace fs = std::filesystem;

// What Python's fnmatch finds walking the folder, names compared in uppercase: one relative
// path a line.
std::set<std::string> PythonFinds(const fs::path& root, const std::string& patterns) {
    // Names and patterns are uppercased and fnmatchcase used, so case never matters; patterns
    // split on ; with blanks trimmed and empty ones dropped, as "*.iso; *.ZIP" needs. Root and
    // patterns go to the shell in single quotes.
    const std::string command =
        "python3 -c \"import os,fnmatch,sys\n"
        "pats=[p.strip().upper() for p in sys.argv[2].split(';') if p.strip()]\n"
        "for d,_,fs in os.walk(sys.argv[1]):\n"
        "  for f in fs:\n"
        "    if any(fnmatch.fnmatchcase(f.upper(),p) for p in pats):\n"
        "      print(os.path.relpath(os.path.join(d,f),sys.argv[1]))\" '" +
        root.string() + "' '" + patterns + "'";
    const std::vector<std::string> lines = scan::test::CommandLines(command);
    return {lines.begin(), lines.end()};
}

TEST(FindOnDisk, FindsWhatFnmatchFindsWalkingTheSameFolder) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    // The process id keeps concurrent runs apart; remove_all clears anything already at that path.
    const fs::path root = fs::temp_directory_path() / ("spandle-find-" + std::to_string(getpid()));
    fs::remove_all(root);
    // The names cover no dot, a space, a leading dot, several dots, CJK text and case variants of
    // one stem.
    const char* files[] = {"a.txt",
                           "b.TXT",
                           "c.txt.bak",
                           "no dot",
                           "docs/年度报告.docx",
                           "docs/照片 1.JPG",
                           "docs/x/.hidden.txt",
                           "docs/x/a b.c.d",
                           "zip/Disk.zip",
                           "zip/disk.iso",
                           "zip/disk.rar"};
    for (const char* f : files) {
        const fs::path p = root / fs::u8path(f);
        fs::create_directories(p.parent_path());
        std::ofstream(p) << f;
    }
    scan::test::FakeGbk codePage;
    scan::TreeModel model(codePage);
    const scan::PosixDirectoryReader reader;
    scan::Scanner scanner;
    // The scan of the real folder fills the model; Wait bounds it at 60 seconds.
    ASSERT_TRUE(scanner.Start(scan::FromUtf8(root.string()), model, reader));
    ASSERT_TRUE(scanner.Wait(std::chrono::seconds(60)));
    for (const char* patterns : {"*.txt", "*.iso; *.ZIP", "?.txt", "*报告*", "* *", "*.*.*", "*"}) {
        SCOPED_TRACE(patterns);
        std::wstring error;
        const auto matcher = FindMatcher::Make({scan::FromUtf8(patterns)}, error);
        std::set<std::string> ours;
        // Each path is rebuilt upward with / and stops below the root, to match the relative paths
        // Python prints.
        for (NodeIndex n : FindEntries(model, model.Root(), *matcher).matches) {
            std::u16string path(model.Name(n));
            for (NodeIndex p = model.Parent(n); p != model.Root(); p = model.Parent(p))
                path = std::u16string(model.Name(p)) + u"/" + path;
            ours.insert(scan::ToUtf8(path));
        }
        EXPECT_EQ(ours, PythonFinds(root, patterns));
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace views
#endif
