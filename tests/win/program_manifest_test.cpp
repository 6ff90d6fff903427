// The manifest inside the built Spandle.exe, as Windows reads it when the program starts.
#include <windows.h>

#include <cwctype>
#include <gtest/gtest.h>
#include <string>

#include "support/ProgramRun.h"

namespace {

std::string ManifestOfProgram() {
    HMODULE program = ::LoadLibraryExW(testing_support::ProgramPath().c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!program) return {};
    std::string text;
    if (HRSRC found = ::FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
        const HGLOBAL data = ::LoadResource(program, found);
        const auto* bytes = static_cast<const char*>(::LockResource(data));
        if (bytes) text.assign(bytes, ::SizeofResource(program, found));
    }
    ::FreeLibrary(program);
    return text;
}

// Blanks and line breaks as one blank, so that the checks do not depend on the layout.
std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

TEST(ProgramManifest, AsksForEverythingTheProgramNeedsFromWindows) {
    const std::string manifest = Squeezed(ManifestOfProgram());
    ASSERT_FALSE(manifest.empty()) << "Spandle.exe holds no manifest (resource 1)";
    const char* entries[] = {
        R"(<requestedExecutionLevel level="requireAdministrator" uiAccess="false"/>)",
        R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
        R"(publicKeyToken="6595b64144ccf1df")",
        R"(<supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>)",  // 7
        R"(<supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>)",  // 8
        R"(<supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>)",  // 8.1
        R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)",  // 10 and 11
        R"(<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>)",
        R"(<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>)",
        R"(<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>)",
    };
    for (const char* entry : entries) EXPECT_NE(manifest.find(entry), std::string::npos) << entry;
}

// The common controls of version 6 are the ones loaded: message boxes and dialogs in the
// current style. (The test's own executable carries the same manifest.) Windows and Wine both
// load them from the side-by-side store, under the assembly's name and version.
TEST(ProgramManifest, LoadsTheCommonControlsOfVersionSix) {
    HMODULE controls = ::LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(controls, nullptr);
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(controls, path, MAX_PATH);
    std::wstring lower = path;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(::towlower(c));
    EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
              std::wstring::npos)
        << testing::PrintToString(lower);
}

}  // namespace
