// Size on disk and hard links through the scanner and the POSIX reader (host only): every
// folder's size and size on disk against du run on that folder alone (du counts a file once
// however many of its names lie below), and each name's count of names against find, with 1,
// 2 and 8 workers.
#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "scan/model/Utf16.h"
#include "scan/walk/Scanner.h"
#include "shared/FakeCodePage.h"
#include "shared/ScanTestSupport.h"
#include "testkit/PosixDirectoryReader.h"

namespace scan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Sizes {
    uint64_t bytes = 0;
    uint64_t onDisk = 0;
};

uint64_t CommandNumber(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    unsigned long long value = 0;
    const bool read = pipe && std::fscanf(pipe, "%llu", &value) == 1;
    if (pipe) pclose(pipe);
    EXPECT_TRUE(read) << command;
    return value;
}

// du counts each folder's own blocks too; the program counts files only, so those go.
Sizes IndependentCount(const fs::path& folder) {
    const std::string q = "'" + folder.string() + "'";
    const uint64_t folderBytes =
        CommandNumber("find " + q + " -type d -printf '%s\\n' | awk '{s+=$1} END {print s+0}'");
    const uint64_t folderBlocks =
        CommandNumber("find " + q + " -type d -printf '%b\\n' | awk '{s+=$1} END {print s+0}'");
    return {CommandNumber("du -s -B1 --apparent-size " + q) - folderBytes,
            CommandNumber("du -s -B1 " + q) - folderBlocks * 512};
}

void WriteAt(const fs::path& file, uint64_t length, uint64_t dataAt, size_t dataBytes) {
    std::ofstream(file, std::ios::binary).close();
    const int fd = open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string data(dataBytes, 'x');
    ASSERT_EQ(pwrite(fd, data.data(), data.size(), static_cast<off_t>(dataAt)),
              static_cast<ssize_t>(data.size()));
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(length)), 0);
    close(fd);
}

class TrueSize : public ::testing::TestWithParam<unsigned> {
  protected:
    void SetUp() override {
        const std::string id = std::to_string(getpid());
        root = fs::temp_directory_path() / ("spandle-true-size-" + id);
        outside = fs::temp_directory_path() / ("spandle-true-size-outside-" + id);
        fs::remove_all(root);
        fs::remove_all(outside);
        fs::create_directories(outside);
        fs::create_directories(root / "dense/deeper");
        fs::create_directories(root / "sparse");
        fs::create_directories(root / "empty");
        WriteAt(root / "dense/plain.txt", 5000, 0, 5000);
        WriteAt(root / "dense/deeper/zero.bin", 0, 0, 0);
        WriteAt(root / "dense/deeper/page.bin", 4096, 0, 4096);
        WriteAt(root / "sparse/holes.bin", 10u << 20, 4096, 4096);  // size on disk far below
        WriteAt(root / "sparse/huge.bin", 5ull << 30, (5ull << 30) - 1, 1);  // above 4 GiB
        // Hard links: three names in one folder, two in sibling folders (one of them sparse),
        // and one name inside beside one outside the analysed folder.
        fs::create_directories(root / "links/inner");
        WriteAt(root / "links/three.bin", 7000, 0, 7000);
        fs::create_hard_link(root / "links/three.bin", root / "links/three-b.bin");
        fs::create_hard_link(root / "links/three.bin", root / "links/inner/three-c.bin");
        WriteAt(root / "dense/shared.bin", 3u << 20, 8192, 100);
        fs::create_hard_link(root / "dense/shared.bin", root / "sparse/shared-too.bin");
        WriteAt(outside / "edge.bin", 12000, 0, 12000);
        fs::create_hard_link(outside / "edge.bin", root / "links/inner/edge.bin");
    }
    void TearDown() override {
        fs::remove_all(root);
        fs::remove_all(outside);
    }

    fs::path root, outside;
};

TEST_P(TrueSize, EveryFolderMatchesDuWhateverTheWorkers) {
    const test::FakeGbk codePage;
    TreeModel model(codePage);
    Scanner scanner;
    const PosixDirectoryReader reader;
    ScanOptions options;
    options.workers = GetParam();
    ASSERT_TRUE(scanner.Start(FromUtf8(root.string()), model, reader, options));
    ASSERT_TRUE(scanner.Wait(30s));
    unsigned folders = 0;
    for (NodeIndex n = model.Root(); n != kNoNode; n = model.Next(n)) {
        if (!model.IsFolder(n)) {
            // The names found in the analysis: the one outside is not.
            const std::string path = ToUtf8(test::NodePath(model, n, u'/'));
            EXPECT_EQ(model.NameCount(n), CommandNumber("find '" + root.string() + "' -samefile '" +
                                                        path + "' | wc -l"))
                << path;
            continue;
        }
        ++folders;
        const std::u16string path = test::NodePath(model, n, u'/');
        const Sizes expected = IndependentCount(ToUtf8(path));
        EXPECT_EQ(static_cast<uint64_t>(model.SizeOf(n)), expected.bytes) << ToUtf8(path);
        EXPECT_EQ(static_cast<uint64_t>(model.SizeOnDisk(n)), expected.onDisk) << ToUtf8(path);
    }
    EXPECT_EQ(folders, 7u);
    EXPECT_EQ(CommandNumber("find '" + root.string() + "' -type f -links +1 | wc -l"), 6u)
        << "the fixture holds the hard links it should";
    EXPECT_GT(static_cast<uint64_t>(model.SizeOf(model.Root())), 5ull << 30);
    EXPECT_LT(static_cast<uint64_t>(model.SizeOnDisk(model.Root())), 1ull << 20);
}

INSTANTIATE_TEST_SUITE_P(Workers, TrueSize, ::testing::Values(1u, 2u, 8u));

}  // namespace
}  // namespace scan
#endif
