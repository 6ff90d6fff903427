// The treemap of a folder holding a million files, in a tree of ten million nodes: layout and
// cushion drawing of a 1280 x 800 picture on one core, against a std::sort of the same sizes
// and a plain fill of the same pixels in the same run, and hit-testing a point.
//
// Prints "treemap.NAME VALUE UNIT" lines and "target NAME met|missed" lines.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/AsciiCodePage.h"
#include "bench/BenchReport.h"
#include "scan/Utf16.h"
#include "views/CushionShading.h"
#include "views/FileTypes.h"
#include "views/TreemapLayout.h"

namespace {

using scan::NodeIndex;
using namespace bench;

constexpr int kWidth = 1280, kHeight = 800;

// Ten top folders of 100 folders of 10 000 files each: 10 001 011 nodes; sizes Zipf-like.
NodeIndex BuildTree(scan::TreeModel& model) {
    const NodeIndex root = model.AddRoot(u"D:\\data", 0x10);
    const char16_t* kTypes[] = {u".jpg",  u".txt", u".mp4", u".dll", u".log", u".png",  u".zip",
                                u".docx", u".dat", u".cpp", u".h",   u".xml", u".json", u""};
    std::vector<std::u16string> names(10000);
    for (size_t i = 0; i < names.size(); ++i) {
        names[i] = u"file" + scan::FromUtf8(std::to_string(i)) + kTypes[i * 7 % 14];
    }
    std::vector<scan::NewNode> folders(100, {u"folder", 0x10, 0, 0});
    std::vector<scan::NewNode> files(names.size());
    std::mt19937_64 random(1);
    const NodeIndex top = model.AppendChildren(root, std::span(folders).first(10));
    for (NodeIndex t = top; t < top + 10; ++t) {
        const NodeIndex middle = model.AppendChildren(t, folders);
        for (NodeIndex m = middle; m < middle + 100; ++m) {
            for (size_t i = 0; i < files.size(); ++i) files[i] = {names[i], 0x20, 0, 0};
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
    const views::FileTypeSummary types = views::SummariseFileTypes(model, zoomed);

    std::vector<views::TreemapRect> rects;
    views::Picture picture(kWidth, kHeight);
    const double drawn = BestSeconds(3, [&] {
        rects =
            views::LayoutTreemap(model, zoomed, kWidth, kHeight, [&](const views::TreemapArea& a) {
                const uint32_t rgb = a.folderRemainder ? views::kOtherTypesRgb
                                                       : types.ColourOfName(model.Name(a.node));
                views::ShadeCushion(picture, a, rgb);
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
    Target("treemap.layout_and_drawing_within_200ms", drawn <= 0.200);
    Target("treemap.hit_test_within_1ms", slowestHit <= 0.001);
    Target("treemap.layout_within_24_bytes_per_rectangle", sizeof(views::TreemapRect) <= 24);
    return found == 0;
}
