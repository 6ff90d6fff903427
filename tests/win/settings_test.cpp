// The settings file and the Options page: what is read at start, what is written back, and
// what each control writes.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"
#include "widgets/Dpi.h"
#include "widgets/Looks.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadWholeFile;

using testing_support::FormFixture;

// Each Start builds a new form on a fresh settings path and records, in order, every key the form
// writes.
class Settings : public FormFixture {
  protected:
    // Left empty so that no form exists until a test calls Start with the file content it needs.
    void SetUp() override {}
    // Starts the window on a settings file with this content (none: no file).
    void Start(const char* content) {
        path_ = FreshSettingsPath();
        // Written in binary so the "\r\n" pairs reach the file byte for byte. The stream is a
        // temporary, so the file is closed before the form reads it.
        if (content) std::ofstream(std::filesystem::path(path_), std::ios::binary) << content;
        written_.clear();
        app::FormOptions options;
        options.settingsPath = path_;
        options.onSettingWritten = [this](const wchar_t* key) { written_.push_back(key); };
        CreateForm(std::move(options));
    }
    std::wstring path_;
    std::vector<std::wstring> written_;
};

TEST_F(Settings, StartUpReadsTheFileAndWritesBackOnlyWhatDiffersFromTheForm) {
    // skin is the number given to NumberedLook, and checkedRadio is the 1-based radio expected to
    // be on. written lists keys in write order. Values 0, 7, -1 and "blue" fall back to look 1 and
    // write nothing; "$5" is taken as 5 and written back.
    const struct {
        const char* content;
        bool autoAnalyse;
        int skin;  // the look in use
        int checkedRadio;
        bool column3;
        std::vector<std::wstring> written;
    } cases[] = {
        {nullptr, true, 1, 1, true, {}},
        {"[Skin]\r\nSk=3\r\n", true, 3, 3, true, {L"Sk"}},
        {"[Skin]\r\nSk=0\r\n", true, 1, 1, true, {}},
        {"[Skin]\r\nSk=7\r\n", true, 1, 1, true, {}},
        {"[Skin]\r\nSk=-1\r\n", true, 1, 1, true, {}},
        {"[Skin]\r\nSk=blue\r\n", true, 1, 1, true, {}},
        {"[Skin]\r\nSk=$5\r\n", true, 5, 5, true, {L"Sk"}},
        {"[Auto]\r\nAct=2\r\n", true, 1, 1, true, {}},
        {"[Col]\r\nC3=0\r\n", true, 1, 1, false, {L"C3"}},
        {"[Col]\r\nC6=0\r\nC1=0\r\n[Auto]\r\nAct=0\r\n[Skin]\r\nSk=2\r\n",
         false,
         2,
         2,
         true,
         {L"Sk", L"Act", L"C1", L"C6"}},
        // The later keys: the 占用空间 column and counting by size on disk.
        {"[Col]\r\nC7=0\r\n[Size]\r\nOnDisk=1\r\n", true, 1, 1, true, {L"OnDisk", L"C7"}},
        // 修改时间 starts hidden: only a file that shows it differs from the form.
        {"[Col]\r\nC9=1\r\n", true, 1, 1, true, {L"C9"}},
        {"[Col]\r\nC9=0\r\n", true, 1, 1, true, {}},
    };
    // Start rebuilds the form, so each case begins from a fresh form and a fresh file.
    for (const auto& c : cases) {
        Start(c.content);
        const std::string before = c.content ? c.content : "";
        SCOPED_TRACE(before);
        EXPECT_EQ(form->FAutoAnalyze, c.autoAnalyse);
        EXPECT_EQ(form->CBAuto.Checked(), c.autoAnalyse);
        EXPECT_EQ(&widgets::CurrentLook(), &widgets::NumberedLook(c.skin));
        widgets::RadioButton* radios[] = {&form->RadioButton1, &form->RadioButton2,
                                          &form->RadioButton3, &form->RadioButton4,
                                          &form->RadioButton5, &form->RadioButton6};
        // Exactly one radio is on: number i+1 when it equals checkedRadio.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(radios[i]->Checked(), i + 1 == c.checkedRadio) << i;
        EXPECT_EQ(form->CB3.Checked(), c.column3);
        EXPECT_EQ(form->ColumnOptions(3), c.column3 ? 0x8FFu : 0x87Fu);
        // In these cases only the one hiding column 7 also sets OnDisk=1, so one flag predicts
        // both the column and counting by size on disk.
        const bool onDiskKeys = before.find("C7=0") != std::string::npos;
        EXPECT_EQ(form->CB7.Checked(), !onDiskKeys);
        EXPECT_EQ(form->ColumnOptions(7), onDiskKeys ? 0x87Fu : 0x8FFu);
        EXPECT_EQ(form->CBOnDisk.Checked(), onDiskKeys);
        EXPECT_EQ(form->Model().CountsSizeOnDisk(), onDiskKeys);
        // Only a file with C9=1 shows column 9, which CB8 controls.
        const bool timeShown = before.find("C9=1") != std::string::npos;
        EXPECT_EQ(form->CB8.Checked(), timeShown);
        EXPECT_EQ(form->ColumnOptions(9), timeShown ? 0x8FFu : 0x87Fu);
        // The comparison is exact, so order matters as well as which keys are written.
        EXPECT_EQ(written_, c.written);
        if (!c.content) {
            EXPECT_FALSE(PathExists(path_)) << "default settings create no file";
        } else if (c.written.empty()) {
            EXPECT_EQ(ReadWholeFile(path_), before);
        }
        EXPECT_TRUE(services.messages.empty());
    }
}

TEST_F(Settings, TheOptionsPageWritesEachChangeAtOnceAndItSurvivesARestart) {
    Start(nullptr);
    form->CBAuto.PerformClick();
    EXPECT_FALSE(form->FAutoAnalyze);
    EXPECT_NE(ReadWholeFile(path_).find("[Auto]"), std::string::npos);
    EXPECT_NE(ReadWholeFile(path_).find("Act=0"), std::string::npos);
    // Two clicks hide and then show column 4 again. Each click writes C4, so it appears twice in
    // written_, and the file ends with C4=1.
    form->CB4.PerformClick();
    EXPECT_EQ(form->ColumnOptions(4), 0x87Fu);
    form->CB4.PerformClick();
    EXPECT_EQ(form->ColumnOptions(4), 0x8FFu);
    EXPECT_NE(ReadWholeFile(path_).find("C4=1"), std::string::npos);
    form->RadioButton6.PerformClick();
    EXPECT_EQ(&widgets::CurrentLook(), &widgets::NumberedLook(6));
    EXPECT_FALSE(form->RadioButton1.Checked());
    EXPECT_EQ(form->FSkinIndex, 6);
    form->CB7.PerformClick();
    EXPECT_EQ(form->ColumnOptions(7), 0x87Fu);
    form->CBOnDisk.PerformClick();
    EXPECT_TRUE(form->Model().CountsSizeOnDisk());
    EXPECT_NE(ReadWholeFile(path_).find("C7=0"), std::string::npos);
    EXPECT_NE(ReadWholeFile(path_).find("OnDisk=1"), std::string::npos);
    form->CB8.PerformClick();
    EXPECT_EQ(form->ColumnOptions(9), 0x8FFu);
    EXPECT_NE(ReadWholeFile(path_).find("C9=1"), std::string::npos);
    form->CBLive.PerformClick();
    EXPECT_FALSE(form->FLiveUpdate);
    EXPECT_NE(ReadWholeFile(path_).find("[Live]\r\nAuto=0"), std::string::npos);
    // The order matches the clicks above, since each change is written at once.
    EXPECT_EQ(written_, (std::vector<std::wstring>{L"Act", L"C4", L"C4", L"Sk", L"C7", L"OnDisk",
                                                   L"C9", L"Auto"}));

    // A second form on the same file must come up with every choice made above.
    const std::wstring path = path_;
    app::FormOptions options;
    options.settingsPath = path;
    CreateForm(std::move(options));
    EXPECT_FALSE(form->CBAuto.Checked());
    EXPECT_TRUE(form->CB4.Checked());
    EXPECT_TRUE(form->RadioButton6.Checked());
    EXPECT_FALSE(form->CB7.Checked());
    EXPECT_TRUE(form->CBOnDisk.Checked());
    EXPECT_TRUE(form->CB8.Checked());
    EXPECT_EQ(form->ColumnOptions(9), 0x8FFu);
    EXPECT_FALSE(form->CBLive.Checked());
    EXPECT_FALSE(form->FLiveUpdate);

    // Auto-analysis off: choosing a folder only sets the path.
    testing_support::TempFolder temp;
    // The next folder dialog returns the temp folder.
    services.folderAnswers = {temp.Path()};
    form->RzBtnDirectory.PerformClick();
    EXPECT_EQ(form->LabCur.Text(), temp.Path());
    // Label13 stays empty because no scan starts; an analysed folder shows 完成 there.
    EXPECT_EQ(form->Label13.Text(), L"");
}

TEST_F(Settings, ARefusedWriteIsReportedOncePerStartAndStartUpGoesOn) {
    testing_support::TempFolder temp;
    path_ = FreshSettingsPath();
    std::ofstream(std::filesystem::path(path_), std::ios::binary)
        << "[Col]\r\nC2=0\r\nC5=0\r\n[Skin]\r\nSk=4\r\n[Auto]\r\nAct=0\r\n";
    // Held open for reading only, the file can be read but not written, even by root.
    HANDLE holder = ::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    app::FormOptions options;
    options.settingsPath = path_;
    // The command line names a folder, to show that start-up carries on after the refused writes.
    options.commandLine = L"\"" + temp.Path() + L"\"";
    CreateForm(std::move(options));
    // Sk, Act, C2 and C5 differ from the form's defaults and are all refused, yet only one box
    // appears.
    ASSERT_EQ(services.messages.size(), 1u) << "Sk, Act, C2 and C5 refused, one box";
    // rfind with position 0 finds the prefix only at the start, so this is a starts-with test.
    EXPECT_EQ(services.messages[0].text.rfind(L"无法写入设置文件“" + path_ + L"”：", 0), 0u)
        << services.messages[0].text;
    EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(services.messages[0].owner, form->Handle());
    // Values read from the file are applied even though writing them back failed.
    EXPECT_FALSE(form->CB5.Checked());
    EXPECT_EQ(form->ColumnOptions(5), 0x87Fu);
    EXPECT_TRUE(form->RadioButton4.Checked());
    EXPECT_EQ(form->FPath, temp.Path());  // the command line still applied

    form->CB3.PerformClick();  // a later change still takes effect, without a second box
    EXPECT_EQ(form->ColumnOptions(3), 0x87Fu);
    EXPECT_EQ(services.messages.size(), 1u);
    ::CloseHandle(holder);

    // A new start with nothing to write back: the first refused change is reported.
    std::ofstream(std::filesystem::path(path_), std::ios::binary) << "[Skin]\r\nSk=1\r\n";
    holder = ::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    services.messages.clear();
    options = {};
    options.settingsPath = path_;
    CreateForm(std::move(options));
    EXPECT_TRUE(services.messages.empty());
    // Two refused changes in a row still raise only one box for this start.
    form->CB1.PerformClick();
    form->CB2.PerformClick();
    ::CloseHandle(holder);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text.rfind(L"无法写入设置文件“" + path_ + L"”：", 0), 0u)
        << services.messages[0].text;
}

TEST_F(Settings, SaveSettingIgnoresCodesItDoesNotKnow) {
    Start(nullptr);
    // Each code here is unknown to SaveSetting, so no file is created.
    for (int code : {0, 15, -1, 1000}) form->SaveSetting(code);
    EXPECT_FALSE(PathExists(path_));
}

// For each look, the test shows the analysis page, samples one pixel of the toolbar's bottom, and
// compares its red and blue channels with the look's toolbarBottom, allowing a difference of 6.
TEST_F(Settings, SkinsRepaintTheWindowAndEachHasItsPreview) {
    Start(nullptr);
    form->TBOptions.PerformClick();
    Pump();
    testing_support::SaveScreenshot(form->Handle(), L"options-page");
    widgets::RadioButton* radios[] = {&form->RadioButton1, &form->RadioButton2,
                                      &form->RadioButton3, &form->RadioButton4,
                                      &form->RadioButton5, &form->RadioButton6};
    for (int skin = 1; skin <= 6; ++skin) {
        radios[skin - 1]->PerformClick();
        form->TBAnalysis.PerformClick();
        Pump();
        const COLORREF bottom =
            testing_support::ScreenPixel(form->Handle(), widgets::Scale(820), widgets::Scale(66));
        const COLORREF expected = widgets::NumberedLook(skin).toolbarBottom;
        EXPECT_NEAR(GetRValue(bottom), GetRValue(expected), 6) << skin;
        EXPECT_NEAR(GetBValue(bottom), GetBValue(expected), 6) << skin;
        testing_support::SaveScreenshot(form->Handle(), L"skin-" + std::to_wstring(skin));
        // Returns to the Options page so the next radio can be clicked.
        form->TBOptions.PerformClick();
    }
}

}  // namespace
