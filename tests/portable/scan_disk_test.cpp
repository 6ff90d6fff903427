// The scanner with the POSIX reader on a real folder tree (host only): totals and last-write
// times against an independent walk, links, names outside the code page, folders that vanish
// or are denied.
#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

#include "scan/model/Utf16.h"
#include "scan/walk/Scanner.h"
#include "shared/FakeCodePage.h"
#include "shared/ScanTestSupport.h"
#include "shared/TimedEntries.h"
#include "testkit/PosixDirectoryReader.h"

namespace scan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct FixtureFile {
    const char* path;  // relative; ending in "/" makes a folder
    size_t size;
};

// 0-byte files, empty folders, nesting and names outside code page 936.
constexpr FixtureFile kFixture[] = {
    {"empty/", 0},         {"zero.bin", 0},   {"a/one.txt", 1},           {"a/b/c/deep.bin", 5000},
    {"a/b/zero", 0},       {"a/b/d/", 0},     {"Кириллица/файл.txt", 33}, {"العربية/ملف", 44},
    {"emoji 😀/🎉.png", 55}, {"中文/文件", 66}, {"victim/inner/x", 700},    {".hidden", 9}};

class ScanDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name joins the process id and the test name, so tests and test processes running at
        // once never share a tree.
        root = fs::temp_directory_path() /
               ("spandle-scan-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears any tree left under the same name by an earlier run before building a new one.
        fs::remove_all(root);
        for (const FixtureFile& f : kFixture) {
            const fs::path p = root / fs::u8path(f.path);
            if (std::string_view(f.path).ends_with('/')) {
                fs::create_directories(p);
                continue;
            }
            // Files are listed without their folders, so each file's parents are made first;
            // "a/b/c/deep.bin" creates a, a/b and a/b/c.
            fs::create_directories(p.parent_path());
            // Writes f.size bytes of 'x', so each file's length on disk is the number in kFixture,
            // and 0 gives an empty file.
            std::ofstream(p, std::ios::binary) << std::string(f.size, 'x');
        }
        // Links to an ancestor and to a file: listed, never entered or counted.
        fs::create_directory_symlink("..", root / "a/b/up");
        fs::create_symlink("../zero.bin", root / "a/to-file");
    }
    void TearDown() override {
        // Gives the owner full rights on the root again so remove_all can list and delete it.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    // Starts a scan of root with the given worker count and waits up to 30 seconds for it to end.
    void Scan(const DirectoryReader& reader, unsigned workers = 0) {
        ScanOptions options;
        options.workers = workers;
        ASSERT_TRUE(scanner.Start(FromUtf8(root.string()), model, reader, options));
        ASSERT_TRUE(scanner.Wait(30s));
    }

    // Every folder's total and the entry count, from a walk that does not follow links.
    struct Walked {
        std::map<std::u16string, uint64_t> folderTotals;
        uint64_t entries = 0;
    };
    // recursive_directory_iterator does not follow folder links by default, so links count as
    // entries but are never entered; keys end in "/" to match the folder paths from NodePath.
    Walked Walk() const {
        Walked w;
        // The iterator never yields the root itself, so its total is seeded here.
        w.folderTotals[FromUtf8(root.string()) + u"/"] = 0;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            ++w.entries;
            if (e.is_symlink()) continue;
            // Adding 0 makes sure empty folders such as "empty" and "a/b/d" still get a key, with
            // a total of 0.
            if (e.is_directory()) w.folderTotals[FromUtf8(e.path().string()) + u"/"] += 0;
            // is_regular_file follows links, which is why links are skipped above; otherwise
            // a/to-file would add zero.bin's size again.
            if (!e.is_regular_file()) continue;
            // Adds the file's size to every ancestor up to the root; a/b/c/deep.bin adds 5000 to
            // a/b/c, a/b, a and the root.
            for (fs::path p = e.path().parent_path();; p = p.parent_path()) {
                w.folderTotals[FromUtf8(p.string()) + u"/"] += e.file_size();
                if (p == root) break;
            }
        }
        return w;
    }

    // Folder totals from the model, keyed by the same paths as Walk; unfollowed links are left
    // out, as Walk leaves them out.
    std::map<std::u16string, uint64_t> ScannedFolderTotals() const {
        std::map<std::u16string, uint64_t> totals;
        for (NodeIndex n = 0; n < model.Count(); ++n) {
            if (model.IsFolder(n) && !model.HasFlag(n, kNodeLinkNotFollowed)) {
                totals[test::NodePath(model, n, u'/')] = static_cast<uint64_t>(model.SizeOf(n));
            }
        }
        return totals;
    }

    // Looks at every node in turn; folder paths lose their trailing '/' before they are compared.
    // Returns kNoNode when no node matches.
    NodeIndex Find(std::string_view relative) const {
        const std::u16string path = FromUtf8((root / fs::u8path(relative)).string());
        for (NodeIndex n = 0; n < model.Count(); ++n) {
            std::u16string p = test::NodePath(model, n, u'/');
            if (model.IsFolder(n)) p.pop_back();
            if (p == path) return n;
        }
        return kNoNode;
    }

    fs::path root;
    test::FakeGbk gbk;
    TreeModel model{gbk};
    Scanner scanner;
    PosixDirectoryReader posix;
};

TEST_F(ScanDisk, TotalsMatchAnIndependentWalk) {
    const Walked expected = Walk();
    // The same model is scanned twice, with 1 and with 3 workers, against one expected walk.
    for (unsigned workers : {1u, 3u}) {
        Scan(posix, workers);
        EXPECT_EQ(scanner.EntriesAdded(), expected.entries);
        EXPECT_EQ(ScannedFolderTotals(), expected.folderTotals);
        test::ExpectConsistent(model);
    }
    // 5908, the sum of every non-empty fixture file; the links add nothing.
    EXPECT_EQ(model.SizeOf(model.Root()), 5000 + 1 + 33 + 44 + 55 + 66 + 700 + 9);
    const NodeIndex emoji = Find("emoji 😀/🎉.png");
    ASSERT_NE(emoji, kNoNode);
    EXPECT_EQ(model.SizeOf(emoji), 55);
    EXPECT_EQ(model.ChildCount(Find("empty")), 0u);
}

TEST_F(ScanDisk, LinksAreListedButNotEntered) {
    Scan(posix);
    const NodeIndex up = Find("a/b/up");
    ASSERT_NE(up, kNoNode);
    EXPECT_TRUE(model.IsFolder(up));
    EXPECT_TRUE(model.HasFlag(up, kNodeLinkNotFollowed));
    EXPECT_EQ(model.ChildCount(up), 0u);
    EXPECT_EQ(model.SizeOf(up), 0);
    const NodeIndex toFile = Find("a/to-file");
    ASSERT_NE(toFile, kNoNode);
    EXPECT_FALSE(model.IsFolder(toFile));
    EXPECT_EQ(model.SizeOf(toFile), 0);
}

// The root lists victim, and victim is then deleted before it is entered; a/b is refused by the
// reader.
TEST_F(ScanDisk, AFolderThatVanishesOrIsDeniedKeepsAnEmptyNode) {
    test::HookedReader reader(posix);
    const std::u16string rootPath = FromUtf8(root.string()) + u"/";
    // Listed with the root, removed before it is entered.
    reader.after = [&](std::u16string_view path) {
        if (path == rootPath) fs::remove_all(root / "victim");
    };
    reader.Deny(rootPath + u"a/b/");
    Scan(reader, 2);
    for (const char* gone : {"victim", "a/b"}) {
        const NodeIndex n = Find(gone);
        ASSERT_NE(n, kNoNode) << gone;
        EXPECT_EQ(model.ReadStateOf(n), ReadState::Unreadable) << gone;
        EXPECT_EQ(model.ChildCount(n), 0u) << gone;
        EXPECT_EQ(model.SizeOf(n), 0) << gone;
    }
    EXPECT_EQ(model.ReadStateOf(Find("a")), ReadState::Complete);
    EXPECT_EQ(model.SizeOf(Find("a")), 1);
    // The root loses victim's 700 and a/b's 5000, and a keeps only one.txt's 1 byte.
    EXPECT_EQ(model.SizeOf(model.Root()), 1 + 33 + 44 + 55 + 66 + 9);
    test::ExpectConsistent(model);
}

// lstat reads a link's own time, not its target's; only whole seconds are kept.
WriteTime FileSystemTime(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return WriteTimeFromUnix(st.st_mtim.tv_sec);
}

TEST_F(ScanDisk, LastWriteTimesAreTheFileSystemsAndAFolderHasTheNewestBelowIt) {
    using testing_support::kTimedEntries;
    for (const auto& t : kTimedEntries) {
        const fs::path p = root / t.path;
        if (!t.IsFile()) continue;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "t";
    }
    for (const auto& t : kTimedEntries) {
        // Sets the access and write times to the same second; AT_SYMLINK_NOFOLLOW changes a link
        // itself rather than its target.
        const timespec both[2] = {{UnixFromCivil(t.time), 0}, {UnixFromCivil(t.time), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (root / t.path).c_str(), both, AT_SYMLINK_NOFOLLOW), 0)
            << t.path;
    }
    Scan(posix);
    // What the file system says, each folder's newest worked out from it on its own.
    std::map<std::u16string, WriteTime> own, newest;
    // The root is not yielded by the iterator, so its own time seeds both maps.
    own[FromUtf8(root.string())] = newest[FromUtf8(root.string())] = FileSystemTime(root);
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const WriteTime time = FileSystemTime(e.path());
        own[FromUtf8(e.path().string())] = time;
        // Each entry's time raises the newest time of the entry itself and of every ancestor up to
        // the root.
        for (fs::path p = e.path();; p = p.parent_path()) {
            WriteTime& n = newest[FromUtf8(p.string())];
            n = std::max(n, time);
            if (p == root) break;
        }
    }
    // own holds one key per path on disk plus the root, so equal sizes mean exactly one node per
    // entry.
    ASSERT_EQ(own.size(), model.Count());
    for (NodeIndex n = 0; n < model.Count(); ++n) {
        std::u16string path = test::NodePath(model, n, u'/');
        if (model.IsFolder(n)) path.pop_back();
        ASSERT_EQ(own.count(path), 1u) << ToUtf8(path);
        EXPECT_EQ(model.OwnLastWrite(n), own[path]) << ToUtf8(path);
        const bool entered = model.IsFolder(n) && !model.HasFlag(n, kNodeLinkNotFollowed);
        // Only a folder that was entered takes the newest time below it; files and unfollowed
        // links keep their own time.
        EXPECT_EQ(model.LastWrite(n), entered ? newest[path] : own[path]) << ToUtf8(path);
    }
    // The file system held what was set: the times are those, or unknown where they cannot be.
    for (const auto& t : kTimedEntries) {
        // An empty path stands for the root.
        const NodeIndex n = *t.path ? Find(t.path) : model.Root();
        ASSERT_NE(n, kNoNode) << t.path;
        // A time the file system cannot hold is expected to read back as unknown.
        if (!t.holdable) {
            EXPECT_EQ(model.OwnLastWrite(n), kUnknownTime) << t.path;
            continue;
        }
        EXPECT_EQ(CivilFromUnix(UnixSeconds(model.OwnLastWrite(n))), t.time) << t.path;
    }
    const WriteTime newestSet = WriteTimeFromUnix(UnixFromCivil(testing_support::kNewestTimed));
    EXPECT_EQ(model.LastWrite(model.Root()), newestSet);
    EXPECT_EQ(model.LastWrite(Find("times")), newestSet);
    EXPECT_EQ(model.LastWrite(Find("times/old")),
              WriteTimeFromUnix(UnixFromCivil(testing_support::kNewestInOld)));
}

TEST_F(ScanDisk, AccessDeniedBesideReadableSiblings) {
    // Permission bits do not stop root, so the denial could not be seen.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    fs::permissions(root / "a", fs::perms::none);
    Scan(posix);
    EXPECT_EQ(model.ReadStateOf(Find("a")), ReadState::Unreadable);
    EXPECT_EQ(model.SizeOf(Find("中文")), 66);
    // Restores a's rights so that TearDown can remove it.
    fs::permissions(root / "a", fs::perms::owner_all);
}

}  // namespace
}  // namespace scan
#endif
