// The treemap of a folder holding a million files, in a tree of ten million nodes: layout and
// cushion drawing of a 1280 x 800 picture on one core, against a std::sort of the same sizes
// and a plain fill of the same pixels in the same run, and hit-testing a point.
//
// Then the one pass that makes the 类型, 最大文件 and 时间 pages' lists over the whole tree,
// against a plain walk of the same nodes. The map is drawn coloured by age, which also looks up
// each file's type (to dim the others when one is chosen).
//
// Prints "treemap.NAME" and "types.NAME VALUE UNIT" lines and "target NAME met|missed" lines.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/AsciiCodePage.h"
#include "bench/BenchReport.h"
#include "scan/model/Utf16.h"
#include "views/CushionShading.h"
#include "views/FileTypes.h"
#include "views/TreemapColours.h"
#include "views/TreemapLayout.h"

namespace {

using scan::NodeIndex;
using namespace bench;

constexpr uint32_t kFolder = scan::kAttributeDirectory, kFile = scan::kAttributeArchive;

constexpr int kWidth = 1280, kHeight = 800;
constexpr int64_t kNow = 1781000000;  // 2026-06-09

// Ten top folders of 100 folders of 10 000 files each: 10 001 011 nodes; sizes Zipf-like,
// and 300 types of which the first few hold most files (k = 300^u - 1, u uniform), some in
// capitals and some without an extension; last-write times spread over ten years before kNow,
// one in fifty unknown.
NodeIndex BuildTree(scan::TreeModel& model) {
    const NodeIndex root = model.AddRoot(u"D:\\data", kFolder);
    std::vector<std::u16string> names(10000);
    std::mt19937 mix(5);
    for (size_t i = 0; i < names.size(); ++i) {
        const double u = std::uniform_real_distribution<double>(0, 1)(mix);
        const int k = static_cast<int>(std::pow(300.0, u)) - 1;
        const std::string type = k == 0 ? "" : (k % 5 ? ".t" : ".T") + std::to_string(k);
        names[i] = scan::FromUtf8("file" + std::to_string(i) + type);
    }
    std::vector<scan::NewNode> folders(100, {u"folder", kFolder, 0, 0});
    std::vector<scan::NewNode> files(names.size());
    std::vector<scan::WriteTime> times(names.size());
    for (size_t i = 0; i < times.size(); ++i)
        times[i] = i % 50 == 0
                       ? scan::kUnknownTime
                       : scan::WriteTimeFromUnix(kNow - static_cast<int64_t>(mix() % 315360000));
    std::mt19937_64 random(1);
    const NodeIndex top = model.AppendChildren(root, std::span(folders).first(10));
    for (NodeIndex t = top; t < top + 10; ++t) {
        const NodeIndex middle = model.AppendChildren(t, folders);
        for (NodeIndex m = middle; m < middle + 100; ++m) {
            for (size_t i = 0; i < files.size(); ++i)
                files[i] = {names[i], kFile, 0, 0, 0, times[i]};
            const NodeIndex first = model.AppendChildren(m, files);
            for (uint32_t i = 0; i < files.size(); ++i)
                model.AddSize(first + i, 1 + 100000000 / (1 + random() % 5000));
        }
    }
    return top;  // the folder zoomed into
}

}  // namespace

int main() {
    AsciiCodePage codePage;
    scan::TreeModel model(codePage);
    const NodeIndex zoomed = BuildTree(model);
    const views::AgeClock clock{kNow, kNow - kNow % 86400};
    const views::FileTypeSummary types = views::SummariseFileTypes(model, zoomed, clock);
    views::AreaColours colours;
    colours.colouring = views::TreemapColouring::ByAge;
    colours.types = &types;

    std::vector<views::TreemapRect> rects;
    views::Picture picture(kWidth, kHeight);
    const double drawn = BestSeconds(3, [&] {
        rects =
            views::LayoutTreemap(model, zoomed, kWidth, kHeight, [&](const views::TreemapArea& a) {
                views::ShadeCushion(picture, a, views::AreaRgb(model, a, colours));
            });
    });
    std::vector<int64_t> sizes;
    for (NodeIndex n = 0; n < model.Count(); ++n)
        if (!model.IsFolder(n) && model.IsBelow(n, zoomed)) sizes.push_back(model.SizeOf(n));
    const double sorted = BestSeconds(3, [&] {
        std::vector<int64_t> copy = sizes;
        std::sort(copy.begin(), copy.end(), std::greater<>());
    });
    const double filled =
        BestSeconds(3, [&] { std::fill(picture.pixels.begin(), picture.pixels.end(), 0x808080u); });
    std::mt19937 random(3);
    const int kPoints = 100000;
    std::vector<std::pair<int, int>> points(kPoints);
    for (auto& p : points)
        p = {static_cast<int>(random() % kWidth), static_cast<int>(random() % kHeight)};
    int found = 0;
    const double hits = Seconds([&] {
        for (const auto& [x, y] : points) found += views::HitTestTreemap(rects, x, y) >= 0;
    });
    double slowestHit = 0;
    for (int i = 0; i < 200; ++i) {
        const auto [x, y] = points[static_cast<size_t>(i)];
        slowestHit = std::max(slowestHit,
                              Seconds([&] { found += views::HitTestTreemap(rects, x, y) >= 0; }));
    }

    // The types pass over the whole tree, against a walk that visits the same nodes.
    uint64_t files = 0;
    scan::Size walked = 0;
    const double walk = BestSeconds(3, [&] {
        files = 0;
        walked = 0;
        std::vector<NodeIndex> pending{model.Root()};
        while (!pending.empty()) {
            const NodeIndex n = pending.back();
            pending.pop_back();
            if (!model.IsFolder(n)) {
                ++files;
                walked += model.SizeOf(n);
                continue;
            }
            for (uint32_t i = model.ChildCount(n); i-- > 0;) pending.push_back(model.Child(n, i));
        }
    });
    size_t typeCount = 0;
    const double pass = BestSeconds(3, [&] {
        typeCount = views::SummariseFileTypes(model, model.Root(), clock).Types().size();
    });
    const double perMillion = pass / (static_cast<double>(files) / 1e6);

    Figure("treemap.nodes", model.Count(), "nodes");
    Figure("treemap.files_under_zoomed_folder", static_cast<double>(sizes.size()), "files");
    Figure("treemap.rectangles_drawn", static_cast<double>(rects.size()), "rectangles");
    Figure("treemap.layout_and_drawing", drawn * 1000, "ms");
    Figure("treemap.baseline_sort_of_the_sizes", sorted * 1000, "ms");
    Figure("treemap.layout_and_drawing_vs_sort", drawn / sorted, "x");
    Figure("treemap.baseline_plain_fill", filled * 1000, "ms");
    Figure("treemap.layout_and_drawing_vs_fill", drawn / filled, "x");
    Figure("treemap.hit_test_mean", hits / kPoints * 1e6, "us");
    Figure("treemap.hit_test_slowest", slowestHit * 1e6, "us");
    Figure("treemap.bytes_per_rectangle", sizeof(views::TreemapRect), "bytes");
    Figure("types.files", static_cast<double>(files), "files");
    Figure("types.types_found", static_cast<double>(typeCount), "types");
    Figure("types.pass_per_million_files", perMillion * 1000, "ms");
    Figure("types.baseline_plain_walk", walk * 1000, "ms");
    Figure("types.pass_vs_plain_walk", pass / walk, "x");
    Target("treemap.layout_and_drawing_within_200ms", drawn <= 0.200);
    Target("types.pass_within_150ms_per_million_files", perMillion <= 0.150);
    Target("treemap.hit_test_within_1ms", slowestHit <= 0.001);
    Target("treemap.layout_within_24_bytes_per_rectangle", sizeof(views::TreemapRect) <= 24);
    return found == 0 || walked == 0;
}
