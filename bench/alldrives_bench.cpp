// Two drives on different disks in one analysis of every drive, simulated with two NTFS volume
// images of a million files each, from the page cache: both read at once against the slower of
// them read alone the same way (its own read, then the graft under its row). Held to 1.2×. The
// grafts under the rows take turns (one model), so the read without its graft is shown too. The
// rounds take turns, so the machine's other work weighs on each alike; each figure is its best.
// Usage: spandle_alldrives_bench VOLUME_1 VOLUME_2
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "AsciiCodePage.h"
#include "BenchReport.h"
#include "scan/model/Utf16.h"
#include "testkit/MftImageFile.h"
#include "views/ImageTree.h"
#include "views/LocalDrives.h"

namespace {

// Each drive's volume is an image file; a drive that cannot be read says so.
views::DriveReader ImageReader(const std::map<wchar_t, std::string>& images) {
    return [&images](const views::LocalDrive& drive, scan::TreeModel& fresh,
                     const std::function<bool()>&) {
        scan::MftImageFile file(images.at(drive.letter));
        const std::atomic<bool> stop{false};
        const views::ImageRead read = views::ReadImageTree(
            file, scan::ToUtf16(std::wstring(1, drive.letter) + L':'), fresh, {}, stop);
        views::DriveRead result;
        result.method = scan::ScanMethod::Mft;
        result.failure = read.error;
        return result;
    };
}

// Entries of the tree of every drive, or 0 when a drive could not be read.
uint64_t ReadDrives(const std::vector<views::LocalDrive>& drives,
                    const std::map<wchar_t, std::string>& images, scan::TreeModel& model) {
    const std::atomic<bool> stop{false};
    for (const views::DriveRead& read :
         views::ReadAllDrives(drives, model, ImageReader(images), stop)) {
        if (!read.failure.empty()) return 0;
    }
    return model.Count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::map<wchar_t, std::string> images{{L'C', argv[1]}, {L'D', argv[2]}};
    const views::LocalDrive c{L'C', L"", L"NTFS", {0}}, d{L'D', L"", L"NTFS", {1}};
    const struct {
        const char* name;
        std::vector<views::LocalDrive> drives;
    } runs[] = {{"c_alone", {c}}, {"d_alone", {d}}, {"both_in_parallel", {c, d}}};
    const bench::AsciiCodePage codePage;
    std::vector<double> best(std::size(runs), 1e300);
    std::vector<uint64_t> entries(std::size(runs), 0);
    double bare = 1e300;  // one volume's own read, without the graft under its row
    for (int round = 0; round < 5; ++round) {
        {
            scan::TreeModel fresh(codePage);
            const views::DriveReader read = ImageReader(images);
            bare = std::min(bare, bench::Seconds([&] { read(c, fresh, [] { return false; }); }));
        }
        for (size_t i = 0; i < std::size(runs); ++i) {
            scan::TreeModel model(codePage);
            best[i] = std::min(best[i], bench::Seconds([&] {
                                   entries[i] = ReadDrives(runs[i].drives, images, model);
                               }));
        }
    }
    for (size_t i = 0; i < std::size(runs); ++i) {
        if (entries[i] == 0) {
            std::fprintf(stderr, "alldrives: a volume image could not be read\n");
            return 1;
        }
        bench::Figure((std::string("alldrives.") + runs[i].name).c_str(), best[i], "s");
    }
    bench::Figure("alldrives.c_read_without_graft", bare, "s");
    std::printf("alldrives.both_holds_each %s\n",
                entries[2] == entries[0] + entries[1] - 1 ? "yes" : "no");
    const double ratio = best[2] / std::max(best[0], best[1]);
    bench::Figure("alldrives.parallel_over_slower_alone", ratio, "x");
    bench::Target("alldrives.at_most_1_2x_the_slower_alone", ratio <= 1.2);
    return 0;
}
