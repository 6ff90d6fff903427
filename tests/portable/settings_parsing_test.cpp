/*
 * Checks the settings parsers through tables of inputs, each fed to one call with the input
 * streamed into any failure message. ParseIniInteger reads ini numbers, FirstArgument splits off
 * the first argument of a command line, and ParseCommandLine reads the switches. Its cases cover
 * the mode chosen, the report format taken from the file extension, the size and age limits, and
 * the exact error text for each bad combination. Switch names and format names match without
 * regard to case, and a whole switch may sit inside quotes.
 */
#include <gtest/gtest.h>

#include "settings/CommandLine.h"
#include "settings/IniNumber.h"

namespace settings {
namespace {

TEST(ParseIniInteger, DecimalAndBothHexadecimalForms) {
    // Both hex prefixes, 0x and $, accept any case. 0xFFFFFFFF is read as a 32-bit pattern and
    // gives -1, while a decimal beyond the 32-bit range, like 99999999999, is rejected. A leading
    // space, a trailing letter or a bare prefix give no value.
    const struct {
        const wchar_t* text;
        std::optional<int32_t> value;
    } cases[] = {
        {L"3", 3},
        {L"-1", -1},
        {L"0", 0},
        {L"0x10", 16},
        {L"$1F", 31},
        {L"0XFF", 255},
        {L"2147483647", INT32_MAX},
        {L"0xFFFFFFFF", -1},
        {L"", std::nullopt},
        {L"abc", std::nullopt},
        {L"3a", std::nullopt},
        {L"0x", std::nullopt},
        {L"$", std::nullopt},
        {L" 3", std::nullopt},
        {L"99999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
}

TEST(FirstArgument, FollowsTheShellsSplitting) {
    // A backslash before a quote stays a backslash. Quotes inside a word are dropped and join its
    // halves, so Pro"gram Fi"les becomes Program Files, and a control character ends the argument.
    // The literal is split after \x01 because a hex escape takes every hex digit after it, and b
    // would join it.
    const struct {
        const wchar_t* line;
        std::optional<std::wstring> first;
    } cases[] = {
        {L"", std::nullopt},
        {L"   \t ", std::nullopt},
        {L"C:\\Data", L"C:\\Data"},
        {L"\"C:\\My Data\\Sub\"", L"C:\\My Data\\Sub"},
        {L"\"C:\\\"", L"C:\\"},  // the backslash does not escape the quote
        {L"C:\\a.txt C:\\b", L"C:\\a.txt"},
        {L"  D:\\x\\  more args", L"D:\\x\\"},
        {L"C:\\Pro\"gram Fi\"les x", L"C:\\Program Files"},
        {L"a\x01"
         L"b",
         L"a"},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstArgument(c.line), c.first) << c.line;
}

}  // namespace
}  // namespace settings

namespace settings {
namespace {

TEST(ParseCommandLine, TheReportSwitchesBesideTheShellsSplitting) {
    using Mode = CommandLineRequest::Mode;
    // A lone folder opens the window and leaves folder empty. With /report, the format follows the
    // extension whatever its case (.HTM gives Html, .json gives NcduJson) unless /format names it,
    // and /? gives Help and drops everything else.
    const struct {
        const wchar_t* line;
        Mode mode;
        const wchar_t *folder, *report;
        ReportFormat format;
    } cases[] = {
        {L"", Mode::Window, L"", L"", ReportFormat::Csv},
        {L"\"C:\\\"", Mode::Window, L"", L"", ReportFormat::Csv},  // the window takes it
        {L"D:\\data /report=D:\\r.csv", Mode::Report, L"D:\\data", L"D:\\r.csv", ReportFormat::Csv},
        {L"/REPORT=\"D:\\my reports\\r.HTM\" \"C:\\\"", Mode::Report, L"C:\\",
         L"D:\\my reports\\r.HTM", ReportFormat::Html},
        {L"\"/report=r x.out\" D:\\ /format=Rtf", Mode::Report, L"D:\\", L"r x.out",
         ReportFormat::Rtf},
        {L"D:\\ /report=r.txt", Mode::Report, L"D:\\", L"r.txt", ReportFormat::Text},
        {L"srv.json /report=r.out /format=JSON", Mode::Report, L"srv.json", L"r.out",
         ReportFormat::NcduJson},
        {L"D:\\ /report=r.json", Mode::Report, L"D:\\", L"r.json", ReportFormat::NcduJson},
        {L"D:\\ /report=r.csv /?", Mode::Help, L"", L"", ReportFormat::Csv},
    };
    for (const auto& c : cases) {
        const CommandLineRequest request = ParseCommandLine(c.line);
        EXPECT_EQ(request.mode, c.mode) << c.line;
        EXPECT_EQ(request.folder, c.folder) << c.line;
        EXPECT_EQ(request.reportFile, c.report) << c.line;
        EXPECT_EQ(request.format, c.format) << c.line;
    }
}

TEST(ParseCommandLine, AnImageInPlaceOfAFolder) {
    // /image stands in for the folder, which stays empty; the format comes from .txt.
    const CommandLineRequest request =
        ParseCommandLine(L"\"/image=D:\\disk images\\c.img\" /report=r.txt");
    EXPECT_EQ(request.mode, CommandLineRequest::Mode::Report);
    EXPECT_EQ(request.imageFile, L"D:\\disk images\\c.img");
    EXPECT_EQ(request.folder, L"");
    EXPECT_EQ(request.reportFile, L"r.txt");
    EXPECT_EQ(request.format, ReportFormat::Text);
}

TEST(ParseCommandLine, EveryDriveInPlaceOfAFolder) {
    // /all needs no folder; an ordinary folder request leaves allDrives false.
    const CommandLineRequest request = ParseCommandLine(L"/ALL /report=r.html /save=s.spandle");
    EXPECT_EQ(request.mode, CommandLineRequest::Mode::Report);
    EXPECT_TRUE(request.allDrives);
    EXPECT_EQ(request.folder, L"");
    EXPECT_EQ(request.imageFile, L"");
    EXPECT_EQ(request.format, ReportFormat::Html);
    EXPECT_FALSE(ParseCommandLine(L"D:\\ /report=r.csv").allDrives);
}

TEST(ParseCommandLine, TheSaveSwitchKeepsTheScanWithOrWithoutAReport) {
    // /save alone is enough for Report mode, with no report file; a folder argument whose name
    // ends like a saved scan is still taken as the folder.
    CommandLineRequest request = ParseCommandLine(L"D:\\data \"/save=D:\\每晚 1.spandle\"");
    EXPECT_EQ(request.mode, CommandLineRequest::Mode::Report);
    EXPECT_EQ(request.folder, L"D:\\data");
    EXPECT_EQ(request.saveFile, L"D:\\每晚 1.spandle");
    EXPECT_EQ(request.reportFile, L"");
    request = ParseCommandLine(L"D:\\kept.spandle /report=r.txt /SAVE=copy.spandle");
    EXPECT_EQ(request.folder, L"D:\\kept.spandle");
    EXPECT_EQ(request.saveFile, L"copy.spandle");
    EXPECT_EQ(request.reportFile, L"r.txt");
    EXPECT_EQ(request.format, ReportFormat::Text);
}

TEST(ParseCommandLine, TheReportsAgeLimitsInDays) {
    // Switches may come in any order and their names ignore case. Leading zeros are allowed (00030
    // is 30), and both 0 and 99999 are in range; the older limit must be below the newer one, as
    // in the last case.
    const struct {
        const wchar_t* line;
        std::optional<uint32_t> older, newer;
    } cases[] = {
        {L"D:\\ /report=r.csv", std::nullopt, std::nullopt},
        {L"D:\\ /report=r.csv /OlderThan=365", 365u, std::nullopt},
        {L"/newerthan=0 D:\\ /report=r.csv", std::nullopt, 0u},
        {L"/image=v.img /report=r.txt /olderthan=00030 /newerthan=99999", 30u, 99999u},
    };
    for (const auto& c : cases) {
        const CommandLineRequest request = ParseCommandLine(c.line);
        EXPECT_EQ(request.mode, CommandLineRequest::Mode::Report) << c.line << request.error;
        EXPECT_EQ(request.olderThanDays, c.older) << c.line;
        EXPECT_EQ(request.newerThanDays, c.newer) << c.line;
    }
}

TEST(ParseCommandLine, FindSizesAndExclusions) {
    // /minsize without /find sets find to *. K, M and G are binary multiples with an optional B,
    // so 12KB is 12288. 17179869183G is (2^34 − 1) × 2^30, the largest G count that fits in 64
    // bits. Each /exclude adds one item in order, and the quoted path loses its trailing
    // separators.
    const struct {
        const wchar_t* line;
        std::optional<std::wstring> find;
        uint64_t minBytes;
        std::vector<std::wstring> exclusions;
    } cases[] = {
        {L"D:\\ /report=r.csv", std::nullopt, 0, {}},
        {L"D:\\ /report=r.csv \"/FIND=*.iso; *.zip\"", L"*.iso; *.zip", 0, {}},
        {L"D:\\ /report=r.csv /find=re:\\d+ /minsize=0", L"re:\\d+", 0, {}},
        {L"D:\\ /report=r.csv /find=* /minsize=1536", L"*", 1536, {}},
        {L"D:\\ /report=r.csv /minsize=2k", L"*", 2048, {}},  // alone: every file that large
        {L"D:\\ /report=r.csv /minsize=3M", L"*", 3u << 20, {}},
        {L"D:\\ /report=r.csv /minsize=4G", L"*", uint64_t{4} << 30, {}},
        {L"D:\\ /report=r.csv /minsize=12KB", L"*", 12u << 10, {}},
        {L"D:\\ /report=r.csv /minsize=17179869183G", L"*", uint64_t{17179869183} << 30, {}},
        {L"D:\\ /report=r.csv /minsize=18446744073709551615", L"*", UINT64_MAX, {}},
        {L"D:\\ /save=s.spandle /exclude=node_modules \"/exclude=D:\\My Backup\\\\\" "
         L"/EXCLUDE=*.tmp",
         std::nullopt,
         0,
         {L"node_modules", L"D:\\My Backup", L"*.tmp"}},
    };
    for (const auto& c : cases) {
        const CommandLineRequest request = ParseCommandLine(c.line);
        EXPECT_EQ(request.mode, CommandLineRequest::Mode::Report) << c.line << request.error;
        EXPECT_EQ(request.find, c.find) << c.line;
        EXPECT_EQ(request.minBytes, c.minBytes) << c.line;
        EXPECT_EQ(request.exclusions, c.exclusions) << c.line;
    }
}

// /duplicates compares files of 1 MB and more unless /minsize says otherwise; it finds nothing.
TEST(ParseCommandLine, DuplicatesTakeTheMinimumOrOneMegabyte) {
    // The 1 MB default applies only while /minsize is absent; /minsize=0 is kept as 0.
    const struct {
        const wchar_t* line;
        uint64_t minBytes;
    } cases[] = {
        {L"D:\\ /report=r.csv /duplicates", 1024 * 1024},
        {L"D:\\ /Duplicates /report=r.txt /minsize=4K", 4096},
        {L"D:\\ /report=r.csv /duplicates /minsize=0", 0},
    };
    for (const auto& c : cases) {
        const CommandLineRequest request = ParseCommandLine(c.line);
        EXPECT_EQ(request.mode, CommandLineRequest::Mode::Report) << c.line << request.error;
        EXPECT_TRUE(request.duplicates) << c.line;
        EXPECT_EQ(request.minBytes, c.minBytes) << c.line;
        EXPECT_EQ(request.find, std::nullopt) << c.line;
    }
}

TEST(ParseCommandLine, WhatIsWrongWithBadArguments) {
    // Each bad line gives BadArguments and one exact message, several of them ending with the
    // offending text. reports.d\r has no extension in its last part, so the dot in the folder name
    // does not decide the format.
    const struct {
        const wchar_t *line, *error;
    } cases[] = {
        {L"D:\\ /report=r.csv /bogus", L"未知的开关：/bogus"},
        {L"D:\\ /format=csv", L"缺少 /report=文件 或 /save=文件"},
        {L"D:\\ /save=", L"/save= 后缺少文件名"},
        {L"D:\\ /save=a.spandle /save=b.spandle", L"/save 只能给出一次"},
        {L"D:\\ /save=a.spandle /format=csv", L"/format 须与 /report 一起使用"},
        {L"D:\\ /report=", L"/report= 后缺少文件名"},
        {L"/report=r.csv", L"须给出且只给出一个要分析的文件夹"},
        {L"D:\\ E:\\ /report=r.csv", L"须给出且只给出一个要分析的文件夹"},
        {L"D:\\ /report=r.csv /report=s.csv", L"/report 只能给出一次"},
        {L"D:\\ /report=r.csv /format=csv /format=txt", L"/format 只能给出一次"},
        {L"D:\\ /report=r.xls", L"无法从文件扩展名判断格式，请用 /format=csv|txt|html|rtf|json"},
        {L"D:\\ /report=reports.d\\r",
         L"无法从文件扩展名判断格式，请用 /format=csv|txt|html|rtf|json"},
        {L"D:\\ /report=r.csv /format=xls", L"未知的格式：xls"},
        {L"/image= /report=r.csv", L"/image= 后缺少映像文件名"},
        {L"D:\\ /image=v.img /report=r.csv", L"给出 /image 时不能再给出文件夹"},
        {L"/image=v.img /image=w.img /report=r.csv", L"/image 只能给出一次"},
        {L"/all D:\\ /report=r.csv", L"/all 分析所有本地硬盘，不能再给出文件夹或 /image"},
        {L"/all /image=v.img /report=r.csv", L"/all 分析所有本地硬盘，不能再给出文件夹或 /image"},
        {L"/all /all /report=r.csv", L"/all 只能给出一次"},
        {L"/all", L"缺少 /report=文件 或 /save=文件"},
        {L"D:\\ /report=r.csv /olderthan=", L"/olderthan= 后须是 0 到 99999 之间的天数："},
        {L"D:\\ /report=r.csv /olderthan=-1", L"/olderthan= 后须是 0 到 99999 之间的天数：-1"},
        {L"D:\\ /report=r.csv /newerthan=100000",
         L"/newerthan= 后须是 0 到 99999 之间的天数：100000"},
        {L"D:\\ /report=r.csv /newerthan=3.5", L"/newerthan= 后须是 0 到 99999 之间的天数：3.5"},
        {L"D:\\ /report=r.csv /newerthan=30天", L"/newerthan= 后须是 0 到 99999 之间的天数：30天"},
        {L"D:\\ /report=r.csv /olderthan=1 /olderthan=2", L"/olderthan 只能给出一次"},
        {L"D:\\ /save=a.spandle /newerthan=7", L"/olderthan 和 /newerthan 须与 /report 一起使用"},
        {L"D:\\ /save=a.spandle /duplicates", L"/duplicates 须与 /report 一起使用"},
        {L"/image=v.img /report=r.csv /duplicates",
         L"/duplicates 须读取文件的内容，不能用于映像文件"},
        {L"D:\\ /report=r.csv /duplicates /find=*", L"/duplicates 不能与 /find 同用"},
        {L"D:\\ /report=r.json /duplicates",
         L"/duplicates 的报告是重复文件的列表，不能写成 json 格式"},
        {L"D:\\ /report=r.csv /olderthan=30 /newerthan=30",
         L"/olderthan 的天数须小于 /newerthan 的天数，否则没有文件可列出"},
        {L"D:\\ /report=r.csv /find=", L"/find= 后缺少要查找的模式"},
        {L"D:\\ /report=r.csv \"/find= ; \"", L"/find= 后缺少要查找的模式"},
        {L"D:\\ /report=r.csv /find=re:", L"/find= 后缺少要查找的模式"},
        {L"D:\\ /report=r.csv /find=*.iso /find=*.zip", L"/find 只能给出一次"},
        {L"D:\\ /save=s.spandle /find=*.iso", L"/find 和 /minsize 须与 /report 一起使用"},
        {L"D:\\ /save=s.spandle /minsize=1", L"/find 和 /minsize 须与 /report 一起使用"},
        {L"D:\\ /report=r.json /find=*.iso", L"/find 的报告是文件的列表，不能写成 json 格式"},
        {L"D:\\ /report=r.csv /minsize=1 /minsize=2", L"/minsize 只能给出一次"},
        {L"D:\\ /exclude= /report=r.csv", L"/exclude= 后缺少要排除的文件夹或模式"},
    };
    for (const auto& c : cases) {
        const CommandLineRequest request = ParseCommandLine(c.line);
        EXPECT_EQ(request.mode, CommandLineRequest::Mode::BadArguments) << c.line;
        EXPECT_EQ(request.error, c.error) << c.line;
    }
    // Junk and counts beyond 64 bits are no size.
    for (const wchar_t* size :
         {L"", L"K", L"-1", L"1.5M", L"12KBB", L"1T", L"１０", L"18446744073709551616",
          L"17179869184G", L"99999999999999999999"}) {
        // The rejected sizes include a bare suffix, a sign, a fraction, a doubled B, an unknown T,
        // full-width digits, and two overflows: 18446744073709551616 is 2^64, and 17179869184G is
        // 2^34 × 2^30, also 2^64. The message ends with the raw text, even when that text is
        // empty.
        const CommandLineRequest request =
            ParseCommandLine(std::wstring(L"D:\\ /report=r.csv /minsize=") + size);
        EXPECT_EQ(request.mode, CommandLineRequest::Mode::BadArguments) << size;
        EXPECT_EQ(
            request.error,
            std::wstring(L"/minsize= 后须是字节数，可带后缀 K、M 或 G（1K = 1024）：") + size);
    }
}

}  // namespace
}  // namespace settings
