// What live updates cost in a tree of about a million entries (8 421 folders of 118 files,
// 20 to a folder, three levels, synthetic, no disk): the refresh of one folder (its scan and
// the graft) against a full analysis in the same run; the compaction that gives back what
// refreshes replaced (the copy, made off the window's thread, and its adoption, on it) against
// the window's 50 ms; and the model's memory after 10 000 refreshes of folders chosen at
// random, compacted as the window compacts, against a fresh analysis's.
#include <algorithm>
#include <random>
#include <string>

#include "bench/AsciiCodePage.h"
#include "bench/BenchReport.h"
#include "scan/model/TreeEdit.h"
#include "scan/walk/Scanner.h"
#include "testkit/SyntheticReader.h"

namespace {

using scan::NodeIndex;

constexpr int kRefreshes = 10000;

std::u16string Digits(unsigned n) {
    const std::string text = std::to_string(n);
    return {text.begin(), text.end()};
}

// A folder of the last level, by its three numbers.
std::u16string LeafPath(unsigned a, unsigned b, unsigned c) {
    return u"S:\\folder_" + Digits(a) + u"\\folder_" + Digits(b) + u"\\folder_" + Digits(c);
}

NodeIndex NodeOf(const scan::TreeModel& model, const std::u16string& path) {
    NodeIndex node = model.Root();
    for (size_t begin = 3; node != scan::kNoNode && begin < path.size();) {
        const size_t end = std::min(path.find(u'\\', begin), path.size());
        node = scan::ChildNamed(model, node, std::u16string_view(path).substr(begin, end - begin));
        begin = end + 1;
    }
    return node;
}

void Scan(scan::Scanner& scanner, const std::u16string& root, scan::TreeModel& model,
          const scan::SyntheticReader& reader) {
    scanner.Start(root, model, reader);
    scanner.Wait(std::chrono::hours(1));
}

}  // namespace

int main() {
    const bench::AsciiCodePage codePage;
    scan::SyntheticShape shape;
    shape.depth = 3;
    shape.foldersPerFolder = 20;
    shape.filesPerFolder = 118;
    const scan::SyntheticReader reader(u"S:", shape);
    scan::Scanner scanner;
    scan::TreeModel model(codePage), fresh(codePage);

    const double full = bench::BestSeconds(3, [&] { Scan(scanner, u"S:", model, reader); });
    const size_t freshBytes = model.MemoryBytes();
    std::mt19937 random(11);
    const auto refresh = [&] {
        const std::u16string path = LeafPath(random() % 20, random() % 20, random() % 20);
        Scan(scanner, path, fresh, reader);
        scan::ReplaceChildren(model, NodeOf(model, path), fresh);
    };
    const double one = bench::BestSeconds(3, refresh);

    double longestCopy = 0, longestAdopt = 0;
    size_t compactions = 0, mostBytes = 0;
    for (int i = 0; i < kRefreshes; ++i) {
        refresh();
        mostBytes = std::max(mostBytes, model.MemoryBytes());
        if (!model.WorthCompacting()) continue;
        std::shared_ptr<scan::TreeModel::Compacted> copy;
        longestCopy = std::max(longestCopy, bench::Seconds([&] { copy = model.CopyReachable(); }));
        longestAdopt = std::max(longestAdopt, bench::Seconds([&] { model.Adopt(*copy); }));
        ++compactions;
    }
    const double afterRatio = static_cast<double>(model.MemoryBytes()) / freshBytes;
    const double mostRatio = static_cast<double>(mostBytes) / freshBytes;

    bench::Figure("live.entries", model.ReachableCount(), "nodes");
    bench::Figure("live.refreshed_folder_entries", fresh.Count() - 1, "nodes");
    bench::Figure("live.full_analysis", full * 1e3, "ms");
    bench::Figure("live.refresh_one_folder", one * 1e3, "ms");
    bench::Figure("live.refresh_one_folder_vs_full_analysis", one / full, "ratio");
    bench::Figure("live.compactions_in_10000_refreshes", static_cast<double>(compactions), "");
    bench::Figure("live.longest_compaction_copy_off_the_window", longestCopy * 1e3, "ms");
    bench::Figure("live.longest_compaction_on_the_window", longestAdopt * 1e3, "ms");
    bench::Figure("live.memory_after_10000_refreshes_vs_fresh", afterRatio, "ratio");
    bench::Figure("live.most_memory_in_10000_refreshes_vs_fresh", mostRatio, "ratio");
    bench::Target("live.refresh_one_folder_within_5_percent_of_full", one <= 0.05 * full);
    bench::Target("live.compaction_on_the_window_within_50ms", longestAdopt <= 0.05);
    bench::Target("live.memory_after_10000_refreshes_within_10_percent", afterRatio <= 1.10);
    return 0;
}
