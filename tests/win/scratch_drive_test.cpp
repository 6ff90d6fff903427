// The tests' Wine prefix keeps every test inside its own drives: no drive maps the machine's
// root, climbing above a drive's root stays there, and the rest of the machine (reachable
// through Wine's \\?\unix\ paths whatever the drives are) cannot be written.
#include <windows.h>

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

std::set<std::wstring> Names(const std::wstring& pattern) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.insert(entry.cFileName);
    while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return names;
}

// The Linux path of a Windows path, from Wine's own export (absent on Windows).
std::wstring UnixPathOf(const std::wstring& path) {
    using Fn = char*(WINAPI*)(const wchar_t*);
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn) return L"";
    char* unix = fn(path.c_str());
    if (!unix) return L"";
    std::wstring wide;
    for (const char* p = unix; *p; ++p)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return wide;
}

TEST(ScratchDrive, NoDriveShowsTheMachinesRoot) {
    EXPECT_EQ(::GetFileAttributesW(L"Z:\\"), INVALID_FILE_ATTRIBUTES);
    const DWORD drives = ::GetLogicalDrives();
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        if (!(drives & (1u << (letter - L'A')))) continue;
        const std::wstring root = std::wstring(1, letter) + L":\\";
        EXPECT_NE(UnixPathOf(root), L"/") << root;
        EXPECT_EQ(Names(root + L"usr\\*").count(L"bin"), 0u) << root;
    }
}

TEST(ScratchDrive, ClimbingAboveTheRootStaysThere) {
    wchar_t current[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_EQ(std::wstring(current).substr(0, 2), L"T:");
    const std::set<std::wstring> root = Names(L"T:\\*");
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(Names(L"T:\\..\\..\\..\\*"), root);
    EXPECT_EQ(Names(L"..\\..\\..\\..\\*"), root);
    EXPECT_TRUE(Names(L"\\\\?\\T:\\..\\..\\*").empty());
}

TEST(ScratchDrive, NothingOutsideTheScratchFolderCanBeWritten) {
    if (UnixPathOf(L"T:\\").empty()) GTEST_SKIP() << "not under Wine";
    // The scratch folder itself is writable ...
    const std::wstring inside = L"T:\\probe-inside.txt";
    HANDLE file =
        ::CreateFileW(inside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
    EXPECT_TRUE(::DeleteFileW(inside.c_str()));
    // ... but not the sources, the build, nor the machine's own folders, though Wine's
    // \\?\unix\ paths name them whatever the drives are.
    for (const char* folder : {SPANDLE_SOURCE_DIR, SPANDLE_BINARY_DIR, "/usr"}) {
        std::wstring path = L"\\\\?\\unix";
        for (const char* p = folder; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
        path += L"\\spandle-escape-probe.txt";
        HANDLE escape =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        EXPECT_EQ(escape, INVALID_HANDLE_VALUE) << path;
        if (escape != INVALID_HANDLE_VALUE) {
            ::CloseHandle(escape);
            ::DeleteFileW(path.c_str());
        }
        std::wstring folderPath = path.substr(0, path.find_last_of(L'\\'));
        EXPECT_NE(::GetFileAttributesW(folderPath.c_str()), INVALID_FILE_ATTRIBUTES)
            << folderPath << " exists but could not be written";
    }
}

}  // namespace
