// The duplicate search over files in the page cache: 96 groups of copies and 64 files alike at
// both ends but not in the middle (so the second pass reads them whole), 2 MiB each, against
// plain 1 MiB reads of the same files once, on one thread, in the same run; the search on one
// thread and on a thread a core (at most four, as the program runs it); and XXH3-128 alone over
// memory. Bounds: the search as the program runs it within 1.3 times the plain reads, the hash
// at least 2 GB/s on one core.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "AsciiCodePage.h"
#include "BenchReport.h"
#include "PosixFileContents.h"
#include "scan/model/Utf16.h"
#include "scan/walk/Scanner.h"
#include "testkit/PosixDirectoryReader.h"
#include "views/ContentHash.h"
#include "views/DuplicateSearch.h"

namespace {

constexpr size_t kFileBytes = 2 << 20;

std::string Pattern(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed * 31 + i * 7 + i / 4093);
    return bytes;
}

void Write(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    ::close(fd);
}

// Three copies of 96 contents in three folders; 32 pairs that differ in one middle byte.
std::vector<std::string> MakeTree(const std::string& root) {
    std::vector<std::string> files;
    for (const char* folder : {"", "/a", "/b", "/c"}) ::mkdir((root + folder).c_str(), 0755);
    for (unsigned g = 0; g < 96; ++g) {
        const std::string bytes = Pattern(kFileBytes + g, g);
        for (const char* folder : {"/a/", "/b/", "/c/"})
            files.push_back(root + folder + "copy" + std::to_string(g));
        for (size_t i = files.size() - 3; i < files.size(); ++i) Write(files[i], bytes);
    }
    for (unsigned p = 0; p < 32; ++p) {
        std::string bytes = Pattern(kFileBytes + 1000 + p, 500 + p);
        files.push_back(root + "/a/middle" + std::to_string(p));
        Write(files.back(), bytes);
        bytes[bytes.size() / 2] ^= 1;
        files.push_back(root + "/b/middle" + std::to_string(p));
        Write(files.back(), bytes);
    }
    return files;
}

uint64_t PlainReads(const std::vector<std::string>& files) {
    std::vector<char> block(1 << 20);
    uint64_t total = 0;
    for (const std::string& path : files) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (ssize_t n; (n = ::read(fd, block.data(), block.size())) > 0;) total += n;
        ::close(fd);
    }
    return total;
}

double HashGigabytesPerSecond() {
    const std::string bytes = Pattern(256 << 20, 1);
    views::ContentHasher hasher;
    const double seconds = bench::BestSeconds(3, [&] {
        hasher.Reset();
        hasher.Add(std::as_bytes(std::span(bytes.data(), bytes.size())));
        (void)hasher.Digest();
    });
    return bytes.size() / seconds / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: spandle_dups_bench SCRATCH_FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::vector<std::string> files = MakeTree(root);
    const bench::AsciiCodePage codePage;
    scan::TreeModel model(codePage);
    const scan::PosixDirectoryReader reader;
    scan::Scanner scanner;
    scanner.Start(scan::FromUtf8(root), model, reader);
    while (!scanner.Wait(std::chrono::seconds(1))) {
    }
    uint64_t bytes = 0;
    const double plain = bench::BestSeconds(3, [&] { bytes = PlainReads(files); });
    const bench::PosixFileContents contents;
    size_t groups = 0;
    const auto search = [&](unsigned threads) {
        return bench::BestSeconds(3, [&] {
            views::DuplicateProgress progress;
            groups =
                views::FindDuplicates(model, model.Root(), {1, threads, {}}, contents, progress)
                    .groups.size();
        });
    };
    // As the program runs it: a reading thread a core, at most four.
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const double oneThread = search(1), threads = search(cores);
    const double hash = HashGigabytesPerSecond();
    std::fprintf(stderr,
                 "%zu files, %llu bytes: plain reads %.3f s, search %.3f s on one thread, %.3f s "
                 "on %u, %zu groups\n",
                 files.size(), static_cast<unsigned long long>(bytes), plain, oneThread, threads,
                 cores, groups);
    bench::Figure("dups.search_seconds", threads, "s");
    bench::Figure("dups.search_vs_plain_reads", threads / plain, "ratio");
    bench::Figure("dups.search_one_thread_vs_plain_reads", oneThread / plain, "ratio");
    bench::Figure("dups.hash_gb_per_s", hash, "GB/s");
    bench::Target("dups.search_within_1.3x_plain_reads", threads <= 1.3 * plain);
    bench::Target("dups.hash_at_least_2GB_per_s", hash >= 2.0);
    bench::Target("dups.groups_found", groups == 96);
    return 0;
}
