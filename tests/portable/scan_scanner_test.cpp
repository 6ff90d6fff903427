// The scanner on generated trees: totals against a direct count, cancel, depth guard, the
// read states of folders not fully read, start-up, progress and the root rule.
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <system_error>

#include "scan/walk/Scanner.h"
#include "shared/FakeCodePage.h"
#include "shared/GatedReader.h"
#include "shared/ScanTestSupport.h"
#include "testkit/SyntheticReader.h"

namespace scan {
namespace {

using namespace std::chrono_literals;

// One model, bound to the fake GBK code page, and one scanner serve every scan in a test, so a
// later Start runs over the tree a former scan left. The repeated scans below expect each Start to
// replace that tree rather than add to it.
class ScanSynthetic : public ::testing::Test {
  protected:
    // Only the worker count is set; every other option keeps its default.
    static ScanOptions Workers(unsigned workers) {
        ScanOptions options;
        options.workers = workers;
        return options;
    }
    // A failed ASSERT here returns from this helper only, not from the calling test, so the checks
    // after a call still run on whatever the model then holds.
    void Scan(const DirectoryReader& reader, ScanOptions options = {}) {
        ASSERT_TRUE(scanner.Start(u"S:", model, reader, std::move(options)));
        ASSERT_TRUE(scanner.Wait(60s));
    }

    // Every folder the scan did not read to the end says so, and no other: a Complete folder
    // holds all that the reader lists in it. Returns how many are flagged.
    uint64_t ExpectMarksExplainEveryGap(const DirectoryReader& reader) {
        uint64_t flagged = 0;
        for (NodeIndex n = 0; n < model.Count(); ++n) {
            if (!model.IsFolder(n)) continue;
            DirectoryListing listing;
            const std::atomic<bool> go{false};
            // The reference listing asks the reader directly, outside the scanner, with its flag
            // left false, so it holds all that the reader would list for this folder.
            reader.List(test::NodePath(model, n, u'\\'), go, listing);
            if (model.ReadStateOf(n) == ReadState::Complete) {
                EXPECT_EQ(model.ChildCount(n), listing.Count()) << "folder " << n;
            } else {
                // A folder cut short may hold fewer children than the reader lists, but never
                // more; a cancelled folder with none passes, one holding a child the reader lacks
                // does not.
                EXPECT_LE(model.ChildCount(n), listing.Count()) << "folder " << n;
                ++flagged;
            }
        }
        // The scanner's own count and the one in a progress snapshot must both equal the number of
        // folders flagged here.
        EXPECT_EQ(scanner.FoldersNotFullyRead(), flagged);
        EXPECT_EQ(scanner.Progress().foldersNotFullyRead, flagged);
        return flagged;
    }

    // Declared before model, which takes it at construction: members are built in declaration
    // order, so moving this below model would hand the model an unbuilt code page.
    test::FakeGbk gbk;
    TreeModel model{gbk};
    Scanner scanner;
};

// The same model is rescanned for 1, 2 and 8 workers. Count is one above EntriesAdded because the
// root node is not counted as an added entry, as the cancel test below also shows with a count of
// 1 and no entries.
TEST_F(ScanSynthetic, TotalsMatchADirectCountForEveryPoolSize) {
    const SyntheticReader reader(u"S:", {.seed = 7, .depth = 4, .foldersPerFolder = 5});
    const SyntheticReader::Totals expected = reader.Expected();
    for (unsigned workers : {1u, 2u, 8u}) {
        Scan(reader, Workers(workers));
        EXPECT_FALSE(scanner.Cancelled());
        EXPECT_EQ(scanner.EntriesAdded(), expected.entries);
        EXPECT_EQ(model.Count(), expected.entries + 1);
        EXPECT_EQ(static_cast<uint64_t>(model.SizeOf(model.Root())), expected.bytes);
        test::ExpectConsistent(model);
    }
}

TEST_F(ScanSynthetic, KeepsExactTotalsAbove4GiB) {
    // Files of up to 3 GiB each, with skewed off, so a folder's total passes 4 GiB and only a sum
    // wider than 32 bits can hold it. ExpectConsistent returns a total that must equal the
    // reader's byte count.
    const SyntheticReader reader(
        u"S:", {.depth = 2, .foldersPerFolder = 3, .maxFileSize = 3ull << 30, .skewed = false});
    Scan(reader);
    const uint64_t files = test::ExpectConsistent(model);
    EXPECT_EQ(files, reader.Expected().bytes);
    const NodeIndex folder = model.Child(model.Root(), 8);  // files come first: folder_0
    // Child counts in listing order, not display order, so index 8 is folder_0 only while eight
    // files precede it.
    ASSERT_TRUE(model.IsFolder(folder));
    // 4ll << 30 is 4294967296, one above the largest 32-bit unsigned value.
    EXPECT_GT(model.SizeOf(folder), 4ll << 30);
}

TEST_F(ScanSynthetic, ScalesToAMillionNodes) {
    const SyntheticReader reader(u"S:", {.depth = 5, .foldersPerFolder = 10, .filesPerFolder = 9});
    const SyntheticReader::Totals expected = reader.Expected();
    // The ASSERT guards the fixture itself: if these parameters yielded fewer entries, the test
    // would stop here rather than quietly check a smaller tree.
    ASSERT_GT(expected.entries, 1000000u);
    Scan(reader);
    EXPECT_EQ(model.Count(), expected.entries + 1);
    EXPECT_EQ(test::ExpectConsistent(model), expected.bytes);
}

TEST_F(ScanSynthetic, CancelBeforeTheFirstEntryLeavesTheRootAlone) {
    const SyntheticReader inner(u"S:", {});
    test::HookedReader reader(inner);
    // The before hook runs ahead of each listing, so the cancel lands before the root is listed:
    // the root node stays, empty and Cancelled, and counts as the single folder not fully read.
    reader.before = [&](std::u16string_view) { scanner.Cancel(); };
    Scan(reader);
    EXPECT_TRUE(scanner.Cancelled());
    EXPECT_EQ(model.Count(), 1u);
    EXPECT_EQ(model.SizeOf(model.Root()), 0);
    EXPECT_EQ(scanner.EntriesAdded(), 0u);
    EXPECT_EQ(model.ReadStateOf(model.Root()), ReadState::Cancelled);
    EXPECT_EQ(scanner.FoldersNotFullyRead(), 1u);
}

TEST_F(ScanSynthetic, CancelInADeepScanLeavesEveryFolderConsistent) {
    const SyntheticReader inner(u"S:", {.depth = 12, .foldersPerFolder = 2, .filesPerFolder = 3});
    for (unsigned workers : {1u, 4u}) {
        test::HookedReader reader(inner);
        // listed is atomic because, with four workers, the after hook runs on several threads. The
        // cancel comes on the 300th finished listing; a model under a quarter of the expected
        // entries shows most of the tree was never read.
        std::atomic<int> listed{0};
        reader.after = [&](std::u16string_view) {
            if (++listed == 300) scanner.Cancel();
        };
        Scan(reader, Workers(workers));
        EXPECT_TRUE(scanner.Cancelled());
        EXPECT_LT(model.Count(), inner.Expected().entries / 4);
        // Even after a cancel, every node but the root counts as an added entry.
        EXPECT_EQ(scanner.EntriesAdded(), model.Count() - 1u);
        test::ExpectConsistent(model);
        // The gap check lists through inner, not the hooked reader, so its own listings neither
        // raise listed nor call Cancel again.
        EXPECT_GT(ExpectMarksExplainEveryGap(inner), 0u);
    }
}

// One worker walks depth first: when folder_1 waits at the gate, folder_0's branch is read,
// folder_2 and folder_3 are queued. The cancel reaches folder_1 as it is listed.
TEST_F(ScanSynthetic, ACancelMarksTheFolderBeingListedAndThoseQueued) {
    // The root holds two files, then folder_0 to folder_3. folder_0 was read whole, so it has its
    // 2 files and 4 folders, 6 children. folder_1, folder_2 and folder_3 end Cancelled and empty,
    // the 3 flagged folders. The root, whose listing had finished, stays Complete.
    const SyntheticReader inner(u"S:", {.depth = 3, .foldersPerFolder = 4, .filesPerFolder = 2});
    testing_support::GatedReader reader(inner, u"S:\\folder_1\\");
    // WhileGated calls Cancel while folder_1's listing is held at the gate, so the cancel arrives
    // in the middle of that listing.
    testing_support::WhileGated user(reader, [&] { scanner.Cancel(); });
    Scan(reader, Workers(1));
    ASSERT_TRUE(user.Join());
    EXPECT_EQ(ExpectMarksExplainEveryGap(inner), 3u);
    const NodeIndex root = model.Root();
    for (uint32_t i = 0; i < 4; ++i) {
        const NodeIndex folder = model.Child(root, 2 + i);  // after the two files
        EXPECT_EQ(model.ReadStateOf(folder), i == 0 ? ReadState::Complete : ReadState::Cancelled);
        EXPECT_EQ(model.ChildCount(folder), i == 0 ? 6u : 0u);
    }
    EXPECT_EQ(model.ReadStateOf(root), ReadState::Complete);
    test::ExpectConsistent(model);
}

TEST_F(ScanSynthetic, UnreadableFoldersAreFlaggedAndTheScanGoesOn) {
    const SyntheticReader inner(u"S:", {.depth = 2, .foldersPerFolder = 3, .filesPerFolder = 1});
    test::HookedReader reader(inner);
    // Deny takes the path with its final separator, the form the scanner lists by. Each denied
    // folder ends Unreadable while the scan goes on around it.
    reader.Deny(u"S:\\folder_1\\");
    reader.Deny(u"S:\\folder_2\\folder_0\\");
    Scan(reader, Workers(2));
    EXPECT_EQ(ExpectMarksExplainEveryGap(inner), 2u);
    for (NodeIndex n = 0; n < model.Count(); ++n) {
        const std::u16string path = test::NodePath(model, n, u'\\');
        // folder_2 itself stays Complete though its child folder_0 was denied: the read state
        // belongs to one folder and is not passed up to its parents.
        const bool denied = path == u"S:\\folder_1\\" || path == u"S:\\folder_2\\folder_0\\";
        EXPECT_EQ(model.ReadStateOf(n), denied ? ReadState::Unreadable : ReadState::Complete);
    }
}

// A worker that cannot be made (no threads left, say) must not leave a scan that never
// ends, nor workers in a model the caller is about to clear.
TEST_F(ScanSynthetic, AWorkerThatCannotStartStartsNothing) {
    // A first scan fills the model, so the failed start below has a tree it must leave untouched.
    const SyntheticReader reader(u"S:", {.depth = 2});
    Scan(reader);
    const uint32_t before = model.Count();
    std::atomic<int> made{0};
    ScanOptions options = Workers(4);
    // made counts creation attempts: the first two return running threads and the third throws.
    // Start must then wind down the two live workers before any of them lists, report Done and
    // rethrow.
    options.startThread = [&](std::function<void()> body) {
        if (++made == 3)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(body));
    };
    std::atomic<int> listed{0};
    test::HookedReader counting(reader);
    counting.before = [&](std::u16string_view) { ++listed; };
    EXPECT_THROW(scanner.Start(u"S:", model, counting, std::move(options)), std::system_error);
    EXPECT_TRUE(scanner.Done());
    EXPECT_EQ(listed.load(), 0);
    EXPECT_EQ(model.Count(), before);  // the previous tree is untouched
    Scan(reader);                      // and the next scan runs
    EXPECT_EQ(model.Count(), reader.Expected().entries + 1);
}

TEST_F(ScanSynthetic, DepthGuardStopsDescending) {
    const SyntheticReader reader(u"S:", {.depth = 6, .foldersPerFolder = 2, .filesPerFolder = 1});
    ScanOptions options;
    // With maxDepth 3, folders at level 4 are added as rows but never listed. Two folders per
    // folder give 2 × 2 × 2 × 2 = 16 of them, each TooDeep and empty; the files of level-3 folders
    // also sit at level 4, so no node lies deeper.
    options.maxDepth = 3;
    Scan(reader, options);
    unsigned guarded = 0;
    for (NodeIndex n = 0; n < model.Count(); ++n) {
        EXPECT_LE(model.Level(n), 4u);
        if (model.IsFolder(n) && model.Level(n) == 4) {
            EXPECT_EQ(model.ReadStateOf(n), ReadState::TooDeep);
            EXPECT_EQ(model.ChildCount(n), 0u);
            ++guarded;
        }
    }
    EXPECT_EQ(guarded, 16u);
    EXPECT_EQ(ExpectMarksExplainEveryGap(reader), 16u);
}

// Exclusions by name, by a name pattern and by a full path: an excluded folder is a row of
// its own, empty and never listed; an excluded file is not there at all.
TEST_F(ScanSynthetic, ExclusionsLeaveFoldersEmptyAndFilesOut) {
    const SyntheticReader reader(u"S:", {.depth = 3, .foldersPerFolder = 3, .filesPerFolder = 4});
    std::set<std::u16string> listed;
    test::HookedReader hooked(reader);
    std::mutex mutex;
    // The hook may run on several workers at once, hence the mutex around the set; the set is read
    // only after Scan returns.
    hooked.before = [&](std::u16string_view path) {
        std::lock_guard lock(mutex);
        listed.insert(std::u16string(path));
    };
    ScanOptions options;
    // FOLDER_1 matches folder_1 despite its case, *3.dat drops files by name, and the lower-case
    // drive path matches S:\folder_0\folder_2, given without its final separator.
    options.exclusions = NamePattern::OfItems({u"FOLDER_1", u"*3.dat", u"s:\\folder_0\\folder_2"});
    Scan(hooked, options);
    unsigned excluded = 0;
    for (NodeIndex n = 1; n < model.Count(); ++n) {
        const std::u16string path = test::NodePath(model, n, u'\\');
        EXPECT_FALSE(path.ends_with(u"3.dat"));
        const bool named = model.Name(n) == u"folder_1" || path == u"S:\\folder_0\\folder_2\\";
        EXPECT_EQ(model.HasFlag(n, kNodeExcluded), named);
        if (!named) continue;
        ++excluded;
        EXPECT_EQ(model.ChildCount(n), 0u);
        EXPECT_EQ(model.SizeOf(n), 0);
        EXPECT_EQ(listed.count(path), 0u);
    }
    // folder_1 in every entered folder above the last level (the root, two, three), and the path.
    EXPECT_EQ(excluded, 1u + 2u + 3u + 1u);
    // The path exclusion hits only under folder_0: the root's own folder_2 is still listed.
    EXPECT_TRUE(listed.count(u"S:\\folder_2\\"));
    test::ExpectConsistent(model);
}

TEST_F(ScanSynthetic, ProgressShowsTheFolderBeingEnteredAndRefusesASecondStart) {
    // With one folder and one file per folder, the scan adds folder_0, folder_1 and a file in each
    // of the root and both folders: 5 entries, listed in the order checked below.
    const SyntheticReader inner(u"S:", {.depth = 1, .foldersPerFolder = 2, .filesPerFolder = 1});
    test::HookedReader reader(inner);
    // seen needs no lock because a single worker does all the listing.
    std::vector<std::u16string> seen;
    bool secondStart = true;
    reader.before = [&](std::u16string_view path) {
        const ScanProgress progress = scanner.Progress();
        EXPECT_EQ(progress.currentFolder, path);
        EXPECT_FALSE(progress.done);
        seen.push_back(progress.currentFolder);
        // Start is tried again from inside a listing, while the scan runs; once an attempt returns
        // false, the && stops further attempts.
        secondStart = secondStart && scanner.Start(u"S:", model, reader);
    };
    std::promise<void> notified;
    ScanOptions options = Workers(1);
    // std::promise::set_value throws when called a second time, so onDone must run once for this
    // scan.
    options.onDone = [&] { notified.set_value(); };
    Scan(reader, options);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"S:\\", u"S:\\folder_0\\", u"S:\\folder_1\\"}));
    EXPECT_FALSE(secondStart);
    EXPECT_TRUE(scanner.Progress().done);
    EXPECT_EQ(scanner.Progress().entriesAdded, 5u);
    // The callback runs just after Done() turns true, on the last worker.
    EXPECT_EQ(notified.get_future().wait_for(60s), std::future_status::ready);
}

TEST_F(ScanSynthetic, RootIsThePathWithoutItsFinalSeparator) {
    const struct {
        std::u16string path;
        std::u16string name;
    } cases[] = {
        {u"C:\\", u"C:"}, {u"C:", u"C:"}, {u"D:\\Data\\", u"D:\\Data"}, {u"D:\\Data", u"D:\\Data"}};
    for (const auto& c : cases) {
        const SyntheticReader reader(c.name,
                                     {.depth = 1, .foldersPerFolder = 1, .filesPerFolder = 1});
        ASSERT_TRUE(scanner.Start(c.path, model, reader));
        ASSERT_TRUE(scanner.Wait(10s));
        EXPECT_EQ(model.Name(model.Root()), c.name);
        EXPECT_EQ(model.Attributes(model.Root()), kAttributeDirectory);
        // Four nodes: the root, its file, folder_0 and the file inside folder_0.
        EXPECT_EQ(model.Count(), 4u);
    }
}

TEST_F(ScanSynthetic, AnUnreadableRootKeepsItsNode) {
    // The reader is rooted at elsewhere, so it cannot list S:. The root keeps its single node,
    // Unreadable and with size 0, and counts as one folder not fully read.
    const SyntheticReader reader(u"elsewhere", {});
    Scan(reader);
    EXPECT_EQ(model.Count(), 1u);
    EXPECT_EQ(model.ReadStateOf(model.Root()), ReadState::Unreadable);
    EXPECT_EQ(scanner.FoldersNotFullyRead(), 1u);
    EXPECT_EQ(model.SizeOf(model.Root()), 0);
}

// Lists the root as a table of folder kinds; every other folder holds one 7-byte file.
class ReparseReader final : public DirectoryReader {
  public:
    // entered says whether the scanner is expected to descend into a folder of this kind.
    struct Kind {
        const char16_t* name;
        uint32_t attributes;
        uint32_t tag;
        bool entered;
    };
    static constexpr uint32_t kLinked = kAttributeDirectory | kAttributeReparsePoint;
    static constexpr Kind kKinds[] = {
        {u"junction", kLinked, kReparseTagMountPoint, false},
        {u"dir-symlink", kLinked, kReparseTagSymlink, false},
        {u"wine-link", kLinked, 0, false},           // Wine's Linux directory link
        {u"surrogate", kLinked, 0x2000ABCD, false},  // any name-surrogate tag
        {u"cloud", kLinked, 0x9000001A, true},       // placeholder: the data is here
        {u"dedup", kLinked, 0x80000013, true},
        {u"plain", kAttributeDirectory, 0, true},
    };

    char16_t Separator() const override { return u'\\'; }
    // The flag argument is ignored. Any path other than the root lists one file f, so an entered
    // folder gains exactly one child of 7 bytes.
    ListStatus List(std::u16string_view path, const std::atomic<bool>&,
                    DirectoryListing& out) const override {
        if (path != u"R:\\") {
            out.Add(u"f", kAttributeArchive, 7, 0, 7);
            return ListStatus::Complete;
        }
        for (const Kind& k : kKinds) out.Add(k.name, k.attributes, 0, k.tag, 0);
        // A non-folder entry carrying the symlink tag, listed after the kinds so it sits at index
        // std::size(kKinds).
        out.Add(u"file-link", 0x420, 0, kReparseTagSymlink, 0);
        return ListStatus::Complete;
    }
};

TEST_F(ScanSynthetic, EntersOnlyFoldersThatAreNotNameSurrogates) {
    const ReparseReader reader;
    ASSERT_TRUE(scanner.Start(u"R:", model, reader));
    ASSERT_TRUE(scanner.Wait(10s));
    // Child indexes follow listing order, so child i is kKinds[i]. Entered folders get their one
    // file and no LinkNotFollowed flag; the others stay empty and flagged. Three kinds are
    // entered, so the root totals 3 × 7 = 21 bytes.
    uint64_t entered = 0;
    for (uint32_t i = 0; i < std::size(ReparseReader::kKinds); ++i) {
        const ReparseReader::Kind& kind = ReparseReader::kKinds[i];
        const NodeIndex n = model.Child(model.Root(), i);
        EXPECT_EQ(model.ChildCount(n), kind.entered ? 1u : 0u) << i;
        EXPECT_EQ(model.HasFlag(n, kNodeLinkNotFollowed), !kind.entered) << i;
        entered += kind.entered;
    }
    const NodeIndex fileLink = model.Child(model.Root(), std::size(ReparseReader::kKinds));
    // The file carrying the symlink tag gets no LinkNotFollowed flag.
    EXPECT_FALSE(model.HasFlag(fileLink, kNodeLinkNotFollowed));
    EXPECT_EQ(model.SizeOf(model.Root()), static_cast<Size>(7 * entered));
}

}  // namespace
}  // namespace scan
