// The report from the command line, run as the real program in its own process: its exit
// codes, what it tells the caller, and the report read back with a CSV reader.
#include <windows.h>

#include <shlwapi.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <set>

#include "app/ScanFiles.h"
#include "platform/AnsiCodePage.h"
#include "platform/RegionalTime.h"
#include "scan/model/Utf16.h"
#include "shared/CraftedNtfs.h"
#include "shared/CsvReader.h"
#include "shared/PatternBytes.h"
#include "support/Files.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"
#include "testkit/MftImageFile.h"

namespace {

using testing_support::ProgramRun;
using testing_support::ReadCsv;
using testing_support::ReadWholeFile;
using testing_support::RunProgram;
using testing_support::TempFolder;
using testing_support::Utf8;
using testing_support::WriteWholeFile;

// Files left in the folder whose names start with the given name (the report and any
// temporary file beside it).
int FilesStartingWith(const std::wstring& folder, const std::wstring& name) {
    WIN32_FIND_DATAW entry;
    const HANDLE find = ::FindFirstFileW((folder + L"\\" + name + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do ++count;
    while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return count;
}

class ReportMode : public ::testing::Test {
  protected:
    // The analysed folder, with names a CSV writer must quote or keep intact.
    ReportMode() {
        temp.Folder(L"数据");
        temp.Folder(L"数据\\a, b");
        temp.Folder(L"数据\\空");
        for (const auto& [name, size] : kFiles) temp.File(L"数据\\" + name, size);
    }
    std::wstring Data() const { return temp.Path() + L"\\数据"; }

    struct FixtureFile {
        std::wstring name;
        uint64_t size;
    };
    const std::vector<FixtureFile> kFiles = {{L"a, b\\报告 2026.txt", 1500},
                                             {L"a, b\\Песня 😀.mp3", 40000},
                                             {L"it's one.bin", 7},
                                             {L"  blanks  .dat", 300}};
    TempFolder temp;
};

TEST_F(ReportMode, WritesACsvWhoseTotalsAreTheFoldersAndReplacesTheOldReport) {
    const std::wstring target = temp.Path() + L"\\r.csv";
    WriteWholeFile(target, "last night's report");
    const ProgramRun run = RunProgram(temp, L"\"" + Data() + L"\" \"/report=" + target + L"\"");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.out.find(Utf8(L"报告已写入：" + target)), std::string::npos) << run.out;

    const auto records = ReadCsv(ReadWholeFile(target));
    ASSERT_EQ(records.size(), 1 + 1 + 2 + kFiles.size());  // header, root, folders, files
    const uint64_t bytes =
        std::accumulate(kFiles.begin(), kFiles.end(), uint64_t{0},
                        [](uint64_t sum, const auto& f) { return sum + f.size; });
    EXPECT_EQ(records[1][0], Utf8(Data()));
    EXPECT_EQ(records[1][3], std::to_string(bytes));
    EXPECT_EQ(records[1][7], std::to_string(kFiles.size()));
    EXPECT_EQ(records[1][8], "2");
    for (const auto& file : kFiles) {
        const std::string path = Utf8(Data() + L"\\" + file.name);
        const auto row = std::find_if(records.begin(), records.end(),
                                      [&](const auto& record) { return record[0] == path; });
        ASSERT_NE(row, records.end()) << path;
        EXPECT_EQ((*row)[3], std::to_string(file.size)) << path;
    }
    EXPECT_EQ(FilesStartingWith(temp.Path(), L"r.csv"), 1);  // no temporary file left
}

TEST_F(ReportMode, TheFormatSwitchOverridesTheExtensionAndHonoursTheQuotingRules) {
    const std::wstring target = temp.Path() + L"\\report.out";
    const ProgramRun run =
        RunProgram(temp, L"\"" + Data() + L"\\\" /FORMAT=txt /report=\"" + target + L"\"");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    const std::string text = ReadWholeFile(target);
    EXPECT_EQ(text.substr(0, 9), "\xEF\xBB\xBF名称");
    EXPECT_NE(text.find("\t\t\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F \xF0\x9F\x98\x80.mp3\t"),
              std::string::npos);
}

// A second name of a file counts once in the totals; both names carry the mark, in the CSV's
// 标记 column (beside the size on disk) and in the text report's last column.
TEST_F(ReportMode, HardLinksCountOnceAndEveryFormatCarriesTheMarkAndTheSizeOnDisk) {
    const std::wstring second = Data() + L"\\a, b\\second name.dat";
    ASSERT_TRUE(::CreateHardLinkW(second.c_str(), (Data() + L"\\  blanks  .dat").c_str(), nullptr));
    const std::wstring csv = temp.Path() + L"\\r.csv";
    ASSERT_EQ(RunProgram(temp, L"\"" + Data() + L"\" \"/report=" + csv + L"\"").exitCode, 0u);
    const auto records = ReadCsv(ReadWholeFile(csv));
    ASSERT_GE(records.size(), 2u);
    ASSERT_EQ(records[0].size(), 14u);
    EXPECT_EQ(records[0][11], "占用空间(字节)");
    EXPECT_EQ(records[0][12], "标记");
    EXPECT_EQ(records[1][3], std::to_string(1500 + 40000 + 7 + 300)) << "the file counts once";
    EXPECT_NE(records[1][11], "0");
    size_t marked = 0;
    for (const auto& record : records) marked += record[12] == "硬链接：共 2 个名称";
    EXPECT_EQ(marked, 2u);

    const std::wstring text = temp.Path() + L"\\r.txt";
    ASSERT_EQ(RunProgram(temp, L"\"" + Data() + L"\" \"/report=" + text + L"\"").exitCode, 0u);
    const std::string report = ReadWholeFile(text);
    const std::string header = report.substr(0, report.find("\r\n"));
    EXPECT_EQ(header.substr(header.size() - 20), "\t修改时间\t标记");
    EXPECT_NE(header.find("占用空间"), std::string::npos);
    EXPECT_NE(report.find("\t硬链接：共 2 个名称\r\n"), std::string::npos);
}

// /olderthan keeps the files last written before that many days, every folder with its whole
// total; the CSV's last column is the file's time in the zone of the machine, in ISO 8601.
TEST_F(ReportMode, OlderThanListsOnlyTheOldFilesWithTheirLocalTimes) {
    const std::wstring old = Data() + L"\\it's one.bin";
    const scan::WriteTime written = scan::WriteTimeFromUnix(scan::UnixFromCivil({2001, 7, 1, 22}));
    const uint64_t ticks = scan::FileTimeOf(written);
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const HANDLE file = ::CreateFileW(old.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(::SetFileTime(file, nullptr, nullptr, &time));
    ::CloseHandle(file);

    const std::wstring csv = temp.Path() + L"\\r.csv";
    const ProgramRun run =
        RunProgram(temp, L"\"" + Data() + L"\" /olderthan=365 \"/report=" + csv + L"\"");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    const auto records = ReadCsv(ReadWholeFile(csv));
    ASSERT_EQ(records.size(), 1 + 1 + 2 + 1u);  // header, root, both folders, the old file
    EXPECT_EQ(records[0][13], "修改时间");
    EXPECT_EQ(records[1][3], std::to_string(1500 + 40000 + 7 + 300)) << "totals stay whole";
    EXPECT_EQ(records[1][7], "4");
    const auto row = std::find_if(records.begin(), records.end(),
                                  [&](const auto& record) { return record[0] == Utf8(old); });
    ASSERT_NE(row, records.end());
    std::string expected;
    scan::AppendLocalIsoTime(expected, platform::RegionalTime(), written);
    EXPECT_EQ((*row)[13], expected);
    EXPECT_EQ(expected.size(), 19u);

    const ProgramRun bad =
        RunProgram(temp, L"\"" + Data() + L"\" /olderthan=一年 \"/report=" + csv + L"\"");
    EXPECT_EQ(bad.exitCode, 1u);
    EXPECT_NE(bad.err.find(Utf8(L"/olderthan= 后须是 0 到 99999 之间的天数：一年")),
              std::string::npos)
        << bad.err;
}

// Every failure returns its code, tells why, and leaves an existing report as it was.
TEST_F(ReportMode, EachFailureHasItsCodeAndLeavesTheOldReportUntouched) {
    const std::wstring target = temp.Path() + L"\\r.csv";
    temp.Folder(L"occupied.csv");  // a folder where the report should go: it cannot be replaced
    const struct {
        std::wstring arguments;
        DWORD code;
        std::wstring message;
    } cases[] = {
        {L"\"" + Data() + L"\" /report=" + target + L" /bogus", 1, L"未知的开关：/bogus"},
        {L"/report=" + target, 1, L"须给出且只给出一个要分析的文件夹"},
        {L"\"" + Data() + L"\" /report=" + temp.Path() + L"\\r.xls", 1,
         L"无法从文件扩展名判断格式"},
        {L"\"" + Data() + L"\" /report=" + target + L" /format=xls", 1, L"未知的格式：xls"},
        {L"\"" + temp.Path() + L"\\没有\" /report=" + target, 2,
         L"文件夹不存在：" + temp.Path() + L"\\没有"},
        {L"\"" + Data() + L"\" /report=" + temp.Path() + L"\\没有\\r.csv", 3, L"无法写入报告文件"},
        {L"\"" + Data() + L"\" /report=" + temp.Path() + L"\\occupied.csv", 3, L"无法写入报告文件"},
    };
    WriteWholeFile(target, "last night's report");
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(temp, c.arguments);
        EXPECT_EQ(run.exitCode, c.code) << Utf8(c.arguments);
        EXPECT_NE(run.err.find(Utf8(c.message)), std::string::npos) << run.err;
        EXPECT_EQ(ReadWholeFile(target), "last night's report");
        EXPECT_EQ(FilesStartingWith(temp.Path(), L"r.csv"), 1);
        EXPECT_EQ(FilesStartingWith(temp.Path(), L"occupied.csv"), 1);
    }
    EXPECT_FALSE(testing_support::PathExists(temp.Path() + L"\\r.xls"));
}

// An NTFS image (made by scripts/test with ntfs-3g) is read through its MFT, not mounted.
TEST_F(ReportMode, AnImageIsReportedThroughItsMft) {
    const std::wstring image = L"T:\\ntfs\\volume.img";
    if (!testing_support::PathExists(image))
        GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    const std::wstring target = temp.Path() + L"\\image.csv";
    const ProgramRun run = RunProgram(temp, L"/image=" + image + L" /report=" + target);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    const auto records = ReadCsv(ReadWholeFile(target));
    ASSERT_GT(records.size(), 2u);
    EXPECT_EQ(records[1][0], Utf8(image));
    EXPECT_EQ(records[1][3], std::to_string(1234 + 5000 + 70000));
    const std::string file = Utf8(image + L"\\中文目录\\文件名.txt");
    const auto row = std::find_if(records.begin(), records.end(),
                                  [&](const auto& record) { return record[0] == file; });
    ASSERT_NE(row, records.end());
    EXPECT_EQ((*row)[3], "1234");

    // An exclusion leaves a folder out of the MFT read as out of the walk: listed, empty.
    ASSERT_EQ(RunProgram(temp, L"/image=" + image + L" /exclude=SUB /report=" + target).exitCode,
              0u);
    const auto excluded = ReadCsv(ReadWholeFile(target));
    ASSERT_GT(excluded.size(), 2u);
    EXPECT_EQ(excluded[1][3], std::to_string(1234 + 5000));
    const auto sub = std::find_if(excluded.begin(), excluded.end(), [&](const auto& record) {
        return record[0] == Utf8(image + L"\\sub");
    });
    ASSERT_NE(sub, excluded.end());
    EXPECT_EQ((*sub)[3], "0");
    EXPECT_EQ(excluded.size(), records.size() - 3);  // no b.bin, deeper or 零.txt

    // Not an NTFS volume, and no image at all: each with its code, and no report.
    const std::wstring zeros = temp.Path() + L"\\zeros.img";
    WriteWholeFile(zeros, std::string(1 << 20, '\0'));
    const struct {
        std::wstring image;
        DWORD code;
        std::wstring message;
    } failures[] = {
        {zeros, 4, L"无法识别的映像：既不是 NTFS 卷，也没有 MBR 或 GPT 分区表：" + zeros},
        {temp.Path() + L"\\none.img", 2, L"无法打开映像文件：" + temp.Path()}};
    for (const auto& f : failures) {
        const std::wstring report = temp.Path() + L"\\failed.csv";
        const ProgramRun failed = RunProgram(temp, L"/image=" + f.image + L" /report=" + report);
        EXPECT_EQ(failed.exitCode, f.code) << Utf8(f.image);
        EXPECT_NE(failed.err.find(Utf8(f.message)), std::string::npos) << failed.err;
        EXPECT_FALSE(testing_support::PathExists(report));
    }
}

// Whole disks (made by scripts/test with sgdisk and qemu-img): a raw GPT disk, the same disk in
// a dynamic VHDX and in a dynamic VHD each report its partitions as the root's folders, each
// NTFS one with the bare volume's tree, the Linux one listed empty.
TEST_F(ReportMode, ADiskImageIsReportedPartitionByPartition) {
    const std::wstring volume = L"T:\\ntfs\\volume.img";
    if (!testing_support::PathExists(L"T:\\ntfs\\disk.vhd"))
        GTEST_SKIP() << "no disk images (scripts/test makes them with sgdisk and qemu-img)";
    const std::wstring bareReport = temp.Path() + L"\\bare.csv";
    ASSERT_EQ(RunProgram(temp, L"/image=" + volume + L" /report=" + bareReport).exitCode, 0u);
    const auto bare = ReadCsv(ReadWholeFile(bareReport));
    ASSERT_GT(bare.size(), 2u);
    for (const wchar_t* name : {L"disk.img", L"disk.vhdx", L"disk.vhd"}) {
        const std::wstring image = std::wstring(L"T:\\ntfs\\") + name;
        const std::wstring target = temp.Path() + L"\\disk.csv";
        const ProgramRun run = RunProgram(temp, L"/image=" + image + L" /report=" + target);
        ASSERT_EQ(run.exitCode, 0u) << Utf8(image) << run.err;
        std::map<std::string, std::string> sizes;
        for (const auto& record : ReadCsv(ReadWholeFile(target))) sizes[record[0]] = record[3];
        EXPECT_EQ(sizes[Utf8(image)], std::to_string(2 * (1234 + 5000 + 70000))) << Utf8(image);
        EXPECT_EQ(sizes[Utf8(image + L"\\分区 3 (不支持的文件系统, 2.0MB)")], "0") << Utf8(image);
        for (const wchar_t* partition : {L"\\分区 1 (NTFS, 16.0MB)", L"\\分区 2 (NTFS, 16.0MB)"}) {
            for (size_t i = 1; i < bare.size(); ++i) {
                const std::string path =
                    Utf8(image + partition) + bare[i][0].substr(Utf8(volume).size());
                EXPECT_EQ(sizes[path], bare[i][3]) << path;
            }
        }
    }
    // A footer that fails its checksum: code 4 and the reason, no report.
    const std::wstring damaged = temp.Path() + L"\\damaged.vhd";
    ASSERT_TRUE(::CopyFileW(L"T:\\ntfs\\disk.vhd", damaged.c_str(), FALSE));
    {
        std::fstream file(std::filesystem::path(damaged),
                          std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(-512 + 24, std::ios::end);
        file.write("\x01\x02", 2);
        ASSERT_TRUE(file.good());
    }
    const std::wstring report = temp.Path() + L"\\damaged.csv";
    const ProgramRun run = RunProgram(temp, L"/image=" + damaged + L" /report=" + report);
    EXPECT_EQ(run.exitCode, 4u) << run.err;
    EXPECT_NE(run.err.find(Utf8(L"VHD 映像已损坏（文件尾或动态磁盘头的校验和不符）：" + damaged)),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(testing_support::PathExists(report));
}

// /all reports every fixed drive of the tests' prefix under 此电脑, a row each named as the
// report names a drive's root ("T:"), the paths below it the drive's own ("T:\\..."); a drive an
// /exclude names is listed with the mark and nothing read of it. Only the tests' own drives are
// read: T: (the scratch folder), U: and V: (the builds).
TEST_F(ReportMode, AllReportsEveryFixedDriveUnderThisPc) {
    const std::wstring target = temp.Path() + L"\\all.csv";
    const ProgramRun run =
        RunProgram(temp, L"/all /exclude=C: /exclude=S:\\ \"/report=" + target + L"\"");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    const auto records = ReadCsv(ReadWholeFile(target));
    ASSERT_GT(records.size(), 4u);
    EXPECT_EQ(records[1][0], "此电脑");
    EXPECT_EQ(records[1][2], "0");
    std::map<std::string, std::vector<std::string>> byPath;
    for (const auto& record : records) byPath[record[0]] = record;
    const std::string program = Utf8(testing_support::ProgramPath());
    for (const std::string& drive : {std::string("T:"), program.substr(0, 2)}) {
        ASSERT_EQ(byPath.count(drive), 1u) << drive;
        EXPECT_EQ(byPath[drive][1], "本地磁盘 (" + drive + ")");
        EXPECT_EQ(byPath[drive][2], "1");
        EXPECT_NE(byPath[drive][3], "0") << drive;
    }
    EXPECT_EQ(byPath[Utf8(Data() + L"\\it's one.bin")][3], "7");
    EXPECT_EQ(byPath.count(program), 1u) << program;
    ASSERT_EQ(byPath.count("C:"), 1u);
    EXPECT_EQ(byPath["C:"][3], "0");
    EXPECT_EQ(byPath["C:"][12], "已排除");
    uint64_t drives = 0;
    for (const auto& [path, record] : byPath) {
        EXPECT_FALSE(path.starts_with("C:\\")) << path << " was read";
        if (record[2] == "1") drives += std::stoull(record[3]);
    }
    EXPECT_EQ(std::to_string(drives), records[1][3]);
}

// An image whose boot sector claims a 512 TiB volume and whose $MFT claims 0xFFFFFFFE records
// ends with code 4 and its message, at once: the 32-bit program once ended on an exception.
TEST_F(ReportMode, AnImageClaimingMoreThanItHoldsFailsWithItsCode) {
    const std::wstring clean = L"T:\\ntfs\\volume.img";
    if (!testing_support::PathExists(clean))
        GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    const std::wstring image = temp.Path() + L"\\huge.img";
    ASSERT_TRUE(::CopyFileW(clean.c_str(), image.c_str(), FALSE));
    std::vector<testing_support::BytePatch> patches;
    {
        scan::MftImageFile source{std::filesystem::path(image)};
        patches = testing_support::HugeVolumeClaim(source);
    }
    ASSERT_FALSE(patches.empty());
    {
        std::fstream file(std::filesystem::path(image),
                          std::ios::binary | std::ios::in | std::ios::out);
        for (const auto& patch : patches) {
            file.seekp(static_cast<std::streamoff>(patch.offset));
            file.write(reinterpret_cast<const char*>(patch.bytes.data()),
                       static_cast<std::streamsize>(patch.bytes.size()));
        }
        ASSERT_TRUE(file.good());
    }
    const std::wstring report = temp.Path() + L"\\huge.csv";
    const ProgramRun run = RunProgram(temp, L"/image=" + image + L" /report=" + report);
    EXPECT_EQ(run.exitCode, 4u) << run.err;
    EXPECT_NE(run.err.find(Utf8(L"无法读取映像中 NTFS 的主文件表：" + image)), std::string::npos)
        << run.err;
    EXPECT_FALSE(testing_support::PathExists(report));
}

// A nightly job keeps the scan; the report of the kept scan is the report of that night.
TEST_F(ReportMode, KeepsTheScanAndReportsAKeptScanAsItWasScanned) {
    const std::wstring report = temp.Path() + L"\\r.csv", kept = temp.Path() + L"\\夜.spandle";
    ProgramRun run = RunProgram(
        temp, L"\"" + Data() + L"\" /report=\"" + report + L"\" \"/save=" + kept + L"\"");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.out.find(Utf8(L"分析结果已保存：" + kept)), std::string::npos) << run.out;

    platform::AnsiCodePage codePage;
    scan::TreeModel model(codePage);
    scan::ScanInfo info;
    ASSERT_EQ(app::ReadScanFile(kept, model, info), scan::ScanFileError::None);
    EXPECT_EQ(info.folder, scan::ToUtf16(Data()));
    EXPECT_EQ(model.Name(model.Root()), scan::ToUtf16(Data()));
    EXPECT_EQ(model.Count(), 1 + 2 + kFiles.size());
    EXPECT_EQ(model.SizeOf(model.Root()), 1500 + 40000 + 7 + 300);

    temp.File(L"数据\\later.bin", 999);  // the folder moves on; the kept scan does not
    const std::wstring again = temp.Path() + L"\\again.csv";
    run = RunProgram(temp, L"\"" + kept + L"\" /report=\"" + again + L"\"");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(report));

    const std::string whole = ReadWholeFile(kept);
    const std::wstring cut = temp.Path() + L"\\cut.spandle";
    WriteWholeFile(cut, whole.substr(0, whole.size() - 10));
    const std::wstring none = temp.Path() + L"\\none.csv";
    run = RunProgram(temp, L"\"" + cut + L"\" /report=\"" + none + L"\"");
    EXPECT_EQ(run.exitCode, 4u);
    EXPECT_NE(run.err.find(Utf8(L"文件不完整")), std::string::npos) << run.err;
    run = RunProgram(temp, L"\"" + temp.Path() + L"\\没有.spandle\" /report=\"" + none + L"\"");
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_FALSE(testing_support::PathExists(none));
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// ncdu's JSON both ways: the report in that format opens as the same analysis, and a file
// that is not one is refused with its reason and exit code 4, however deep or large.
TEST_F(ReportMode, WritesAndReadsNcdusJson) {
    const std::wstring exported = temp.Path() + L"\\ncdu.json";
    ProgramRun run = RunProgram(temp, L"\"" + Data() + L"\" /report=\"" + exported + L"\"");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_TRUE(ReadWholeFile(exported).starts_with("[1,2,{\"progname\":\"KestrumSpandle\""));

    platform::AnsiCodePage codePage;
    scan::TreeModel model(codePage);
    scan::ScanInfo info;
    ASSERT_EQ(app::ReadScanFile(exported, model, info), scan::ScanFileError::None);
    EXPECT_EQ(model.Name(model.Root()), scan::ToUtf16(Data()));
    EXPECT_EQ(model.Count(), 1 + 2 + kFiles.size());
    EXPECT_EQ(model.SizeOf(model.Root()), 1500 + 40000 + 7 + 300);

    const std::wstring fromJson = temp.Path() + L"\\from-json.csv";
    run = RunProgram(temp, L"\"" + exported + L"\" /report=\"" + fromJson + L"\"");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    const auto records = ReadCsv(ReadWholeFile(fromJson));
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[1][3], std::to_string(1500 + 40000 + 7 + 300));

    const struct {
        std::string text;
        const wchar_t* reason;
    } refused[] = {
        {"[1,2,{}," + Repeated(R"([{"name":"d"},)", 10000), L"嵌套过深"},
        {R"([1,2,{},[{"name":"/"},{"name":"a","asize":1180591620717411303424}]])", L"数值过大"},
        {R"({"not":"ncdu"})", L"这不是 ncdu 导出的 JSON 文件"},
    };
    const std::wstring bad = temp.Path() + L"\\bad.json", none = temp.Path() + L"\\none.csv";
    for (const auto& c : refused) {
        WriteWholeFile(bad, c.text);
        run = RunProgram(temp, L"\"" + bad + L"\" /report=\"" + none + L"\"");
        EXPECT_EQ(run.exitCode, 4u) << c.text.substr(0, 60);
        EXPECT_NE(run.err.find(Utf8(c.reason)), std::string::npos) << run.err;
        EXPECT_FALSE(testing_support::PathExists(none));
    }

    temp.Folder(L"服务器.json");  // a folder of that name is analysed as a folder
    temp.File(L"服务器.json\\a.bin", 12);
    run = RunProgram(temp, L"\"" + temp.Path() + L"\\服务器.json\" /report=\"" + none + L"\"");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
}

// What the shell's own wildcard match (PathMatchSpecW, which takes ';' lists) finds walking the
// folder: each file as its folder and name.
std::set<std::pair<std::string, std::string>> ShellFinds(const std::wstring& folder,
                                                         const std::wstring& patterns) {
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::wstring name = entry.path().filename().wstring();
        if (!entry.is_directory() && ::PathMatchSpecW(name.c_str(), patterns.c_str()))
            found.insert({Utf8(entry.path().parent_path().wstring()), Utf8(name)});
    }
    return found;
}

// /find writes the files found, largest first, as the shell's own wildcard match finds them;
// /minsize and an expression narrow them; the caller is told how many and how large.
TEST_F(ReportMode, FindListsWhatTheShellsWildcardMatchFindsLargestFirst) {
    const std::wstring csv = temp.Path() + L"\\found.csv";
    for (const wchar_t* patterns : {L"*.TXT;*.mp3", L"*", L"*报告*", L"?t*", L"*.none"}) {
        const ProgramRun run = RunProgram(
            temp, L"\"" + Data() + L"\" \"/find=" + patterns + L"\" \"/report=" + csv + L"\"");
        ASSERT_EQ(run.exitCode, 0u) << run.err;
        const auto records = ReadCsv(ReadWholeFile(csv));
        ASSERT_GE(records.size(), 1u);
        EXPECT_EQ(records[0].front(), "名称");
        std::set<std::pair<std::string, std::string>> ours;
        for (size_t i = 1; i < records.size(); ++i) {
            ours.insert({records[i][1], records[i][0]});
            if (i > 1) {
                EXPECT_GE(std::stoull(records[i - 1][2]), std::stoull(records[i][2]));
            }
        }
        EXPECT_EQ(ours, ShellFinds(Data(), patterns)) << Utf8(patterns);
        EXPECT_NE(run.out.find("找到 " + std::to_string(records.size() - 1) + " 个文件"),
                  std::string::npos)
            << run.out;
    }
    const struct {
        std::wstring switches;
        std::vector<std::string> names;
    } narrowed[] = {
        {L"/minsize=1k", {"Песня 😀.mp3", "报告 2026.txt"}},
        {L"/minsize=1500 /find=*.txt", {"报告 2026.txt"}},
        {L"/find=re:песня|^IT'S", {"Песня 😀.mp3", "it's one.bin"}},
        {L"\"/find=re:\\\\a, b\\\\.*\\d{4}\"", {"报告 2026.txt"}},
    };
    for (const auto& c : narrowed) {
        const ProgramRun run =
            RunProgram(temp, L"\"" + Data() + L"\" " + c.switches + L" /format=csv /report=" + csv);
        ASSERT_EQ(run.exitCode, 0u) << run.err;
        std::vector<std::string> names;
        for (const auto& record : ReadCsv(ReadWholeFile(csv))) names.push_back(record[0]);
        names.erase(names.begin());
        EXPECT_EQ(names, c.names) << Utf8(c.switches);
    }
}

// An excluded folder stays as an empty row, an excluded file is gone; the analysed folder
// itself cannot be excluded.
TEST_F(ReportMode, ExcludeLeavesOutAFolderAndAPatternButNeverTheFolderItself) {
    const std::wstring csv = temp.Path() + L"\\r.csv";
    const ProgramRun run = RunProgram(
        temp, L"\"" + Data() + L"\" \"/exclude=a, b\" /EXCLUDE=*.DAT \"/report=" + csv + L"\"");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    const auto records = ReadCsv(ReadWholeFile(csv));
    std::set<std::string> paths;
    for (size_t i = 1; i < records.size(); ++i) paths.insert(records[i][0]);
    const std::set<std::string> expected{Utf8(Data()), Utf8(Data() + L"\\a, b"),
                                         Utf8(Data() + L"\\空"), Utf8(Data() + L"\\it's one.bin")};
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(records[1][3], "7");

    for (const std::wstring& itself :
         {std::wstring(L"数据"), std::wstring(L"*"), Data(), Data() + L"\\"}) {
        const ProgramRun refused =
            RunProgram(temp, L"\"" + Data() + L"\" \"/exclude=" + itself + L"\" /report=" + csv);
        EXPECT_EQ(refused.exitCode, 1u) << Utf8(itself);
        EXPECT_NE(refused.err.find(Utf8(L"不能分析“" + Data())), std::string::npos) << refused.err;
        // The item as it was kept: a folder's path without its last '\'.
        const std::wstring item =
            itself.ends_with(L'\\') ? itself.substr(0, itself.size() - 1) : itself;
        EXPECT_NE(refused.err.find(Utf8(L"在排除列表中（“" + item + L"”）")), std::string::npos)
            << refused.err;
    }
}

// Bad find and duplicates switches end with code 1 before any scan, and say what is wrong.
TEST_F(ReportMode, BadFindAndDuplicatesSwitchesEndWithTheBadArgumentsCode) {
    const std::wstring csv = temp.Path() + L"\\bad.csv";
    const struct {
        std::wstring switches, message;
    } cases[] = {
        {L"/find=", L"/find= 后缺少要查找的模式"},
        {L"/find=re:([a-", L"正则表达式无效：([a-（错误在末尾）"},
        {L"/minsize=1T", L"/minsize= 后须是字节数，可带后缀 K、M 或 G（1K = 1024）：1T"},
        {L"/minsize=99999999999G", L"/minsize= 后须是字节数"},
        {L"/exclude=", L"/exclude= 后缺少要排除的文件夹或模式"},
        {L"/duplicates /find=*.txt", L"/duplicates 不能与 /find 同用"},
        {L"/duplicates /olderthan=3", L"/duplicates 不能与 /olderthan、/newerthan 同用"},
        {L"/duplicates /format=json", L"/duplicates 的报告是重复文件的列表，不能写成 json 格式"},
    };
    for (const auto& c : cases) {
        const ProgramRun run =
            RunProgram(temp, L"\"" + Data() + L"\" " + c.switches + L" /report=" + csv);
        EXPECT_EQ(run.exitCode, 1u) << Utf8(c.switches);
        EXPECT_NE(run.err.find(Utf8(L"参数错误：" + c.message)), std::string::npos) << run.err;
        EXPECT_FALSE(testing_support::PathExists(csv));
    }
}

TEST_F(ReportMode, TheHelpSwitchListsTheSwitchesAndTheExitCodes) {
    const ProgramRun run = RunProgram(temp, L"/?");
    EXPECT_EQ(run.exitCode, 0u);
    for (const char* text : {"/report=", "/image=", "/format=csv|txt|html|rtf", "/save=", "/find=",
                             "/minsize=", "/duplicates", "/exclude=", "退出码", "4 扫描失败"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
}

}  // namespace

namespace {

using testing_bytes::Changed;
using testing_bytes::Pattern;

// Each path of a /duplicates CSV with its group's number.
std::map<std::string, std::string> GroupOfPath(const std::vector<std::vector<std::string>>& rows) {
    std::map<std::string, std::string> groups;
    for (size_t i = 1; i < rows.size(); ++i) groups[rows[i][2]] = rows[i][0];
    return groups;
}

}  // namespace

// Equal files in three folders, a hard-linked pair (one file), equal sizes with other
// contents at the middle or the last byte, files below the minimum, empty files and a file
// another program holds locked.
TEST_F(ReportMode, DuplicatesListsTheGroupsOfEqualFilesMostWastedFirst) {
    const std::wstring root = temp.Folder(L"重复");
    for (const wchar_t* folder : {L"\\一", L"\\二", L"\\三"})
        temp.Folder(L"重复" + std::wstring(folder));
    const std::string x = Pattern(200 * 1024, 'x'), y = Pattern(140 * 1024, 'y'),
                      mid = Pattern(250 * 1024, 'm'), tail = Pattern(150 * 1024, 't');
    const std::map<std::wstring, std::string> files = {
        {L"\\一\\x.bin", x},
        {L"\\二\\x 副本.bin", x},
        {L"\\三\\x.bin", x},
        {L"\\一\\y.bin", y},
        {L"\\三\\y, 2.bin", y},
        {L"\\一\\mid.bin", mid},
        {L"\\二\\mid.bin", Changed(mid, mid.size() / 2)},
        {L"\\一\\tail.bin", tail},
        {L"\\二\\tail.bin", Changed(tail, tail.size() - 1)},
        {L"\\一\\link.bin", Pattern(300 * 1024, 'l')},
        {L"\\一\\小.bin", Pattern(1000, 's')},
        {L"\\二\\小.bin", Pattern(1000, 's')},
        {L"\\一\\empty", ""},
        {L"\\二\\empty", ""},
        {L"\\三\\locked.bin", x},
    };
    for (const auto& [name, bytes] : files) WriteWholeFile(root + name, bytes);
    ASSERT_TRUE(::CreateHardLinkW((root + L"\\二\\链接.bin").c_str(),
                                  (root + L"\\一\\link.bin").c_str(), nullptr));
    const HANDLE locked = ::CreateFileW((root + L"\\三\\locked.bin").c_str(), GENERIC_READ, 0,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);

    const std::wstring csv = temp.Path() + L"\\dups.csv", txt = temp.Path() + L"\\dups.txt";
    const ProgramRun run =
        RunProgram(temp, L"\"" + root + L"\" /duplicates /minsize=100K \"/report=" + csv + L"\"");
    const ProgramRun asText = RunProgram(
        temp, L"\"" + root + L"\" /DUPLICATES /minsize=100K /format=txt \"/report=" + txt + L"\"");
    ::CloseHandle(locked);
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    const auto rows = ReadCsv(ReadWholeFile(csv));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"组", "大小", "路径", "修改时间"}));
    const std::map<std::string, std::string> expected = {{Utf8(root + L"\\一\\x.bin"), "1"},
                                                         {Utf8(root + L"\\二\\x 副本.bin"), "1"},
                                                         {Utf8(root + L"\\三\\x.bin"), "1"},
                                                         {Utf8(root + L"\\一\\y.bin"), "2"},
                                                         {Utf8(root + L"\\三\\y, 2.bin"), "2"}};
    EXPECT_EQ(GroupOfPath(rows), expected);
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::string& bytes = rows[i][0] == "1" ? x : y;
        EXPECT_EQ(rows[i][1], std::to_string(bytes.size()));
        EXPECT_EQ(ReadWholeFile(scan::ToWide(scan::FromUtf8(rows[i][2]))), bytes);
        EXPECT_EQ(rows[i][3].size(), 19u) << rows[i][3];  // 2026-12-13T10:00:00
    }
    EXPECT_NE(run.out.find("找到 2 组重复文件"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(Utf8(L"无法读取 1 个文件，未参与比较：")), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(Utf8(root + L"\\三\\locked.bin")), std::string::npos) << run.err;

    ASSERT_EQ(asText.exitCode, 0u) << asText.err;
    const std::string text = ReadWholeFile(txt);
    for (const auto& [path, group] : expected)
        EXPECT_NE(text.find(path), std::string::npos) << path;
    EXPECT_EQ(text.find("mid.bin"), std::string::npos);
}
