// The MFT read and tree build of an NTFS image of a million files, from the page cache, on one
// core, against the POSIX walk of the same image mounted through ntfs-3g; and the most memory
// the read and build hold beyond the model they fill.
// Usage: spandle_mft_bench IMAGE MOUNTED_FOLDER
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>

#include "AsciiCodePage.h"
#include "BenchReport.h"
#include "ProcessMemory.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftReader.h"
#include "scan/ntfs/MftTree.h"
#include "scan/walk/Scanner.h"
#include "testkit/MftImageFile.h"
#include "testkit/PosixDirectoryReader.h"

using namespace scan;

namespace {

struct Times {
    double read = 1e300, build = 1e300;  // the best of the runs
};

// Records of the volume, or 0 when the read or the build failed.
uint64_t ReadAndBuild(const std::string& image, TreeModel& model, Times& times) {
    MftImageFile source(image);
    const std::atomic<bool> stop{false};
    MftReadResult read;
    times.read =
        std::min(times.read, bench::Seconds([&] { read = ReadMft(source, u"X:", model, stop); }));
    if (read.error != MftError::None) return 0;
    MftTreeResult tree;
    times.build = std::min(times.build,
                           bench::Seconds([&] { tree = BuildMftTree(read.volume, u"", model); }));
    return tree.error == MftError::None ? read.volume.records.size() : 0;
}

// The most the process held since the last ResetPeakBytes (Linux's high-water mark).
size_t PeakBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

void ResetPeakBytes() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The most the process held while reading and building, beyond the model it filled, per
// record. Run first, so no earlier tree's freed memory hides what this one takes.
double BytesBeyondModelPerRecord(const std::string& image, TreeModel& model) {
    const size_t before = bench::ProcessBytes();
    ResetPeakBytes();
    MftImageFile source(image);
    const std::atomic<bool> stop{false};
    MftReadResult read = ReadMft(source, u"X:", model, stop);
    BuildMftTree(read.volume, u"", model);
    const double held = static_cast<double>(PeakBytes() - before);
    return (held - static_cast<double>(model.MemoryBytes())) /
           static_cast<double>(read.volume.records.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string image = argv[1], mounted = argv[2];
    const bench::AsciiCodePage codePage;
    TreeModel model(codePage);
    const double perRecord = BytesBeyondModelPerRecord(image, model);
    Times times;
    uint64_t records = ReadAndBuild(image, model, times);  // warms the page cache
    times = {};
    const double mftSeconds =
        bench::BestSeconds(3, [&] { records = ReadAndBuild(image, model, times); });
    if (records == 0) {
        std::fprintf(stderr, "mft: the image could not be read through its MFT\n");
        return 1;
    }
    const uint64_t entries = model.Count() - 1;
    bench::Figure("mft.records", static_cast<double>(records), "records");
    bench::Figure("mft.entries", static_cast<double>(entries), "entries");
    bench::Figure("mft.read_and_build", mftSeconds, "s");
    bench::Figure("mft.read", times.read, "s");
    bench::Figure("mft.build", times.build, "s");
    const double perSecond = static_cast<double>(records) / mftSeconds;
    bench::Figure("mft.records_per_second", perSecond / 1e6, "M/s");
    bench::Target("mft.two_million_records_per_second", perSecond >= 2e6);

    bench::Figure("mft.bytes_beyond_model_per_record", perRecord, "B");
    bench::Target("mft.bytes_beyond_model_per_record_at_most_16", perRecord <= 16);

    const PosixDirectoryReader reader;
    Scanner scanner;
    TreeModel walked(codePage);
    const double walkSeconds = bench::Seconds([&] {
        scanner.Start(FromUtf8(mounted), walked, reader);
        scanner.Wait(std::chrono::hours(1));
    });
    bench::Figure("mft.posix_walk", walkSeconds, "s");
    bench::Figure("mft.vs_posix_walk", walkSeconds / mftSeconds, "x_faster");
    bench::Target("mft.faster_than_posix_walk", walkSeconds > mftSeconds);
    std::printf("mft.same_entries_as_walk %s\n", walked.Count() == model.Count() ? "yes" : "no");
    return 0;
}
