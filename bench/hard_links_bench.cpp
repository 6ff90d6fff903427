// The hard-link pass after a scan: a million files (100 folders of 100 folders of 100 files)
// each with a file ID, as the Windows reader logs them (it cannot tell which files have
// several names), one in a hundred a second name of a file in another folder. Times the pass
// (best of three, on a fresh tree each time) against its bound of 50 ms per million files,
// beside a plain std::sort of a million 64-bit keys in the same run (to read the figure on a
// loaded machine), and the log's bytes per file during the scan against 16.
#include <algorithm>
#include <cstdio>
#include <random>
#include <span>
#include <vector>

#include "bench/AsciiCodePage.h"
#include "bench/BenchReport.h"
#include "scan/model/HardLinks.h"
#include "scan/model/TreeModel.h"

namespace {

using scan::NodeIndex;

constexpr uint32_t kFolder = scan::kAttributeDirectory, kFile = scan::kAttributeArchive;

constexpr uint32_t kFilesPerFolder = 100;

// Fills the model and logs an ID per file: NTFS-like, a sequence number above the record
// number; every hundredth file repeats the ID of a file logged earlier.
void BuildTree(scan::TreeModel& model, scan::FileIdLog& log) {
    model.Clear();
    log.Clear();
    std::mt19937_64 random(42);
    const NodeIndex root = model.AddRoot(u"root", kFolder);
    std::vector<scan::NewNode> folders(100, {u"folder", kFolder, 0, 0});
    std::vector<scan::NewNode> files(kFilesPerFolder, {u"file.bin", kFile, 5000, 0, 8192});
    std::vector<uint64_t> ids;
    const NodeIndex top = model.AppendChildren(root, folders);
    for (NodeIndex t = top; t < top + 100; ++t) {
        const NodeIndex middle = model.AppendChildren(t, folders);
        for (NodeIndex m = middle; m < middle + 100; ++m) {
            const NodeIndex first = model.AppendChildren(m, files);
            model.AddSize(m, 5000ull * kFilesPerFolder, 8192ull * kFilesPerFolder);
            for (NodeIndex f = first; f < first + kFilesPerFolder; ++f) {
                const bool second = !ids.empty() && random() % 100 == 0;
                const uint64_t id = second ? ids[random() % ids.size()]
                                           : (((random() & 0xFFFF) << 48) | ids.size() + 16);
                ids.push_back(id);
                log.Add(f, id);
            }
        }
    }
}

}  // namespace

int main() {
    const bench::AsciiCodePage codePage;
    scan::TreeModel model(codePage);
    scan::FileIdLog log;
    double best = 1e300;
    double logBytesPerFile = 0;
    for (int run = 0; run < 3; ++run) {
        BuildTree(model, log);
        const double files = static_cast<double>(log.Count());
        logBytesPerFile = static_cast<double>(log.MemoryBytes()) / files;
        const double seconds = bench::Seconds([&] { scan::CountLinkedFilesOnce(model, log); });
        best = std::min(best, seconds * 1e3 * 1e6 / files);
    }
    std::mt19937_64 random(7);
    std::vector<uint64_t> keys(1000000);
    const double sortMs = 1e3 * bench::BestSeconds(3, [&] {
                              for (uint64_t& k : keys) k = random();
                              std::sort(keys.begin(), keys.end());
                          });
    bench::Figure("hardlinks.pass_ms_per_million_files", best, "ms");
    bench::Figure("hardlinks.baseline_sort_1m", sortMs, "ms");
    bench::Figure("hardlinks.log_bytes_per_file", logBytesPerFile, "bytes");
    bench::Target("hardlinks.pass_within_50ms_per_million", best <= 50);
    bench::Target("hardlinks.log_within_16_bytes_per_file", logBytesPerFile <= 16);
    return 0;
}
