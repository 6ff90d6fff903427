// Disk images as users have them: an NTFS volume on its own, in an MBR or GPT disk, and those
// in VHD and VHDX files, each read to the tree of the bare volume; and the damaged images a
// reader meets, each refused with its own reason.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "scan/image/DiskImage.h"
#include "scan/model/Crc32.h"
#include "scan/model/Utf16.h"
#include "shared/FakeCodePage.h"
#include "views/ImageTree.h"

#if !defined(_WIN32)
#include "ntfs_image.h"
#include "shared/TreeCompare.h"
#include "testkit/MftImageFile.h"
#endif

namespace scan {
namespace {

using views::ImageErrorText;

// Bytes in memory as an image file: crafted tables.
class MemoryDisk final : public MftByteSource {
  public:
    // The bytes start as zeros, so a disk with nothing crafted has no 0xAA55 mark and no NTFS boot
    // sector at all.
    explicit MemoryDisk(size_t size) : bytes(size) {}
    bool ReadAt(uint64_t offset, std::span<uint8_t> out) override {
        // The offset is checked against the size first, so that size minus offset cannot wrap
        // around. For example, with 4096 bytes, a read of 100 at 4000 fails because only 96
        // remain. A read of zero bytes at exactly the end succeeds.
        if (offset > bytes.size() || out.size() > bytes.size() - offset) return false;
        std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }
    std::optional<uint64_t> Size() const override { return bytes.size(); }
    void Put(size_t at, uint64_t value, size_t width) {
        // The value is written little-endian, lowest byte first. For example, Put(510, 0xAA55, 2)
        // stores 0x55 at 510 and 0xAA at 511, the order an MBR's mark has on disk.
        for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    // An MBR-style record at sector: its mark and entry (slot, type, first sector, sectors).
    void Entry(uint64_t sector, size_t slot, uint8_t type, uint32_t first, uint32_t count) {
        // A record at a given sector begins at sector × 512. Sector 0 is the MBR, and a later
        // sector is an extended boot record in a logical chain.
        const size_t record = static_cast<size_t>(sector * 512);
        Put(record + 510, 0xAA55, 2);
        // The table starts at byte 446 with 16-byte entries, so slot 1 starts at 462. The type is
        // at +4, the first sector at +8 and the sector count at +12. The status byte at +0 is left
        // zero.
        Put(record + 446 + slot * 16 + 4, type, 1);
        Put(record + 446 + slot * 16 + 8, first, 4);
        Put(record + 446 + slot * 16 + 12, count, 4);
    }
    std::vector<uint8_t> bytes;
};

// An ImageFault becomes its error, and success becomes None. Any other exception still propagates,
// so the test fails rather than passing as an error.
ImageError ErrorOf(MftByteSource& disk) {
    try {
        OpenDiskImage(disk);
        return ImageError::None;
    } catch (const ImageFault& fault) {
        return fault.Error();
    }
}

TEST(DiskImageTables, CraftedTablesThatBreakTheirRulesAreRefused) {
    struct Case {
        const char* name;
        std::function<void(MemoryDisk&)> craft;
        ImageError expected;
    };
    // Each case starts from its own zeroed disk of 8192 sectors (4 MiB), so the limits below are
    // measured against sector 8192.
    const std::vector<Case> cases = {
        {"no mark, no NTFS", [](MemoryDisk&) {}, ImageError::NotRecognised},
        {"overlapping primaries",
         [](MemoryDisk& d) {
             // Partition 0 covers sectors 2048 to 6143, so the entry starting at 4000 in the next
             // line lies inside it.
             d.Entry(0, 0, 0x07, 2048, 4096);
             d.Entry(0, 1, 0x83, 4000, 100);
         },
         ImageError::BadPartitionTable},
        {"impossible status",
         [](MemoryDisk& d) {
             d.Entry(0, 0, 0x07, 2048, 100);
             // Byte 446 is slot 0's status byte. 0x33 is neither 0x00 nor 0x80, the two values an
             // MBR status may hold.
             d.Put(446, 0x33, 1);
         },
         ImageError::BadPartitionTable},
        {"partition past the end", [](MemoryDisk& d) { d.Entry(0, 0, 0x07, 2048, 100000); },
         ImageError::PartitionOutside},
        {"logical chain that links to itself",
         [](MemoryDisk& d) {
             // A type-0x05 extended partition at 2048, whose first extended record sits at sector
             // 2048 itself.
             d.Entry(0, 0, 0x05, 2048, 4096);
             d.Entry(2048, 0, 0x83, 2048, 100);
             // Link addresses are relative to the extended partition's start, so a link at 0 leads
             // back to sector 2048, the same record. A reader that followed it would loop without
             // end.
             d.Entry(2048, 1, 0x05, 0, 4096);
         },
         ImageError::BadPartitionTable},
        {"logical link out of its extended partition",
         [](MemoryDisk& d) {
             d.Entry(0, 0, 0x05, 2048, 4096);
             d.Entry(2048, 0, 0x83, 2048, 100);
             // Relative sector 9000 lies beyond the extended partition's 4096 sectors, although
             // the link is otherwise well formed.
             d.Entry(2048, 1, 0x05, 9000, 100);
         },
         ImageError::BadPartitionTable},
        {"protective MBR without a GPT", [](MemoryDisk& d) { d.Entry(0, 0, 0xEE, 1, 8191); },
         ImageError::BadPartitionTable},
    };
    for (const Case& c : cases) {
        // A fresh disk for each case keeps one case's crafted entries from leaking into the next.
        MemoryDisk disk(8192 * 512);
        c.craft(disk);
        EXPECT_EQ(ErrorOf(disk), c.expected) << c.name;
    }
}

TEST(DiskImageTables, AGptWithAHugeEntryArrayIsRefusedBeforeItIsRead) {
    MemoryDisk disk(64 * 512);
    // A protective entry makes the reader look for a GPT header at sector 1, which is byte 512.
    disk.Entry(0, 0, 0xEE, 1, 63);
    const size_t header = 512;
    // Only the 8 signature characters are copied, not the string literal's terminating null.
    std::copy_n("EFI PART", 8, disk.bytes.begin() + header);
    disk.Put(header + 12, 92, 4);
    disk.Put(header + 24, 1, 8);
    disk.Put(header + 40, 34, 8);
    disk.Put(header + 48, 62, 8);
    disk.Put(header + 72, 2, 8);
    // 0xFFFFFFFF entries of 128 bytes each come to about 512 GiB of entry array, against a disk of
    // 32 KiB.
    disk.Put(header + 80, 0xFFFFFFFF, 4);  // entries
    disk.Put(header + 84, 128, 4);
    // The CRC is computed last, over all 92 header bytes, while its own field at 16 is still zero.
    // Every other field is therefore valid, and only the entry count can cause the refusal.
    disk.Put(header + 16, Crc32(0, disk.bytes.data() + header, 92), 4);
    EXPECT_EQ(ErrorOf(disk), ImageError::BadPartitionTable);
}

TEST(DiskImageTables, AnEmptyDiskWithAnMbrBecomesARootWithoutPartitions) {
    MemoryDisk disk(8192 * 512);
    // Only the mark is present: an MBR whose four entries are all empty.
    disk.Put(510, 0xAA55, 2);
    test::FakeGbk gbk;
    TreeModel model(gbk);
    const std::atomic<bool> stop{false};
    const views::ImageRead read = views::ReadImageTree(disk, u"disk.img", model, {}, stop);
    EXPECT_EQ(read.error, L"");
    // A single node means the root, named after the image, with no partition children.
    EXPECT_EQ(model.Count(), 1u);
    EXPECT_EQ(model.Name(model.Root()), u"disk.img");
}

#if !defined(_WIN32)
namespace fs = std::filesystem;

bool Shell(const std::string& command) {
    // The braces make the redirection cover the whole compound command, pipes included. The result
    // is true only when the shell reports exit status 0.
    return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

std::vector<uint8_t> ReadBytes(const fs::path& path, uint64_t at, size_t size) {
    // A short or missing file leaves the rest of the zero-filled vector as zeros, and no error is
    // reported.
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(at));
    std::vector<uint8_t> bytes(size);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return bytes;
}

void WriteBytes(const fs::path& path, uint64_t at, const std::vector<uint8_t>& bytes) {
    // Opening for both input and output keeps the file's length and contents, so only the given
    // bytes are overwritten.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(at));
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

uint64_t Number(const std::vector<uint8_t>& bytes, size_t at, size_t width, bool bigEndian) {
    uint64_t value = 0;
    // Big-endian takes the bytes in order, and little-endian takes them from last to first. For
    // example, bytes {0x12, 0x34} read as 0x1234 big-endian and as 0x3412 little-endian.
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | bytes[bigEndian ? at + i : at + width - 1 - i];
    return value;
}

std::vector<uint8_t> Encoded(uint64_t value, size_t width, bool bigEndian) {
    std::vector<uint8_t> bytes(width);
    for (size_t i = 0; i < width; ++i)
        bytes[bigEndian ? width - 1 - i : i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

constexpr uint64_t kMiB = 1 << 20;

// One NTFS volume with a few files, and the disks made of it with the usual tools: an MBR disk
// (NTFS in partition 1 and in logical partition 5, a Linux partition 6) and a GPT disk (NTFS in
// 1 and 2, Linux in 3).
class DiskImages : public ::testing::Test {
  protected:
    // This runs once for all DiskImages tests. A missing tool or image support is recorded in
    // unavailable_ and turned into a skip in SetUp, instead of failing the suite.
    static void SetUpTestSuite() {
        unavailable_ = test::NtfsImage::Unavailable();
        if (unavailable_.empty() &&
            !Shell("command -v sfdisk && command -v sgdisk && command -v qemu-img"))
            unavailable_ =
                "sfdisk, sgdisk or qemu-img is missing (packages fdisk, gdisk, qemu-utils)";
        if (!unavailable_.empty()) return;
        volume_ = new test::NtfsImage(8 * kMiB);
        if (!volume_->Mount(false)) {
            unavailable_ = volume_->Error();
            return;
        }
        const fs::path mnt = volume_->MountPoint();
        fs::create_directories(mnt / "文档" / "深");
        // The files use multibyte UTF-8 names and sizes of 5000, 300000 and 1 bytes, nested two
        // folders deep.
        std::ofstream(mnt / "文档" / "a.txt") << std::string(5000, 'a');
        std::ofstream(mnt / "文档" / "深" / "b.bin") << std::string(300000, 'b');
        std::ofstream(mnt / "small.txt") << "x";
        // The volume is unmounted before the disks are made, so the image file holds its final
        // bytes when dd copies it.
        volume_->Unmount();
        made_ = MakeDisks();
    }
    // delete on a null volume_, left so when tools were missing, does nothing.
    static void TearDownTestSuite() {
        delete volume_;
        volume_ = nullptr;
    }
    void SetUp() override {
        if (!unavailable_.empty()) GTEST_SKIP() << unavailable_;
        ASSERT_EQ(volume_->Error(), "");
        // made_ is false when any step of MakeDisks failed, because its && chain stops at the
        // first failure.
        ASSERT_TRUE(made_) << "sfdisk, sgdisk or dd failed";
    }

    static fs::path Folder() { return volume_->Image().parent_path(); }
    // Single quotes pass each path to the shell as one word, including paths with spaces or
    // Chinese characters.
    static std::string At(const std::string& name) {
        return "'" + (Folder() / name).string() + "'";
    }
    static bool CopyVolumeTo(const std::string& disk, uint64_t sector) {
        // With bs=512, seek places the volume at byte sector × 512. conv=notrunc keeps the disk's
        // tables and its length.
        return Shell("dd if=" + At("volume.img") + " of=" + At(disk) +
                     " bs=512 seek=" + std::to_string(sector) + " conv=notrunc");
    }
    static bool MakeDisks() {
        // The \\n becomes a literal backslash-n, which printf turns into a newline for sfdisk. The
        // layout is: partition 1 at 2048 with 16384 sectors (8 MiB), an extended partition from
        // 20480 to 51200, logical partition 5 at 22528 (8 MiB) and Linux partition 6 at 40960 (2
        // MiB). All of it fits in 26 MiB, which is 53248 sectors.
        const std::string mbr =
            "label: dos\\nstart=2048, size=16384, type=7\\nstart=20480, size=30720, type=5\\n"
            "start=22528, size=16384, type=7\\nstart=40960, size=4096, type=83\\n";
        return Shell("truncate -s 26M " + At("mbr.img")) &&
               Shell("printf '" + mbr + "' | sfdisk " + At("mbr.img")) &&
               CopyVolumeTo("mbr.img", 2048) && CopyVolumeTo("mbr.img", 22528) &&
               Shell("truncate -s 24M " + At("gpt.img")) &&
               Shell("sgdisk -n 1:2048:+8M -t 1:0700 -n 2:0:+8M -t 2:0700 -n 3:0:+2M -t 3:8300 " +
                     At("gpt.img")) &&
               CopyVolumeTo("gpt.img", 2048) && CopyVolumeTo("gpt.img", 18432);
    }
    // qemu-img's copy of a raw image in another format ("vpc" is VHD).
    static std::string Convert(const std::string& raw, const std::string& format,
                               const std::string& options, const std::string& name) {
        // A failed conversion is only recorded, and the name is still returned, so the later Read
        // of that file reports the failure for its case.
        EXPECT_TRUE(Shell("qemu-img convert -f raw -O " + format + " -o " + options + " " +
                          At(raw) + " " + At(name)))
            << name;
        return name;
    }
    // A dynamic VHD cut before its last footer: the copy at its start still describes it.
    static std::string FooterLost(const std::string& name) {
        // Dropping the last 512 bytes removes the trailing footer and leaves the rest of the file
        // as it was.
        fs::resize_file(Folder() / name, fs::file_size(Folder() / name) - 512);
        return name;
    }
    static std::string Copy(const std::string& name, const std::string& copy) {
        fs::copy_file(Folder() / name, Folder() / copy, fs::copy_options::overwrite_existing);
        return copy;
    }

    views::ImageRead Read(const std::string& name, TreeModel& model) {
        // Each read opens the file anew and names the root after it, converted from UTF-8.
        MftImageFile file(Folder() / name);
        EXPECT_TRUE(file.IsOpen()) << name;
        const std::atomic<bool> stop{false};
        return views::ReadImageTree(file, FromUtf8(name), model, {}, stop);
    }
    // ReadBare returns void because gtest ASSERT macros may only be used in functions that do.
    void ReadBare(TreeModel& bare) { ASSERT_EQ(Read("volume.img", bare).error, L""); }

    test::FakeGbk gbk_;
    // These are shared by every test in the suite, set once by SetUpTestSuite.
    static inline test::NtfsImage* volume_ = nullptr;
    static inline std::string unavailable_;
    static inline bool made_ = false;
};

TEST_F(DiskImages, EveryLayoutAndContainerReadsToTheBareVolumesTree) {
    TreeModel bare(gbk_);
    ReadBare(bare);
    struct Case {
        std::string name;
        size_t partitions;  // 0: the volume itself
    };
    // The Convert calls run while the list is built, so every container file exists before the
    // loop starts.
    const std::vector<Case> cases = {
        {"volume.img", 0},
        {"mbr.img", 3},
        {"gpt.img", 3},
        {Convert("volume.img", "vhdx", "subformat=dynamic,block_size=1M", "volume.vhdx"), 0},
        {Convert("volume.img", "vpc", "subformat=dynamic", "volume.vhd"), 0},
        {Convert("mbr.img", "vpc", "subformat=fixed,force_size=on", "mbr-fixed.vhd"), 3},
        {Convert("gpt.img", "vpc", "subformat=dynamic", "gpt-dynamic.vhd"), 3},
        {Convert("mbr.img", "vhdx", "subformat=fixed", "mbr-fixed.vhdx"), 3},
        {Convert("gpt.img", "vhdx", "subformat=dynamic,block_size=1M", "gpt-dynamic.vhdx"), 3},
        {FooterLost(Convert("mbr.img", "vpc", "subformat=dynamic", "footer-lost.vhd")), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeModel model(gbk_);
        const views::ImageRead read = Read(c.name, model);
        ASSERT_EQ(read.error, L"") << read.detail;
        ASSERT_EQ(model.ChildCount(model.Root()),
                  c.partitions ? c.partitions : bare.ChildCount(bare.Root()));
        if (c.partitions == 0) {
            test::ExpectSameTree(model, model.Root(), bare, bare.Root());
            continue;
        }
        for (uint32_t i = 0; i < model.ChildCount(model.Root()); ++i) {
            const NodeIndex partition = model.Child(model.Root(), i);
            // Partitions are told apart by their caption. Those with NTFS must match the bare
            // volume, and the Linux one must be an empty leaf.
            if (model.Name(partition).find(u"NTFS") != std::u16string_view::npos) {
                test::ExpectSameTree(model, partition, bare, bare.Root());
            } else {
                EXPECT_EQ(model.ChildCount(partition), 0u);
            }
        }
        // Two NTFS partitions, each a copy of the volume, plus an unread Linux partition make
        // exactly twice the bare size.
        EXPECT_EQ(model.SizeOf(model.Root()), 2 * bare.SizeOf(bare.Root()));
    }
}

TEST_F(DiskImages, PartitionsAreCaptionedWithTheirNumberFileSystemAndSize) {
    TreeModel model(gbk_);
    ASSERT_EQ(Read("mbr.img", model).error, L"");
    std::set<std::u16string> names;
    for (uint32_t i = 0; i < model.ChildCount(model.Root()); ++i)
        names.insert(std::u16string(model.Name(model.Child(model.Root(), i))));
    EXPECT_EQ(names, (std::set<std::u16string>{u"分区 1 (NTFS, 8.0MB)", u"分区 5 (NTFS, 8.0MB)",
                                               u"分区 6 (不支持的文件系统, 2.0MB)"}));
}

// The Sleuth Kit's mmls lists the same partitions, at the same places.
TEST_F(DiskImages, PartitionsAreWhereMmlsFindsThem) {
    if (!Shell("command -v mmls")) GTEST_SKIP() << "mmls is missing (package sleuthkit)";
    for (const std::string name : {"mbr.img", "gpt.img"}) {
        const std::string listing = (Folder() / (name + ".mmls")).string();
        ASSERT_TRUE(Shell("mmls " + At(name) + " > '" + listing + "'"));
        std::ifstream in(listing);
        std::set<std::pair<uint64_t, uint64_t>> expected;
        // Only rows whose slot column is numeric, as in 000 or 000:001, match. Group 1 is the
        // start sector and group 2 the length, skipping the end column between them.
        const std::regex row(R"(^\d+:\s+\d+(?::\d+)?\s+(\d+)\s+\d+\s+(\d+)\s*(.*)$)");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            // Extended rows are left out because the reader lists only the partitions inside them.
            if (std::regex_match(line, m, row) && m[3].str().find("Extended") == std::string::npos)
                expected.insert({std::stoull(m[1]) * 512, std::stoull(m[2]) * 512});
        }
        MftImageFile file(Folder() / name);
        std::set<std::pair<uint64_t, uint64_t>> found;
        for (const ImagePartition& p : OpenDiskImage(file).partitions)
            found.insert({p.place.offset, p.place.length});
        EXPECT_EQ(found, expected) << name;
        // A count of 3 is also checked, so that two empty sets cannot pass as equal.
        EXPECT_EQ(found.size(), 3u) << name;
    }
}

TEST_F(DiskImages, AGptWithBrokenPrimaryEntriesIsReadFromItsBackup) {
    const std::string copy = Copy("gpt.img", "gpt-primary-broken.img");
    // The primary entry array starts at sector 2, and byte 32 of an entry begins its first sector.
    // Changing it breaks the array's CRC, so the reader must fall back to the backup copy at the
    // disk's end.
    WriteBytes(Folder() / copy, 2 * 512 + 32, {0x01});  // partition 1's first sector
    TreeModel model(gbk_), bare(gbk_);
    ReadBare(bare);
    ASSERT_EQ(Read(copy, model).error, L"");
    // Twice the bare size shows that both NTFS partitions were found at their true places through
    // the backup.
    EXPECT_EQ(model.SizeOf(model.Root()), 2 * bare.SizeOf(bare.Root()));
}

// The VHDX BAT's first entry, from the region table.
uint64_t VhdxBatOffset(const fs::path& vhdx) {
    // The region table is read from 192 KiB. Its entry count is at byte 8, and its 32-byte entries
    // start at byte 16, each holding a file offset at +16.
    const std::vector<uint8_t> table = ReadBytes(vhdx, 192 * 1024, 64 * 1024);
    for (size_t i = 0; i < Number(table, 8, 4, false); ++i) {
        if (table[16 + i * 32] == 0x66 && table[17 + i * 32] == 0x77)
            return Number(table, 16 + i * 32 + 16, 8, false);
    }
    // Zero means no entry started with the bytes 0x66 0x77.
    return 0;
}

TEST_F(DiskImages, DamagedImagesAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::function<std::string()> make;
        ImageError expected;
    };
    // All three helpers write to the same name, so each case replaces the previous case's damaged
    // file.
    const auto fixedVhd = [] {
        return Convert("gpt.img", "vpc", "subformat=fixed", "damaged.vhd");
    };
    const auto dynamicVhd = [] {
        return Convert("gpt.img", "vpc", "subformat=dynamic", "damaged.vhd");
    };
    const auto dynamicVhdx = [] {
        return Convert("gpt.img", "vhdx", "subformat=dynamic,block_size=1M", "damaged.vhdx");
    };
    const std::vector<Case> cases = {
        {"VHD footer with a bad checksum",
         [&] {
             const std::string name = fixedVhd();
             // The footer is the file's last 512 bytes. Four bytes at its offset 24 change while
             // its stored checksum does not, so the two no longer agree.
             WriteBytes(Folder() / name, fs::file_size(Folder() / name) - 512 + 24, {1, 2, 3, 4});
             return name;
         },
         ImageError::BadVhd},
        {"dynamic VHD whose block table points past the end",
         [&] {
             const std::string name = dynamicVhd();
             const fs::path path = Folder() / name;
             // A dynamic VHD begins with a copy of the footer. Its big-endian field at 16 gives
             // the dynamic header, and the field at the header's +16 gives the block table.
             const uint64_t header = Number(ReadBytes(path, 16, 8), 0, 8, true);
             const uint64_t table = Number(ReadBytes(path, header + 16, 8), 0, 8, true);
             // The first block entry counts sectors: 0x00FFFFF0 × 512 is about 8 GiB, far past the
             // file's end.
             WriteBytes(path, table, Encoded(0x00FFFFF0, 4, true));
             return name;
         },
         ImageError::VhdBlockOutside},
        {"VHDX with a log to replay",
         [&] {
             const std::string name = dynamicVhdx();
             // The two headers at 64 KiB and 128 KiB are both changed, so the reader sees a
             // pending log whichever header it takes as current.
             for (const uint64_t at : {64 * 1024, 128 * 1024}) {
                 std::vector<uint8_t> header = ReadBytes(Folder() / name, at, 4096);
                 header[48] = 0x5A;
                 // The checksum field at 4 to 8 is zeroed before the CRC32C over all 4096 bytes is
                 // computed, and the result is then stored there little-endian. Otherwise the
                 // header would be refused for its checksum, not for its log.
                 std::fill(header.begin() + 4, header.begin() + 8, uint8_t{0});
                 const std::vector<uint8_t> crc = Encoded(Crc32c(0, header.data(), 4096), 4, false);
                 std::copy(crc.begin(), crc.end(), header.begin() + 4);
                 WriteBytes(Folder() / name, at, header);
             }
             return name;
         },
         ImageError::VhdxLogPending},
        {"VHDX whose block table points past the end",
         [&] {
             const std::string name = dynamicVhdx();
             WriteBytes(Folder() / name, VhdxBatOffset(Folder() / name),
                        Encoded(uint64_t{6} | uint64_t{4096} << 20, 8, false));
             return name;
         },
         ImageError::VhdxBlockOutside},
        {"MBR disk cut short",
         [] {
             const std::string name = Copy("mbr.img", "cut.img");
             // At 15 MiB, partition 1 still fits, since it ends at 9 MiB, but the extended
             // partition runs from 10 MiB to 25 MiB.
             fs::resize_file(Folder() / name, 15 * kMiB);
             return name;
         },
         ImageError::PartitionOutside},
        {"MBR with a corrupted partition entry",
         [] {
             const std::string name = Copy("mbr.img", "corrupt.img");
             // Byte 446 + 16 + 12 is slot 1's sector count, the extended partition's. 0x7FFFFFFF
             // sectors is about 1 TiB.
             WriteBytes(Folder() / name, 446 + 16 + 12, Encoded(0x7FFFFFFF, 4, false));
             return name;
         },
         ImageError::PartitionOutside},
        {"GPT with both entry arrays broken",
         [] {
             const std::string name = Copy("gpt.img", "both-broken.img");
             const uint64_t size = fs::file_size(Folder() / name);
             WriteBytes(Folder() / name, 2 * 512 + 32, {0x01});
             // The last 33 sectors hold the 32-sector backup entry array and the backup header, so
             // this is the same byte of the backup's first entry.
             WriteBytes(Folder() / name, size - 33 * 512 + 32, {0x01});
             return name;
         },
         ImageError::BadPartitionTable},
    };
    for (const Case& c : cases) {
        TreeModel model(gbk_);
        const views::ImageRead read = Read(c.make(), model);
        EXPECT_EQ(read.error, ImageErrorText(c.expected)) << c.name << ": " << read.detail;
        // A refused image leaves the model with no nodes at all, not even a root.
        EXPECT_EQ(model.Count(), 0u) << c.name;
    }
}
#endif

}  // namespace
}  // namespace scan
