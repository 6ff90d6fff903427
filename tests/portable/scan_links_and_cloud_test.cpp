// Hard links and cloud placeholders as a Windows volume reports them, through a reader that
// serves fixed listings: file IDs that differ only in their high word, names of one file in
// nested folders, and placeholders that must never be listed. With 1, 2 and 8 workers.
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "scan/model/Attributes.h"
#include "scan/model/Utf16.h"
#include "scan/walk/DirectoryReader.h"
#include "scan/walk/Scanner.h"
#include "shared/FakeCodePage.h"
#include "shared/ScanTestSupport.h"
#include "views/FileTypes.h"
#include "views/GridText.h"

namespace scan {
namespace {

using namespace std::chrono_literals;

struct FakeEntry {
    std::u16string name;
    uint32_t attributes;
    uint64_t size, onDisk, fileId;
};

// Serves the listings below and records every folder it was asked to list.
class FixedReader final : public DirectoryReader {
  public:
    std::map<std::u16string, std::vector<FakeEntry>> folders;

    char16_t Separator() const override { return u'\\'; }
    ListStatus List(std::u16string_view path, const std::atomic<bool>&,
                    DirectoryListing& out) const override {
        {
            std::lock_guard lock(mutex_);
            listed_.insert(std::u16string(path));
        }
        const auto it = folders.find(std::u16string(path));
        if (it == folders.end()) return ListStatus::Unreadable;
        for (const FakeEntry& e : it->second)
            out.Add(e.name, e.attributes, e.size, 0, e.onDisk, e.fileId);
        return ListStatus::Complete;
    }
    std::set<std::u16string> Listed() const {
        std::lock_guard lock(mutex_);
        return listed_;
    }

  private:
    mutable std::mutex mutex_;
    mutable std::set<std::u16string> listed_;
};

constexpr uint32_t kFile = 0x20, kFolder = kAttributeDirectory;
constexpr uint64_t kHigh = 1ull << 48;  // an NTFS sequence number above the record number

void FillVolumeWithLinksAndPlaceholders(FixedReader& r) {
    r.folders[u"R\\"] = {{u"a", kFolder, 0, 0, 0},
                         {u"cloud", kFolder | kAttributeRecallOnOpen, 0, 0, 0},
                         {u"top.bin", kFile, 1000, 1024, 7 + kHigh},
                         {u"offline.doc", kFile | kAttributeOffline, 50000, 0, 9},
                         {u"skip", kFolder, 0, 0, 0}};
    r.folders[u"R\\a\\"] = {{u"b", kFolder, 0, 0, 0},
                            {u"one.bin", kFile, 1000, 1024, 7 + kHigh},
                            {u"other.bin", kFile, 300, 4096, 7 + 2 * kHigh},
                            {u"hydrate.me", kFile | kAttributeRecallOnDataAccess, 4000, 0, 11}};
    r.folders[u"R\\a\\b\\"] = {{u"two.bin", kFile, 1000, 1024, 7 + kHigh},
                               {u"three.bin", kFile, 1000, 1024, 7 + kHigh}};
    r.folders[u"R\\cloud\\"] = {{u"never.bin", kFile, 1, 1, 13}};
    r.folders[u"R\\skip\\"] = {{u"never.bin", kFile, 1, 1, 17}};
}

class LinksAndCloud : public ::testing::TestWithParam<unsigned> {};

TEST_P(LinksAndCloud, EachFolderCountsAFileOnceAndPlaceholdersStayUnopened) {
    const test::FakeGbk codePage;
    TreeModel model(codePage);
    FixedReader reader;
    FillVolumeWithLinksAndPlaceholders(reader);
    Scanner scanner;
    ScanOptions options;
    options.workers = GetParam();
    options.exclusions = NamePattern(u"SKIP");
    ASSERT_TRUE(scanner.Start(u"R", model, reader, options));
    ASSERT_TRUE(scanner.Wait(10s));
    ASSERT_FALSE(scanner.Failed());

    EXPECT_EQ(reader.Listed(), (std::set<std::u16string>{u"R\\", u"R\\a\\", u"R\\a\\b\\"}))
        << "the placeholder folder and the excluded one are never listed";
    std::map<std::u16string, NodeIndex> nodes;
    for (NodeIndex n = model.Root(); n != kNoNode; n = model.Next(n))
        nodes[test::NodePath(model, n, u'\\')] = n;
    const struct {
        const char16_t* path;
        uint64_t bytes, onDisk;
        uint32_t names;
        const wchar_t* mark;
    } cases[] = {
        // Four names of one file: once in b, in a and in the root. ID 7 + 2 * kHigh is
        // another file with the same low word.
        {u"R\\", 1000 + 50000 + 300 + 4000, 1024 + 4096, 1, L""},
        {u"R\\a\\", 1000 + 300 + 4000, 1024 + 4096, 1, L""},
        {u"R\\a\\b\\", 1000, 1024, 1, L""},
        {u"R\\a\\b\\two.bin", 1000, 1024, 4, L"硬链接"},
        {u"R\\top.bin", 1000, 1024, 4, L"硬链接"},
        {u"R\\a\\other.bin", 300, 4096, 1, L""},
        {u"R\\cloud\\", 0, 0, 1, L"云端"},
        {u"R\\offline.doc", 50000, 0, 1, L"云端"},
        {u"R\\a\\hydrate.me", 4000, 0, 1, L"云端"},
        {u"R\\skip\\", 0, 0, 1, L"已排除"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        ASSERT_EQ(nodes.count(c.path), 1u);
        const NodeIndex n = nodes[c.path];
        EXPECT_EQ(static_cast<uint64_t>(model.SizeOf(n)), c.bytes);
        EXPECT_EQ(static_cast<uint64_t>(model.SizeOnDisk(n)), c.onDisk);
        EXPECT_EQ(model.NameCount(n), c.names);
        EXPECT_EQ(views::MarkOf(model, n).word, c.mark);
        // The exports write the hard link's count, and nothing for a row without a mark.
        std::string exported;
        views::GridCellTexts(model, {}, scan::UtcTime()).AppendMark(n, exported);
        const std::wstring mark = c.mark;
        EXPECT_EQ(exported, mark == L"硬链接" ? "硬链接：共 4 个名称" : ToUtf8(ToUtf16(mark)));
    }
    EXPECT_EQ(views::MarkOf(model, nodes[u"R\\a\\b\\three.bin"]).tip, L"硬链接：共 4 个名称");
    EXPECT_FALSE(views::MarkOf(model, nodes[u"R\\cloud\\"]).tip.empty());
    EXPECT_FALSE(views::MarkOf(model, nodes[u"R\\skip\\"]).tip.empty());

    // The type, largest-file and age pages count the linked file once too.
    const views::FileTypeSummary types = views::SummariseFileTypes(model, model.Root(), {});
    const int bin = types.IndexOfName(u"x.bin");
    ASSERT_GE(bin, 0);
    EXPECT_EQ(types.Types()[static_cast<size_t>(bin)].bytes, 1300);
    EXPECT_EQ(types.Types()[static_cast<size_t>(bin)].files, 2u);
    EXPECT_EQ(types.Largest().size(), 4u) << "the linked file once, other.bin, two in the cloud";
    int64_t aged = 0;
    for (const views::AgeTotal& age : types.Ages()) aged += age.bytes;
    EXPECT_EQ(aged, model.SizeOf(model.Root()));
}

INSTANTIATE_TEST_SUITE_P(Workers, LinksAndCloud, ::testing::Values(1u, 2u, 8u));

}  // namespace
}  // namespace scan
