// The POSIX-reader scanner against "du -s --apparent-size" on the same tree; then scanning with
// last-write times against scanning without on the same synthetic tree (no disk).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "AsciiCodePage.h"
#include "BenchReport.h"
#include "scan/model/Utf16.h"
#include "scan/walk/Scanner.h"
#include "testkit/PosixDirectoryReader.h"
#include "testkit/SyntheticReader.h"

using namespace scan;

namespace {

void CompareWithDu(const std::string& tree, TreeModel& model) {
    const std::string du = "du -s --apparent-size '" + tree + "' > /dev/null";
    const PosixDirectoryReader reader;
    Scanner scanner;
    auto scan = [&] {
        scanner.Start(FromUtf8(tree), model, reader);
        scanner.Wait(std::chrono::hours(1));
    };
    scan();  // warms the cache for both
    const double duSeconds = bench::BestSeconds(3, [&] { (void)std::system(du.c_str()); });
    const double scanSeconds = bench::BestSeconds(3, scan);
    bench::Figure("scan.host_posix_vs_du", duSeconds / scanSeconds, "x_faster");
    bench::Target("scan.host_posix_vs_du", scanSeconds < duSeconds);
}

// A million nodes (100 000 folders of 8 files, 10 to a folder), each scan of them with times
// and without taken in turns, so both see the same machine; the best of three each.
void CompareTimes(TreeModel& model) {
    SyntheticShape shape;
    shape.depth = 5;
    shape.foldersPerFolder = 10;
    shape.filesPerFolder = 8;
    SyntheticShape timeless = shape;
    timeless.times = false;
    const SyntheticReader withTimes(u"S:", shape), withoutTimes(u"S:", timeless);
    Scanner scanner;
    auto seconds = [&](const SyntheticReader& reader) {
        return bench::Seconds([&] {
            scanner.Start(u"S:", model, reader);
            scanner.Wait(std::chrono::hours(1));
        });
    };
    seconds(withTimes);  // the model's memory taken once before either is timed
    double with = 1e300, without = 1e300;
    for (int run = 0; run < 3; ++run) {
        with = std::min(with, seconds(withTimes));
        without = std::min(without, seconds(withoutTimes));
    }
    bench::Figure("scan.times_vs_no_times", with / without, "ratio");
    bench::Target("scan.times_within_3_percent_of_no_times", with <= 1.03 * without);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const bench::AsciiCodePage codePage;
    TreeModel model(codePage);
    CompareWithDu(argv[1], model);
    CompareTimes(model);
    return 0;
}
