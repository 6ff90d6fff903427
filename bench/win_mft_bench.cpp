// Under Wine: the Windows build's MFT read (the volume byte source over the image file) and
// tree build, against the scanner's directory walk of the same image mounted through ntfs-3g.
// Usage: spandle_win_mft_bench.exe IMAGE MOUNTED_FOLDER (Windows paths)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchReport.h"
#include "platform/AnsiCodePage.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftReader.h"
#include "scan/ntfs/MftTree.h"
#include "scan/ntfs/MftVolumeSource.h"
#include "scan/walk/Scanner.h"
#include "scan/walk/Win32DirectoryReader.h"

using namespace scan;

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring image = argv[1], mounted = argv[2];
    const platform::AnsiCodePage codePage;
    TreeModel model(codePage);
    bool built = false;
    auto readAndBuild = [&] {
        MftVolumeSource source(image);
        const std::atomic<bool> stop{false};
        MftReadResult read = ReadMft(source, u"X:", model, stop);
        built = read.error == MftError::None &&
                BuildMftTree(read.volume, u"", model).error == MftError::None;
    };
    readAndBuild();  // warms the page cache
    const double mftSeconds = bench::BestSeconds(3, readAndBuild);
    if (!built) {
        std::fprintf(stderr, "mft.wine: the image could not be read through its MFT\n");
        return 1;
    }
    bench::Figure("mft.wine.read_and_build", mftSeconds, "s");
    const Win32DirectoryReader reader;
    Scanner scanner;
    TreeModel walked(codePage);
    const double walkSeconds = bench::Seconds([&] {
        scanner.Start(ToUtf16(mounted), walked, reader);
        scanner.Wait(std::chrono::hours(1));
    });
    bench::Figure("mft.wine.directory_walk", walkSeconds, "s");
    bench::Figure("mft.wine.vs_directory_walk", walkSeconds / mftSeconds, "x_faster");
    bench::Target("mft.wine.faster_than_directory_walk", walkSeconds > mftSeconds);
    std::printf("mft.wine.same_entries_as_walk %s\n",
                walked.Count() == model.Count() ? "yes" : "no");
    return 0;
}
