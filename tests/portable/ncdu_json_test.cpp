// ncdu's JSON export both ways: a tree written and read back is the same tree; ncdu's own
// output reads as ncdu counts it; every malformed input is refused with its reason, never a
// crash. The exchange with the real ncdu is in ncdu_exchange_test.cpp.
#include <gtest/gtest.h>
#include <string>

#include "scan/keep/NcduJson.h"
#include "scan/model/Attributes.h"
#include "scan/model/HardLinks.h"
#include "shared/FakeCodePage.h"
#include "shared/MemoryStreams.h"
#include "shared/TreeCompare.h"

namespace scan {
namespace {

// A folder is marked only by the directory attribute bit and a plain file only by the archive bit;
// the tree below is built from these two values.
constexpr uint32_t kFolder = kAttributeDirectory;
constexpr uint32_t kFile = kAttributeArchive;

// D:\work
//   文档\         a.txt (7, a hard link), a name with a quote and a control
//                 character, 😀 (12)
//   link\         not followed
//   locked\       unreadable
//   other\        two more names of a.txt: the folder counts it once
//   big           5 GiB, above 32 bits
class NcduJson : public ::testing::Test {
  protected:
    void SetUp() override {
        const NodeIndex root = source.AddRoot(u"D:\\work", kFolder);
        // As used here, a NewNode holds a name and attributes, then optionally a size, flags and a
        // fourth number. For big, size and fourth number are both 5ull << 30 = 5,368,709,120,
        // above 2^32 = 4,294,967,296. Only link carries a flag, kNodeLinkNotFollowed.
        const NewNode top[] = {{u"文档", kFolder},
                               {u"link", kFolder | kAttributeReparsePoint, 0, kNodeLinkNotFollowed},
                               {u"locked", kFolder},
                               {u"other", kFolder},
                               {u"big", kFile, 5ull << 30, 0, 5ull << 30}};
        const NodeIndex docs = source.AppendChildren(root, top);
        source.SetReadState(docs + 2, ReadState::Unreadable);
        // The second name holds a double quote and the control character 0x01, which the writer
        // has to escape. The third is one character made of two UTF-16 units.
        const NewNode inDocs[] = {{u"a.txt", kFile, 7, 0, 4096},
                                  {u"q\"c\x01", kFile, 3, 0, 4096},
                                  {u"\U0001F600", kFile, 12, 0, 4096}};
        const NodeIndex a = source.AppendChildren(docs, inDocs);
        const NewNode inOther[] = {{u"a-again.txt", kFile, 7, 0, 4096},
                                   {u"b.txt", kFile, 7, 0, 4096}};
        // again is a-again.txt; again + 1 is b.txt.
        const NodeIndex again = source.AppendChildren(docs + 3, inOther);
        // 22 = 7 + 3 + 12 bytes of the three files in 文档, and 3 × 4096 is the sum of their fourth
        // numbers.
        source.AddSize(docs, 22, 3 * 4096);
        // 14 = 7 + 7 for the two names in other, with 2 × 4096 for their fourth numbers.
        source.AddSize(docs + 3, 14, 2 * 4096);
        source.AddSize(root, 5ull << 30, 5ull << 30);
        FileIdLog log;
        for (const NodeIndex name : {a, again, again + 1}) log.Add(name, 42);
        CountLinkedFilesOnce(source, log);
    }

    // The loaded model is cleared first so every call starts from nothing. The refusal test relies
    // on this when it expects Count() to be 0 after each bad input.
    ScanFileError Load(std::string_view bytes) {
        loaded.Clear();
        test::StringSource file(bytes, 7);  // small pieces: tokens cross buffer edges
        return LoadNcduJson(file, loaded, loadedInfo);
    }

    test::FakeGbk gbk;
    TreeModel source{gbk}, loaded{gbk};
    ScanInfo info{u"D:\\work", 133500000000000000ull, ScanMethod::Walk}, loadedInfo;
};

TEST_F(NcduJson, WrittenAndReadBackIsTheSameTree) {
    test::StringSink sink;
    // The output must begin with ncdu's header, [1,2,{metadata}, naming the program and version
    // given here.
    ASSERT_TRUE(SaveNcduJson(source, info, u"KestrumSpandle", u"1.2.3", sink));
    EXPECT_TRUE(sink.bytes_.starts_with(
        "[1,2,{\"progname\":\"KestrumSpandle\",\"progver\":\"1.2.3\",\"timestamp\":"));
    EXPECT_NE(sink.bytes_.find(R"({"name":"q\"c\u0001","asize":3)"), std::string::npos);
    ASSERT_EQ(Load(sink.bytes_), ScanFileError::None);
    EXPECT_EQ(loadedInfo.folder, u"D:\\work");
    // ncdu's timestamp holds whole seconds only, so the sub-second ticks of info.time are lost on
    // the way back.
    EXPECT_EQ(loadedInfo.time / 10000000, info.time / 10000000);  // seconds survive
    test::ExpectSameTree(source, source.Root(), loaded, loaded.Root());
    ASSERT_EQ(loaded.LinkedNames().size(), 3u);
    for (const LinkedName& name : loaded.LinkedNames()) EXPECT_EQ(name.names, 3u);
}

TEST_F(NcduJson, AFailingSinkIsReported) {
    // Built with 100, this sink fails before the export is complete. SaveNcduJson must return
    // false rather than report success.
    test::StringSink sink(100);
    EXPECT_FALSE(SaveNcduJson(source, info, u"KestrumSpandle", u"1.2.3", sink));
}

// ncdu 1.18's own output for a folder holding three names of one file in two folders, an
// unreadable folder and a name with a quote: folders' own bytes are not counted, the file
// once per folder.
TEST_F(NcduJson, ReadsNcdusOwnExport) {
    // A folder is a JSON array whose first element is the folder's own object, and a file is a
    // bare object. The unknown field on big holds nested arrays, null and a negative exponent, and
    // it must be skipped without error.
    const char* exported = R"([1,2,{"progname":"ncdu","progver":"1.18","timestamp":1797176345},
[{"name":"/tmp/nc/fx","asize":4096,"dsize":4096,"dev":65024},
[{"name":"b","asize":4096,"dsize":4096},
{"name":"f1link","asize":6,"dsize":4096,"ino":10952829,"hlnkc":true,"nlink":3}],
[{"name":"locked","asize":4096,"dsize":4096,"read_error":true}],
{"name":"we\"ird","asize":5,"dsize":4096},
[{"name":"a","asize":4096,"dsize":4096},
{"name":"f1again","asize":6,"dsize":4096,"ino":10952829,"hlnkc":true,"nlink":3},
{"name":"f1","asize":6,"dsize":4096,"ino":10952829,"hlnkc":true,"nlink":3}],
{"name":"big","asize":5000,"dsize":8192,"mtime":1797176000,"unknown":{"a":[1,null,-2.5e3]}}]]
)";
    ASSERT_EQ(Load(exported), ScanFileError::None);
    const NodeIndex root = loaded.Root();
    EXPECT_EQ(loaded.Name(root), u"/tmp/nc/fx");
    // ncdu's timestamp is Unix seconds. The loader turns it into 100-nanosecond ticks since 1601
    // by adding the well-known 1601-to-1970 offset, 116444736000000000.
    EXPECT_EQ(loadedInfo.time, 116444736000000000ull + 1797176345ull * 10000000);
    // 5011 = 6 (the linked file, counted once though it has three names) + 5 (we"ird) + 5000
    // (big). No folder's own 4096 bytes is added.
    EXPECT_EQ(loaded.SizeOf(root), 6 + 5 + 5000);
    // On disk the same rule gives 4096 for the linked file once, 4096 for we"ird and 8192 for big.
    EXPECT_EQ(loaded.SizeOnDisk(root), 4096 + 4096 + 8192);
    const NodeIndex a = ChildNamed(loaded, root, u"a");
    // a holds two of the three names, yet counts the file's 6 bytes once.
    EXPECT_EQ(loaded.SizeOf(a), 6);
    EXPECT_EQ(loaded.NameCount(ChildNamed(loaded, a, u"f1")), 3u);
    EXPECT_EQ(loaded.ReadStateOf(ChildNamed(loaded, root, u"locked")), ReadState::Unreadable);
    EXPECT_EQ(loaded.SizeOf(ChildNamed(loaded, root, u"we\"ird")), 5);
    // b's only child is a hard-link name, and b is still loaded as a folder.
    EXPECT_TRUE(loaded.IsFolder(ChildNamed(loaded, root, u"b")));
}

// A backslash in a Linux name would step into another folder here.
TEST_F(NcduJson, ABackslashInANameNeverSeparates) {
    // The JSON escape decodes to ..\Windows. The loader replaces the backslash with U+FF3C, so the
    // name stays one entry and never climbs out of its folder.
    ASSERT_EQ(Load(R"([1,0,{},[{"name":"/"},{"name":"..\\Windows"}]])"), ScanFileError::None);
    EXPECT_EQ(loaded.Name(loaded.Child(loaded.Root(), 0)), u"..\uFF3CWindows");
}

TEST_F(NcduJson, AFolderOnAnotherVolumeIsListedNotEntered) {
    // kernfs and othfs exclusions become folders marked not followed. A pattern exclusion with a
    // size stays a file with that size. A pattern exclusion without a size becomes an excluded
    // folder.
    ASSERT_EQ(Load(R"([1,0,{},[{"name":"/"},{"name":"proc","excluded":"kernfs"},
                      {"name":"mnt","excluded":"othfs"},
                      {"name":"x.o","asize":9,"excluded":"pattern"},
                      {"name":"node_modules","excluded":"pattern"}]])"),
              ScanFileError::None);
    // Children 0 and 1 are proc and mnt.
    for (const uint32_t notEntered : {0, 1}) {
        const NodeIndex folder = loaded.Child(loaded.Root(), notEntered);
        EXPECT_TRUE(loaded.IsFolder(folder));
        EXPECT_TRUE(loaded.HasFlag(folder, kNodeLinkNotFollowed));
    }
    EXPECT_FALSE(loaded.IsFolder(loaded.Child(loaded.Root(), 2)));
    // Only x.o's 9 bytes count toward the root.
    EXPECT_EQ(loaded.SizeOf(loaded.Root()), 9);
    // What a pattern left out unlooked-at (no size) is an excluded folder, as we write ours.
    const NodeIndex excluded = loaded.Child(loaded.Root(), 3);
    EXPECT_TRUE(loaded.IsFolder(excluded));
    EXPECT_TRUE(loaded.HasFlag(excluded, kNodeExcluded));
    EXPECT_FALSE(loaded.HasFlag(excluded, kNodeLinkNotFollowed));
}

// Opens depth folders, each with the name d, puts inner inside the deepest one, and closes them
// all. For example, Nested(2, X) gives [{"name":"d"},[{"name":"d"},X]].
std::string Nested(int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "[{\"name\":\"d\"},";
    text += inner;
    for (int i = 0; i < depth; ++i) text += "]";
    return text;
}

TEST_F(NcduJson, MalformedInputIsRefusedWithItsReason) {
    // The valid preamble up to where the tree begins. The cases below append faults after it.
    const std::string head = R"([1,2,{},)";
    // Ten thousand nested arrays inside an unknown field. The depth guard must hold for values
    // that are only skipped, not just for folders.
    const std::string deepField =
        R"({"name":"f","x":)" + std::string(10000, '[') + std::string(10000, ']') + "}";
    const struct {
        std::string text;
        ScanFileError error;
    } cases[] = {
        {"", ScanFileError::Empty},
        {"  \n", ScanFileError::Empty},
        {"{\"name\":\"x\"}", ScanFileError::NotNcduJson},
        {"[\"ncdu\"]", ScanFileError::NotNcduJson},
        {"SPANDLE\x1A", ScanFileError::NotNcduJson},
        {R"([2,0,{},[{"name":"/"}]])", ScanFileError::NewerVersion},
        {R"([1,2,{},[{"name":"/"},{"name":"a","asize":1)", ScanFileError::Truncated},
        {R"([1,2,{},[{"name":"/"},{"name":"a)", ScanFileError::Truncated},
        {R"([1,2,{},[{"name":"/"})", ScanFileError::Truncated},
        {R"([1,2,{},[{"name":"/"}])", ScanFileError::Truncated},
        {head + R"([{"name":"/"},{"name":"a","asize":"12"}]])", ScanFileError::Damaged},
        {head + R"([{"name":"/"},{"name":7}]])", ScanFileError::Damaged},
        {head + R"([{"name":"/"},{"asize":7}]])", ScanFileError::Damaged},
        {head + R"([{"name":"/"},"file"]])", ScanFileError::Damaged},
        {head + R"([{"name":"/"},{"name":"a","hlnkc":1}]])", ScanFileError::Damaged},
        {head + R"([{"name":"/"},{"name":"a","asize":-1}]])", ScanFileError::Damaged},
        {head + R"([{"name":"/"},{"name":"a","asize":1.5}]])", ScanFileError::Damaged},
        {head + R"({"name":"/"}])", ScanFileError::Damaged},
        {head + R"([{"name":"/"}]] trailing)", ScanFileError::Damaged},
        {head + "[{\"name\":\"/\"},{\"name\":\"a\tb\"}]]", ScanFileError::Damaged},
        {head + R"([{"name":"/"},{"name":"a","asize":1180591620717411303424}]])",
         ScanFileError::NumberTooLarge},  // 2^70
        {head + R"([{"name":"/"},{"name":"a","asize":9223372036854775807},)" +
             R"({"name":"b","asize":1}]])",
         ScanFileError::NumberTooLarge},  // the total would not fit
        {head + R"([{"name":"/"},{"name":".."}]])", ScanFileError::BadName},
        {head + R"([{"name":"/"},{"name":"a/b"}]])", ScanFileError::BadName},
        {head + R"([{"name":"/"},{"name":"a\u0000"}]])", ScanFileError::BadName},
        {head + R"([{"name":""}]])", ScanFileError::BadName},
        {head + Nested(10000, R"({"name":"f"})") + "]", ScanFileError::TooDeep},
        {head + R"([{"name":"/"},)" + deepField + "]]", ScanFileError::TooDeep},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.text), c.error) << c.text.substr(0, 120);
        // After every refusal the model is still empty, so a refused file never leaves a partial
        // tree behind.
        EXPECT_EQ(loaded.Count(), 0u);  // refused before anything reaches the model
    }
}

TEST_F(NcduJson, NestingUpToTheDepthGuardReads) {
    // kNcduMaxDepth + 1 nested folders, the outermost being the root, is the deepest input
    // accepted. The expected count is those folders plus the file f.
    ASSERT_EQ(Load(R"([1,2,{},)" + Nested(kNcduMaxDepth + 1, R"({"name":"f","asize":3})") + "]"),
              ScanFileError::None);
    EXPECT_EQ(loaded.SizeOf(loaded.Root()), 3);
    EXPECT_EQ(loaded.Count(), kNcduMaxDepth + 2);
}

}  // namespace
}  // namespace scan
