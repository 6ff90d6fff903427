// The exclusions in the window: the list on the Options page and in the settings file, what an
// analysis leaves out by it (rows, sizes, the 已排除 mark, totals, the exports), the analysed
// folder refused when the list names it, and a refresh with the list in force.
#include <windows.h>

#include <algorithm>

#include "scan/model/Utf16.h"
#include "settings/ExclusionSettings.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace {

using scan::NodeIndex;
using testing_support::FormFixture;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::Utf8;

// <temp>
//   a.txt 100
//   node_modules\ x.js 5000          left out by its name
//   src\ main.c 300, build.tmp 7000  (the .tmp left out), node_modules\ y.js 9 (by its name)
//   backup\ big.bin 20000            left out by its full path
//   backup2\ c.bin 10                a longer name: not that path
class Exclusions : public FormFixture {
  protected:
    void SetUp() override {
        temp.File(L"a.txt", 100);
        temp.Folder(L"node_modules");
        temp.File(L"node_modules\\x.js", 5000);
        temp.Folder(L"src");
        temp.File(L"src\\main.c", 300);
        temp.File(L"src\\build.tmp", 7000);
        temp.Folder(L"src\\node_modules");
        temp.File(L"src\\node_modules\\y.js", 9);
        temp.Folder(L"backup");
        temp.File(L"backup\\big.bin", 20000);
        temp.Folder(L"backup2");
        temp.File(L"backup2\\c.bin", 10);
        settingsPath = FreshSettingsPath();
        const std::u16string backup = scan::ToUtf16(temp.Path() + L"\\backup");
        testing_support::WriteWholeFile(settingsPath, settings::SettingsWithExclusions(
                                                          "", {u"node_modules", u"*.tmp", backup}));
        Start();
    }
    void Start() {
        app::FormOptions options;
        options.settingsPath = settingsPath;
        options.onSettingWritten = [this](const wchar_t* key) { written.push_back(key); };
        CreateForm(std::move(options));
    }
    void Analyse(const std::wstring& folder) {
        form->FPath = folder;
        form->BTNRun.PerformClick();
        Pump();
    }
    // The row of the entry at this path below the temporary folder ("" for its own row).
    NodeIndex Row(const std::wstring& relative) const {
        return RowOfPath(temp.Path() + L"\\" + (relative.empty() ? L"" : relative + L"\\"));
    }
    std::vector<std::wstring> Listed() const { return form->LBExclusions.Items(); }
    std::vector<std::u16string> Saved() const {
        return settings::ExclusionsInSettings(ReadWholeFile(settingsPath));
    }
    void ExpectExcludedRow(const std::wstring& relative) {
        SCOPED_TRACE(Utf8(relative));
        const NodeIndex row = Row(relative);
        ASSERT_NE(row, scan::kNoNode);
        const auto& model = form->Model();
        EXPECT_TRUE(model.IsFolder(row));
        EXPECT_TRUE(model.HasFlag(row, scan::kNodeExcluded));
        EXPECT_EQ(model.SizeOf(row), 0);
        EXPECT_EQ(model.ChildCount(row), 0u);
        EXPECT_EQ(form->vtsGetMark(row).word, L"已排除");
    }

    TempFolder temp;
    std::wstring settingsPath;
    std::vector<std::wstring> written;
};

TEST_F(Exclusions, AnAnalysisLeavesOutWhatTheListNamesAndShowsTheFoldersMarked) {
    EXPECT_EQ(Listed(),
              (std::vector<std::wstring>{L"node_modules", L"*.tmp", temp.Path() + L"\\backup"}));
    Analyse(temp.Path());
    const auto& model = form->Model();
    ASSERT_NE(model.Root(), scan::kNoNode);
    EXPECT_EQ(model.SizeOf(model.Root()), 100 + 300 + 10);
    for (const wchar_t* excluded : {L"node_modules", L"src\\node_modules", L"backup"})
        ExpectExcludedRow(excluded);
    EXPECT_EQ(model.SizeOf(Row(L"src")), 300);
    EXPECT_EQ(model.SizeOf(Row(L"backup2")), 10);
    EXPECT_FALSE(model.HasFlag(Row(L"backup2"), scan::kNodeExcluded));
    EXPECT_EQ(form->vtsGetMark(Row(L"backup2")).word, L"");
    EXPECT_EQ(Row(L"src\\build.tmp"), scan::kNoNode);  // an excluded file is not listed
    // a.txt, node_modules, src, main.c, src\node_modules, backup, backup2, c.bin
    EXPECT_EQ(form->Label9.Text(), L"8");
    EXPECT_EQ(form->Label13.Text(), L"完成");
    EXPECT_TRUE(services.messages.empty());

    // The exports carry the mark.
    const std::wstring csv = temp.Path() + L"\\exclusions.csv";
    services.saveAnswers = {csv};
    form->Csv1Click();
    const std::string exported = ReadWholeFile(csv);
    ::DeleteFileW(csv.c_str());
    size_t marks = 0;
    for (size_t at = exported.find("已排除"); at != std::string::npos;
         at = exported.find("已排除", at + 1))
        ++marks;
    EXPECT_EQ(marks, 3u) << exported;

    form->vts.SetExpanded(Row(L"src"), true);
    form->FocusRow(Row(L"src\\node_modules"));
    Pump();
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"exclusions-grid").empty());
}

TEST_F(Exclusions, AFolderTheListNamesIsNotAnalysedAndTheTreeStays) {
    Analyse(temp.Path());
    const NodeIndex root = form->Model().Root();
    const int64_t total = form->Model().SizeOf(root);
    const struct {
        std::wstring folder, text;
    } cases[] = {
        {temp.Path() + L"\\src\\node_modules",
         L"不能分析“" + temp.Path() +
             L"\\src\\node_modules”：它在排除列表中（“node_modules”），"
             L"分析时不会进入。\r\n如要分析它，请先在“选项”页的“排除”中删除这一项。"},
        {temp.Path() + L"\\BACKUP",
         L"不能分析“" + temp.Path() + L"\\BACKUP”：它在排除列表中（“" + temp.Path() +
             L"\\backup”），分析时不会进入。\r\n如要分析它，请先在“选项”页的“排除”中删除这一项。"},
    };
    for (const auto& c : cases) {
        services.messages.clear();
        Analyse(c.folder);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, c.text);
        EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        EXPECT_EQ(form->Model().Root(), root);
        EXPECT_EQ(form->Model().SizeOf(root), total);
        EXPECT_EQ(form->Label13.Text(), L"完成");  // the last analysis's, untouched
        EXPECT_FALSE(form->RunInProgress());
    }
}

TEST_F(Exclusions, ARefreshScansWithTheListInForceNow) {
    Analyse(temp.Path());
    temp.File(L"src\\new.tmp", 4000);
    temp.File(L"src\\new.c", 40);
    form->FocusRow(Row(L"src"));
    form->NRefreshClick();
    const auto& model = form->Model();
    EXPECT_EQ(model.SizeOf(Row(L"src")), 340);
    EXPECT_EQ(Row(L"src\\new.tmp"), scan::kNoNode);
    ExpectExcludedRow(L"src\\node_modules");

    // node_modules out of the list: its row refreshed is entered.
    form->LBExclusions.Select(0);
    form->BTNRemoveExclusion.PerformClick();
    form->FocusRow(Row(L"src\\node_modules"));
    form->NRefreshClick();
    EXPECT_FALSE(model.HasFlag(Row(L"src\\node_modules"), scan::kNodeExcluded));
    EXPECT_EQ(model.SizeOf(Row(L"src\\node_modules")), 9);
    EXPECT_EQ(form->vtsGetMark(Row(L"src\\node_modules")).word, L"");

    // A folder by its full path, below the refreshed one: compared with its full path too.
    temp.Folder(L"src\\cache");
    temp.File(L"src\\cache\\c.bin", 777);
    services.folderAnswers = {temp.Path() + L"\\src\\cache"};
    form->BTNAddExcludedFolder.PerformClick();
    form->FocusRow(Row(L"src"));
    form->NRefreshClick();
    ExpectExcludedRow(L"src\\cache");
    EXPECT_EQ(model.SizeOf(Row(L"src")), 349);

    // src into the list: refreshed, it becomes an empty row marked, and the totals follow.
    form->EDExclusion.SetText(L"src");
    form->BTNAddExcludedName.PerformClick();
    form->FocusRow(Row(L"src"));
    form->NRefreshClick();
    ExpectExcludedRow(L"src");
    EXPECT_EQ(model.SizeOf(model.Root()), 100 + 10);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(Exclusions, TheOptionsPageSavesEachChangeAtOnce) {
    form->TBOptionsClick();
    Pump();
    // A name typed; the same again in another case only selects the one listed.
    form->EDExclusion.SetText(L"  obj  ");
    form->BTNAddExcludedName.PerformClick();
    EXPECT_EQ(form->EDExclusion.Text(), L"");
    form->EDExclusion.SetText(L"*.TMP");  // Enter in the box adds it too
    ::SendMessageW(form->EDExclusion.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(form->LBExclusions.Selected(), 1);
    // A folder from the dialog, by its full path; a cancelled dialog adds nothing.
    services.folderAnswers = {temp.Path() + L"\\src\\", std::nullopt};
    form->BTNAddExcludedFolder.PerformClick();
    form->BTNAddExcludedFolder.PerformClick();
    ASSERT_EQ(services.folderRequests.size(), 2u);
    EXPECT_EQ(services.folderRequests[0].title, L"选择分析时不进入的文件夹");
    const std::vector<std::u16string> expected = {u"node_modules", u"*.tmp",
                                                  scan::ToUtf16(temp.Path() + L"\\backup"), u"obj",
                                                  scan::ToUtf16(temp.Path() + L"\\src")};
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(form->LBExclusions.Selected(), 4);
    // Nothing typed, nothing chosen: a word what to do, nothing written.
    const size_t writes = written.size();
    form->BTNAddExcludedName.PerformClick();
    form->LBExclusions.Select(-1);
    form->BTNRemoveExclusion.PerformClick();
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(written.size(), writes);
    EXPECT_TRUE(std::all_of(written.begin(), written.end(),
                            [](const std::wstring& key) { return key == L"Exclude"; }));
    form->LBExclusions.Select(1);
    form->BTNRemoveExclusion.PerformClick();
    EXPECT_EQ(form->LBExclusions.Selected(), 1);  // the next one takes its place
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"exclusions-options").empty());

    // What was saved is there after a restart.
    Start();
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"node_modules", temp.Path() + L"\\backup",
                                                   L"obj", temp.Path() + L"\\src"}));
}

TEST_F(Exclusions, AFullListRefusesAFurtherItemAndKeepsWhatItHas) {
    std::vector<std::u16string> full;
    for (size_t i = 0; i < settings::kMaxExclusions; ++i)
        full.push_back(u"item" + scan::ToUtf16(std::to_wstring(i)));
    testing_support::WriteWholeFile(settingsPath, settings::SettingsWithExclusions("", full));
    Start();
    ASSERT_EQ(Listed().size(), settings::kMaxExclusions);
    form->EDExclusion.SetText(L"one more");
    form->BTNAddExcludedName.PerformClick();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"排除列表最多256项，请先删除不再需要的项。");
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(Saved(), full);
    // One already listed is only selected, full or not.
    form->EDExclusion.SetText(L"ITEM7");
    form->BTNAddExcludedName.PerformClick();
    EXPECT_EQ(form->LBExclusions.Selected(), 7);
    EXPECT_EQ(services.messages.size(), 1u);
}

}  // namespace
