// The scanner with the Win32 reader on real files: long paths, names outside the code
// page, links, last-write times (the root's too), and the real ANSI code page.
#include <windows.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "platform/AnsiCodePage.h"
#include "platform/Win32Owners.h"
#include "scan/model/Utf16.h"
#include "scan/walk/Scanner.h"
#include "scan/walk/Win32DirectoryReader.h"
#include "shared/ScanTestSupport.h"
#include "shared/TimedEntries.h"

namespace scan {
namespace {

using namespace std::chrono_literals;

// Builds a real tree in a folder under the temp path, scans it with the Win32 reader into a model
// built on the system code page, and deletes the tree afterwards.
class Win32Scan : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps parallel test processes apart. GetTempPathW ends in a backslash, so
        // root has none, and every relative path the helpers take starts with one.
        root = std::wstring(temp) + L"spandle-scan-" + std::to_wstring(GetCurrentProcessId());
        // An empty relative path creates root itself.
        Folder(L"");
    }
    void TearDown() override { Remove(L"\\\\?\\" + root); }

    void Folder(const std::wstring& relative) {
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + root + relative).c_str(), nullptr))
            << GetLastError();
    }
    void File(const std::wstring& relative, DWORD size) {
        // CREATE_NEW fails if the file exists, so each name may be made only once.
        const platform::KernelHandle file(CreateFileW((L"\\\\?\\" + root + relative).c_str(),
                                                      GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file) << GetLastError();
        // Moving the pointer to size and setting the end there gives a file of exactly that many
        // bytes without writing data; for example, 1234 gives a 1234-byte file.
        SetFilePointer(file.Get(), static_cast<LONG>(size), nullptr, FILE_BEGIN);
        SetEndOfFile(file.Get());
    }
    // Removes depth first. A directory that is also a reparse point, such as the link to an
    // ancestor, is removed as an entry and never entered. Entering it would walk back into root or
    // delete the contents of the link's target.
    static void Remove(const std::wstring& path) {
        WIN32_FIND_DATAW data;
        const HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = data.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring child = path + L"\\" + name;
                const DWORD a = data.dwFileAttributes;
                if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
                    Remove(child);
                } else if (a & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveDirectoryW(child.c_str());
                } else {
                    DeleteFileW(child.c_str());
                }
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        // The folder itself goes last, once it is empty.
        RemoveDirectoryW(path.c_str());
    }
    void Scan() {
        // The trailing backslash gives the scanner root as a folder path. The scan must finish
        // within 60 seconds.
        ASSERT_TRUE(scanner.Start(ToUtf16(root + L"\\"), model, reader));
        ASSERT_TRUE(scanner.Wait(60s));
    }
    // Linear search returning the first node with this name, or kNoNode when there is none; the
    // tests keep the names they look up unique.
    NodeIndex Find(std::u16string_view name) const {
        for (NodeIndex n = 0; n < model.Count(); ++n) {
            if (model.Name(n) == name) return n;
        }
        return kNoNode;
    }

    std::wstring root;
    platform::AnsiCodePage codePage;
    TreeModel model{codePage};
    Win32DirectoryReader reader;
    Scanner scanner;
};

TEST_F(Win32Scan, CountsLongPathsAndNamesOutsideTheCodePage) {
    std::wstring deep;
    // Six levels of a backslash plus 50 characters add 306 characters, so the total exceeds 300
    // whatever the temp path is.
    for (int i = 0; i < 6; ++i) {
        deep += L"\\" + std::wstring(50, static_cast<wchar_t>(L'a' + i));
        Folder(deep);
    }
    ASSERT_GT(root.size() + deep.size(), 300u);
    File(deep + L"\\deep.bin", 1234);
    // Covers Cyrillic, Arabic, an emoji outside the Basic Multilingual Plane (a surrogate pair in
    // UTF-16) and Chinese. Their files get 10, 20, 30 and 40 bytes in that order.
    const wchar_t* names[] = {L"\\Кириллица", L"\\العربية", L"\\emoji \U0001F600", L"\\中文"};
    DWORD size = 10;
    for (const wchar_t* name : names) {
        Folder(name);
        File(std::wstring(name) + L"\\f.txt", size);
        size += 10;
    }
    File(L"\\zero", 0);
    Folder(L"\\empty");
    Scan();
    // 1234 from deep.bin plus 10+20+30+40 gives 1334; the zero-length file and the empty folder
    // add nothing.
    EXPECT_EQ(model.SizeOf(model.Root()), 1234 + 10 + 20 + 30 + 40);
    // 6 deep folders, deep.bin, 4 named folders with one file each, zero and empty: 6+1+8+2 = 17.
    // Root is not counted.
    EXPECT_EQ(scanner.EntriesAdded(), 6u + 1 + 4 * 2 + 2);
    EXPECT_EQ(model.SizeOf(Find(u"deep.bin")), 1234);
    // The emoji folder is the third name, so its file is 30 bytes.
    EXPECT_EQ(model.SizeOf(Find(u"emoji \U0001F600")), 30);
    EXPECT_EQ(model.SizeOf(Find(u"Кириллица")), 10);
    EXPECT_EQ(model.ChildCount(Find(u"empty")), 0u);
    EXPECT_EQ(model.ReadStateOf(Find(u"empty")), ReadState::Complete);
}

TEST_F(Win32Scan, ALinkToAnAncestorIsListedNotEntered) {
    Folder(L"\\sub");
    File(L"\\sub\\x", 5);
    const std::wstring link = root + L"\\sub\\up";
    // Wine 8 reports success without making the link.
    if (!CreateSymbolicLinkW(link.c_str(), root.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) ||
        GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // Skipped where a directory link cannot be made, or where the call reports success but no
        // link exists.
        GTEST_SKIP() << "no directory links here: " << GetLastError();
    }
    Scan();
    const NodeIndex up = Find(u"up");
    ASSERT_NE(up, kNoNode);
    // The link is listed as a node but flagged and left without children.
    EXPECT_TRUE(model.HasFlag(up, kNodeLinkNotFollowed));
    EXPECT_EQ(model.ChildCount(up), 0u);
    // Only sub\x counts, 5 bytes; following the link would have counted root's content a second
    // time.
    EXPECT_EQ(model.SizeOf(model.Root()), 5);
}

// Joins the two 32-bit halves of a FILETIME into one 64-bit count.
uint64_t Ticks(const FILETIME& time) {
    return uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
}

// 100 ns ticks since 1601 of a UTC calendar time.
uint64_t TicksOf(const CivilTime& time) {
    // Shifts Unix seconds onto the 1601 base, then multiplies by 10^7 ticks per second. For
    // example, Unix second 0 becomes 11644473600 * 10000000 = 116444736000000000.
    return static_cast<uint64_t>(UnixFromCivil(time) + 11644473600) * 10000000;
}

// Sets only the last-write time; creation and access are passed as null and stay as they are.
// FILE_FLAG_BACKUP_SEMANTICS is needed so that folders can be opened too. Returns false if opening
// or setting fails.
bool SetWriteTime(const std::wstring& path, uint64_t ticks) {
    const platform::KernelHandle entry(
        CreateFileW((L"\\\\?\\" + path).c_str(), FILE_WRITE_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // The low 32 bits go to dwLowDateTime and the high 32 bits to dwHighDateTime.
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    return entry && SetFileTime(entry.Get(), nullptr, nullptr, &time);
}

// What FindFirstFile says of every entry below folder, by path.
void ListTimes(const std::wstring& folder, std::map<std::wstring, uint64_t>& times) {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        times[folder + L"\\" + name] = Ticks(data.ftLastWriteTime);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListTimes(folder + L"\\" + name, times);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// Every entry's time is what the file system gives, each folder's the newest of its own and
// everything below, the root's own included; a time the encoding cannot hold is unknown.
TEST_F(Win32Scan, LastWriteTimesAreTheFileSystemsAndAFolderHasTheNewestBelowIt) {
    // Turns a fixture entry's UTF-8, '/'-separated path into a Windows path under root. An empty
    // path stands for root itself.
    const auto pathOf = [this](const testing_support::TimedEntry& t) {
        std::wstring path = root + (*t.path ? L"\\" + ToWide(FromUtf8(t.path)) : L"");
        std::replace(path.begin(), path.end(), L'/', L'\\');
        return path;
    };
    for (const auto& t : testing_support::kTimedEntries) {
        // Only files are created here; folders come into being as their parents.
        if (!t.IsFile()) continue;
        const std::wstring path = pathOf(t);
        // Each backslash after root's own end marks a parent, so parents are created top down.
        // Failures on folders that already exist are ignored.
        for (size_t cut = path.find(L'\\', root.size() + 1); cut != path.npos;
             cut = path.find(L'\\', cut + 1)) {
            CreateDirectoryW((L"\\\\?\\" + path.substr(0, cut)).c_str(), nullptr);
        }
        File(path.substr(root.size()), 1);
    }
    // Times are set only after every file exists, because creating an entry inside a folder
    // changes that folder's last-write time and would overwrite a time set earlier.
    for (const auto& t : testing_support::kTimedEntries) {
        ASSERT_TRUE(SetWriteTime(pathOf(t), TicksOf(t.time))) << t.path << ": " << GetLastError();
    }
    Scan();
    std::map<std::wstring, uint64_t> own;
    ListTimes(root, own);
    // ListTimes covers only what lies below root, so root's own time is read separately.
    WIN32_FILE_ATTRIBUTE_DATA rootData{};
    ASSERT_TRUE(GetFileAttributesExW(root.c_str(), GetFileExInfoStandard, &rootData));
    own[root] = Ticks(rootData.ftLastWriteTime);
    std::map<std::wstring, WriteTime> newest;
    // Folds each entry's own time into itself and every ancestor up to root. The result is the
    // newest time at or below each path, which is what LastWrite must report for folders.
    for (const auto& [path, ticks] : own) {
        // Each pass drops the last path component with rfind; the loop ends after root is handled.
        for (std::wstring p = path;; p = p.substr(0, p.rfind(L'\\'))) {
            WriteTime& n = newest[p];
            n = std::max(n, WriteTimeFromFileTime(ticks));
            if (p == root) break;
        }
    }
    // Root plus every entry found on disk must each be exactly one node.
    ASSERT_EQ(own.size(), model.Count());
    std::map<std::wstring, NodeIndex> nodes;
    for (NodeIndex n = 0; n < model.Count(); ++n) {
        std::wstring path = ToWide(test::NodePath(model, n, u'\\'));
        // NodePath ends a folder with the separator; removing it matches the map's keys.
        if (model.IsFolder(n)) path.pop_back();
        nodes[path] = n;
        const std::string where = ToUtf8(ToUtf16(path));
        ASSERT_EQ(own.count(path), 1u) << where;
        EXPECT_EQ(model.OwnLastWrite(n), WriteTimeFromFileTime(own[path])) << where;
        EXPECT_EQ(model.LastWrite(n), newest[path]) << where;
    }
    // The file system kept what was set; the model has it, or unknown where the encoding
    // cannot hold it.
    for (const auto& t : testing_support::kTimedEntries) {
        const std::wstring path = pathOf(t);
        EXPECT_EQ(own[path], TicksOf(t.time)) << t.path;
        // holdable marks times the model's encoding can store. For the others, the file system
        // still keeps the exact ticks, while the model must report kUnknownTime.
        const WriteTime set = t.holdable ? WriteTimeFromUnix(UnixFromCivil(t.time)) : kUnknownTime;
        EXPECT_EQ(model.OwnLastWrite(nodes[path]), set) << t.path;
    }
}

// Cases: a drive path, a drive root, a UNC share (rewritten to \\?\UNC\), a path that already has
// the prefix (left as is) and forward slashes (turned to backslashes). Each gets "*" appended.
TEST(ExtendedSearchPattern, PrefixesDrivesSharesAndResolvesTheRest) {
    const struct {
        const char16_t* path;
        const wchar_t* pattern;
    } cases[] = {{u"C:\\x\\", L"\\\\?\\C:\\x\\*"},
                 {u"C:\\", L"\\\\?\\C:\\*"},
                 {u"\\\\server\\share\\d\\", L"\\\\?\\UNC\\server\\share\\d\\*"},
                 {u"\\\\?\\C:\\y\\", L"\\\\?\\C:\\y\\*"},
                 {u"C:/a/b/", L"\\\\?\\C:\\a\\b\\*"}};
    for (const auto& c : cases) EXPECT_EQ(ExtendedSearchPattern(c.path), c.pattern);
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    std::wstring expected = std::wstring(L"\\\\?\\") + current;
    if (expected.back() != L'\\') expected += L'\\';
    EXPECT_EQ(ExtendedSearchPattern(u"rel\\"), expected + L"rel\\*");
}

TEST(AnsiCodePage, EncodesInTheSystemCodePage) {
    // The expected bytes belong to code page 936 only, so on any other system code page the test
    // is skipped.
    if (GetACP() != 936) GTEST_SKIP() << "code page " << GetACP();
    const platform::AnsiCodePage codePage;
    std::string bytes;
    codePage.Encode(u"中文a", bytes);
    EXPECT_EQ(bytes,
              "\xD6\xD0\xCE\xC4"
              "a");
    // Decoding the same bytes must give back the original text.
    std::u16string back;
    codePage.Decode(bytes, back);
    EXPECT_EQ(back, u"中文a");
    // Pinyin order through the real code page: a (阿), l (李), z (中).
    TreeModel model(codePage);
    const NodeIndex root = model.AddRoot(u"R", kAttributeDirectory);
    const NewNode names[] = {{u"中", kAttributeArchive, 0, 0},
                             {u"阿", kAttributeArchive, 0, 0},
                             {u"李", kAttributeArchive, 0, 0}};
    model.AppendChildren(root, names);
    // In UTF-16 code unit order these would sort 中, 李, 阿. The reverse result shows that the name
    // sort goes through the code page and not through raw UTF-16.
    model.SetSort({GridColumn::Name, true});
    EXPECT_EQ(model.Name(model.DisplayChild(root, 0)), u"阿");
    EXPECT_EQ(model.Name(model.DisplayChild(root, 1)), u"李");
    EXPECT_EQ(model.Name(model.DisplayChild(root, 2)), u"中");
}

}  // namespace
}  // namespace scan
