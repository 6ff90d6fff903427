// A drive that fills up while a file is written, for each kind of file the program writes:
// the saved scan, an export, the report of the command line and the settings file. The file
// that was there stays byte for byte, nothing half written is left beside it, and the user
// is told which file could not be written and that the disk is full.
#include <windows.h>

#include <algorithm>
#include <gtest/gtest.h>

#include "commands/ContextMenu.h"
#include "platform/AppError.h"
#include "scan/model/Utf16.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"
#include "testkit/SyntheticReader.h"

namespace {

using testing_support::EntriesOf;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::Utf8;
using testing_support::WriteWholeFile;

// S: is a 1 MiB tmpfs of the tests' own (scripts/lib/windows-tests). Each test fills it to
// leave kRoom bytes, far less than what it then writes, so the write fails part way.
constexpr uint64_t kRoom = 8192;
const std::wstring kFolder = L"S:\\full";
const std::wstring kFiller = L"填满.bin";
const std::string kOld = "the file as it was before\r\n";

class FullDisk : public testing_support::FormFixture {
  protected:
    void SetUp() override {
        ULARGE_INTEGER total{};
        if (!::GetDiskFreeSpaceExW(L"S:\\", nullptr, &total, nullptr))
            GTEST_SKIP() << "no small drive S: (scripts/test mounts a tmpfs there when it can)";
        // Never fill a real disk, whatever S: turned out to be.
        ASSERT_LE(total.QuadPart, uint64_t{16} << 20) << "S: is not the tests' small drive";
        ::CreateDirectoryW(kFolder.c_str(), nullptr);
        ASSERT_TRUE(EntriesOf(kFolder).empty()) << "S:\\full left over from an earlier test";
        FormFixture::SetUp();
    }
    void TearDown() override {
        Clear();
        ::RemoveDirectoryW(kFolder.c_str());
    }
    static void Clear() {
        for (const std::wstring& name : EntriesOf(kFolder))
            ::DeleteFileW((kFolder + L"\\" + name).c_str());
    }

    // The file already there, then the filler that leaves kRoom bytes free.
    static std::wstring FillAfter(const std::wstring& name, const std::string& old = kOld) {
        const std::wstring path = kFolder + L"\\" + name;
        WriteWholeFile(path, old);
        ULARGE_INTEGER free{};
        EXPECT_TRUE(::GetDiskFreeSpaceExW(L"S:\\", &free, nullptr, nullptr));
        EXPECT_GT(free.QuadPart, kRoom);
        WriteWholeFile(kFolder + L"\\" + kFiller, std::string(free.QuadPart - kRoom, 'x'));
        EXPECT_TRUE(::GetDiskFreeSpaceExW(L"S:\\", &free, nullptr, nullptr));
        EXPECT_LE(free.QuadPart, kRoom);
        return path;
    }
    // The old file intact and nothing else beside it and the filler.
    static void ExpectKept(const std::wstring& path, const std::wstring& name,
                           const std::string& old = kOld) {
        EXPECT_EQ(ReadWholeFile(path), old);
        std::vector<std::wstring> expected{name, kFiller};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(EntriesOf(kFolder), expected);
    }
    static std::wstring Failure(const wchar_t* kind, const std::wstring& path) {
        return std::wstring(L"无法写入") + kind + L"“" + path + L"”：磁盘空间不足，磁盘可能已满。" +
               L" 原有的文件保持不变。";
    }

    // A tree of some hundred entries, through a synthetic reader rooted at a real folder.
    void Analyse() {
        UseReader(reader_);
        form->FPath = temp_.Path();
        form->BTNRun.PerformClick();
        ASSERT_EQ(form->Model().Count(), reader_.Expected().entries + 1);
    }

    TempFolder temp_;
    const scan::SyntheticReader reader_{scan::ToUtf16(temp_.Path()), {.depth = 3}};
};

TEST_F(FullDisk, ASavedScanThatDoesNotFitLeavesTheOldOneAndSaysSo) {
    Analyse();
    const std::wstring fits = temp_.Path() + L"\\fits.spandle";
    ASSERT_TRUE(form->SaveScanFile(fits));
    ASSERT_GT(ReadWholeFile(fits).size(), 2 * kRoom);

    const std::wstring name = L"每晚.spandle";
    const std::wstring path = FillAfter(name);
    services.saveAnswers = {path};
    form->BTNSaveScan.PerformClick();
    ExpectKept(path, name);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"无法保存分析结果。\r" + Failure(L"分析结果文件", path));
    EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(FullDisk, AnExportThatDoesNotFitLeavesTheOldOneAndSaysSo) {
    Analyse();
    const struct {
        UINT command;
        const wchar_t* name;
    } cases[] = {{commands::kCsv1, L"导出.csv"}, {commands::kHtml1, L"导出.html"}};
    for (const auto& c : cases) {
        const std::wstring fits = temp_.Path() + L"\\" + c.name;
        services.saveAnswers = {fits};
        form->PmTreeCommand(c.command);
        ASSERT_GT(ReadWholeFile(fits).size(), 2 * kRoom) << Utf8(c.name);

        const std::wstring path = FillAfter(c.name);
        services.saveAnswers = {path};
        std::wstring message = L"(no error)";
        try {
            form->PmTreeCommand(c.command);
        } catch (const platform::AppError& error) {
            message = error.Message();  // the window's error box shows it as it stands
        }
        ExpectKept(path, c.name);
        EXPECT_EQ(message, Failure(L"导出文件", path));
        Clear();
    }
}

TEST_F(FullDisk, TheSettingsFileStaysAsItWasWhenItsNewTextDoesNotFit) {
    // Notes kept in the file make its new text larger than the room left.
    std::string settings = "[Auto]\r\nAct=1\r\n";
    for (int i = 0; i < 400; ++i) settings += "; 留给自己的说明：这一行只是注释。\r\n";
    const std::wstring name = L"Spandle.ini";
    const std::wstring path = FillAfter(name, settings);
    app::FormOptions options;
    options.settingsPath = path;
    CreateForm(std::move(options));
    ASSERT_TRUE(form->CBAuto.Checked());

    form->CBAuto.PerformClick();
    EXPECT_FALSE(form->CBAuto.Checked());  // the change holds for this run
    ExpectKept(path, name, settings);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, Failure(L"设置文件", path));
}

TEST_F(FullDisk, TheCommandLineEndsWithItsWriteFailureCodeAndKeepsTheOldFile) {
    TempFolder data;
    for (int i = 0; i < 300; ++i)
        data.File(L"一个名字相当长的文件，好让报告写满整个剩余空间_" + std::to_wstring(i) + L".dat",
                  i);
    const struct {
        const wchar_t *option, *name, *kind;
    } cases[] = {{L"/report=", L"r.csv", L"报告文件"}, {L"/save=", L"r.spandle", L"分析结果文件"}};
    for (const auto& c : cases) {
        const std::wstring fits = temp_.Path() + L"\\" + c.name;
        const auto run = testing_support::RunProgram(
            temp_, L"\"" + data.Path() + L"\" \"" + c.option + fits + L"\"");
        ASSERT_EQ(run.exitCode, 0u) << run.err;
        ASSERT_GT(ReadWholeFile(fits).size(), 2 * kRoom) << Utf8(c.name);

        const std::wstring path = FillAfter(c.name);
        const auto failed = testing_support::RunProgram(
            temp_, L"\"" + data.Path() + L"\" \"" + c.option + path + L"\"");
        EXPECT_EQ(failed.exitCode, 3u);
        EXPECT_EQ(failed.err, Utf8(Failure(c.kind, path) + L"\r\n"));
        ExpectKept(path, c.name);
        Clear();
    }
}

}  // namespace
