// The MFT reader and tree builder on a real NTFS image made with mkntfs and filled through
// ntfs-3g: the tree read from the image must be the tree the POSIX walk finds on the mounted
// image, sizes on disk and last-write times must be what stat says, and damaged copies of the
// image must end in an error, never in a wrong tree or a crash (the host build runs this under
// sanitizers).
#if !defined(_WIN32)
#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <utility>

#include "ntfs_image.h"
#include "scan/model/Attributes.h"
#include "scan/model/MemoryLimit.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftBitmap.h"
#include "scan/ntfs/MftLayout.h"
#include "scan/ntfs/MftReader.h"
#include "scan/ntfs/MftRecord.h"
#include "scan/ntfs/MftScan.h"
#include "scan/ntfs/MftTree.h"
#include "scan/walk/Scanner.h"
#include "shared/CraftedNtfs.h"
#include "shared/FakeCodePage.h"
#include "shared/GatedByteSource.h"
#include "shared/ScanTestSupport.h"
#include "shared/TimedEntries.h"
#include "testkit/PosixDirectoryReader.h"

namespace scan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uint32_t kStreams = 30;  // named streams of 2000 bytes each: one cluster each
const std::string kLongName(100, 'L');

void WriteFile(const fs::path& path, size_t size, char fill = 'x') {
    std::ofstream(path, std::ios::binary) << std::string(size, fill);
}

void SetAttribute(const fs::path& path, const std::string& name, const void* value, size_t size,
                  std::string& errors) {
    if (setxattr(path.c_str(), name.c_str(), value, size, 0) != 0) {
        errors += "setxattr " + name + " on " + path.string() + " failed\n";
    }
}

// A Windows symbolic link, relative: the reparse point mklink writes. (ntfs-3g's own links
// are Interix files, which Windows lists as ordinary files.)
std::vector<uint8_t> SymbolicLink(const std::u16string& target) {
    std::vector<uint8_t> bytes;
    auto put = [&](uint64_t value, int width) {
        for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const uint16_t length = static_cast<uint16_t>(2 * target.size());
    put(0xA000000C, 4);
    put(12 + 2 * length, 2);
    put(0, 2);
    for (uint16_t field : {uint16_t{0}, length, length, length}) put(field, 2);
    put(1, 4);  // relative
    for (int copy = 0; copy < 2; ++copy) {
        for (char16_t c : target) put(c, 2);
    }
    return bytes;
}

// Everything the reader must get right, in one volume.
std::string Fill(const fs::path& root) {
    std::string errors;
    fs::create_directories(root / fs::u8path("中文目录"));
    WriteFile(root / fs::u8path("中文目录/文件名.txt"), 1234);
    fs::create_directories(root / fs::u8path("emoji 😀"));
    WriteFile(root / fs::u8path("emoji 😀/🎉 party.bin"), 77);
    WriteFile(root / "zero.bin", 0);
    fs::create_directories(root / "empty folder");
    const fs::path deep = root / "long" / kLongName / kLongName / kLongName;
    fs::create_directories(deep);
    WriteFile(deep / kLongName, 4321);
    // Data in the MFT's way: the $MFT grows into the holes later and fragments.
    fs::create_directories(root / "churn");
    for (int i = 0; i < 2000; ++i) WriteFile(root / "churn" / std::to_string(i), 8192);
    for (int i = 0; i < 2000; i += 2) fs::remove(root / "churn" / std::to_string(i));
    fs::create_directories(root / "twenty-thousand");
    for (int i = 0; i < 20000; ++i) {
        WriteFile(root / "twenty-thousand" / ("file-" + std::to_string(i)), i % 5);
    }
    {
        std::ofstream sparse(root / "sparse.bin", std::ios::binary);
        sparse.seekp(1 << 20);
        sparse << std::string(4096, 's');
    }
    fs::resize_file(root / "sparse.bin", 10 << 20);
    {
        std::ofstream huge(root / "huge-sparse.bin", std::ios::binary);
        huge.seekp(uint64_t{9} << 29);
        huge << 'h';
    }
    fs::resize_file(root / "huge-sparse.bin", uint64_t{5} << 30);
    fs::create_directories(root / "compressed");
    uint32_t attributes = 0;
    getxattr((root / "compressed").c_str(), "system.ntfs_attrib", &attributes, 4);
    attributes |= 0x800;
    SetAttribute(root / "compressed", "system.ntfs_attrib", &attributes, 4, errors);
    WriteFile(root / "compressed" / "text.txt", 240000, 'c');
    fs::create_directories(root / "links");
    fs::create_directories(root / "elsewhere");
    WriteFile(root / "links" / "original.dat", 5000);
    fs::create_hard_link(root / "links" / "original.dat", root / "links" / "same-folder.dat");
    fs::create_hard_link(root / "links" / "original.dat", root / "elsewhere" / "across.dat");
    // Forty names overflow one record: an attribute list with names in extension records.
    fs::create_directories(root / "many-links");
    WriteFile(root / "many-links" / "hard-linked.dat", 10);
    for (int i = 0; i < 40; ++i) {
        fs::create_hard_link(
            root / "many-links" / "hard-linked.dat",
            root / "many-links" / ("another-name-for-the-same-file-" + std::to_string(i)));
    }
    WriteFile(root / "streams.dat", 1000);
    const std::string stream(2000, 'n');
    for (uint32_t i = 0; i < kStreams; ++i) {
        SetAttribute(root / "streams.dat", "user.stream" + std::to_string(i), stream.data(),
                     stream.size(), errors);
    }
    WriteFile(root / "target.txt", 300);
    fs::create_directories(root / "target-folder");
    WriteFile(root / "target-folder" / "inside.txt", 50);
    WriteFile(root / "file-link", 0);
    fs::create_directories(root / "folder-link");
    for (auto [link, target] :
         {std::pair{"file-link", u"target.txt"}, {"folder-link", u"target-folder"}}) {
        const auto data = SymbolicLink(target);
        SetAttribute(root / link, "system.ntfs_reparse_data", data.data(), data.size(), errors);
    }
    WriteFile(root / "A long file name.txt", 5);
    const std::string dosName = "ALONGF~1.TXT";
    SetAttribute(root / "A long file name.txt", "system.ntfs_dos_name", dosName.data(),
                 dosName.size(), errors);
    fs::create_directories(root / "cycle-a" / "cycle-b");
    WriteFile(root / "cycle-a" / "cycle-b" / "leaf.txt", 9);
    // Last: setting a folder's time must come after everything made in it, the root's too.
    for (const auto& t : testing_support::kTimedEntries) {
        if (!t.IsFile()) continue;
        fs::create_directories((root / t.path).parent_path());
        WriteFile(root / t.path, 3);
    }
    for (const auto& t : testing_support::kTimedEntries) {
        const timespec both[2] = {{UnixFromCivil(t.time), 0}, {UnixFromCivil(t.time), 0}};
        if (utimensat(AT_FDCWD, (root / t.path).c_str(), both, 0) != 0) {
            errors += std::string("utimensat on ") + t.path + " failed\n";
        }
    }
    return errors;
}

struct Seen {
    int64_t size;
    bool folder;
    bool link;
    bool excluded;
    bool operator==(const Seen&) const = default;
};
using Flat = std::map<std::u16string, Seen>;

Flat Flatten(const TreeModel& model) {
    Flat flat;
    for (NodeIndex n = 0; n < model.Count(); ++n) {
        flat[test::NodePath(model, n, u'/')] = {model.SizeOf(n), model.IsFolder(n),
                                                model.HasFlag(n, kNodeLinkNotFollowed),
                                                model.HasFlag(n, kNodeExcluded)};
    }
    return flat;
}

// The first few differences, readable; empty when the trees are the same.
std::string Differences(const Flat& expected, const Flat& actual) {
    std::string out;
    int shown = 0;
    auto note = [&](const std::u16string& path, const char* what) {
        if (shown++ < 10) out += ToUtf8(path) + ": " + what + "\n";
    };
    for (const auto& [path, seen] : expected) {
        const auto it = actual.find(path);
        if (it == actual.end()) {
            note(path, "missing");
        } else if (!(it->second == seen)) {
            note(path, "differs");
        }
    }
    for (const auto& [path, seen] : actual) {
        if (!expected.count(path)) note(path, "extra");
    }
    return out;
}

uint64_t Get(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint64_t value = 0;
    for (int i = width; i-- > 0;) value = value << 8 | bytes.at(at + i);
    return value;
}

void Put(std::vector<uint8_t>& bytes, size_t at, int width, uint64_t value) {
    for (int i = 0; i < width; ++i) bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// Damages records of an image the way a faulty disk or driver would: each change keeps the
// record's update sequence sound unless the damage is a torn write.
class RecordEditor {
  public:
    RecordEditor(test::PatchedImage& image, const fs::path& path) : image_(image) {
        MftImageFile file(path);
        layout_ = MapMft(file);
    }
    const MftLayout& Layout() const { return layout_; }

    uint64_t Offset(uint32_t record) const {
        const uint64_t cluster = layout_.geometry.clusterSize;
        const uint64_t at = uint64_t{record} * layout_.geometry.recordSize;
        for (const MftRun& run : layout_.runs) {
            if (at < (run.vcn + run.length) * cluster) {
                return run.lcn * cluster + at - run.vcn * cluster;
            }
        }
        ADD_FAILURE() << "record " << record << " is beyond the $MFT";
        return 0;
    }
    std::vector<uint8_t> Raw(uint32_t record) {
        std::vector<uint8_t> bytes(layout_.geometry.recordSize);
        EXPECT_TRUE(image_.ReadAt(Offset(record), bytes));
        return bytes;
    }
    std::vector<uint8_t> Fixed(uint32_t record) {
        std::vector<uint8_t> bytes = Raw(record);
        EXPECT_TRUE(ApplyFixups(bytes)) << "record " << record;
        return bytes;
    }
    // Protects a fixed-up record again and writes it.
    void Write(uint32_t record, std::vector<uint8_t> bytes) {
        const size_t usa = Get(bytes, 4, 2);
        for (size_t i = 0; i < bytes.size() / 512; ++i) {
            const size_t end = (i + 1) * 512 - 2;
            Put(bytes, usa + 2 + 2 * i, 2, Get(bytes, end, 2));
            Put(bytes, end, 2, Get(bytes, usa, 2));
        }
        image_.Patch(Offset(record), bytes);
    }
    // Changes a fixed-up copy of the record and writes it.
    void Change(uint32_t record, const std::function<void(std::vector<uint8_t>&)>& change) {
        std::vector<uint8_t> bytes = Fixed(record);
        change(bytes);
        Write(record, bytes);
    }
    // Where the record's first attribute of the type starts.
    static size_t Attribute(const std::vector<uint8_t>& record, uint32_t type) {
        size_t at = Get(record, 0x14, 2);
        while (Get(record, at, 4) != type) at += Get(record, at + 4, 4);
        return at;
    }
    static size_t FileName(const std::vector<uint8_t>& record) {
        const size_t at = Attribute(record, kAttrFileName);
        return at + Get(record, at + 0x14, 2);
    }
    // The mapping pairs of the $MFT's data, in record 0.
    static size_t MftRuns(const std::vector<uint8_t>& zero) {
        const size_t at = Attribute(zero, kAttrData);
        return at + Get(zero, at + 0x20, 2);
    }

  private:
    test::PatchedImage& image_;
    MftLayout layout_;
};

// The smallest width that holds value as a signed number, as mapping pairs store it.
int SignedWidth(int64_t value) {
    int width = 1;
    while (width < 8 &&
           (value < -(int64_t{1} << (8 * width - 1)) || value >= (int64_t{1} << (8 * width - 1)))) {
        ++width;
    }
    return width;
}

std::vector<uint8_t> EncodeRuns(std::span<const MftRun> runs) {
    std::vector<uint8_t> out;
    int64_t previous = 0;
    for (const MftRun& run : runs) {
        const int64_t delta = static_cast<int64_t>(run.lcn) - previous;
        previous = static_cast<int64_t>(run.lcn);
        const int lengthBytes = SignedWidth(static_cast<int64_t>(run.length));
        const int offsetBytes = SignedWidth(delta);
        out.push_back(static_cast<uint8_t>(offsetBytes << 4 | lengthBytes));
        out.resize(out.size() + lengthBytes + offsetBytes);
        Put(out, out.size() - lengthBytes - offsetBytes, lengthBytes, run.length);
        Put(out, out.size() - offsetBytes, offsetBytes, static_cast<uint64_t>(delta));
    }
    out.push_back(0);
    return out;
}

// A resident $ATTRIBUTE_LIST naming where each $DATA segment lies: {lowest VCN, reference}.
std::vector<uint8_t> DataListAttribute(const std::vector<std::pair<uint64_t, uint64_t>>& segments) {
    std::vector<uint8_t> a(0x18);
    Put(a, 0, 4, kAttrAttributeList);
    Put(a, 0x0A, 2, 0x18);
    Put(a, 0x14, 2, 0x18);
    for (const auto& [lowestVcn, reference] : segments) {
        std::vector<uint8_t> entry(0x20);
        Put(entry, 0, 4, kAttrData);
        Put(entry, 4, 2, entry.size());
        entry[7] = 0x1A;
        Put(entry, 8, 8, lowestVcn);
        Put(entry, 0x10, 8, reference);
        a.insert(a.end(), entry.begin(), entry.end());
    }
    Put(a, 4, 4, a.size());
    Put(a, 0x10, 4, a.size() - 0x18);
    return a;
}

void ReplaceAttributes(std::vector<uint8_t>& record, const std::vector<uint8_t>& attributes) {
    const size_t first = Get(record, 0x14, 2);
    std::copy(attributes.begin(), attributes.end(), record.begin() + first);
    Put(record, first + attributes.size(), 8, 0xFFFFFFFF);
    Put(record, 0x18, 4, first + attributes.size() + 8);
}

// Moves all but the first of the $MFT's runs into a free record, named by an attribute list
// in record 0: what NTFS does when the runs no longer fit in record 0. Returns that record.
uint32_t MoveMftRunsToExtension(RecordEditor& e) {
    const MftLayout& layout = e.Layout();
    const uint64_t split = layout.runs[0].length;
    const uint64_t end = layout.runs.back().vcn + layout.runs.back().length;
    // A free record in the first run, so that it is found without the runs it holds.
    uint32_t number = kMftFirstUserRecord;
    std::vector<uint8_t> extension;
    for (;; ++number) {
        extension = e.Raw(number);
        if (ApplyFixups(extension) && (Get(extension, 0x16, 2) & kRecordInUse) == 0) break;
    }
    EXPECT_LT(number * layout.geometry.recordSize, split * layout.geometry.clusterSize);
    std::vector<uint8_t> zero = e.Fixed(0);
    const size_t data = RecordEditor::Attribute(zero, kAttrData);
    const std::vector<uint8_t> dataHeader(zero.begin() + data,
                                          zero.begin() + data + Get(zero, data + 0x20, 2));
    auto segment = [&](uint64_t lowestVcn, uint64_t highestVcn, std::span<const MftRun> runs) {
        std::vector<uint8_t> a = dataHeader;
        Put(a, 0x10, 8, lowestVcn);
        Put(a, 0x18, 8, highestVcn);
        const std::vector<uint8_t> pairs = EncodeRuns(runs);
        a.insert(a.end(), pairs.begin(), pairs.end());
        a.resize((a.size() + 7) & ~size_t{7});
        Put(a, 4, 4, a.size());
        return a;
    };
    const uint64_t zeroReference = Get(zero, 0x10, 2) << 48;
    const std::vector<uint8_t> list =
        DataListAttribute({{0, zeroReference}, {split, number | Get(extension, 0x10, 2) << 48}});
    std::vector<uint8_t> attributes;
    for (size_t at = Get(zero, 0x14, 2); Get(zero, at, 4) != 0xFFFFFFFF;
         at += Get(zero, at + 4, 4)) {
        const auto own = zero.begin() + at;
        const std::vector<uint8_t> part =
            Get(zero, at, 4) == kAttrData ? segment(0, split - 1, std::span(layout.runs).first(1))
                                          : std::vector<uint8_t>(own, own + Get(zero, at + 4, 4));
        attributes.insert(attributes.end(), part.begin(), part.end());
        if (Get(zero, at, 4) == kAttrStandardInformation) {
            attributes.insert(attributes.end(), list.begin(), list.end());
        }
    }
    ReplaceAttributes(zero, attributes);
    e.Write(0, zero);
    Put(extension, 0x16, 2, kRecordInUse);
    Put(extension, 0x20, 8, zeroReference);
    Put(extension, 0x2C, 4, number);
    ReplaceAttributes(extension, segment(split, end - 1, std::span(layout.runs).subspan(1)));
    e.Write(number, extension);
    return number;
}

class MftImage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        unavailable_ = test::NtfsImage::Unavailable();
        if (!unavailable_.empty()) return;
        image_ = new test::NtfsImage(64 << 20);
        if (!image_->Error().empty()) return;
        if (!image_->Mount(false)) {
            unavailable_ = image_->Error();
            return;
        }
        fillErrors_ = Fill(image_->MountPoint());
        image_->Unmount();
        // Remounted: ntfs-3g shows reparse points it wrote as links only after a remount.
        if (image_->Mount(true)) Look();
        image_->Unmount();
    }
    // What the tests compare with, gathered in one mount: the walks and stat of each entry.
    static void Look() {
        mounted_.whole = Walk(MountPath());
        struct statvfs volume {};
        EXPECT_EQ(statvfs(image_->MountPoint().c_str(), &volume), 0);
        mounted_.usedBytes = uint64_t{volume.f_blocks - volume.f_bfree} * volume.f_frsize;
        for (const std::u16string& folder : Subtrees()) {
            mounted_.subtrees[folder] = Walk(MountPath() + u"/" + folder);
        }
        mounted_.excluded = Walk(MountPath(), Exclusions());
        for (const auto& entry : fs::recursive_directory_iterator(image_->MountPoint())) {
            struct stat st {};
            EXPECT_EQ(lstat(entry.path().c_str(), &st), 0) << entry.path();
            mounted_.stats[FromUtf8(entry.path().string())] = st;
        }
        EXPECT_EQ(lstat(image_->MountPoint().c_str(), &mounted_.root), 0);
    }
    static void TearDownTestSuite() {
        delete image_;
        image_ = nullptr;
    }
    void SetUp() override {
        if (!unavailable_.empty()) GTEST_SKIP() << unavailable_;
        ASSERT_EQ(image_->Error(), "");
        ASSERT_EQ(fillErrors_, "");
    }

    static std::u16string MountPath() { return FromUtf8(image_->MountPoint().string()); }
    static NamePattern Exclusions() { return NamePattern::OfItems({u"links", u"*.DAT", u"中文*"}); }
    static std::vector<std::u16string> Subtrees() {
        return {u"中文目录", u"long/" + FromUtf8(kLongName + "/" + kLongName), u"links"};
    }
    // ntfs-3g's inode numbers are record numbers.
    static uint32_t RecordOf(const char* path) {
        return static_cast<uint32_t>(mounted_.stats.at(MountPath() + u"/" + FromUtf8(path)).st_ino);
    }
    static uint64_t ReferenceTo(RecordEditor& editor, uint32_t record) {
        return uint64_t{record} | Get(editor.Fixed(record), 0x10, 2) << 48;
    }

    // The POSIX walk of a folder of the mounted image, flattened.
    static Flat Walk(const std::u16string& path, const NamePattern& exclusions = {}) {
        test::FakeGbk gbk;
        TreeModel model(gbk);
        Scanner scanner;
        PosixDirectoryReader posix;
        ScanOptions options;
        options.exclusions = exclusions;
        EXPECT_TRUE(scanner.Start(path, model, posix, options));
        EXPECT_TRUE(scanner.Wait(120s));
        return Flatten(model);
    }

    // A read of the source and, if it succeeds, the tree of folder built into model_.
    struct Outcome {
        MftReadResult read;
        MftTreeResult tree;
        MftError Error() const { return read.error != MftError::None ? read.error : tree.error; }
        std::string Detail() const { return read.detail + tree.detail; }
    };
    Outcome ReadTree(MftByteSource& source, const std::u16string& folder = u"",
                     const NamePattern& exclusions = {}) {
        const std::atomic<bool> stop{false};
        const std::u16string rootName = folder.empty() ? MountPath() : MountPath() + u"/" + folder;
        Outcome o{ReadMft(source, rootName, model_, stop), {}};
        if (o.read.error == MftError::None)
            o.tree = BuildMftTree(o.read.volume, folder, model_, exclusions);
        return o;
    }

    static inline test::NtfsImage* image_ = nullptr;
    static inline std::string unavailable_;
    static inline std::string fillErrors_;
    static inline struct {
        Flat whole;
        Flat excluded;  // the walk with Exclusions()
        std::map<std::u16string, Flat> subtrees;
        std::map<std::u16string, struct stat> stats;  // by path
        struct stat root;                             // of the volume's root folder
        uint64_t usedBytes;                           // as the volume's bitmap says
    } mounted_;
    test::FakeGbk gbk_;
    TreeModel model_{gbk_};
};

TEST_F(MftImage, TheTreeFromTheMftIsTheTreeTheWalkFinds) {
    test::PatchedImage source(image_->Image());
    const Outcome o = ReadTree(source);
    ASSERT_EQ(o.Error(), MftError::None) << o.Detail();
    const MftVolume& volume = o.read.volume;
    EXPECT_EQ(Differences(mounted_.whole, Flatten(model_)), "");
    test::ExpectConsistent(model_);
    EXPECT_EQ(model_.Count(), mounted_.whole.size()) << "nodes left over from the arrangement";
    // The image is what the test means it to be.
    EXPECT_GT(volume.mftExtents, 1u) << "the $MFT is not fragmented";
    EXPECT_GE(volume.extensionRecords, 2u) << "no attribute lists";
    EXPECT_GT(model_.SizeOf(model_.Root()), int64_t{5} << 30);
    // The DOS name the walk never shows is there to be left out: the record has two names.
    RecordEditor editor(source, image_->Image());
    const std::vector<uint8_t> named = editor.Fixed(RecordOf("A long file name.txt"));
    const size_t first = RecordEditor::Attribute(named, kAttrFileName);
    EXPECT_EQ(Get(named, first + Get(named, first + 4, 4), 4), kAttrFileName);
}

TEST_F(MftImage, SizesOnDiskAndNameCountsAreWhatStatSays) {
    test::PatchedImage source(image_->Image());
    const Outcome o = ReadTree(source);
    ASSERT_EQ(o.Error(), MftError::None) << o.Detail();
    std::map<std::u16string, NodeIndex> nodes;
    for (NodeIndex n = 0; n < model_.Count(); ++n) {
        std::u16string path = test::NodePath(model_, n, u'/');
        if (model_.IsFolder(n)) path.pop_back();
        nodes[path] = n;
    }
    EXPECT_GT(mounted_.stats.size(), 21000u);
    for (const auto& [path, st] : mounted_.stats) {
        const std::string where = ToUtf8(path);
        ASSERT_EQ(nodes.count(path), 1u) << where;
        const NodeIndex node = nodes[path];
        if (model_.IsFolder(node)) continue;  // a folder's index counts as NTFS's own space
        const std::string name = fs::path(where).filename().string();
        // stat counts the unnamed stream only; a resident one in whole 512-byte blocks.
        const uint64_t named = name == "streams.dat" ? kStreams * 4096 : 0;
        const auto onDisk = static_cast<uint64_t>(model_.SizeOnDisk(node));
        EXPECT_EQ((onDisk - named + 511) / 512, static_cast<uint64_t>(st.st_blocks)) << where;
        // ntfs-3g counts a DOS 8.3 name as a link of its own; Windows does not.
        const uint64_t links = name == "A long file name.txt" ? 1 : st.st_nlink;
        EXPECT_EQ(model_.NameCount(node), links) << where;
    }
    EXPECT_EQ(model_.NameCount(nodes[MountPath() + u"/many-links/hard-linked.dat"]), 41u);
}

TEST_F(MftImage, ASubtreeIsTheWalkOfThatFolder) {
    test::PatchedImage source(image_->Image());
    for (const std::u16string& folder : Subtrees()) {
        const Outcome o = ReadTree(source, folder);
        ASSERT_EQ(o.Error(), MftError::None) << ToUtf8(folder) << ": " << o.Detail();
        const Flat& walked = mounted_.subtrees[folder];
        EXPECT_EQ(Differences(walked, Flatten(model_)), "") << ToUtf8(folder);
        // The names outside the folder were handed to the model too: none may stay.
        EXPECT_EQ(model_.Count(), walked.size()) << ToUtf8(folder);
        test::ExpectConsistent(model_);
    }
    for (const char16_t* missing :
         {u"no such folder", u"zero.bin", u"folder-link", u"links/nothing"}) {
        EXPECT_EQ(ReadTree(source, missing).Error(), MftError::FolderNotFound) << ToUtf8(missing);
        EXPECT_EQ(model_.Count(), 0u);
    }
}

// Names, patterns and a full path, as the walk leaves them out: folders listed and empty, file
// names gone, hard-linked files counted by the names that stay.
TEST_F(MftImage, ExclusionsLeaveOutWhatTheWalkLeavesOut) {
    test::PatchedImage source(image_->Image());
    Outcome o = ReadTree(source, u"", Exclusions());
    ASSERT_EQ(o.Error(), MftError::None) << o.Detail();
    EXPECT_EQ(Differences(mounted_.excluded, Flatten(model_)), "");
    test::ExpectConsistent(model_);
    EXPECT_GT(o.tree.excludedOnDisk, uint64_t{5000});

    o = ReadTree(source, u"", NamePattern::OfItems({MountPath() + u"\\LINKS"}));
    ASSERT_EQ(o.Error(), MftError::None) << o.Detail();
    const Flat flat = Flatten(model_);
    EXPECT_TRUE(flat.at(MountPath() + u"/links/").excluded);
    EXPECT_EQ(flat.count(MountPath() + u"/links/original.dat"), 0u);
    EXPECT_TRUE(flat.count(MountPath() + u"/elsewhere/across.dat"));
}

TEST_F(MftImage, AMftWhoseRunsContinueInAnExtensionRecord) {
    test::PatchedImage image(image_->Image());
    RecordEditor editor(image, image_->Image());
    MoveMftRunsToExtension(editor);
    const Outcome o = ReadTree(image);
    ASSERT_EQ(o.Error(), MftError::None) << o.Detail();
    EXPECT_EQ(o.read.volume.mftExtents, editor.Layout().runs.size());
    EXPECT_EQ(Differences(mounted_.whole, Flatten(model_)), "");
}

struct Damage {
    const char* what;
    std::function<void(RecordEditor&, test::PatchedImage&)> apply;
    MftError expected;
};

TEST_F(MftImage, DamagedCopiesEndInAnError) {
    const uint32_t zero = RecordOf("zero.bin");
    const Damage damages[] = {
        {"a torn record",
         [&](RecordEditor& e, test::PatchedImage& image) {
             std::vector<uint8_t> raw = e.Raw(zero);
             raw[510] ^= 0xFF;
             image.Patch(e.Offset(zero), raw);
         },
         MftError::TornRecords},
        {"the $MFT's first run off the volume",
         [&](RecordEditor& e, test::PatchedImage&) {
             e.Change(0, [&](std::vector<uint8_t>& r) {
                 const size_t run = RecordEditor::MftRuns(r);
                 const int lengthBytes = r[run] & 0xF, offsetBytes = r[run] >> 4;
                 Put(r, run + 1 + lengthBytes, offsetBytes, ~uint64_t{0} >> (65 - 8 * offsetBytes));
             });
         },
         MftError::BadMftLayout},
        {"a later $MFT run moved by one cluster",
         [&](RecordEditor& e, test::PatchedImage&) {
             e.Change(0, [&](std::vector<uint8_t>& r) {
                 size_t run = RecordEditor::MftRuns(r);
                 run += 1 + (r[run] & 0xF) + (r[run] >> 4);
                 const size_t lowOffsetByte = run + 1 + (r[run] & 0xF);
                 r[lowOffsetByte] += r[lowOffsetByte] == 0xFF ? -1 : 1;
             });
         },
         MftError::BadMftLayout},
        {"a $MFT run one cluster short",
         [&](RecordEditor& e, test::PatchedImage&) {
             e.Change(0, [&](std::vector<uint8_t>& r) {
                 const size_t run = RecordEditor::MftRuns(r);
                 ASSERT_NE(r[run + 1], 0);
                 r[run + 1] -= 1;
             });
         },
         MftError::BadMftLayout},
        {"an extension of the $MFT that does not continue its runs",
         [&](RecordEditor& e, test::PatchedImage&) {
             const uint32_t number = MoveMftRunsToExtension(e);
             e.Change(number, [&](std::vector<uint8_t>& r) {
                 const size_t data = RecordEditor::Attribute(r, kAttrData);
                 Put(r, data + 0x10, 8, Get(r, data + 0x10, 8) + 1);
             });
         },
         MftError::BadMftLayout},
        {"a loop of parent references",
         [&](RecordEditor& e, test::PatchedImage&) {
             const uint32_t a = RecordOf("cycle-a");
             e.Change(a, [&](std::vector<uint8_t>& r) {
                 Put(r, RecordEditor::FileName(r), 8, ReferenceTo(e, RecordOf("cycle-a/cycle-b")));
             });
         },
         MftError::ParentCycle},
        {"a name whose parent is a file",
         [&](RecordEditor& e, test::PatchedImage&) {
             const uint32_t f = RecordOf("target.txt");
             e.Change(f, [&](std::vector<uint8_t>& r) {
                 Put(r, RecordEditor::FileName(r), 8, ReferenceTo(e, zero));
             });
         },
         MftError::BadParent},
        {"a folder with several names",
         [&](RecordEditor& e, test::PatchedImage&) {
             const uint32_t f = RecordOf("links/original.dat");
             e.Change(f, [&](std::vector<uint8_t>& r) {
                 Put(r, 0x16, 2, Get(r, 0x16, 2) | kRecordIsDirectory);
             });
         },
         MftError::BadParent},
        {"an attribute list naming a record not in use",
         [&](RecordEditor& e, test::PatchedImage&) {
             const uint32_t base = RecordOf("many-links/hard-linked.dat");
             for (uint32_t n = 16; n < e.Layout().recordCount; ++n) {
                 std::vector<uint8_t> r = e.Raw(n);
                 if (!HasFileMagic(r) || !ApplyFixups(r) || Get(r, 0x20, 6) != base) continue;
                 Put(r, 0x16, 2, Get(r, 0x16, 2) & ~kRecordInUse);
                 e.Write(n, r);
                 return;
             }
             ADD_FAILURE() << "no extension record";
         },
         MftError::MissingExtension},
        {"an attribute longer than its record",
         [&](RecordEditor& e, test::PatchedImage&) {
             e.Change(zero,
                      [&](std::vector<uint8_t>& r) { Put(r, Get(r, 0x14, 2) + 4, 4, 0x7FF8); });
         },
         MftError::BadRecord},
        {"a name longer than its attribute",
         [&](RecordEditor& e, test::PatchedImage&) {
             e.Change(zero,
                      [&](std::vector<uint8_t>& r) { r[RecordEditor::FileName(r) + 0x40] = 0xFF; });
         },
         MftError::BadRecord},
        {"a boot sector that is not NTFS's",
         [&](RecordEditor&, test::PatchedImage& image) {
             image.Patch(3, {'F', 'A', 'T', '3', '2'});
         },
         MftError::NotNtfs},
        {"a volume cut short",
         [&](RecordEditor& e, test::PatchedImage& image) {
             image.CutAt(e.Layout().runs.back().lcn * e.Layout().geometry.clusterSize);
         },
         MftError::Unreadable},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        test::PatchedImage image(image_->Image());
        RecordEditor editor(image, image_->Image());
        damage.apply(editor, image);
        model_.Clear();
        const Outcome o = ReadTree(image);
        EXPECT_EQ(o.Error(), damage.expected) << o.Detail();
        EXPECT_EQ(model_.Count(), 0u);
    }
}

// Each entry's time is its $STANDARD_INFORMATION's modification time, as ntfs-3g shows it, and
// each folder's the newest of its own and everything below; the root's is record 5's, or the
// chosen folder's.
TEST_F(MftImage, LastWriteTimesAreWhatStatSaysAndAFolderHasTheNewestBelowIt) {
    test::PatchedImage source(image_->Image());
    const Outcome o = ReadTree(source);
    ASSERT_EQ(o.Error(), MftError::None) << o.Detail();
    const auto timeOf = [](const struct stat& st) { return WriteTimeFromUnix(st.st_mtim.tv_sec); };
    std::map<std::u16string, WriteTime> newest{{MountPath(), timeOf(mounted_.root)}};
    for (const auto& [path, st] : mounted_.stats) {
        for (std::u16string p = path; p.size() >= MountPath().size(); p.resize(p.rfind(u'/'))) {
            newest[p] = std::max(newest[p], timeOf(st));
        }
    }
    for (NodeIndex n = 0; n < model_.Count(); ++n) {
        std::u16string path = test::NodePath(model_, n, u'/');
        if (model_.IsFolder(n)) path.pop_back();
        const std::string where = ToUtf8(path);
        const struct stat& st = n == model_.Root() ? mounted_.root : mounted_.stats.at(path);
        EXPECT_EQ(model_.OwnLastWrite(n), timeOf(st)) << where;
        EXPECT_EQ(model_.LastWrite(n), newest.at(path)) << where;
    }
    // ntfs-3g kept the times set, the encoding holds those it can.
    const auto set = [](const testing_support::TimedEntry& t) {
        return t.holdable ? WriteTimeFromUnix(UnixFromCivil(t.time)) : kUnknownTime;
    };
    for (const auto& t : testing_support::kTimedEntries) {
        const struct stat& st =
            *t.path ? mounted_.stats.at(MountPath() + u"/" + FromUtf8(t.path)) : mounted_.root;
        EXPECT_EQ(st.st_mtim.tv_sec, UnixFromCivil(t.time)) << t.path;
        EXPECT_EQ(timeOf(st), set(t)) << t.path;
    }
    EXPECT_EQ(model_.LastWrite(model_.Root()),
              WriteTimeFromUnix(UnixFromCivil(testing_support::kNewestTimed)));
    // A folder read as the root has its own time and the newest below it.
    ASSERT_EQ(ReadTree(source, u"times/old").Error(), MftError::None);
    EXPECT_EQ(model_.OwnLastWrite(model_.Root()),
              timeOf(mounted_.stats.at(MountPath() + u"/times/old")));
    EXPECT_EQ(model_.LastWrite(model_.Root()),
              WriteTimeFromUnix(UnixFromCivil(testing_support::kNewestInOld)));
}

// Times NTFS can hold and the encoding cannot are unknown; the encoding's last second is kept
// and raises the folders above it.
TEST_F(MftImage, ModificationTimesBeyondTheEncodingAreUnknown) {
    const struct {
        const char* what;
        uint64_t ticks;
        WriteTime expected;
    } cases[] = {
        {"1601, NTFS's zero", 0, kUnknownTime},
        {"the last second of 1979", FileTimeOf(1) - 10000000, kUnknownTime},
        {"the first second of 1980", FileTimeOf(1), 1},
        {"the encoding's last second", FileTimeOf(UINT32_MAX) + 9999999, UINT32_MAX},
        {"a second later", FileTimeOf(UINT32_MAX) + 10000000, kUnknownTime},
        {"the largest time", ~uint64_t{0}, kUnknownTime},
    };
    const uint32_t record = RecordOf("target-folder/inside.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::PatchedImage image(image_->Image());
        RecordEditor editor(image, image_->Image());
        editor.Change(record, [&](std::vector<uint8_t>& r) {
            const size_t information = RecordEditor::Attribute(r, kAttrStandardInformation);
            Put(r, information + Get(r, information + 0x14, 2) + 0x08, 8, c.ticks);
        });
        const Outcome o = ReadTree(image, u"target-folder");
        ASSERT_EQ(o.Error(), MftError::None) << o.Detail();
        ASSERT_EQ(model_.ChildCount(model_.Root()), 1u);
        EXPECT_EQ(model_.OwnLastWrite(model_.Child(model_.Root(), 0)), c.expected);
        EXPECT_EQ(model_.LastWrite(model_.Root()),
                  std::max(c.expected, model_.OwnLastWrite(model_.Root())));
    }
}

// A source that does not tell its size, and the furthest byte asked of it.
class UnsizedSource final : public MftByteSource {
  public:
    explicit UnsizedSource(MftByteSource& inner) : inner_(inner) {}
    bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) override {
        furthest = std::max(furthest, offset + bytes.size());
        return inner_.ReadAt(offset, bytes);
    }
    uint64_t furthest = 0;

  private:
    MftByteSource& inner_;
};

// Sizes an image claims but cannot hold end the read at once, before anything is allocated
// for them (the limit would throw) and, when the source does not tell its size, before
// reading more than a chunk past its end.
TEST_F(MftImage, ClaimsBeyondTheImageFailBeforeAnythingIsAllocatedForThem) {
    const uint64_t imageBytes = fs::file_size(image_->Image());
    struct Case {
        const char* what;
        std::function<std::vector<testing_support::BytePatch>(MftByteSource&)> craft;
        MftError expected;
    };
    const Case cases[] = {
        {"a 512 TiB volume with 0xFFFFFFFE records", testing_support::HugeVolumeClaim,
         MftError::Unreadable},
        {"a 4 GiB attribute list of the $MFT",
         [](MftByteSource& image) {
             return testing_support::LongMftAttributeList(image, uint64_t{4} << 30, 1);
         },
         MftError::BadMftLayout},
        {"a 2 MiB attribute list of the $MFT whose run leaves the volume",
         [](MftByteSource& image) {
             return testing_support::LongMftAttributeList(image, 2 << 20, uint64_t{1} << 31);
         },
         MftError::BadMftLayout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::PatchedImage image(image_->Image());
        const auto patches = c.craft(image);
        ASSERT_FALSE(patches.empty());
        for (const auto& patch : patches) image.Patch(patch.offset, patch.bytes);
        UnsizedSource unsized(image);
        for (MftByteSource* source :
             {static_cast<MftByteSource*>(&image), static_cast<MftByteSource*>(&unsized)}) {
            const MemoryLimit limit(4 << 20);
            const Outcome o = ReadTree(*source);
            EXPECT_EQ(o.Error(), source == &image ? c.expected : o.read.error) << o.Detail();
            EXPECT_NE(o.Error(), MftError::None);
            EXPECT_EQ(model_.Count(), 0u);
        }
        EXPECT_LE(unsized.furthest, imageBytes + (1 << 20));
    }
}

// The directory bit of the standard information is not NTFS's: a file that carries it is a
// file, its bytes counted, as the walk of the mounted image shows it.
TEST_F(MftImage, AFileWhoseStandardInformationSaysDirectoryIsAFile) {
    test::PatchedImage image(image_->Image());
    RecordEditor editor(image, image_->Image());
    editor.Change(RecordOf("target.txt"), [](std::vector<uint8_t>& r) {
        const size_t information = RecordEditor::Attribute(r, kAttrStandardInformation);
        const size_t attributes = information + Get(r, information + 0x14, 2) + 0x20;
        Put(r, attributes, 4, Get(r, attributes, 4) | kAttributeDirectory);
    });
    const Outcome o = ReadTree(image);
    ASSERT_EQ(o.Error(), MftError::None) << o.Detail();
    EXPECT_EQ(Differences(mounted_.whole, Flatten(model_)), "");
}

// A name whose parent record now has another sequence number belonged to a folder that is
// gone: it is left out, not attached to whatever the record holds now. An orphaned folder takes
// its whole subtree with it, though its names were handed to the model as they were read.
TEST_F(MftImage, AnOrphanIsNotAttachedToTheFolderNowInItsParentsRecord) {
    const std::u16string root = MountPath() + u"/";
    for (const char* orphan : {"target-folder/inside.txt", "cycle-a"}) {
        SCOPED_TRACE(orphan);
        test::PatchedImage image(image_->Image());
        RecordEditor editor(image, image_->Image());
        const uint32_t record = RecordOf(orphan);
        std::vector<uint8_t> r = editor.Fixed(record);
        const size_t sequence = RecordEditor::FileName(r) + 6;
        Put(r, sequence, 2, Get(r, sequence, 2) + 1);
        editor.Write(record, r);
        const Outcome o = ReadTree(image);
        ASSERT_EQ(o.Error(), MftError::None) << o.Detail();
        EXPECT_EQ(o.tree.orphanNames, 1u);
        Flat expected;
        const std::u16string gone = root + FromUtf8(orphan);
        for (const auto& [path, seen] : mounted_.whole) {
            if (path.rfind(gone, 0) != 0) expected[path] = seen;
        }
        const int64_t lost =
            mounted_.whole.at(mounted_.whole.count(gone) ? gone : gone + u"/").size;
        for (auto& [path, seen] : expected) {
            if (gone.rfind(path, 0) == 0) seen.size -= lost;
        }
        EXPECT_EQ(Differences(expected, Flatten(model_)), "");
        EXPECT_EQ(model_.Count(), expected.size());
    }
}

// Random bytes changed in records that stay fixed-up: the parser meets every kind of
// impossible field. Whatever it makes of them, it must not crash or read out of bounds, and
// a tree it accepts must be consistent.
TEST_F(MftImage, RandomDamageNeverCrashes) {
    test::PatchedImage clean(image_->Image());
    RecordEditor finder(clean, image_->Image());
    std::vector<uint32_t> inUse;
    for (uint32_t n = 0; n < finder.Layout().recordCount; ++n) {
        std::vector<uint8_t> r = finder.Raw(n);
        if (HasFileMagic(r) && ApplyFixups(r) && (Get(r, 0x16, 2) & kRecordInUse) != 0) {
            inUse.push_back(n);
        }
    }
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        test::PatchedImage image(image_->Image());
        RecordEditor editor(image, image_->Image());
        const uint32_t record = inUse[random() % inUse.size()];
        std::vector<uint8_t> r = editor.Fixed(record);
        const size_t used = Get(r, 0x18, 4);
        for (int flip = 0; flip < 3; ++flip) {
            r[0x10 + random() % (used - 0x10)] ^= static_cast<uint8_t>(1 + random() % 255);
        }
        editor.Write(record, r);
        if (ReadTree(image).Error() == MftError::None) test::ExpectConsistent(model_);
    }
}

// The volume's bitmap gives the used space ntfs-3g reports; one that cannot be read soundly
// gives nothing rather than a wrong figure.
TEST_F(MftImage, TheBitmapCountsTheClustersInUse) {
    {
        test::PatchedImage image(image_->Image());
        const MftLayout layout = MapMft(image);
        const std::optional<uint64_t> inUse = ClustersInUse(image, layout);
        ASSERT_TRUE(inUse);
        EXPECT_EQ(*inUse * layout.geometry.clusterSize, mounted_.usedBytes);
    }
    constexpr uint32_t kBitmap = 6;
    const struct {
        const char* what;
        std::function<void(RecordEditor&, test::PatchedImage&)> damage;
    } damages[] = {
        {"record 6 torn",
         [](RecordEditor& e, test::PatchedImage& image) {
             std::vector<uint8_t> raw = e.Raw(kBitmap);
             raw[510] ^= 0xFF;
             image.Patch(e.Offset(kBitmap), raw);
         }},
        {"a bitmap shorter than the volume's clusters",
         [](RecordEditor& e, test::PatchedImage&) {
             e.Change(kBitmap, [](std::vector<uint8_t>& r) {
                 Put(r, RecordEditor::Attribute(r, kAttrData) + 0x30, 8, 8);
             });
         }},
        {"a boot sector that claims four times the clusters the image holds",
         [](RecordEditor&, test::PatchedImage& image) {
             std::vector<uint8_t> sectors(8);
             ASSERT_TRUE(image.ReadAt(0x28, sectors));
             Put(sectors, 0, 8, Get(sectors, 0, 8) * 4);
             image.Patch(0x28, sectors);
         }},
    };
    for (const auto& d : damages) {
        test::PatchedImage image(image_->Image());
        RecordEditor editor(image, image_->Image());
        d.damage(editor, image);
        EXPECT_EQ(ClustersInUse(image, MapMft(image)), std::nullopt) << d.what;
    }
}

TEST_F(MftImage, AStopEndsTheRead) {
    test::PatchedImage source(image_->Image());
    const std::atomic<bool> stop{true};
    EXPECT_EQ(ReadMft(source, u"X:", model_, stop).error, MftError::Stopped);
    EXPECT_EQ(model_.Count(), 0u);
}

TEST_F(MftImage, TheReadCountsTheRecordsInUseAsItGoes) {
    test::PatchedImage source(image_->Image());
    const std::atomic<bool> stop{false};
    std::atomic<uint64_t> counted{0};
    const MftReadResult read = ReadMft(source, u"X:", model_, stop, &counted);
    ASSERT_EQ(read.error, MftError::None) << read.detail;
    uint64_t inUse = 0;
    for (const MftRecordState& record : read.volume.records)
        inUse += (record.flags & kMftInUse) != 0;
    EXPECT_EQ(counted.load(), inUse);
}

// The run's MFT scan: on a thread of its own, the model filled only when all went well.
class MftScanOnImage : public MftImage {
  protected:
    void Run(std::unique_ptr<MftByteSource> source, std::u16string folder) {
        auto [onDone, done] = DoneSignal();
        ASSERT_TRUE(scan_.Start(std::move(source), {std::move(folder), u"X:", onDone}, model_));
        ASSERT_EQ(done.wait_for(120s), std::future_status::ready);
        ASSERT_TRUE(scan_.Done());
    }
    // The scan's done callback, and the future it makes ready; the promise lives as long as
    // the callback, which the scan's thread may still be leaving.
    static std::pair<std::function<void()>, std::future<void>> DoneSignal() {
        auto promise = std::make_shared<std::promise<void>>();
        return {[promise] { promise->set_value(); }, promise->get_future()};
    }
    // A tree already shown: a failed scan must not leave it, nor any part of a new one.
    void ShowSomething() {
        model_.Clear();
        model_.AddRoot(u"old", kAttributeDirectory);
    }
    MftScan scan_;
};

TEST_F(MftScanOnImage, BuildsTheFolderSubtreeAndCountsItsEntries) {
    Run(std::make_unique<test::PatchedImage>(image_->Image()), u"links");
    EXPECT_EQ(scan_.Outcome(), MftScanOutcome::Built) << scan_.FailureDetail();
    Flat expected;
    const std::u16string walkedRoot = MountPath() + u"/links";
    for (const auto& [path, seen] : mounted_.subtrees[u"links"]) {
        expected[u"X:" + path.substr(walkedRoot.size())] = seen;
    }
    EXPECT_EQ(Differences(expected, Flatten(model_)), "");
    EXPECT_EQ(scan_.Progress().entriesAdded, model_.Count() - 1);
    EXPECT_EQ(scan_.Progress().foldersNotFullyRead, 0u);
}

// What the tree holds on disk and NTFS's own space make up the used space the volume's bitmap
// gives, but for the few clusters of second names of hard links, which the tree counts per
// name.
TEST_F(MftScanOnImage, FilesAndMetadataAccountForTheUsedSpace) {
    Run(std::make_unique<test::PatchedImage>(image_->Image()), u"");
    ASSERT_EQ(scan_.Outcome(), MftScanOutcome::Built) << scan_.FailureDetail();
    const uint64_t found = static_cast<uint64_t>(model_.SizeOnDisk(model_.Root()));
    const uint64_t metadata = scan_.MetadataOnDisk();
    const auto used = static_cast<double>(mounted_.usedBytes);
    EXPECT_NEAR(static_cast<double>(found + metadata), used, used / 100)
        << "found " << found << ", metadata " << metadata;
}

TEST_F(MftScanOnImage, AnyFaultLeavesTheModelEmptyForTheWalk) {
    struct Case {
        const char* what;
        std::function<void(test::PatchedImage&)> damage;
        std::u16string folder;
    };
    const Case cases[] = {
        {"a read that fails", [](test::PatchedImage& image) { image.CutAt(1 << 20); }, u""},
        {"a torn record",
         [](test::PatchedImage& image) {
             RecordEditor editor(image, image_->Image());
             image.Patch(editor.Offset(RecordOf("zero.bin")) + 510, {0x55, 0x55});
         },
         u""},
        {"a folder that is not there", [](test::PatchedImage&) {}, u"no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = std::make_unique<test::PatchedImage>(image_->Image());
        c.damage(*image);
        ShowSomething();
        Run(std::move(image), c.folder);
        EXPECT_EQ(scan_.Outcome(), MftScanOutcome::Failed);
        EXPECT_NE(scan_.FailureDetail(), "");
        EXPECT_EQ(model_.Count(), 0u);
    }
}

// Memory that runs out while the records are read or the tree is built stops the scan as a
// cancel would: the root alone, marked cancelled, and no walk instead.
TEST_F(MftScanOnImage, MemoryRunningOutStopsTheScanAsACancelWould) {
    uint64_t read = 0, whole = 0;
    {
        const MemoryLimit measure(UINT64_MAX - 1);
        ASSERT_EQ(ReadTree(*std::make_unique<test::PatchedImage>(image_->Image())).Error(),
                  MftError::None);
        whole = measure.Announced();
    }
    {
        const MemoryLimit measure(UINT64_MAX - 1);
        test::PatchedImage image(image_->Image());
        const std::atomic<bool> stop{false};
        ASSERT_EQ(ReadMft(image, u"X:", model_, stop).error, MftError::None);
        read = measure.Announced();
    }
    ASSERT_LT(read, whole);
    for (const uint64_t limit : {read / 10, read / 2, read + (whole - read) / 2}) {
        SCOPED_TRACE(limit);
        ShowSomething();
        {
            const MemoryLimit memory(limit);
            Run(std::make_unique<test::PatchedImage>(image_->Image()), u"");
        }
        EXPECT_EQ(scan_.Outcome(), MftScanOutcome::OutOfMemory) << scan_.FailureDetail();
        ASSERT_EQ(model_.Count(), 1u);
        EXPECT_EQ(model_.Name(model_.Root()), u"X:");
        EXPECT_EQ(model_.ReadStateOf(model_.Root()), ReadState::Cancelled);
        EXPECT_EQ(scan_.Progress().foldersNotFullyRead, 1u);
    }
}

TEST_F(MftScanOnImage, ACancelDuringTheReadLeavesOnlyTheRootFlaggedCancelled) {
    test::PatchedImage image(image_->Image());
    testing_support::GatedByteSource gate(image);
    MftScan scan;  // ends before the gate goes; the gate opens when the test ends early
    const struct OpenAtEnd {
        testing_support::GatedByteSource& gate;
        ~OpenAtEnd() { gate.Open(); }
    } openAtEnd{gate};
    auto [onDone, done] = DoneSignal();
    ShowSomething();
    ASSERT_TRUE(scan.Start(std::make_unique<testing_support::BorrowedByteSource>(gate),
                           {u"", u"X:", onDone}, model_));
    ASSERT_TRUE(gate.WaitUntilEntered());
    EXPECT_FALSE(scan.Done());
    scan.Cancel();
    gate.Open();
    ASSERT_EQ(done.wait_for(120s), std::future_status::ready);
    EXPECT_EQ(scan.Outcome(), MftScanOutcome::Cancelled);
    ASSERT_EQ(model_.Count(), 1u);
    EXPECT_EQ(model_.Name(model_.Root()), u"X:");
    EXPECT_EQ(model_.ReadStateOf(model_.Root()), ReadState::Cancelled);
    EXPECT_EQ(scan.Progress().foldersNotFullyRead, 1u);
}

}  // namespace
}  // namespace scan
#endif
