// Scan files: saving and opening a tree of ten million nodes, each against a plain write or
// read of the same number of bytes to or from the same file in the same run; the file's size
// against the model's memory; and the comparison of two scans of a million nodes.
//
// Prints "keep.NAME VALUE UNIT" lines and "target NAME met|missed" lines.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/AsciiCodePage.h"
#include "bench/BenchReport.h"
#include "bench/PosixFiles.h"
#include "scan/keep/ScanComparison.h"
#include "scan/keep/ScanFile.h"
#include "scan/model/Utf16.h"

namespace {

using bench::FileSink;
using bench::FileSource;
using scan::NodeIndex;

// Folders are marked with the directory attribute and files with the archive attribute alone.
constexpr uint32_t kFolder = scan::kAttributeDirectory, kFile = scan::kAttributeArchive;

constexpr size_t kPiece = 256 * 1024;  // the plain transfers move pieces of a block's size

// Root, 100 folders of 100 folders of `files` files, each with a last-write time; `seed`
// varies the sizes between scans.
void BuildTree(scan::TreeModel& model, uint32_t files, uint32_t seed) {
    const NodeIndex root = model.AddRoot(u"D:\\数据", kFolder);
    // Names are built once and reused for all 10 000 leaf folders, so the loop below only fills in
    // sizes and times.
    std::vector<std::u16string> folderNames(100), fileNames(files);
    for (uint32_t i = 0; i < 100; ++i)
        folderNames[i] = u"文件夹 " + scan::FromUtf8(std::to_string(i));
    for (uint32_t i = 0; i < files; ++i)
        fileNames[i] = u"照片 IMG_" + scan::FromUtf8(std::to_string(i * 7919)) + u".jpg";
    std::vector<scan::NewNode> folders(100), entries(files);
    // Folders carry last-write times 1 to 100, so none is left at zero.
    for (uint32_t i = 0; i < 100; ++i) folders[i] = {folderNames[i], kFolder, 0, 0, 0, 1 + i};
    // The 100 children are appended in a row and the returned index is the first of them, which is
    // why the loops can run from `top` to `top + 100`.
    const NodeIndex top = model.AppendChildren(root, folders);
    for (NodeIndex a = top; a < top + 100; ++a) {
        const NodeIndex middle = model.AppendChildren(a, folders);
        for (NodeIndex b = middle; b < middle + 100; ++b) {
            uint64_t bytes = 0;
            for (uint32_t i = 0; i < files; ++i) {
                // The seed only counts for files where i % 3 is not 0: between seeds 0 and 1, file
                // 0 of a folder keeps its size while files 1 and 2 each grow by 1 byte. So about
                // two thirds of the files differ between the two compared scans.
                const uint64_t size = (b * 131u + i * 977u + seed * (i % 3)) % 50000000u;
                // Times run from 1 to 1 000 000 000, never 0.
                const scan::WriteTime time = 1 + (b * 7u + i * 86413u) % 1000000000u;
                // The size on disk is rounded up to 4 KiB: 5000 gives 8192, 4096 stays 4096, and 0
                // stays 0.
                entries[i] = {fileNames[i], kFile, size, 0, (size + 4095) & ~uint64_t{4095}, time};
                bytes += size;
            }
            model.AppendChildren(b, entries);
            model.AddSize(b, bytes, bytes);
        }
    }
}

// Prefixes each figure with "keep." so this bench's lines stand apart in the report.
void Figure(const std::string& name, double value, const char* unit) {
    bench::Figure(("keep." + name).c_str(), value, unit);
}
void Target(const std::string& name, bool met) {
    bench::Target(("keep." + name).c_str(), met);
}

void MeasureSaveAndOpen(const scan::TreeModel& model, const scan::CodePage& codePage,
                        const std::string& out) {
    const scan::ScanInfo info{u"D:\\数据", 133500000000000000ull, scan::ScanMethod::Walk};
    size_t bytes = 0;
    const double save = bench::BestSeconds(3, [&] {
        FileSink sink(out);
        // A failed save aborts the run rather than report a time for an incomplete file.
        if (scan::SaveScan(model, info, sink) != scan::ScanFileError::None) std::abort();
        // The saved file's length from the last run sets how much the plain write moves and the
        // file-to-memory ratio.
        bytes = sink.written;
    });
    const double plainWrite = bench::BestSeconds(3, [&] {
        const std::string block(kPiece, 'x');
        FileSink sink(out + ".plain");
        // Writes whole pieces, then a shorter last one: 600 KiB goes out as 256, 256 and 88 KiB.
        for (size_t left = bytes; left > 0; left -= std::min(left, block.size()))
            sink.Write(std::string_view(block).substr(0, std::min(left, block.size())));
    });
    const double open = bench::BestSeconds(3, [&] {
        // Each run loads into an empty model of its own.
        scan::TreeModel loaded(codePage);
        scan::ScanInfo read;
        FileSource source(out);
        if (scan::LoadScan(source, loaded, read) != scan::ScanFileError::None) std::abort();
    });
    const double plainRead = bench::BestSeconds(3, [&] {
        std::vector<char> block(kPiece);
        FileSource source(out + ".plain");
        // Reading stops at the first short read, which is the end of the file.
        while (source.Read(block.data(), block.size()) == block.size()) {
        }
    });
    const double nodes = model.Count();
    Figure("nodes", nodes, "nodes");
    Figure("save.nodes_per_second", nodes / save, "nodes/s");
    Figure("save.vs_plain_write", save / plainWrite, "x");
    Target("save.at_least_2m_nodes_per_second", nodes / save >= 2e6);
    Figure("open.nodes_per_second", nodes / open, "nodes/s");
    Figure("open.vs_plain_read", open / plainRead, "x");
    Target("open.at_least_2m_nodes_per_second", nodes / open >= 2e6);
    const double ratio = double(bytes) / double(model.MemoryBytes());
    Figure("file", bytes / 1048576.0, "MiB");
    Figure("model_memory", model.MemoryBytes() / 1048576.0, "MiB");
    Figure("file_vs_model_memory", ratio, "x");
    Target("file.within_1.2x_model_memory", ratio <= 1.2);
    std::remove(out.c_str());
    std::remove((out + ".plain").c_str());
}

void MeasureCompare(const scan::CodePage& codePage) {
    scan::TreeModel baseline(codePage), current(codePage);
    // 99 files per leaf folder give 1 + 100 + 10 000 + 990 000 = 1 000 101 nodes.
    BuildTree(baseline, 99, 0);
    BuildTree(current, 99, 1);
    scan::ScanComparison diff;
    const double seconds =
        bench::BestSeconds(3, [&] { diff = scan::ScanComparison(current, baseline); });
    Figure("compare.nodes", current.Count(), "nodes");
    Figure("compare.seconds", seconds, "s");
    Target("compare.1m_nodes_under_1s", seconds < 1.0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "keep-bench.spandle";
    bench::AsciiCodePage codePage;
    {
        scan::TreeModel model(codePage);
        BuildTree(model, 1000, 0);
        MeasureSaveAndOpen(model, codePage, out);
    }
    MeasureCompare(codePage);
    return 0;
}
