// The four exports of a synthetic tree of about a million rows, each against a plain
// buffered write of the same number of bytes to the same file in the same run, and the peak
// memory each export adds on top of the tree.
//
// Prints "export.NAME VALUE UNIT" lines and "target NAME met|missed" lines.
// Usage: spandle_export_bench [OUTFILE [FORMAT]]; a format name (html, rtf, text, csv) runs
// that export alone, for profiling.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "bench/AsciiCodePage.h"
#include "bench/BenchReport.h"
#include "bench/PosixFiles.h"
#include "commands/Export.h"
#include "commands/ExportCsv.h"
#include "commands/TreeExportRows.h"
#include "scan/model/CachedLocalTime.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"
#include "views/GridText.h"

namespace {

using bench::FileSink;
using scan::NodeIndex;

// Root, 100 folders of 100 folders of 99 files: 1 000 101 rows, Chinese and Latin names.
void BuildTree(scan::TreeModel& model, uint32_t filesPerFolder) {
    const NodeIndex root = model.AddRoot(u"D:\\数据", scan::kAttributeDirectory);
    std::vector<scan::NewNode> folders(100);
    std::vector<std::u16string> names(std::max<uint32_t>(100, filesPerFolder));
    for (uint32_t i = 0; i < names.size(); ++i) {
        names[i] = u"文件夹 " + scan::FromUtf8(std::to_string(i));
    }
    for (uint32_t i = 0; i < 100; ++i) folders[i] = {names[i], scan::kAttributeDirectory, 0, 0};
    std::vector<scan::NewNode> files(filesPerFolder);
    std::vector<std::u16string> fileNames(filesPerFolder);
    for (uint32_t i = 0; i < filesPerFolder; ++i) {
        fileNames[i] = u"照片 IMG_" + scan::FromUtf8(std::to_string(i * 7919)) + u".jpg";
    }
    const NodeIndex top = model.AppendChildren(root, folders);
    for (NodeIndex a = top; a < top + 100; ++a) {
        const NodeIndex middle = model.AppendChildren(a, folders);
        for (NodeIndex b = middle; b < middle + 100; ++b) {
            // Last-write times spread over nine years, as on a disk in use.
            for (uint32_t i = 0; i < filesPerFolder; ++i)
                files[i] = {
                    fileNames[i],
                    scan::kAttributeArchive,
                    (b * 131u + i * 977u) % 50000000u,
                    0,
                    0,
                    scan::WriteTimeFromUnix(1300000000 + (b * 7919u + i * 104729u) % 300000000u)};
            const NodeIndex first = model.AppendChildren(b, files);
            for (uint32_t i = 0; i < filesPerFolder; ++i)
                model.AddSize(first + i, (b * 131u + i * 977u) % 50000000u);
        }
    }
    // The grid has shown the tree: every folder's display order exists before the export.
    for (NodeIndex n = model.Root(); n != scan::kNoNode; n = model.Next(n)) {
    }
}

// The specified columns; the program's exports add 修改时间 and the mark after them.
std::vector<commands::ExportColumn> AllColumns() {
    using scan::GridColumn;
    return views::TreeExportColumns({GridColumn::Name, GridColumn::Bytes, GridColumn::SizeText,
                                     GridColumn::FolderShare, GridColumn::FolderBar,
                                     GridColumn::TotalShare, GridColumn::TotalBar});
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

// The peak resident bytes added while work runs, from a reset high-water mark.
double PeakAddedMiB(const std::function<void()>& work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS");
    work();
    return (StatusKb("VmHWM") - before) / 1024.0;
}

void Figure(const std::string& name, double value, const char* unit) {
    bench::Figure(("export." + name).c_str(), value, unit);
}

void Target(const std::string& name, bool met) {
    bench::Target(("export." + name).c_str(), met);
}

struct Format {
    commands::ExportKind kind;
    const char* name;
};

// One export of the whole tree into the sink, as the program makes it.
bool Render(const scan::TreeModel& model, const Format& format, commands::ByteSink& sink) {
    static const scan::NumberSeparators separators;
    static const scan::UtcTime utc;
    const scan::CachedLocalTime local(utc);  // as the program converts, without Windows' zone
    const views::GridCellTexts texts(model, separators, local);  // the grid's texts
    if (format.kind == commands::ExportKind::Csv)
        return commands::RenderCsv({model, separators, nullptr, &texts}, sink);
    commands::TreeExportRows rows(model, AllColumns(), texts);
    return commands::RenderExport(format.kind, rows, sink);
}

void MeasureSpeed(const scan::TreeModel& model, const Format& format, const std::string& out) {
    // Rounds of one export and one plain write each, the best of each kept: whatever the file
    // system does with the file written before (pages written back, dropped on truncation)
    // falls on both alike. Three exports, then three writes, put a small file's noise of up
    // to a factor of 1.6 on one side.
    size_t bytes = 0;
    double exportBest = 1e300, plainBest = 1e300;
    for (int round = 0; round < 5; ++round) {
        exportBest = std::min(exportBest, bench::Seconds([&] {
                                  FileSink sink(out);
                                  Render(model, format, sink);
                                  bytes = sink.written;
                              }));
        plainBest = std::min(
            plainBest, bench::Seconds([&] {
                const std::string block(commands::ExportOutput::kCapacity, 'x');
                FileSink sink(out);
                for (size_t left = bytes; left > 0; left -= std::min(left, block.size()))
                    sink.Write(std::string_view(block).substr(0, std::min(left, block.size())));
            }));
    }
    const std::string name = format.name;
    Figure(name + ".rows_per_second", model.Count() / exportBest, "rows/s");
    Figure(name + ".file", bytes / 1048576.0, "MiB");
    Figure(name + ".vs_plain_write", exportBest / plainBest, "x");
    Target(name + ".within_4x_of_plain_write", exportBest / plainBest <= 4.0);
}

void MeasureMemory(const scan::TreeModel& model, const Format& format, const std::string& out,
                   const std::string& label) {
    const double added = PeakAddedMiB([&] {
        FileSink sink(out);
        Render(model, format, sink);
    });
    Figure(std::string(format.name) + ".peak_added" + label, added, "MiB");
    Target(std::string(format.name) + ".peak_added" + label + "_under_16MiB", added < 16.0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "export-bench.out";
    const std::string only = argc > 2 ? argv[2] : "";
    const Format formats[] = {{commands::ExportKind::Html, "html"},
                              {commands::ExportKind::Rtf, "rtf"},
                              {commands::ExportKind::Text, "text"},
                              {commands::ExportKind::Csv, "csv"}};
    bench::AsciiCodePage codePage;
    {
        scan::TreeModel model(codePage);
        BuildTree(model, 99);
        Figure("rows", model.Count(), "rows");
        for (const Format& format : formats) {
            if (!only.empty() && only != format.name) continue;
            MeasureMemory(model, format, out, "");
            MeasureSpeed(model, format, out);
        }
    }
    if (!only.empty()) return 0;
    // Three times the rows: the memory an export adds must not follow the tree's size.
    scan::TreeModel large(codePage);
    BuildTree(large, 300);
    Figure("large.rows", large.Count(), "rows");
    MeasureMemory(large, formats[2], out, "_3x_rows");
    std::remove(out.c_str());
    return 0;
}
