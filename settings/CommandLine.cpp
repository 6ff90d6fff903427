/*
 * Turns the program's argument string into a CommandLineRequest: SplitArguments cuts it into
 * arguments, and ParseCommandLine hands them to ParseSwitches only when one starts with '/'.
 * ParseSwitches reads each switch at most once, failing on a repeat or an unknown switch, and
 * collects the bare arguments as folders. It then checks how the switches combine before filling
 * the request. Every error becomes a BadArguments request through Bad, whose text is shown to the
 * user; CommandLineHelp is the text of /?.
 */
#include "settings/CommandLine.h"

#include <cwctype>

#include "scan/model/NamePattern.h"
#include "scan/model/Utf16.h"
#include "settings/ByteCount.h"

namespace settings {
namespace {

using Mode = CommandLineRequest::Mode;

// Lowers each UTF-16 unit on its own with towlower, enough for the ASCII switch and format names
// compared against it.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Maps a format name in any case to its report format; "htm" and "html" both give Html, and "json"
// is the ncdu export.
std::optional<ReportFormat> FormatNamed(const std::wstring& name) {
    const std::wstring lower = Lower(name);
    if (lower == L"csv") return ReportFormat::Csv;
    if (lower == L"txt") return ReportFormat::Text;
    if (lower == L"html" || lower == L"htm") return ReportFormat::Html;
    if (lower == L"rtf") return ReportFormat::Rtf;
    if (lower == L"json") return ReportFormat::NcduJson;
    return std::nullopt;
}

std::optional<ReportFormat> FormatOfExtension(const std::wstring& file) {
    // Finds the last dot, backslash or slash: when a separator comes last the file name has no
    // extension, so "C:\out.d\report" gives none while "report.CSV" gives Csv.
    const size_t dot = file.find_last_of(L".\\/");
    if (dot == std::wstring::npos || file[dot] != L'.') return std::nullopt;
    return FormatNamed(file.substr(dot + 1));
}

// Builds the failing request; every other field keeps its default.
CommandLineRequest Bad(std::wstring error) {
    CommandLineRequest request;
    request.mode = Mode::BadArguments;
    request.error = std::move(error);
    return request;
}

// The value of "/name=VALUE" when the argument is that switch (any case).
std::optional<std::wstring> SwitchValue(const std::wstring& argument, const wchar_t* name) {
    const std::wstring prefix = std::wstring(L"/") + name + L"=";
    // An argument shorter than the prefix yields a shorter, unequal substring, so "/rep" is no
    // match; the value keeps its case, and "/report=" alone yields an empty value that later
    // checks reject.
    if (Lower(argument.substr(0, prefix.size())) != prefix) return std::nullopt;
    return argument.substr(prefix.size());
}

// /duplicates' minimum without /minsize: smaller files are seldom worth a read.
constexpr uint64_t kDuplicatesMinBytes = 1024 * 1024;

// The most days /olderthan and /newerthan take: some 270 years, beyond every time a file keeps.
constexpr uint32_t kMostDays = 99999;

// A count of days: decimal digits only, at most kMostDays.
std::optional<uint32_t> DaysOf(const std::wstring& text) {
    // At most five digits, so the sum stays at or below 99999 and cannot overflow; "007" reads as
    // 7, while "-1" and "" fail.
    if (text.empty() || text.size() > 5) return std::nullopt;
    uint32_t days = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        days = days * 10 + static_cast<uint32_t>(c - L'0');
    }
    return days;
}

// The days of "/name=DAYS" into days; an error text when the switch is repeated or its value is
// no count of days.
std::optional<std::wstring> ReadDays(const std::wstring& value, const wchar_t* name,
                                     std::optional<uint32_t>& days) {
    const std::wstring switchName = std::wstring(L"/") + name;
    // A switch already seen fails before its new value is read, so the first value stays.
    if (days) return switchName + L" 只能给出一次";
    days = DaysOf(value);
    if (!days)
        return switchName + L"= 后须是 0 到 " + std::to_wstring(kMostDays) + L" 之间的天数：" +
               value;
    return std::nullopt;
}

// An empty pattern, one of blanks and ';' only, or "re:" with no expression.
bool NamesNothing(const std::wstring& pattern) {
    const std::u16string text = scan::ToUtf16(pattern);
    // A "re:" pattern counts as empty only when nothing follows the prefix; other text is judged
    // by how NamePattern splits it.
    if (text.starts_with(u"re:")) return text.size() == 3;
    return scan::NamePattern(text).Empty();
}

// The switches that narrow a report to the files it finds: /find, /minsize, /exclude. An error
// text when argument is one of them and wrong; request is filled when it is right.
struct FindSwitches {
    std::optional<std::wstring> minSize;

    // False when argument is none of them.
    bool Read(const std::wstring& argument, CommandLineRequest& request,
              std::optional<std::wstring>& error) {
        // Each check below only sets error, and the value is stored anyway; when both checks fail,
        // the later message is the one reported, and ParseSwitches turns any error into Bad.
        if (auto pattern = SwitchValue(argument, L"find")) {
            if (request.find) error = L"/find 只能给出一次";
            if (NamesNothing(*pattern)) error = L"/find= 后缺少要查找的模式";
            request.find = std::move(pattern);
        } else if (auto size = SwitchValue(argument, L"minsize")) {
            if (minSize) error = L"/minsize 只能给出一次";
            const auto bytes = ParseByteCount(*size);
            if (!bytes)
                error = L"/minsize= 后须是字节数，可带后缀 K、M 或 G（1K = 1024）：" + *size;
            // A bad size leaves minBytes at 0, which never reaches a report because the error ends
            // parsing.
            request.minBytes = bytes.value_or(0);
            minSize = std::move(size);
        } else if (auto item = SwitchValue(argument, L"exclude")) {
            // A folder's path as the user may type it, D:\Backup\ with its last '\', names it.
            while (item->size() > 1 && item->back() == L'\\') item->pop_back();
            if (item->empty()) error = L"/exclude= 后缺少要排除的文件夹或模式";
            request.exclusions.push_back(std::move(*item));
        } else {
            return false;
        }
        return true;
    }
};

// Reads every argument in order, then checks the combinations; the order of those checks decides
// which message a user sees when several things are wrong.
CommandLineRequest ParseSwitches(const std::vector<std::wstring>& arguments) {
    CommandLineRequest request;
    request.mode = Mode::Report;
    std::optional<std::wstring> report, format, image, save;
    FindSwitches finding;
    std::vector<std::wstring> folders;
    for (const std::wstring& argument : arguments) {
        // /? answers at once with help, but only when no earlier argument failed.
        if (argument == L"/?") {
            request.mode = Mode::Help;
            return request;
        }
        // An empty argument, such as one from "", counts as a folder too.
        if (argument.empty() || argument[0] != L'/') {
            folders.push_back(argument);
        } else if (auto value = SwitchValue(argument, L"report")) {
            if (report) return Bad(L"/report 只能给出一次");
            report = std::move(value);
        } else if (auto file = SwitchValue(argument, L"image")) {
            if (image) return Bad(L"/image 只能给出一次");
            image = std::move(file);
        } else if (auto file = SwitchValue(argument, L"save")) {
            if (save) return Bad(L"/save 只能给出一次");
            save = std::move(file);
        } else if (auto name = SwitchValue(argument, L"format")) {
            if (format) return Bad(L"/format 只能给出一次");
            format = std::move(name);
        } else if (auto older = SwitchValue(argument, L"olderthan")) {
            if (auto error = ReadDays(*older, L"olderthan", request.olderThanDays))
                return Bad(std::move(*error));
        } else if (auto newer = SwitchValue(argument, L"newerthan")) {
            if (auto error = ReadDays(*newer, L"newerthan", request.newerThanDays))
                return Bad(std::move(*error));
        } else if (Lower(argument) == L"/all") {
            if (request.allDrives) return Bad(L"/all 只能给出一次");
            request.allDrives = true;
        } else if (Lower(argument) == L"/duplicates") {
            if (request.duplicates) return Bad(L"/duplicates 只能给出一次");
            request.duplicates = true;
        } else if (std::optional<std::wstring> error; finding.Read(argument, request, error)) {
            if (error) return Bad(std::move(*error));
        } else {
            return Bad(L"未知的开关：" + argument);
        }
    }
    // With /duplicates, /find and the day filters are refused, and the size floor becomes 1 MiB
    // unless /minsize set it; /minsize=0 keeps 0.
    if (request.duplicates) {
        if (request.find) return Bad(L"/duplicates 不能与 /find 同用");
        if (request.olderThanDays || request.newerThanDays)
            return Bad(L"/duplicates 不能与 /olderthan、/newerthan 同用");
        if (!finding.minSize) request.minBytes = kDuplicatesMinBytes;
    } else if (finding.minSize && !request.find) {
        // /minsize without /find lists every file of at least that size, as if /find=* were given.
        request.find = L"*";
    }
    if (request.duplicates && !report) return Bad(L"/duplicates 须与 /report 一起使用");
    if (request.duplicates && image) return Bad(L"/duplicates 须读取文件的内容，不能用于映像文件");
    if (!report && !save) return Bad(L"缺少 /report=文件 或 /save=文件");
    if (report && report->empty()) return Bad(L"/report= 后缺少文件名");
    if (save && save->empty()) return Bad(L"/save= 后缺少文件名");
    if (image && image->empty()) return Bad(L"/image= 后缺少映像文件名");
    if (image && !folders.empty()) return Bad(L"给出 /image 时不能再给出文件夹");
    if (request.allDrives && (image || !folders.empty()))
        return Bad(L"/all 分析所有本地硬盘，不能再给出文件夹或 /image");
    // Without /image or /all exactly one bare argument must remain: no folder and two folders both
    // fail here.
    if (!image && !request.allDrives && folders.size() != 1)
        return Bad(L"须给出且只给出一个要分析的文件夹");
    if (image) {
        request.imageFile = *image;
    } else if (!request.allDrives) {
        request.folder = folders[0];
    }
    request.saveFile = save.value_or(L"");
    if (!report && format) return Bad(L"/format 须与 /report 一起使用");
    if (!report && (request.olderThanDays || request.newerThanDays))
        return Bad(L"/olderthan 和 /newerthan 须与 /report 一起使用");
    if (!report && request.find) return Bad(L"/find 和 /minsize 须与 /report 一起使用");
    // A request that only saves ends here with format left at Csv; the checks below apply only
    // when a report file is given.
    if (!report) return request;
    // Older must be below newer: /olderthan=7 /newerthan=30 lists files written 7 to 30 days ago,
    // while 30 and 7 would leave no age that fits both.
    if (request.olderThanDays && request.newerThanDays &&
        *request.olderThanDays >= *request.newerThanDays)
        return Bad(L"/olderthan 的天数须小于 /newerthan 的天数，否则没有文件可列出");
    // /format wins over the extension: /report=a.txt /format=csv writes CSV, and "out.HTML" alone
    // gives Html.
    const auto chosen = format ? FormatNamed(*format) : FormatOfExtension(*report);
    if (!chosen)
        return Bad(format ? L"未知的格式：" + *format
                          : L"无法从文件扩展名判断格式，请用 /format=csv|txt|html|rtf|json");
    // Flat file lists and duplicate groups are no tree, so json is refused for both.
    if (request.find && *chosen == ReportFormat::NcduJson)
        return Bad(L"/find 的报告是文件的列表，不能写成 json 格式");
    if (request.duplicates && *chosen == ReportFormat::NcduJson)
        return Bad(L"/duplicates 的报告是重复文件的列表，不能写成 json 格式");
    request.reportFile = *report;
    request.format = *chosen;
    return request;
}

}  // namespace

// Skips separators (any unit up to the blank, tabs and newlines included), then gathers one
// argument until an unquoted separator; quotes only toggle grouping, so "C:\My Files"
// /report=a.csv gives two arguments and a""b gives ab.
std::vector<std::wstring> SplitArguments(const std::wstring& arguments) {
    std::vector<std::wstring> split;
    size_t i = 0;
    while (true) {
        while (i < arguments.size() && arguments[i] <= L' ') ++i;
        // Returns only at the string's end after separators, so trailing blanks add no empty
        // argument.
        if (i == arguments.size()) return split;
        std::wstring argument;
        bool quoted = false;
        for (; i < arguments.size(); ++i) {
            const wchar_t ch = arguments[i];
            if (ch == L'"') {
                quoted = !quoted;
            } else if (ch <= L' ' && !quoted) {
                break;
            } else {
                argument += ch;
            }
        }
        // A quote left open runs to the end of the string, and all of it is still one argument.
        split.push_back(std::move(argument));
    }
}

std::optional<std::wstring> FirstArgument(const std::wstring& arguments) {
    std::vector<std::wstring> split = SplitArguments(arguments);
    if (split.empty()) return std::nullopt;
    return std::move(split[0]);
}

// Without any argument starting with '/' this returns the default Window request and leaves folder
// empty.
CommandLineRequest ParseCommandLine(const std::wstring& arguments) {
    const std::vector<std::wstring> split = SplitArguments(arguments);
    for (const std::wstring& argument : split)
        if (!argument.empty() && argument[0] == L'/') return ParseSwitches(split);
    return {};
}

std::wstring CommandLineHelp() {
    return L"用法：Spandle.exe 文件夹 /report=文件 [/format=csv|txt|html|rtf|json] [/save=文件]\r\n"
           L"      Spandle.exe /image=映像文件 /report=文件 [/format=csv|txt|html|rtf|json] "
           L"[/save=文件]\r\n"
           L"      Spandle.exe /all /report=文件 [/format=csv|txt|html|rtf|json] [/save=文件]\r\n"
           L"      三种用法都可加 [/olderthan=天数] [/newerthan=天数] [/find=模式] "
           L"[/minsize=大小]\r\n"
           L"      [/duplicates] [/exclude=模式 ...]\r\n"
           L"  不显示窗口，分析文件夹，把报告写入文件后退出。\r\n"
           L"  文件夹也可以是保存的分析结果（.spandle 文件）或 ncdu 导出的 .json "
           L"文件：不再扫描，报告文件中的结果。\r\n"
           L"  /image=映像文件 分析 NTFS 磁盘映像（读取其主文件表），无需挂载。\r\n"
           L"  /all           分析所有本地硬盘（此电脑），每个磁盘是根“此电脑”下的一行；\r\n"
           L"                 无法读取的磁盘仍列出，其原因写在标准错误中。\r\n"
           L"  /report=文件   报告文件；已有的文件只在报告完整写好后才被替换。\r\n"
           L"  /format=格式   csv、txt、html、rtf 或 json（ncdu 的 JSON "
           L"导出格式）；省略时按文件扩展名。\r\n"
           L"  /save=文件     把分析结果保存为 .spandle 文件，以后可打开或比较。\r\n"
           L"  /olderthan=天数 报告只列出修改时间在该天数以前的文件。\r\n"
           L"  /newerthan=天数 报告只列出最近该天数内修改过的文件。\r\n"
           L"                 两者可同时给出；修改时间未知的文件不列出；文件夹照常列出，"
           L"大小仍为其中全部文件之和。\r\n"
           L"  /find=模式     "
           L"报告不再是整棵树，而是找到的文件的列表（最大的在前）：名称、文件夹、\r\n"
           L"                 大小、百分比、类型和修改时间。模式与窗口的“查找”相同：通配符 * 和 "
           L"?，\r\n"
           L"                 多个以 ; 分隔，不分大小写；含 \\ 时与路径比较；以 re: "
           L"开头是正则表达式。\r\n"
           L"                 可写成 csv、txt、html 或 rtf；与 /olderthan、/newerthan "
           L"同用时只列出\r\n"
           L"                 修改时间在其范围内的文件。\r\n"
           L"  /minsize=大小  只列出不小于该大小的文件；可带后缀 K、M、G（1K = 1024 字节）。\r\n"
           L"                 不给 /find 时即查找全部文件（如同 /find=*）。\r\n"
           L"  /duplicates    报告不再是整棵树，而是内容相同的文件（重复文件）的各组，"
           L"浪费空间最多的组在前：\r\n"
           L"                 组号、大小、路径和修改时间。只比较不小于 /minsize 的文件（默认 "
           L"1M），\r\n"
           L"                 空文件不比较；同一文件的多个硬链接算一个文件；云端文件不打开。\r\n"
           L"                 可写成 csv、txt、html 或 rtf；不能与 /find、/olderthan、/newerthan "
           L"同用。\r\n"
           L"  /exclude=模式  扫描时排除的文件夹（完整路径）或名称模式，如 "
           L"node_modules、*.tmp、\r\n"
           L"                 D:\\Backup；可给出多次，每次一项。被排除的文件夹列出但大小为 0，\r\n"
           L"                 被排除的文件不列出。选项页“排除”中的各项同样有效。\r\n"
           L"                 不能排除要分析的文件夹本身或它所在的文件夹。\r\n"
           L"  /?             显示本说明。\r\n"
           L"退出码：0 完成，1 "
           L"参数错误（包括无效的大小、空的模式、无效的正则表达式和排除要分析的文件夹本身），2 "
           L"文件夹或映像文件不存在或无法读取，3 无法写入报告，4 "
           L"扫描失败（映像：其主文件表无法读取；保存的结果或 JSON 文件：已损坏或格式不对）。\r\n"
           L"不带开关时照常打开窗口，分析给出的文件夹。\r\n";
}

}  // namespace settings
