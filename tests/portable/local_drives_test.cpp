// Every fixed drive in one analysis: which drives are taken and how they are captioned, which
// are read at once, the tree under 此电脑 with its totals, and the paths of its rows.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

#include "scan/model/Attributes.h"
#include "scan/model/Utf16.h"
#include "shared/FakeCodePage.h"
#include "views/FindSearch.h"
#include "views/GridText.h"
#include "views/LocalDrives.h"

namespace views {
namespace {

using scan::NodeIndex;

struct FakeDrive {
    unsigned type = 3;  // DRIVE_FIXED
    std::optional<platform::VolumeName> name;
    std::vector<uint32_t> disks;
};

// Answers every volume query from the drives map, keyed by the first character of the root.
// Clusters and Space always answer nothing.
class FakeVolumes final : public platform::VolumeQueries {
  public:
    std::map<wchar_t, FakeDrive> drives;
    std::wstring VolumeRoot(const std::wstring& path) override { return path.substr(0, 3); }
    unsigned DriveType(const std::wstring& root) override { return Find(root).type; }
    std::optional<platform::ClusterGeometry> Clusters(const std::wstring&) override { return {}; }
    std::optional<platform::VolumeSpace> Space(const std::wstring&) override { return {}; }
    // One bit per letter, counted from A, so C sets bit 2 and V sets bit 21.
    uint32_t LogicalDrives() override {
        uint32_t bits = 0;
        for (const auto& [letter, drive] : drives) bits |= 1u << (letter - L'A');
        return bits;
    }
    std::optional<platform::VolumeName> Name(const std::wstring& root) override {
        return Find(root).name;
    }
    std::vector<uint32_t> DiskNumbers(const std::wstring& root) override {
        return Find(root).disks;
    }

  private:
    // map::at throws for a letter that was never added, so a query about any other drive fails the
    // test.
    const FakeDrive& Find(const std::wstring& root) { return drives.at(root.at(0)); }
};

TEST(LocalDrives, OnlyFixedDrivesAreTakenInLetterOrderCaptionedAsExplorerShowsThem) {
    FakeVolumes volumes;
    volumes.drives[L'V'] = {3, platform::VolumeName{L"", L"FAT32"}, {2}};
    volumes.drives[L'C'] = {3, platform::VolumeName{L"系统", L"NTFS"}, {0}};
    volumes.drives[L'D'] = {5, platform::VolumeName{L"光盘", L"CDFS"}, {}};  // CD-ROM
    volumes.drives[L'N'] = {4, std::nullopt, {}};                            // network
    volumes.drives[L'T'] = {3, std::nullopt, {}};  // no answer: no label, disks unknown
    // D (type 5) and N (type 4) are dropped. T has no name answer, so its file system is empty.
    // V's label is empty, so V is captioned 本地磁盘 as T is.
    const std::vector<LocalDrive> drives = FixedDrives(volumes);
    ASSERT_EQ(drives.size(), 3u);
    const struct {
        std::wstring root, fileSystem;
        std::u16string caption;
        std::vector<uint32_t> disks;
    } expected[] = {{L"C:\\", L"NTFS", u"系统 (C:)", {0}},
                    {L"T:\\", L"", u"本地磁盘 (T:)", {}},
                    {L"V:\\", L"FAT32", u"本地磁盘 (V:)", {2}}};
    for (size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].Root(), expected[i].root);
        EXPECT_EQ(drives[i].fileSystem, expected[i].fileSystem);
        EXPECT_EQ(DriveCaption(drives[i]), expected[i].caption);
        EXPECT_EQ(drives[i].disks, expected[i].disks);
    }
}

TEST(LocalDrives, DrivesThatShareADiskOrWhoseDisksAreUnknownAreReadOneAfterAnother) {
    using Groups = std::vector<std::vector<size_t>>;
    // Each case lists every drive's disk numbers and the groups of drive indices that
    // ReadingGroups must return. Drives that share a disk, directly or through a drive spanning
    // two disks, end up in one group.
    const struct {
        const char* what;
        std::vector<std::vector<uint32_t>> disks;  // of drive 0, 1, 2 ...
        Groups groups;
    } cases[] = {
        {"different disks", {{0}, {1}, {2}}, {{0}, {1}, {2}}},
        {"one disk", {{0}, {0}}, {{0, 1}}},
        {"partitions of disk 0 around one of disk 1", {{0}, {1}, {0}}, {{0, 2}, {1}}},
        {"a volume over two disks bridges them", {{0}, {1}, {0, 1}, {2}}, {{0, 1, 2}, {3}}},
        {"one unknown: all in one", {{0}, {}, {1}}, {{0, 1, 2}}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LocalDrive> drives;
        // Only the disks matter here, so every drive keeps the same letter and empty texts.
        for (const auto& disks : c.disks) drives.push_back({L'C', L"", L"", disks});
        EXPECT_EQ(ReadingGroups(drives), c.groups);
    }
}

// Builds a drive's tree as a read would: files straight below the root, or a failure.
struct FakeReads {
    std::map<wchar_t, std::vector<std::pair<std::u16string, uint64_t>>> files;
    std::map<wchar_t, std::wstring> failures;
    // Called at the start of every read, before any failure is reported, so tests can watch or
    // steer the reads as they happen.
    std::function<void(wchar_t)> onRead;

    // The returned reader captures this, so the FakeReads must outlive ReadAllDrives. It ignores
    // the third argument.
    DriveReader Reader() {
        return
            [this](const LocalDrive& drive, scan::TreeModel& fresh, const std::function<bool()>&) {
                if (onRead) onRead(drive.letter);
                DriveRead read;
                // A failing drive returns only its reason and adds nothing to the fresh model, not
                // even a root.
                if (failures.count(drive.letter)) {
                    read.failure = failures[drive.letter];
                    return read;
                }
                const NodeIndex root = fresh.AddRoot(
                    scan::ToUtf16(std::wstring(1, drive.letter) + L':'), scan::kAttributeDirectory);
                // Sizes are added as a scan adds them: to the file and every folder above.
                const auto& listed = files[drive.letter];
                std::vector<scan::NewNode> nodes;
                for (const auto& file : listed)
                    nodes.push_back({file.first, scan::kAttributeArchive});
                // A drive with no listed files is left as a bare root.
                if (nodes.empty()) return read;
                const NodeIndex first = fresh.AppendChildren(root, nodes);
                // Each file's size is passed in both places, which is why the root's SizeOf and
                // SizeOnDisk agree in the first test below.
                for (size_t i = 0; i < nodes.size(); ++i)
                    fresh.AddSize(first + static_cast<NodeIndex>(i), listed[i].second,
                                  listed[i].second);
                return read;
            };
    }
};

class AllDrivesTree : public ::testing::Test {
  protected:
    scan::test::FakeGbk codePage;
    scan::TreeModel model{codePage};
    std::atomic<bool> stop{false};
    // Three drives on separate disks. E's label contains a caption-like "(Z:)" of its own, so that
    // paths are not worked out by parsing captions.
    std::vector<LocalDrive> drives{{L'C', L"系统", L"NTFS", {0}},
                                   {L'D', L"", L"NTFS", {1}},
                                   {L'E', L"旧 (Z:) 备份", L"NTFS", {2}}};
    FakeReads reads;

    NodeIndex Row(uint32_t i) const { return model.Child(model.Root(), i); }
};

TEST_F(AllDrivesTree, EachDriveIsARowUnderThisPcAndTheRootHoldsTheirTotal) {
    reads.files[L'C'] = {{u"pagefile.sys", 4000}, {u"a.txt", 10}};
    reads.files[L'E'] = {{u"b.bin", 500}};
    reads.failures[L'D'] = L"拒绝访问";
    const std::vector<DriveRead> result = ReadAllDrives(drives, model, reads.Reader(), stop);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_TRUE(IsAllDrives(model));
    EXPECT_EQ(model.Name(model.Root()), u"此电脑");
    ASSERT_EQ(model.ChildCount(model.Root()), 3u);
    EXPECT_EQ(model.Name(Row(0)), u"系统 (C:)");
    EXPECT_EQ(model.Name(Row(1)), u"本地磁盘 (D:)");
    EXPECT_EQ(model.SizeOf(Row(0)), 4010);
    EXPECT_EQ(model.SizeOf(Row(2)), 500);
    // C gives 4000 + 10 = 4010, the failed D gives 0 and E gives 500, so the root holds 4510.
    EXPECT_EQ(model.SizeOf(model.Root()), 4510);
    EXPECT_EQ(model.SizeOnDisk(model.Root()), 4510);
    // The drive that failed keeps its row, marked, and says why; the others are whole.
    EXPECT_EQ(model.ReadStateOf(Row(1)), scan::ReadState::Unreadable);
    EXPECT_EQ(model.ChildCount(Row(1)), 0u);
    EXPECT_EQ(model.ReadStateOf(Row(0)), scan::ReadState::Complete);
    // Only the failed drive is listed, by its letter with the failure's reason.
    EXPECT_EQ(UnreadDrivesText(drives, result), L"无法读取的磁盘：D: 拒绝访问");
}

TEST_F(AllDrivesTree, ADriveRowIsItsRootAndWhatLiesBelowAPathOnThatDrive) {
    reads.files[L'C'] = {{u"a.txt", 10}};
    reads.files[L'E'] = {{u"b.bin", 500}};
    ReadAllDrives(drives, model, reads.Reader(), stop);
    EXPECT_EQ(NodePath(model, model.Root()), L"此电脑\\");
    EXPECT_EQ(DriveOfRow(model, model.Root()), L"");
    EXPECT_EQ(NodePath(model, Row(0)), L"C:\\");
    // NodePath of the file row ends in a backslash, while StatusText of the same kind of row gives
    // the bare file path.
    EXPECT_EQ(StatusText(model, model.Child(Row(0), 0)), L"C:\\a.txt");
    // A label that holds a drive's caption of its own does not mislead.
    EXPECT_EQ(NodePath(model, model.Child(Row(2), 0)), L"E:\\b.bin\\");
    EXPECT_EQ(DriveOfRow(model, model.Child(Row(2), 0)), L"");
    // A folder named so, analysed on its own, is no analysis of every drive.
    scan::TreeModel folder{codePage};
    const NodeIndex root = folder.AddRoot(u"C:\\Users\\此电脑", scan::kAttributeDirectory);
    const scan::NewNode child[] = {{u"本地磁盘 (D:)", scan::kAttributeDirectory}};
    const NodeIndex row = folder.AppendChildren(root, child);
    EXPECT_FALSE(IsAllDrives(folder));
    EXPECT_EQ(NodePath(folder, row), L"C:\\Users\\此电脑\\本地磁盘 (D:)\\");
}

// 查找's patterns with a '\\' meet the drives' own paths, from 此电脑 or from a drive.
TEST_F(AllDrivesTree, PathPatternsSeeTheDrivesOwnPaths) {
    reads.files[L'C'] = {{u"a.txt", 10}};
    reads.files[L'D'] = {{u"a.txt", 20}};
    reads.files[L'E'] = {{u"a.txt", 40}};
    ReadAllDrives(drives, model, reads.Reader(), stop);
    std::wstring error;
    // The lower-case drive letter still matches D:\a.txt. Searching from the root or from D's row
    // gives exactly one match, since the other drives' a.txt files have other paths.
    const auto matcher = FindMatcher::Make({u"d:\\*.txt"}, error);
    ASSERT_TRUE(matcher) << error;
    for (const NodeIndex from : {model.Root(), Row(1)}) {
        const FindResult found = FindEntries(model, from, *matcher);
        ASSERT_EQ(found.matches.size(), 1u);
        EXPECT_EQ(StatusText(model, found.matches[0]), L"D:\\a.txt");
    }
    // The expression is anchored at E:\a, so only E's 40-byte file counts.
    const auto expression = FindMatcher::Make({u"re:^E:\\\\a"}, error);
    ASSERT_TRUE(expression) << error;
    EXPECT_EQ(FindEntries(model, model.Root(), *expression).bytes, 40u);
}

// Each drive's read waits, within bounds, until another drive's has begun: two drives on
// different disks both begin, drives on one disk never overlap.
TEST_F(AllDrivesTree, DrivesOnDifferentDisksAreReadAtOnceThoseOnOneDiskInTurn) {
    for (const bool oneDisk : {false, true}) {
        SCOPED_TRACE(oneDisk);
        std::vector<LocalDrive> two{{L'C', L"", L"", {0}}, {L'D', L"", L"", {oneDisk ? 0u : 1u}}};
        std::mutex mutex;
        std::condition_variable changed;
        // running counts the reads in progress at any moment, and most keeps the highest count
        // seen.
        int running = 0, most = 0;
        reads.onRead = [&](wchar_t) {
            std::unique_lock lock(mutex);
            most = std::max(most, ++running);
            changed.notify_all();
            // On different disks each read waits up to ten seconds for the peak to reach 2, which
            // can only happen when both reads run together. With one disk the wait is zero, so no
            // read blocks, and most stays 1 only if the reads never overlap.
            changed.wait_for(lock, std::chrono::seconds(oneDisk ? 0 : 10),
                             [&] { return most == 2; });
            --running;
        };
        ReadAllDrives(two, model, reads.Reader(), stop);
        EXPECT_EQ(most, oneDisk ? 1 : 2);
    }
}

TEST_F(AllDrivesTree, DrivesNotReadAfterAStopAreMarkedCancelled) {
    reads.files[L'C'] = {{u"a.txt", 10}};
    // On one shared disk the drives are read in turn. The first read sets stop, yet it still
    // returns C's tree, so C's 10 bytes arrive.
    for (LocalDrive& drive : drives) drive.disks = {0};  // one after another
    reads.onRead = [this](wchar_t) { stop = true; };
    const std::vector<DriveRead> result = ReadAllDrives(drives, model, reads.Reader(), stop);
    EXPECT_EQ(model.SizeOf(Row(0)), 10);
    EXPECT_FALSE(result[0].cancelled);
    for (uint32_t i : {1u, 2u}) {
        EXPECT_TRUE(result[i].cancelled);
        EXPECT_EQ(model.ReadStateOf(Row(i)), scan::ReadState::Cancelled);
    }
    // Cancelled drives are not reported as unreadable, so the text is empty.
    EXPECT_EQ(UnreadDrivesText(drives, result), L"");
}

}  // namespace
}  // namespace views
