// The same NTFS volume of a million files read through each layer a disk image can wrap it
// in, from the page cache, in one run: bare, in a dynamic VHDX and in a dynamic VHD (the
// containers' cost), and as partition 1 of a raw GPT disk and of that disk in a dynamic VHDX
// (the partition's tree read into a model of its own and grafted under its row), each held to
// 10 %. The rounds take turns, so the machine's other work weighs on each alike; each figure is
// its best round.
// Usage: spandle_image_bench VOLUME VOLUME_VHDX VOLUME_VHD DISK DISK_VHDX
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "AsciiCodePage.h"
#include "BenchReport.h"
#include "testkit/MftImageFile.h"
#include "views/ImageTree.h"

namespace {

// Entries of the image's tree, or 0 when it could not be read.
uint64_t ReadImage(const std::string& path, scan::TreeModel& model) {
    scan::MftImageFile file(path);
    const std::atomic<bool> stop{false};
    const views::ImageRead read = views::ReadImageTree(file, u"X:", model, {}, stop);
    return read.error.empty() ? model.Count() : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) return 2;
    const struct {
        const char* name;
        std::string path;
        bool disk;
    } layers[] = {{"bare", argv[1], false},
                  {"vhdx", argv[2], false},
                  {"vhd", argv[3], false},
                  {"gpt_disk", argv[4], true},
                  {"gpt_disk_vhdx", argv[5], true}};
    const bench::AsciiCodePage codePage;
    std::vector<double> best(std::size(layers), 1e300);
    std::vector<uint64_t> entries(std::size(layers), 0);
    for (int round = 0; round < 10; ++round) {
        for (size_t i = 0; i < std::size(layers); ++i) {
            scan::TreeModel model(codePage);
            best[i] = std::min(
                best[i], bench::Seconds([&] { entries[i] = ReadImage(layers[i].path, model); }));
        }
    }
    for (size_t i = 0; i < std::size(layers); ++i) {
        if (entries[i] == 0) {
            std::fprintf(stderr, "image: %s could not be read\n", layers[i].path.c_str());
            return 1;
        }
        const std::string name = std::string("image.") + layers[i].name;
        bench::Figure(name.c_str(), best[i], "s");
        if (i == 0) continue;
        // A disk holds the volume once, in partition 1: one more node, the partition's row.
        std::printf("%s.same_entries_as_bare %s\n", name.c_str(),
                    entries[i] == entries[0] + (layers[i].disk ? 1 : 0) ? "yes" : "no");
        const double overhead = (best[i] / best[0] - 1) * 100;
        bench::Figure((name + ".over_bare").c_str(), overhead, "%");
        bench::Target((name + ".at_most_10_percent_over_bare").c_str(), overhead <= 10);
    }
    return 0;
}
