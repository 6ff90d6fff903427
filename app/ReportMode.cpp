/*
 * Runs the command-line report from start to exit code. RunCommandLineMode sends help, bad
 * arguments or a report request to RunReport. RunReport builds the age filter and the optional
 * /find matcher, gathers exclusions, fills one TreeModel from every drive, an image, a scan file
 * or a folder scan, and may save it. WriteReport then renders duplicates, found files or the whole
 * tree into the report file. Every failure goes through Fail, which writes to standard error and
 * returns one ReportExitCode, so each step returns early with the first problem's code.
 */
#include "app/ReportMode.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <thread>

#include "app/AppInfo.h"
#include "app/DriveReads.h"
#include "app/ImageFiles.h"
#include "app/MessageTexts.h"
#include "app/OutOfMemoryText.h"
#include "app/ScanFiles.h"
#include "commands/Export.h"
#include "commands/ExportCsv.h"
#include "commands/TreeExportRows.h"
#include "platform/AnsiCodePage.h"
#include "platform/FolderCheck.h"
#include "platform/RegionalSettings.h"
#include "platform/RegionalTime.h"
#include "platform/ReplaceFile.h"
#include "platform/VolumeQueries.h"
#include "platform/Win32FileContents.h"
#include "platform/Wow64Redirection.h"
#include "scan/keep/NcduJson.h"
#include "scan/model/CachedLocalTime.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftReader.h"
#include "scan/ntfs/MftTree.h"
#include "scan/ntfs/MftVolumeSource.h"
#include "scan/walk/Scanner.h"
#include "scan/walk/Win32DirectoryReader.h"
#include "settings/ColumnSettings.h"
#include "settings/SettingsFile.h"
#include "views/DuplicateReport.h"
#include "views/DuplicateSearch.h"
#include "views/ExcludedFolder.h"
#include "views/FileTypes.h"
#include "views/FindReport.h"
#include "views/GridText.h"
#include "views/KeepTexts.h"
#include "views/LocalDrives.h"
#include "views/TypeNames.h"

namespace app {
namespace {

using settings::ReportFormat;

// The caller's redirected output when there is one, else the console it runs in.
void TellCaller(const std::wstring& line, DWORD stream) {
    const std::wstring text = line + L"\r\n";
    HANDLE out = ::GetStdHandle(stream);
    // When there is no usable standard handle, this attaches to the parent process's console and
    // opens its output; if that fails too, the next check drops the line without a word.
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && ::AttachConsole(ATTACH_PARENT_PROCESS))
        out = ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0, written = 0;
    // GetConsoleMode succeeds only for a real console, which takes UTF-16 directly; files and
    // pipes fail it and fall through to the byte write below.
    if (::GetConsoleMode(out, &mode)) {
        ::WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    // Redirected output receives the line as UTF-8 bytes, including the trailing CRLF.
    const std::string bytes = scan::ToUtf8(scan::ToUtf16(text));
    ::WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Returns code unchanged so callers can write return Fail(...); ReportMatcher and SearchDuplicates
// call it only for the message and ignore the result.
int Fail(int code, const std::wstring& message) {
    TellCaller(message, STD_ERROR_HANDLE);
    return code;
}

// The grid's columns the settings file shows, in the grid's order; the name always, 变化
// never: nothing is compared.
std::vector<scan::GridColumn> ShownColumns() {
    // Each call opens the settings file again; the columns are never cached between renders.
    const settings::SettingsFile file(settings::DefaultSettingsPath());
    std::vector<scan::GridColumn> shown;
    for (const scan::GridColumn column : views::kGridDisplayOrder) {
        const settings::ColumnKey* key = settings::KeyOfColumn(column);
        // Name is kept whatever the settings say. Any other column needs a settings key and is
        // shown when its saved flag is true, with shownByDefault as the fallback. A column without
        // a key is dropped.
        if (column == scan::GridColumn::Name ||
            (key && file.ReadBool(settings::kColumnSection, key->key, key->shownByDefault)))
            shown.push_back(column);
    }
    return shown;
}

// Csv, and any value outside the listed cases, leaves the switch and ends at the Csv return below.
commands::ExportKind KindOf(ReportFormat format) {
    switch (format) {
        case ReportFormat::Html:
            return commands::ExportKind::Html;
        case ReportFormat::Rtf:
            return commands::ExportKind::Rtf;
        case ReportFormat::Text:
            return commands::ExportKind::Text;
        case ReportFormat::NcduJson:
            return commands::ExportKind::NcduJson;
        case ReportFormat::Csv:
            break;
    }
    return commands::ExportKind::Csv;
}

bool Render(const scan::TreeModel& model, const scan::ScanInfo& info, ReportFormat format,
            const commands::FileAgeFilter& filter, commands::ByteSink& sink) {
    // ncdu JSON is written straight from the model with the program's title and version; it
    // ignores the age filter and the column settings.
    if (format == ReportFormat::NcduJson)
        return scan::SaveNcduJson(model, info, scan::ToUtf16(kApplicationTitle),
                                  scan::ToUtf16(kVersion), sink);
    // The remaining formats use the user's regional number separators and local time through one
    // GridCellTexts shared by both branches below.
    const scan::NumberSeparators separators = platform::UserNumberSeparators();
    const platform::RegionalTime regional;
    const scan::CachedLocalTime local(regional);
    const views::GridCellTexts texts(model, separators, local);
    if (format == ReportFormat::Csv) {
        // The lambdas capture model by reference and give each folder's not-fully-read note and
        // each row's drive, so the source is only valid while this call runs.
        const commands::CsvSource source{
            model, separators,
            [&model](scan::NodeIndex folder) {
                return scan::ToUtf16(views::NotFullyReadNote(model, folder));
            },
            &texts,
            [&model](scan::NodeIndex node) {
                return scan::ToUtf16(views::DriveOfRow(model, node));
            }};
        return commands::RenderCsv(source, sink, filter);
    }
    // HTML, RTF and text render the tree rows with the columns the settings file shows, filtered
    // by the age limits.
    commands::TreeExportRows rows(model, views::TreeExportColumns(ShownColumns()), texts, filter);
    return commands::RenderExport(KindOf(format), rows, sink);
}

std::wstring OutOfMemory(const wchar_t* doing) {
    return OutOfMemoryText(doing, L"\r\n");
}

// False when the scan could not start or failed; the workers have ended either way. Memory
// that runs out stops it as a failure: a partial tree is no report.
bool Scan(const std::wstring& folder, const scan::NamePattern& exclusions, scan::TreeModel& model,
          bool& outOfMemory) {
    // A fresh Scanner and reader for each call; the report runs a single scan, so nothing is
    // reused.
    const scan::Win32DirectoryReader reader;
    scan::Scanner scanner;
    scan::ScanOptions options;
    options.exclusions = exclusions;
    // The scanner's threads are given the WOW64 redirection switch as their init hook; this
    // thread's redirection is not changed here.
    options.threadInit = &platform::DisableWow64RedirectionOnThisThread;
    try {
        // A Start that throws is treated like a Start that refuses: both report failure without
        // waiting.
        if (!scanner.Start(scan::ToUtf16(folder), model, reader, options)) return false;
    } catch (const std::exception&) {
        return false;
    }
    // Waits in one-second slices until the workers end; nothing here cancels, so the scan always
    // runs to its end.
    while (!scanner.Wait(std::chrono::seconds(1))) {
    }
    // Read after the wait so that the caller can choose the out-of-memory message over the generic
    // scan failure.
    outOfMemory = scanner.OutOfMemory();
    return !scanner.Failed() && !outOfMemory;
}

// A disk image: a bare NTFS volume, or a disk whose partitions become the root's folders, in a
// VHD or VHDX file or not; the root is named after the image. kReportDone when it is in the
// model.
int ReadImage(const std::wstring& image, const scan::NamePattern& exclusions,
              scan::TreeModel& model, scan::ScanInfo& info) {
    if (!platform::EntryExists(image))
        return Fail(kReportFolderUnreadable, L"无法打开映像文件：" + image);
    // Never set: nothing on the command line stops an image read, but ReadImageFile still takes a
    // stop flag.
    const std::atomic<bool> stop{false};
    views::ImageReadOptions options{exclusions, platform::UserNumberSeparators()};
    try {
        const views::ImageRead read = ReadImageFile(image, model, options, stop);
        // A non-empty error text means the read failed; it is told with the image path appended.
        if (!read.error.empty()) return Fail(kReportScanFailed, read.error + L"：" + image);
    } catch (const std::bad_alloc&) {
        return Fail(kReportScanFailed, OutOfMemory(texts::kOutOfMemoryImage));
    }
    // The root's name labels the scan info, and an image read is always recorded as the Mft
    // method.
    info = {std::u16string(model.Name(model.Root())), NowFileTime(), scan::ScanMethod::Mft};
    return kReportDone;
}

// What the scan leaves out: the list saved on the Options page, then each /exclude.
struct ReportExclusions {
    std::vector<std::u16string> items;
    scan::NamePattern pattern;
    bool fromSwitches = false;
};

// Every fixed local drive, a row each under 此电脑; kReportDone when it is in the model. A drive
// that cannot be read stays a row, and why is told beside the report.
int ReadEveryDrive(const ReportExclusions& exclusions, scan::TreeModel& model,
                   scan::ScanInfo& info) {
    const std::vector<views::LocalDrive> drives = views::FixedDrives(*platform::Volumes());
    // With no fixed drive there is nothing to report, so this is an unreadable-source failure
    // rather than an empty report.
    if (drives.empty()) return Fail(kReportFolderUnreadable, L"没有找到本地硬盘");
    const scan::Win32DirectoryReader reader;
    DriveReadSetup setup;
    setup.exclusions = exclusions.pattern;
    setup.exclusionItems = exclusions.items;
    setup.reader = &reader;
    setup.openVolume = &OpenDriveVolume;
    const std::atomic<bool> stop{false};
    std::vector<views::DriveRead> reads;
    try {
        // bad_alloc thrown by the read as a whole; a drive that runs out of memory inside its own
        // read is flagged in its DriveRead instead.
        reads = ReadDrives(setup, drives, model, stop);
    } catch (const std::bad_alloc&) {
        return Fail(kReportScanFailed, OutOfMemory(texts::kOutOfMemoryReportScan));
    }
    scan::ScanMethod method = scan::ScanMethod::Walk;
    // One drive out of memory fails the whole report even if the others were read. The method
    // becomes Mft if any drive was read that way; otherwise it stays Walk.
    for (const views::DriveRead& read : reads) {
        if (read.outOfMemory)
            return Fail(kReportScanFailed, OutOfMemory(texts::kOutOfMemoryReportScan));
        if (read.method == scan::ScanMethod::Mft) method = scan::ScanMethod::Mft;
    }
    // Unreadable drives don't fail the report: their list goes to standard error and the exit code
    // stays kReportDone.
    if (const std::wstring unread = views::UnreadDrivesText(drives, reads); !unread.empty())
        TellCaller(unread, STD_ERROR_HANDLE);
    info = {std::u16string(model.Name(model.Root())), NowFileTime(), method};
    return kReportDone;
}

ReportExclusions ExclusionsOf(const settings::CommandLineRequest& request) {
    ReportExclusions exclusions;
    // The saved list comes first, then each /exclude in command-line order; both feed one pattern.
    exclusions.items = settings::SettingsFile(settings::DefaultSettingsPath()).ReadExclusions();
    for (const std::wstring& item : request.exclusions)
        exclusions.items.push_back(scan::ToUtf16(item));
    exclusions.pattern = scan::NamePattern::OfItems(exclusions.items);
    // Only records whether the command line added items, because Analyse refuses /exclude for a
    // scan file but must accept the saved list.
    exclusions.fromSwitches = !request.exclusions.empty();
    return exclusions;
}

// The tree of the folder, or of the scan file given in its place; kReportDone when it is in
// the model. A scan file was scanned before: exclusions cannot leave anything out of it.
int Analyse(const std::wstring& folder, const ReportExclusions& exclusions, scan::TreeModel& model,
            scan::ScanInfo& info) {
    // Decided by the name first: a path ending in .spandle or .json that is not a folder is read
    // as a scan file and never scanned.
    if (IsScanFileName(folder)) {
        if (exclusions.fromSwitches)
            return Fail(
                kReportBadArguments,
                L"参数错误：/exclude 只用于扫描文件夹或映像，不能用于分析结果文件：" + folder);
        if (!platform::EntryExists(folder))
            return Fail(kReportFolderUnreadable, L"文件不存在：" + folder);
        // The ScanInfo comes from the file itself, so info is not set again below as it is for a
        // folder scan.
        const scan::ScanFileError error = ReadScanFile(folder, model, info);
        if (error == scan::ScanFileError::None) return kReportDone;
        return Fail(kReportScanFailed,
                    L"无法读取分析结果文件：" + folder + L"。" + views::ScanFileErrorText(error));
    }
    if (!platform::FolderExists(folder))
        return Fail(kReportFolderUnreadable, L"文件夹不存在：" + folder);
    // A folder that the exclusions would leave out is refused before scanning, with the reason and
    // the two places the item can be removed.
    if (const auto excluded = views::FindExcludedFolder(exclusions.items, folder))
        return Fail(kReportBadArguments,
                    L"参数错误：" + views::ExcludedFolderReason(folder, *excluded) +
                        L"\r\n请去掉这一项的 /exclude，或在“选项”页的“排除”中删除它。");
    bool outOfMemory = false;
    if (!Scan(folder, exclusions.pattern, model, outOfMemory)) {
        // Out of memory gets its own message, and any other scan failure names the folder.
        return Fail(kReportScanFailed, outOfMemory ? OutOfMemory(texts::kOutOfMemoryReportScan)
                                                   : L"扫描失败：" + folder);
    }
    // A scan can succeed while the root itself could not be read; that is reported as unreadable
    // instead of writing an empty report.
    if (model.ReadStateOf(model.Root()) == scan::ReadState::Unreadable)
        return Fail(kReportFolderUnreadable, L"无法读取文件夹：" + folder);
    info = {std::u16string(model.Name(model.Root())), NowFileTime(), scan::ScanMethod::Walk};
    return kReportDone;
}

// The search of /find and /minsize, within the age switches' limits; none, with the reason
// told, for an expression that does not compile.
std::unique_ptr<views::FindMatcher> ReportMatcher(const settings::CommandLineRequest& request,
                                                  const commands::FileAgeFilter& filter) {
    // The find query takes the age filter's from/before limits, so /find, /minsize and the age
    // switches narrow the same search.
    const commands::FileAgeFilter::TimeLimits limits = filter.Limits();
    const views::FindQuery query{scan::ToUtf16(*request.find), request.minBytes, limits.from,
                                 limits.before};
    std::wstring error;
    auto matcher = views::FindMatcher::Make(query, error);
    // The exit code Fail returns is dropped here; RunReport sees the null matcher and returns
    // kReportBadArguments itself.
    if (!matcher) Fail(kReportBadArguments, L"参数错误：" + error);
    return matcher;
}

// The files found, in place of the tree: largest first, with the 最大文件 page's columns.
bool RenderFound(const scan::TreeModel& model, const views::FindMatcher& matcher,
                 ReportFormat format, commands::ByteSink& sink, views::FindResult& found) {
    // found is an out parameter so that WriteReport can tell the count and total bytes once the
    // file is written.
    found = views::FindEntries(model, model.Root(), matcher);
    const scan::NumberSeparators separators = platform::UserNumberSeparators();
    const platform::RegionalTime regional;
    const scan::CachedLocalTime local(regional);
    views::TypeNames typeNames;
    // The bool tells the rows that the output is CSV; each file's type name comes from its name
    // through the one TypeNames object kept for this render.
    views::FindReportRows rows(
        model, found, format == ReportFormat::Csv, separators, local,
        [&typeNames](std::u16string_view name) { return typeNames.Of(views::TypeOfName(name)); });
    return commands::RenderExport(KindOf(format), rows, sink);
}

// The duplicates' groups, in place of the tree.
bool RenderDuplicates(const scan::TreeModel& model, const views::DuplicateResult& duplicates,
                      ReportFormat format, commands::ByteSink& sink) {
    const scan::NumberSeparators separators = platform::UserNumberSeparators();
    const platform::RegionalTime regional;
    const scan::CachedLocalTime local(regional);
    // Same regional formatting as the other renders, with the groups in the order the search
    // returned them.
    views::DuplicateReportRows rows(model, duplicates.groups, format == ReportFormat::Csv,
                                    separators, local);
    return commands::RenderExport(KindOf(format), rows, sink);
}

// Reads the files the duplicate search compares; none when memory runs out (told).
std::optional<views::DuplicateResult> SearchDuplicates(const settings::CommandLineRequest& request,
                                                       const scan::TreeModel& model) {
    const platform::Win32FileContents files;
    views::DuplicateProgress progress;
    // Between 1 and 4 threads: hardware_concurrency may return 0, which clamps to 1, and an 8-core
    // machine gets 4.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    try {
        return views::FindDuplicates(
            model, model.Root(),
            {request.minBytes, threads, &platform::DisableWow64RedirectionOnThisThread}, files,
            progress);
    } catch (const std::bad_alloc&) {
        Fail(kReportScanFailed, OutOfMemory(texts::kOutOfMemoryDuplicates));
    }
    return std::nullopt;
}

// What the duplicate search could not compare, told beside the report.
void TellUncompared(const views::DuplicateResult& duplicates, const scan::TreeModel& model) {
    // Cloud files are only counted, never listed; unreadable files are listed one per line with
    // their status text.
    if (duplicates.inCloud > 0)
        TellCaller(L"跳过 " + std::to_wstring(duplicates.inCloud) + L" 个云端文件（未打开）",
                   STD_ERROR_HANDLE);
    if (duplicates.unreadable.empty()) return;
    TellCaller(
        L"无法读取 " + std::to_wstring(duplicates.unreadable.size()) + L" 个文件，未参与比较：",
        STD_ERROR_HANDLE);
    for (const scan::NodeIndex file : duplicates.unreadable)
        TellCaller(L"  " + views::StatusText(model, file), STD_ERROR_HANDLE);
}

int WriteReport(const settings::CommandLineRequest& request, const scan::TreeModel& model,
                const scan::ScanInfo& info, const commands::FileAgeFilter& filter,
                const views::FindMatcher* matcher) {
    std::optional<views::DuplicateResult> duplicates;
    // Duplicates are searched before the report file is opened, so a failed search leaves any
    // existing file as it was.
    if (request.duplicates && !(duplicates = SearchDuplicates(request, model)))
        return kReportScanFailed;
    const std::wstring target = scan::FullPathName(request.reportFile);
    views::FindResult found;
    bool outOfMemory = false;
    // failure holds the user message when the file could not be written; the lambda's false return
    // triggers it.
    const auto failure =
        platform::WriteWholeOrNothing(target, L"报告文件", [&](commands::ByteSink& sink) {
            try {
                // Only one content is rendered, in this priority: duplicates first, then /find,
                // then the whole tree.
                if (duplicates) return RenderDuplicates(model, *duplicates, request.format, sink);
                return matcher ? RenderFound(model, *matcher, request.format, sink, found)
                               : Render(model, info, request.format, filter, sink);
            } catch (const std::bad_alloc&) {  // the file is not left half written
                outOfMemory = true;
                return false;
            }
        });
    // Checked before failure because the false return from out of memory may also produce a
    // generic write message; the specific one wins.
    if (outOfMemory) return Fail(kReportNotWritten, OutOfMemory(texts::kOutOfMemoryReport));
    if (failure) return Fail(kReportNotWritten, *failure);
    // Success lines go to standard output; warnings and uncompared files go to standard error.
    TellCaller(L"报告已写入：" + target, STD_OUTPUT_HANDLE);
    if (matcher)
        TellCaller(L"找到 " + std::to_wstring(found.matches.size()) + L" 个文件，共 " +
                       scan::FormatSize(static_cast<scan::Size>(found.bytes),
                                        platform::UserNumberSeparators()),
                   STD_OUTPUT_HANDLE);
    if (duplicates) {
        uint64_t wasted = 0;
        // Each group's wasted bytes are summed in 64 bits, then cast to scan::Size for formatting
        // with the user's separators.
        for (const views::DuplicateGroup& group : duplicates->groups) wasted += group.WastedBytes();
        TellCaller(
            L"找到 " + std::to_wstring(duplicates->groups.size()) + L" 组重复文件，多占 " +
                scan::FormatSize(static_cast<scan::Size>(wasted), platform::UserNumberSeparators()),
            STD_OUTPUT_HANDLE);
        TellUncompared(*duplicates, model);
    }
    return kReportDone;
}

int RunReport(const settings::CommandLineRequest& request) {
    // The filter is anchored to the current time in Unix seconds, so the day counts of the age
    // switches count back from the moment the report starts.
    const commands::FileAgeFilter filter(
        scan::UnixSeconds(scan::WriteTimeFromFileTime(NowFileTime())), request.olderThanDays,
        request.newerThanDays);
    std::unique_ptr<views::FindMatcher> matcher;
    // A bad /find expression stops the run before any scanning, with the reason already told.
    if (request.find && !(matcher = ReportMatcher(request, filter))) return kReportBadArguments;
    const ReportExclusions exclusions = ExclusionsOf(request);
    platform::AnsiCodePage codePage;
    scan::TreeModel model(codePage);
    scan::ScanInfo info;
    int analysed = kReportDone;
    // Exactly one source fills the model: all drives first, else an image, else the folder or scan
    // file; the first two ignore request.folder.
    if (request.allDrives)
        analysed = ReadEveryDrive(exclusions, model, info);
    else if (!request.imageFile.empty())
        analysed =
            ReadImage(scan::FullPathName(request.imageFile), exclusions.pattern, model, info);
    else
        analysed = Analyse(scan::FullPathName(request.folder), exclusions, model, info);
    if (analysed != kReportDone) return analysed;
    // The analysis is saved before the report, so a later report failure does not lose it; a
    // failed save ends the run with no report.
    if (!request.saveFile.empty()) {
        const std::wstring file = scan::FullPathName(request.saveFile);
        if (const auto failure = WriteScanFile(file, model, info))
            return Fail(kReportNotWritten, *failure);
        TellCaller(L"分析结果已保存：" + file, STD_OUTPUT_HANDLE);
    }
    // With no report file, the run only analyses and perhaps saves, and it succeeds.
    if (request.reportFile.empty()) return kReportDone;
    return WriteReport(request, model, info, filter, matcher.get());
}

}  // namespace

int RunCommandLineMode(const settings::CommandLineRequest& request) {
    using Mode = settings::CommandLineRequest::Mode;
    switch (request.mode) {
        case Mode::Help:
            TellCaller(settings::CommandLineHelp(), STD_OUTPUT_HANDLE);
            return kReportDone;
        case Mode::BadArguments:
            // The parser's error is followed by the full help text, all on standard error.
            return Fail(kReportBadArguments,
                        L"参数错误：" + request.error + L"\r\n" + settings::CommandLineHelp());
        case Mode::Report:
            return RunReport(request);
        // Window mode does not belong here: it leaves the switch and returns kReportBadArguments,
        // as any unlisted mode would.
        case Mode::Window:
            break;
    }
    return kReportBadArguments;
}

}  // namespace app
