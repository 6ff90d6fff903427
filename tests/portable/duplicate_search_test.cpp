// The duplicate search over a finished tree and files in memory: which files make groups (the
// second pass separating files alike at both ends), hard links, the cloud, the minimum, files
// that cannot be read, a cancel, the folders' bytes that have a copy elsewhere, and (host) the same
// groups as Python's hashlib finds on disk.
#include <gtest/gtest.h>

#include "scan/model/HardLinks.h"
#include "scan/model/Utf16.h"
#include "shared/FakeCodePage.h"
#include "shared/MemoryFiles.h"
#include "shared/PatternBytes.h"
#include "views/DuplicateFolders.h"
#include "views/DuplicateSearch.h"
#include "views/GridText.h"

namespace views {
namespace {

using scan::NewNode;
using scan::NodeIndex;

constexpr uint32_t kFile = scan::kAttributeArchive, kFolder = scan::kAttributeDirectory;
constexpr size_t kSame = 200 * 1024, kMiddle = kSame + 1, kTail = 100 * 1024, kLinked = 300 * 1024;

using testing_bytes::Changed;
using testing_bytes::Pattern;

// D:\ holding
//   a\ same1 (X), mid1, tail1, linked (one file, also b\linked), cloud (X, offline),
//      bad (X's size, will not open), s1 (5000 B), tiny (100 B), empty, and sub\s2 (as s1)
//   b\ same2 (X), same3 (X), mid2 (as mid1 but for a middle byte), tail2 (as tail1 but for
//      the last byte), linked, tiny2 (as tiny), empty2
//   c\ broken (X's size, fails after its first block)
class DuplicateSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        const NodeIndex root = model.AddRoot(u"D:", kFolder);
        const NewNode top[] = {{u"a", kFolder}, {u"b", kFolder}, {u"c", kFolder}};
        a = model.AppendChildren(root, top);
        const NewNode inA[] = {File(u"same1", kSame),
                               File(u"mid1", kMiddle),
                               File(u"tail1", kTail),
                               File(u"linked", kLinked),
                               File(u"cloud", kSame, scan::kAttributeOffline),
                               File(u"bad", kSame),
                               File(u"s1", 5000),
                               File(u"tiny", 100),
                               File(u"empty", 0),
                               {u"sub", kFolder}};
        const NodeIndex firstA = model.AppendChildren(a, inA);
        const NewNode inSub[] = {File(u"s2", 5000)};
        model.AppendChildren(firstA + 9, inSub);
        const NewNode inB[] = {File(u"same2", kSame),    File(u"same3", kSame),
                               File(u"mid2", kMiddle),   File(u"tail2", kTail),
                               File(u"linked", kLinked), File(u"tiny2", 100),
                               File(u"empty2", 0)};
        const NodeIndex firstB = model.AppendChildren(a + 1, inB);
        const NewNode inC[] = {File(u"broken", kSame)};
        model.AppendChildren(a + 2, inC);
        scan::FileIdLog links;
        links.Add(firstA + 3, 7);
        links.Add(firstB + 4, 7);
        scan::CountLinkedFilesOnce(model, links);

        const std::string x = Pattern(kSame, 'x'), mid = Pattern(kMiddle, 'm'),
                          tail = Pattern(kTail, 't'), s = Pattern(5000, 's');
        files.contents = {{L"D:\\a\\same1", x},
                          {L"D:\\b\\same2", x},
                          {L"D:\\b\\same3", x},
                          {L"D:\\a\\cloud", x},
                          {L"D:\\a\\bad", x},
                          {L"D:\\c\\broken", x},
                          {L"D:\\a\\mid1", mid},
                          {L"D:\\b\\mid2", Changed(mid, kMiddle / 2)},
                          {L"D:\\a\\tail1", tail},
                          {L"D:\\b\\tail2", Changed(tail, kTail - 1)},
                          {L"D:\\a\\linked", Pattern(kLinked, 'l')},
                          {L"D:\\b\\linked", Pattern(kLinked, 'l')},
                          {L"D:\\a\\s1", s},
                          {L"D:\\a\\sub\\s2", s},
                          {L"D:\\a\\tiny", Pattern(100, 'y')},
                          {L"D:\\b\\tiny2", Pattern(100, 'y')},
                          {L"D:\\a\\empty", ""},
                          {L"D:\\b\\empty2", ""}};
        files.forbidden = {L"D:\\a\\cloud"};
        files.unopenable = {L"D:\\a\\bad"};
        files.failingReads = {L"D:\\c\\broken"};
    }
    static NewNode File(std::u16string_view name, uint64_t size, uint32_t more = 0) {
        return {name, kFile | more, size, 0, size, 1000};
    }
    std::vector<std::wstring> Paths(const std::vector<NodeIndex>& nodes) const {
        std::vector<std::wstring> paths;
        for (NodeIndex n : nodes) paths.push_back(StatusText(model, n));
        return paths;
    }
    DuplicateResult Find(uint64_t minBytes, unsigned threads, DuplicateProgress& progress) {
        return FindDuplicates(model, model.Root(), {minBytes, threads, {}}, files, progress);
    }

    scan::test::FakeGbk codePage;
    scan::TreeModel model{codePage};
    platform::test::MemoryFiles files;
    NodeIndex a = scan::kNoNode;
};

using PathList = std::vector<std::wstring>;

TEST_F(DuplicateSearch, GroupsOnlyEqualContentsMostWastedFirstOnAnyNumberOfThreads) {
    for (const unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        DuplicateProgress progress;
        const DuplicateResult found = Find(1000, threads, progress);
        ASSERT_TRUE(found.complete);
        ASSERT_EQ(found.groups.size(), 2u);
        EXPECT_EQ(Paths(found.groups[0].members),
                  (PathList{L"D:\\a\\same1", L"D:\\b\\same2", L"D:\\b\\same3"}));
        EXPECT_EQ(found.groups[0].size, kSame);
        EXPECT_EQ(found.groups[0].WastedBytes(), 2 * kSame);
        EXPECT_EQ(Paths(found.groups[1].members), (PathList{L"D:\\a\\s1", L"D:\\a\\sub\\s2"}));
        EXPECT_EQ(Paths(found.unreadable), (PathList{L"D:\\a\\bad", L"D:\\c\\broken"}));
        EXPECT_EQ(found.inCloud, 1u);
        EXPECT_EQ(progress.bytesRead, progress.bytesToRead);
        EXPECT_EQ(progress.filesRead, progress.filesToRead);
    }
}

TEST_F(DuplicateSearch, ReadsEachFileOnlyAsFarAsItsPassNeeds) {
    DuplicateProgress progress;
    Find(1000, 2, progress);
    const uint64_t edges = 128 * 1024;
    struct Case {
        const wchar_t* path;
        uint64_t bytes;
    } cases[] = {
        {L"D:\\a\\same1", edges + kSame},   // alike at both ends: read whole after
        {L"D:\\a\\mid1", edges + kMiddle},  // the second pass is what tells these apart
        {L"D:\\b\\mid2", edges + kMiddle},
        {L"D:\\a\\tail1", kTail},  // the first pass reads a small file whole, once
        {L"D:\\b\\tail2", kTail},
        {L"D:\\a\\s1", 5000},
        {L"D:\\a\\linked", 0},  // two names of one file: nothing to compare it with
        {L"D:\\b\\linked", 0},
        {L"D:\\a\\tiny", 0},  // below the minimum
        {L"D:\\a\\empty", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(files.BytesReadOf(c.path), c.bytes) << c.path;
}

TEST_F(DuplicateSearch, NeverComparesEmptyFilesWhateverTheMinimum) {
    DuplicateProgress progress;
    const DuplicateResult found = Find(0, 2, progress);
    ASSERT_EQ(found.groups.size(), 3u);
    EXPECT_EQ(Paths(found.groups[2].members), (PathList{L"D:\\a\\tiny", L"D:\\b\\tiny2"}));
}

TEST_F(DuplicateSearch, StoppedGivesNoGroupsAndBlamesNoFile) {
    std::atomic<bool> stop{false};
    files.stopOnFirstRead = &stop;
    DuplicateProgress progress;
    const DuplicateResult found =
        FindDuplicates(model, model.Root(), {1000, 2, {}}, files, progress, &stop);
    EXPECT_FALSE(found.complete);
    EXPECT_TRUE(found.groups.empty());
    EXPECT_TRUE(found.unreadable.empty());
}

TEST_F(DuplicateSearch, FolderBytesCountOnlyCopiesThatHaveOneOutsideTheFolder) {
    DuplicateProgress progress;
    const DuplicateResult found = Find(1000, 2, progress);
    const CopiedBytes copied(model, model.Root(), found.groups);
    const NodeIndex sub = model.Child(a, 9);
    EXPECT_EQ(copied.Of(a), kSame);          // same1; s1 and s2 are both inside a
    EXPECT_EQ(copied.Of(sub), 5000u);        // s2, whose copy s1 is outside sub
    EXPECT_EQ(copied.Of(a + 1), 2 * kSame);  // same2 and same3
    EXPECT_EQ(copied.Of(a + 2), 0u);
    EXPECT_EQ(copied.Of(model.Root()), 0u);  // every copy is inside the analysed folder
    EXPECT_EQ(copied.Of(found.groups[0].members[0]), found.groups[0].size) << "a copy itself";
}

}  // namespace
}  // namespace views

#if !defined(_WIN32)
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "scan/walk/Scanner.h"
#include "shared/CommandOutput.h"
#include "testkit/PosixDirectoryReader.h"

namespace views {
namespace {

namespace fs = std::filesystem;
using Groups = std::set<std::set<std::string>>;

// The groups Python finds: non-empty files of at least minBytes, one name per inode, grouped by
// size and SHA-256; one group a line, its relative paths joined by '|'.
Groups PythonGroups(const fs::path& root, uint64_t minBytes) {
    const std::string command =
        "python3 -c \"import os,sys,hashlib,collections\n"
        "seen=set(); groups=collections.defaultdict(list)\n"
        "for d,_,fs in os.walk(sys.argv[1]):\n"
        "  for f in fs:\n"
        "    p=os.path.join(d,f); st=os.lstat(p)\n"
        "    if st.st_size<max(int(sys.argv[2]),1) or st.st_ino in seen: continue\n"
        "    seen.add(st.st_ino)\n"
        "    groups[(st.st_size,hashlib.sha256(open(p,'rb').read()).hexdigest())].append(\n"
        "      os.path.relpath(p,sys.argv[1]))\n"
        "for g in groups.values():\n"
        "  if len(g)>1: print('|'.join(g))\" '" +
        root.string() + "' " + std::to_string(minBytes);
    Groups groups;
    for (const std::string& text : scan::test::CommandLines(command)) {
        std::set<std::string> group;
        for (size_t start = 0, bar; start <= text.size(); start = bar + 1) {
            bar = std::min(text.find('|', start), text.size());
            group.insert(text.substr(start, bar - start));
        }
        groups.insert(group);
    }
    return groups;
}

TEST(DuplicatesOnDisk, FindsTheGroupsHashlibFindsInTheSameFolder) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const fs::path root = fs::temp_directory_path() / ("spandle-dups-" + std::to_string(getpid()));
    fs::remove_all(root);
    const std::string x = Pattern(300000, 'x'), mid = Pattern(300000, 'm');
    const std::pair<const char*, std::string> files[] = {
        {"a/x", x},
        {"b/x 副本", x},
        {"b/c/x", x},
        {"a/mid", mid},
        {"b/mid", Changed(mid, mid.size() / 2)},
        {"a/tail", Pattern(2000, 't')},
        {"b/tail", Changed(Pattern(2000, 't'), 1999)},
        {"a/small", Pattern(2000, 's')},
        {"b/c/small", Pattern(2000, 's')},
        {"a/tiny", "abc"},
        {"b/tiny", "abc"},
        {"a/empty", ""},
        {"b/empty", ""},
        {"a/linked", Pattern(5000, 'l')},
    };
    for (const auto& [name, bytes] : files) {
        const fs::path p = root / fs::u8path(name);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    fs::create_hard_link(root / "a/linked", root / "b/c/linked");
    scan::test::FakeGbk codePage;
    scan::TreeModel model(codePage);
    const scan::PosixDirectoryReader reader;
    scan::Scanner scanner;
    ASSERT_TRUE(scanner.Start(scan::FromUtf8(root.string()), model, reader));
    ASSERT_TRUE(scanner.Wait(std::chrono::seconds(60)));
    // The files' bytes from the disk, by the paths the search asks for.
    platform::test::MemoryFiles onDisk;
    const std::wstring top = StatusText(model, model.Root()) + L'\\';
    for (NodeIndex n = 1; n < model.Count(); ++n) {
        if (model.IsFolder(n)) continue;
        std::wstring relative = StatusText(model, n).substr(top.size());
        std::replace(relative.begin(), relative.end(), L'\\', L'/');
        std::ifstream in(root / fs::u8path(scan::ToUtf8(scan::ToUtf16(relative))),
                         std::ios::binary);
        onDisk.contents[StatusText(model, n)].assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const uint64_t minBytes : {0u, 2000u, 2001u}) {
        SCOPED_TRACE(minBytes);
        DuplicateProgress progress;
        Groups ours;
        for (const DuplicateGroup& group :
             FindDuplicates(model, model.Root(), {minBytes, 2, {}}, onDisk, progress).groups) {
            std::set<std::string> paths;
            for (const NodeIndex n : group.members) {
                std::u16string relative = scan::ToUtf16(StatusText(model, n).substr(top.size()));
                std::replace(relative.begin(), relative.end(), u'\\', u'/');
                paths.insert(scan::ToUtf8(relative));
            }
            ours.insert(paths);
        }
        EXPECT_EQ(ours, PythonGroups(root, minBytes));
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace views
#endif
