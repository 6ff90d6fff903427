#include "settings/CommandLine.h"

#include <cwctype>

namespace settings {
namespace {

using Mode = CommandLineRequest::Mode;

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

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
    const size_t dot = file.find_last_of(L".\\/");
    if (dot == std::wstring::npos || file[dot] != L'.') return std::nullopt;
    return FormatNamed(file.substr(dot + 1));
}

CommandLineRequest Bad(std::wstring error) {
    CommandLineRequest request;
    request.mode = Mode::BadArguments;
    request.error = std::move(error);
    return request;
}

// The value of "/name=VALUE" when the argument is that switch (any case).
std::optional<std::wstring> SwitchValue(const std::wstring& argument, const wchar_t* name) {
    const std::wstring prefix = std::wstring(L"/") + name + L"=";
    if (Lower(argument.substr(0, prefix.size())) != prefix) return std::nullopt;
    return argument.substr(prefix.size());
}

CommandLineRequest ParseSwitches(const std::vector<std::wstring>& arguments) {
    CommandLineRequest request;
    request.mode = Mode::Report;
    std::optional<std::wstring> report, format, image, save;
    std::vector<std::wstring> folders;
    for (const std::wstring& argument : arguments) {
        if (argument == L"/?") {
            request.mode = Mode::Help;
            return request;
        }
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
        } else {
            return Bad(L"未知的开关：" + argument);
        }
    }
    if (!report && !save) return Bad(L"缺少 /report=文件 或 /save=文件");
    if (report && report->empty()) return Bad(L"/report= 后缺少文件名");
    if (save && save->empty()) return Bad(L"/save= 后缺少文件名");
    if (image && image->empty()) return Bad(L"/image= 后缺少映像文件名");
    if (image && !folders.empty()) return Bad(L"给出 /image 时不能再给出文件夹");
    if (!image && folders.size() != 1) return Bad(L"须给出且只给出一个要分析的文件夹");
    if (image) {
        request.imageFile = *image;
    } else {
        request.folder = folders[0];
    }
    request.saveFile = save.value_or(L"");
    if (!report) return format ? Bad(L"/format 须与 /report 一起使用") : request;
    const auto chosen = format ? FormatNamed(*format) : FormatOfExtension(*report);
    if (!chosen)
        return Bad(format ? L"未知的格式：" + *format
                          : L"无法从文件扩展名判断格式，请用 /format=csv|txt|html|rtf|json");
    request.reportFile = *report;
    request.format = *chosen;
    return request;
}

}  // namespace

std::vector<std::wstring> SplitArguments(const std::wstring& arguments) {
    std::vector<std::wstring> split;
    size_t i = 0;
    while (true) {
        while (i < arguments.size() && arguments[i] <= L' ') ++i;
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
        split.push_back(std::move(argument));
    }
}

std::optional<std::wstring> FirstArgument(const std::wstring& arguments) {
    std::vector<std::wstring> split = SplitArguments(arguments);
    if (split.empty()) return std::nullopt;
    return std::move(split[0]);
}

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
           L"  不显示窗口，分析文件夹，把报告写入文件后退出。\r\n"
           L"  文件夹也可以是保存的分析结果（.spandle 文件）或 ncdu 导出的 .json "
           L"文件：不再扫描，报告文件中的结果。\r\n"
           L"  /image=映像文件 分析 NTFS 磁盘映像（读取其主文件表），无需挂载。\r\n"
           L"  /report=文件   报告文件；已有的文件只在报告完整写好后才被替换。\r\n"
           L"  /format=格式   csv、txt、html、rtf 或 json（ncdu 的 JSON "
           L"导出格式）；省略时按文件扩展名。\r\n"
           L"  /save=文件     把分析结果保存为 .spandle 文件，以后可打开或比较。\r\n"
           L"  /?             显示本说明。\r\n"
           L"退出码：0 完成，1 参数错误，2 文件夹或映像文件不存在或无法读取，3 无法写入报告，4 "
           L"扫描失败（映像：其主文件表无法读取；保存的结果或 JSON 文件：已损坏或格式不对）。\r\n"
           L"不带开关时照常打开窗口，分析给出的文件夹。\r\n";
}

}  // namespace settings
