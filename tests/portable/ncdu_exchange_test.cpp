// The exchange with Debian's ncdu itself (host only; skipped where ncdu is not installed):
// ncdu reads our export and writes back the same tree, and ncdu's scan of a folder with hard
// links and an unreadable folder opens as the same tree as our own analysis of it. Everything
// happens in a scratch folder of the test's own.
#if !defined(_WIN32)
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sstream>
#include <sys/syscall.h>

#include "scan/keep/NcduJson.h"
#include "scan/model/Utf16.h"
#include "scan/walk/Scanner.h"
#include "shared/FakeCodePage.h"
#include "shared/MemoryStreams.h"
#include "shared/TreeCompare.h"
#include "testkit/PosixDirectoryReader.h"

namespace scan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Root reads every folder whatever its permissions: while one of these lives, this thread and
// the threads it starts cannot override them, so an unreadable folder is one to us too.
class WithoutReadOverride {
  public:
    WithoutReadOverride() {
        if (geteuid() != 0 || syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutReadOverride() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }
    WithoutReadOverride(const WithoutReadOverride&) = delete;
    WithoutReadOverride& operator=(const WithoutReadOverride&) = delete;

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// ncdu run as root is kept from reading unreadable folders the same way.
std::string Ncdu() {
    if (geteuid() != 0) return "ncdu";
    return "setpriv --inh-caps=-dac_override,-dac_read_search "
           "--bounding-set=-dac_override,-dac_read_search ncdu";
}

class NcduExchange : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v ncdu >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "ncdu is not installed (scripts/install-deps installs it)";
        scratch = fs::temp_directory_path() / ("spandle-ncdu-" + std::to_string(getpid()));
        fs::remove_all(scratch);
        tree = scratch / "tree";
        for (const char* folder : {"a/deep", "b", "locked/inside", "空 文件夹"})
            fs::create_directories(tree / fs::u8path(folder));
        Write("a/f1", 6);
        Write("a/deep/big.bin", 70000);
        Write("locked/inside/hidden", 10);
        Write("名字 \"引号\".txt", 5);
        fs::create_hard_link(tree / "a/f1", tree / "a/f1again");
        fs::create_hard_link(tree / "a/f1", tree / "b/f1link");
        fs::permissions(tree / "locked", fs::perms::none);
    }
    void TearDown() override {
        if (scratch.empty()) return;
        fs::permissions(tree / "locked", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(scratch);
    }

    void Write(const char* name, size_t size) {
        std::ofstream(tree / fs::u8path(name), std::ios::binary) << std::string(size, 'x');
    }

    // Our own analysis of the tree, as the program makes it.
    void Analyse() {
        const WithoutReadOverride withoutOverride;
        const PosixDirectoryReader reader;
        Scanner scanner;
        ASSERT_TRUE(scanner.Start(FromUtf8(tree.string()), analysed, reader, ScanOptions{}));
        ASSERT_TRUE(scanner.Wait(30s));
        ASSERT_EQ(analysed.ReadStateOf(ChildNamed(analysed, analysed.Root(), u"locked")),
                  ReadState::Unreadable);
    }

    ScanFileError Open(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        test::StringSource source(text);
        return LoadNcduJson(source, opened, info);
    }

    void ExpectSameAsAnalysed() {
        test::ExpectSameTree(analysed, analysed.Root(), opened, opened.Root());
        EXPECT_EQ(opened.LinkedNames().size(), analysed.LinkedNames().size());
        EXPECT_EQ(opened.LinkedNames().size(), 3u);
    }

    int Run(const std::string& arguments) {
        return std::system((Ncdu() + " " + arguments + " >/dev/null 2>&1").c_str());
    }
    std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

    fs::path scratch, tree;
    test::FakeGbk gbk;
    TreeModel analysed{gbk}, opened{gbk};
    ScanInfo info;
};

TEST_F(NcduExchange, NcduReadsOurExportAndWritesTheSameTreeBack) {
    Analyse();
    test::StringSink sink;
    ASSERT_TRUE(SaveNcduJson(analysed, {FromUtf8(tree.string())}, u"KestrumSpandle", u"1", sink));
    std::ofstream(scratch / "ours.json", std::ios::binary) << sink.bytes_;
    ASSERT_EQ(
        Run("-e -f " + Quoted(scratch / "ours.json") + " -o " + Quoted(scratch / "back.json")), 0);
    ASSERT_EQ(Open(scratch / "back.json"), ScanFileError::None);
    ExpectSameAsAnalysed();
}

// What a Windows analysis has and a Linux scan has not: a drive's path as the root, sizes above
// 4 GiB, a link not followed, a folder the exclusions left out, names beyond the BMP.
TEST_F(NcduExchange, NcduKeepsWhatAWindowsAnalysisHolds) {
    const char* windows = R"([1,2,{},[{"name":"D:\\数据"},{"name":"big.vhdx","asize":5368709120,
        "dsize":4294967296},{"name":"junction","excluded":"otherfs"},
        {"name":"node_modules","excluded":"pattern"},[{"name":"locked",
        "read_error":true}],[{"name":"😀"},{"name":"a","asize":1,"dsize":4096}]]])";
    test::StringSource source(windows);
    ASSERT_EQ(LoadNcduJson(source, analysed, info), ScanFileError::None);
    test::StringSink sink;
    ASSERT_TRUE(SaveNcduJson(analysed, info, u"KestrumSpandle", u"1", sink));
    std::ofstream(scratch / "windows.json", std::ios::binary) << sink.bytes_;
    ASSERT_EQ(
        Run("-f " + Quoted(scratch / "windows.json") + " -o " + Quoted(scratch / "back.json")), 0);
    ASSERT_EQ(Open(scratch / "back.json"), ScanFileError::None);
    EXPECT_EQ(opened.Name(opened.Root()), u"D:\\数据");
    EXPECT_TRUE(opened.HasFlag(ChildNamed(opened, opened.Root(), u"node_modules"), kNodeExcluded));
    test::ExpectSameTree(analysed, analysed.Root(), opened, opened.Root());
}

TEST_F(NcduExchange, NcdusScanOpensAsOurOwnAnalysis) {
    Analyse();
    ASSERT_EQ(Run("-0 -e -o " + Quoted(scratch / "ncdu.json") + " " + Quoted(tree)), 0);
    ASSERT_EQ(Open(scratch / "ncdu.json"), ScanFileError::None);
    EXPECT_EQ(opened.Name(opened.Root()), FromUtf8(tree.string()));
    ExpectSameAsAnalysed();
}

}  // namespace
}  // namespace scan
#endif
