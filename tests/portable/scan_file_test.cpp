// The scan file: a tree written and read back is the same tree, node for node; a damaged,
// cut, empty or newer file is refused with its reason.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scan/keep/Crc32c.h"
#include "scan/keep/ScanFile.h"
#include "scan/keep/ScanFileLayout.h"
#include "scan/model/Attributes.h"
#include "scan/model/TreeEdit.h"
#include "shared/FakeCodePage.h"
#include "shared/MemoryStreams.h"

namespace scan {
namespace {

constexpr uint32_t kFolder = kAttributeDirectory;
constexpr uint32_t kFile = kAttributeArchive;

// D:\work
//   文档\                    a folder whose total is below its children's sum (a hard link)
//     报告 2024.docx     5 GiB, 4 GiB on disk (above 32 bits)
//     😀 emoji.txt       12
//     <300 characters>   1
//   link\                not followed
//   locked\              unreadable
//   a.txt                7
class ScanFile : public ::testing::Test {
  protected:
    void SetUp() override {
        const NodeIndex root = source.AddRoot(u"D:\\work", kFolder);
        const NewNode top[] = {{u"文档", kFolder, 0, 0},
                               {u"link", kFolder | kAttributeReparsePoint, 0, kNodeLinkNotFollowed},
                               {u"locked", kFolder, 0, 0},
                               {u"a.txt", kFile | 0x1, 7, 0, 4096}};
        const NodeIndex docs = source.AppendChildren(root, top);
        source.SetReadState(docs + 2, ReadState::Unreadable);
        const std::u16string longName(300, u'长');
        const NewNode inDocs[] = {{u"报告 2024.docx", kFile, 5ull << 30, 0, 4ull << 30},
                                  {u"\U0001F600 emoji.txt", kFile, 12, 0, 4096},
                                  {longName, kFile, 1, 0, 4096}};
        source.AppendChildren(docs, inDocs);
        source.AddSize(docs, (5ull << 30) + 1, 4ull << 30);
        source.AddSize(root, 7, 4096);
    }

    std::string Saved() {
        test::StringSink sink;
        EXPECT_EQ(SaveScan(source, info, sink), ScanFileError::None);
        return sink.bytes_;
    }

    ScanFileError Load(std::string_view bytes) {
        loaded.Clear();
        test::StringSource file(bytes);
        return LoadScan(file, loaded, loadedInfo);
    }

    test::FakeGbk gbk;
    TreeModel source{gbk}, loaded{gbk};
    ScanInfo info{u"D:\\work", 133500000000000000ull, ScanMethod::Walk}, loadedInfo;
};

// Every node of a against the node of b at the same place, in enumeration order.
void ExpectSameTree(const TreeModel& a, NodeIndex x, const TreeModel& b, NodeIndex y) {
    ASSERT_EQ(a.Name(x), b.Name(y));
    EXPECT_EQ(a.Attributes(x), b.Attributes(y));
    EXPECT_EQ(a.SizeOf(x), b.SizeOf(y));
    EXPECT_EQ(a.SizeOnDisk(x), b.SizeOnDisk(y));
    EXPECT_EQ(a.HasFlag(x, kNodeLinkNotFollowed), b.HasFlag(y, kNodeLinkNotFollowed));
    EXPECT_EQ(a.ReadStateOf(x), b.ReadStateOf(y));
    EXPECT_EQ(a.NameCount(x), b.NameCount(y));
    EXPECT_EQ(a.IsFurtherName(x), b.IsFurtherName(y));
    ASSERT_EQ(a.ChildCount(x), b.ChildCount(y));
    for (uint32_t i = 0; i < a.ChildCount(x); ++i)
        ExpectSameTree(a, a.Child(x, i), b, b.Child(y, i));
}

TEST_F(ScanFile, RoundTripKeepsEveryNode) {
    ASSERT_EQ(Load(Saved()), ScanFileError::None);
    ExpectSameTree(source, source.Root(), loaded, loaded.Root());
    EXPECT_EQ(loaded.Count(), source.Count());
    EXPECT_EQ(loadedInfo.folder, info.folder);
    EXPECT_EQ(loadedInfo.time, info.time);
    EXPECT_EQ(loadedInfo.method, ScanMethod::Walk);
    // Folder totals are kept as written, not added up again.
    EXPECT_EQ(loaded.SizeOf(loaded.Child(loaded.Root(), 0)), (5ll << 30) + 1);
}

// The marks of hard links come back on the same names, and a tree a delete has edited (its
// old nodes left unreachable in the model) is written as the tree on screen.
TEST_F(ScanFile, HardLinkMarksAndAnEditedTreeRoundTrip) {
    const NodeIndex root = source.Root(), docs = source.Child(root, 0);
    const NodeIndex a = source.Child(root, 3), report = source.Child(docs, 0);
    std::vector<LinkedName> sorted = {{report, 2, a}, {a, 2, a}};
    std::sort(sorted.begin(), sorted.end(),
              [](const LinkedName& x, const LinkedName& y) { return x.node < y.node; });
    source.SetLinkedNames(sorted);
    RemoveNode(source, source.Child(root, 2));  // the unreadable folder
    ASSERT_LT(source.ReachableCount(), source.Count());
    EXPECT_EQ(source.NameCount(source.Child(root, 2)), 2u) << "a sibling's delete keeps the mark";
    ASSERT_EQ(Load(Saved()), ScanFileError::None);
    ExpectSameTree(source, root, loaded, loaded.Root());
    EXPECT_EQ(loaded.Count(), source.ReachableCount());
    EXPECT_EQ(loaded.NameCount(loaded.Child(loaded.Child(loaded.Root(), 0), 0)), 2u);
}

TEST_F(ScanFile, ManyBlocksAndTheLongestNameRoundTrip) {
    TreeModel big{gbk};
    const NodeIndex root = big.AddRoot(u"C:", kFolder);
    std::vector<std::u16string> names;
    for (int i = 0; i < 40000; ++i) names.push_back(u"folder " + std::u16string(i % 97, u'x'));
    names.back() = std::u16string(NameArena::kMaxName, u'名');
    std::vector<NewNode> top;
    for (const auto& name : names) top.push_back({name, kFolder, 0, 0});
    const NodeIndex first = big.AppendChildren(root, top);
    for (uint32_t i = 0; i < names.size(); i += 7) {
        const NewNode file[] = {{u"f", kFile, i, 0, i}};
        big.AppendChildren(first + i, file);
        big.AddSize(first + i, i, i);
    }
    test::StringSink sink;
    ASSERT_EQ(SaveScan(big, info, sink), ScanFileError::None);
    ASSERT_GT(sink.bytes_.size(), 4 * scanfile::kBlockTarget);
    ASSERT_EQ(Load(sink.bytes_), ScanFileError::None);
    ExpectSameTree(big, big.Root(), loaded, loaded.Root());
}

struct Block {
    uint32_t kind;
    size_t at, length;  // of the whole block
};

std::vector<Block> Blocks(const std::string& file) {
    std::vector<Block> blocks;
    for (size_t at = scanfile::kHeaderBytes; at < file.size();) {
        const size_t length = scanfile::kBlockHeadBytes + scanfile::Get32(file.data() + at + 4) +
                              scanfile::kBlockTailBytes;
        blocks.push_back({scanfile::Get32(file.data() + at), at, length});
        at += length;
    }
    return blocks;
}

TEST_F(ScanFile, AFlippedByteInAnyBlockFailsItsChecksum) {
    const std::string good = Saved();
    const std::vector<Block> blocks = Blocks(good);
    ASSERT_EQ(blocks.size(), 3u);
    for (const Block& block : blocks) {
        // In the payload, and in the checksum itself.
        for (size_t at : {block.at + scanfile::kBlockHeadBytes + 1, block.at + block.length - 1}) {
            std::string bad = good;
            bad[at] ^= 0x10;
            EXPECT_EQ(Load(bad), ScanFileError::Checksum)
                << "block at " << block.at << ", byte " << at;
        }
    }
    std::string badHeader = good;
    badHeader[9] ^= 0x01;  // the version's high byte: caught by the header's checksum
    EXPECT_EQ(Load(badHeader), ScanFileError::Checksum);
}

TEST_F(ScanFile, CutFilesAreTruncatedAndAnEmptyOneIsEmpty) {
    const std::string good = Saved();
    EXPECT_EQ(Load(""), ScanFileError::Empty);
    for (size_t cut :
         {size_t{5}, size_t{16}, size_t{30}, good.size() / 2, good.size() - 13, good.size() - 1}) {
        EXPECT_EQ(Load(std::string_view(good).substr(0, cut)), ScanFileError::Truncated) << cut;
    }
}

TEST_F(ScanFile, OtherFilesAndNewerVersionsAreRefused) {
    EXPECT_EQ(Load("<html>not a scan</html>"), ScanFileError::NotScanFile);
    std::string newer = Saved();
    newer[8] = 2;
    const uint32_t crc = Crc32c(0, newer.data(), 12);
    for (int i = 0; i < 4; ++i) newer[12 + i] = char(crc >> (8 * i));
    EXPECT_EQ(Load(newer), ScanFileError::NewerVersion);
    EXPECT_EQ(Load(Saved() + "extra"), ScanFileError::Damaged);
}

TEST_F(ScanFile, AWriteThatFailsIsReported) {
    for (size_t limit : {size_t{0}, size_t{20}, size_t{200}}) {
        test::StringSink sink(limit);
        EXPECT_EQ(SaveScan(source, info, sink), ScanFileError::WriteFailed) << limit;
    }
}

}  // namespace
}  // namespace scan
