// The scan file: a tree written and read back is the same tree, node for node, last-write
// times included; a file an older version wrote reads with its times unknown; a damaged, cut,
// empty or newer file is refused with its reason.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scan/keep/ScanFile.h"
#include "scan/keep/ScanFileLayout.h"
#include "scan/model/Attributes.h"
#include "scan/model/Crc32.h"
#include "scan/model/TreeEdit.h"
#include "shared/FakeCodePage.h"
#include "shared/MemoryStreams.h"

namespace scan {
namespace {

constexpr uint32_t kFolder = kAttributeDirectory;
constexpr uint32_t kFile = kAttributeArchive;
// Own last-write times: the encoding's first and last seconds among them, and unknown ones.
constexpr WriteTime kFirstSecond = 1, kLastSecond = UINT32_MAX;
const WriteTime k2024 = WriteTimeFromUnix(1718000000), k2001 = WriteTimeFromUnix(990000000);

// D:\work                    written 2001
//   文档\                    a folder whose total is below its children's sum (a hard link)
//     报告 2024.docx     5 GiB, 4 GiB on disk (above 32 bits); the last second of the encoding
//     😀 emoji.txt       12; time unknown
//     <300 characters>   1; 2024
//   link\                not followed; time unknown
//   locked\              unreadable; the first second of 1980
//   a.txt                7; 2001
//   node_modules\        left out by the exclusions
class ScanFile : public ::testing::Test {
  protected:
    void SetUp() override {
        const NodeIndex root = source.AddRoot(u"D:\\work", kFolder, k2001);
        const NewNode top[] = {{u"文档", kFolder, 0, 0, 0, k2001},
                               {u"link", kFolder | kAttributeReparsePoint, 0, kNodeLinkNotFollowed},
                               {u"locked", kFolder, 0, 0, 0, kFirstSecond},
                               {u"a.txt", kFile | 0x1, 7, 0, 4096, k2001},
                               {u"node_modules", kFolder, 0, kNodeExcluded}};
        const NodeIndex docs = source.AppendChildren(root, top);
        source.SetReadState(docs + 2, ReadState::Unreadable);
        const std::u16string longName(300, u'长');
        const NewNode inDocs[] = {
            {u"报告 2024.docx", kFile, 5ull << 30, 0, 4ull << 30, kLastSecond},
            {u"\U0001F600 emoji.txt", kFile, 12, 0, 4096},
            {longName, kFile, 1, 0, 4096, k2024}};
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
    EXPECT_EQ(a.HasFlag(x, kNodeExcluded), b.HasFlag(y, kNodeExcluded));
    EXPECT_EQ(a.ReadStateOf(x), b.ReadStateOf(y));
    EXPECT_EQ(a.NameCount(x), b.NameCount(y));
    EXPECT_EQ(a.IsFurtherName(x), b.IsFurtherName(y));
    EXPECT_EQ(a.OwnLastWrite(x), b.OwnLastWrite(y));
    EXPECT_EQ(a.LastWrite(x), b.LastWrite(y));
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
    // A folder's newest time is its own or one below it, each kept.
    EXPECT_EQ(loaded.LastWrite(loaded.Root()), kLastSecond);
    EXPECT_EQ(loaded.OwnLastWrite(loaded.Root()), k2001);
    EXPECT_EQ(loaded.LastWrite(loaded.Child(loaded.Root(), 2)), kFirstSecond);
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
    // Every block's TIME block lines up with its NODE block: each time differs.
    for (const auto& name : names) top.push_back({name, kFolder, 0, 0, 0, WriteTime(top.size())});
    const NodeIndex first = big.AppendChildren(root, top);
    for (uint32_t i = 0; i < names.size(); i += 7) {
        const NewNode file[] = {{u"f", kFile, i, 0, i, k2024 + i}};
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
    ASSERT_EQ(blocks.size(), 4u);  // INFO, TIME, NODE, END.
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

std::string SealedBlock(uint32_t kind, std::string_view payload) {
    std::string block;
    scanfile::Put32(block, kind);
    scanfile::Put32(block, static_cast<uint32_t>(payload.size()));
    block.append(payload);
    scanfile::Put32(block, Crc32c(0, block.data(), block.size()));
    return block;
}

// The file again with each TIME block's place taken by what change makes of its payload.
std::string WithTimeBlocks(const std::string& file,
                           const std::function<std::string(std::string_view payload)>& change) {
    std::string out = file.substr(0, scanfile::kHeaderBytes);
    for (const Block& b : Blocks(file)) {
        const std::string_view block = std::string_view(file).substr(b.at, b.length);
        if (b.kind != scanfile::kTimeBlock) {
            out += block;
            continue;
        }
        out += change(block.substr(scanfile::kBlockHeadBytes, b.length - scanfile::kBlockHeadBytes -
                                                                  scanfile::kBlockTailBytes));
    }
    return out;
}

void ExpectNoTimes(const TreeModel& model) {
    for (NodeIndex n = 0; n < model.Count(); ++n) {
        EXPECT_EQ(model.OwnLastWrite(n), kUnknownTime) << n;
        EXPECT_EQ(model.LastWrite(n), kUnknownTime) << n;
    }
}

// A tree saved before the files kept times (fuzz/corpus/scan_file/tree, 582 bytes).
constexpr std::string_view kFileWithoutTimes =
    "5350414e444c451a01000000913c7099494e464f1e00000000c083ed8a49da010c0000000100000005000000"
    "44003a005c00e55d5c4f1bc471204e4f4445cc0100000500000010000000331d000000000000005000000000"
    "00000500000044003a005c00e55d5c4f0400000010000000d204000000000000001000000000000005000000"
    "2d4e8765ee76555f0800000010000000d20400000000000000100000000000000100000065006d006f006a00"
    "690020003dd800de02000100100000000000000000000000000000000000000000000000fe94a56305000000"
    "80000000881300000000000000200000000000000000000061002e00620069006e0005000000800000000700"
    "00000000000000100000000000000000000000d8680061006c0066000700000080000000d204000000000000"
    "0010000000000000000000008765f64e0d542e00740078007400080000008000000000000000000000000000"
    "00000000000000000000730061006d0065002e00740078007400020002001000000000000000000000000000"
    "0000000000000000000001954f4f020004001000000000000000000000000000000000000000000000002a59"
    "f16d02000600100000000000000000000000000000000000000000000000d653886d0c00000080000000d204"
    "0000000000000010000000000000000000003cd889df2000700061007200740079002e00620069006e00a59f"
    "c8914c494e4b180000000600000002000000060000000b000000020000000600000016279154454e442e0400"
    "00000c000000fbc1d2ca";

std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Older files have no TIME blocks: they read whole, with every time unknown and no complaint.
TEST_F(ScanFile, AFileWithoutTimesReadsWithTimesUnknown) {
    ASSERT_EQ(Load(FromHex(kFileWithoutTimes)), ScanFileError::None);
    EXPECT_EQ(loaded.Count(), 12u);
    EXPECT_EQ(loaded.SizeOf(loaded.Root()), 7475);
    ExpectNoTimes(loaded);
    // The same file as this version writes it, its TIME blocks taken out.
    ASSERT_EQ(Load(WithTimeBlocks(Saved(), [](std::string_view) { return std::string(); })),
              ScanFileError::None);
    EXPECT_EQ(loaded.Count(), source.Count());
    EXPECT_EQ(loaded.SizeOf(loaded.Root()), source.SizeOf(source.Root()));
    ExpectNoTimes(loaded);
    // A tree without a single known time is written without TIME blocks, as before them.
    TreeModel timeless{gbk};
    timeless.AddRoot(u"C:", kFolder);
    const NewNode files[] = {{u"x", kFile, 1, 0, 1}};
    timeless.AppendChildren(timeless.Root(), files);
    test::StringSink sink;
    ASSERT_EQ(SaveScan(timeless, info, sink), ScanFileError::None);
    for (const Block& b : Blocks(sink.bytes_)) EXPECT_NE(b.kind, scanfile::kTimeBlock);
}

// A scan of a disk image says so, to open read-only again; a file from before the source field
// (its INFO block ends after the path) is of a folder.
TEST_F(ScanFile, TheImageSourceRoundTripsAndOlderFilesAreOfAFolder) {
    for (const bool ofImage : {true, false}) {
        info.ofImage = ofImage;
        ASSERT_EQ(Load(Saved()), ScanFileError::None);
        EXPECT_EQ(loadedInfo.ofImage, ofImage);
    }
    loadedInfo.ofImage = true;
    ASSERT_EQ(Load(FromHex(kFileWithoutTimes)), ScanFileError::None);
    EXPECT_FALSE(loadedInfo.ofImage);
    EXPECT_EQ(loadedInfo.folder, u"D:\\工作");
}

TEST_F(ScanFile, TimesThatDoNotMatchTheirRecordsAreDamage) {
    const std::string good = Saved();
    using Change = std::function<std::string(std::string_view)>;
    const auto sealed = [](std::string_view payload) {
        return SealedBlock(scanfile::kTimeBlock, payload);
    };
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"one time fewer than records",
         [&](std::string_view p) { return sealed(p.substr(0, p.size() - 4)); }},
        {"one time more", [&](std::string_view p) { return sealed(std::string(p) + "\1\0\0\0"); }},
        {"a part of a time", [&](std::string_view p) { return sealed(std::string(p) + "\1"); }},
        {"no times at all", [&](std::string_view) { return sealed(""); }},
        {"two TIME blocks for one NODE block",
         [&](std::string_view p) { return sealed(p) + sealed(p); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(WithTimeBlocks(good, c.change)), ScanFileError::Damaged) << c.what;
    }
    // Times with no NODE block after them.
    const std::vector<Block> blocks = Blocks(good);
    const Block& end = blocks.back();
    std::string orphan = good.substr(0, end.at);
    orphan += SealedBlock(scanfile::kTimeBlock, std::string(4, '\1'));
    orphan += good.substr(end.at);
    EXPECT_EQ(Load(orphan), ScanFileError::Damaged);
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
