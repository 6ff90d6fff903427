// 实时 after a real analysis of a scratch folder: the disk changes behind the window's back and,
// once the changes settle, the tree equals a fresh analysis of the folder, the pages follow and
// what the user kept (expanded folders, focus) stays: files and folders made, grown, cut,
// renamed, moved in and out, at the top and below it, and bursts of them.
#include <map>

#include "app/MessageTexts.h"
#include "platform/Win32Owners.h"
#include "scan/model/Utf16.h"
#include "scan/walk/FoldersInTree.h"
#include "scan/walk/Scanner.h"
#include "scan/walk/Win32DirectoryReader.h"
#include "shared/TreeCompare.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using scan::NodeIndex;
using testing_support::FormFixture;
using testing_support::TempFolder;

// <temp>  a.txt 100   docs\ b.txt 2000, old\ c.txt 30   media\ e.bin 9000
class LiveUpdate : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        temp.File(L"a.txt", 100);
        temp.Folder(L"docs");
        temp.File(L"docs\\b.txt", 2000);
        temp.Folder(L"docs\\old");
        temp.File(L"docs\\old\\c.txt", 30);
        temp.Folder(L"media");
        temp.File(L"media\\e.bin", 9000);
        form->FPath = temp.Path();
        form->BTNRun.PerformClick();
        Pump();
    }
    std::wstring At(const std::wstring& relative) const { return temp.Path() + L"\\" + relative; }
    NodeIndex Row(const std::wstring& relative) const {
        return RowOfPath(relative.empty() ? At(L"") : At(relative) + L"\\");
    }
    // Every entry's path and size.
    static std::map<std::u16string, uint64_t> Entries(const scan::TreeModel& model) {
        std::map<std::u16string, uint64_t> entries;
        for (NodeIndex n = model.Root(); n != scan::kNoNode; n = model.Next(n))
            entries[scan::PathBelowRoot(model, n)] = static_cast<uint64_t>(model.SizeOf(n));
        return entries;
    }
    // A fresh walk of the folder, as a new analysis would make it.
    void ScanAfresh(scan::TreeModel& fresh) const {
        scan::Scanner scanner;
        ASSERT_TRUE(scanner.Start(scan::ToUtf16(temp.Path()), fresh, reader));
        ASSERT_TRUE(scanner.Wait(60s));
    }
    // Lets the window run until its tree holds what the disk holds (at most ten seconds), then
    // compares every node, 已扫描文件 and the rows shown.
    void ExpectFollowsDisk() {
        scan::TreeModel fresh(codePage);
        ScanAfresh(fresh);
        const scan::TreeModel& model = form->Model();
        const auto wanted = Entries(fresh);
        const auto settled = [&] { return !form->RunInProgress() && Entries(model) == wanted; };
        for (int i = 0; i < 1000 && !settled(); ++i) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump();
        }
        scan::test::ExpectSameTree(model, model.Root(), fresh, fresh.Root());
        EXPECT_EQ(form->vts.TotalCount(), fresh.Count());
        EXPECT_EQ(form->Label9.Text(), std::to_wstring(fresh.Count() - 1));
        EXPECT_TRUE(form->AppStatusBar.LivePanel().Text().starts_with(app::texts::kLive));
        WaitForPageWork();
        uint32_t files = 0;
        for (NodeIndex n = fresh.Root(); n != scan::kNoNode; n = fresh.Next(n))
            files += fresh.IsFolder(n) || fresh.IsFurtherName(n) ? 0 : 1;  // a file listed once
        EXPECT_EQ(form->LargestGrid.VisibleCount(), std::min(files, 1000u));
        EXPECT_TRUE(services.messages.empty());
    }

    TempFolder temp, outside;
    platform::AnsiCodePage codePage;
    scan::Win32DirectoryReader reader;
};

TEST_F(LiveUpdate, FilesAndFoldersMadeChangedRenamedAndMovedAreFollowed) {
    EXPECT_EQ(form->AppStatusBar.LivePanel().Text(), app::texts::kLive);
    form->vts.SetExpanded(Row(L"docs"), true);
    form->FocusRow(Row(L"docs\\old"));
    temp.File(L"new.bin", 70000);
    ExpectFollowsDisk();
    temp.File(L"a.txt", 5);         // cut
    temp.File(L"new.bin", 140000);  // grown
    ExpectFollowsDisk();
    ASSERT_TRUE(::MoveFileW(At(L"new.bin").c_str(), At(L"renamed.bin").c_str()));
    ASSERT_TRUE(::MoveFileW(At(L"media").c_str(), At(L"pictures").c_str()));
    ExpectFollowsDisk();
    // A folder moved out of the tree, and one moved in.
    outside.Folder(L"incoming");
    outside.File(L"incoming\\x.bin", 4321);
    ASSERT_TRUE(::MoveFileW(At(L"pictures").c_str(), (outside.Path() + L"\\gone").c_str()));
    ASSERT_TRUE(::MoveFileW((outside.Path() + L"\\incoming").c_str(), At(L"incoming").c_str()));
    ExpectFollowsDisk();
    ASSERT_TRUE(::DeleteFileW(At(L"a.txt").c_str()));
    ExpectFollowsDisk();
    EXPECT_TRUE(form->vts.Expanded(Row(L"docs")));
    EXPECT_EQ(form->vts.FocusedRow(), Row(L"docs\\old"));
    testing_support::SaveScreenshot(form->Handle(), L"live-report-page");
    form->TBOptions.PerformClick();
    Pump();
    testing_support::SaveScreenshot(form->Handle(), L"live-options-page");
}

// A hard-linked file loses its name inside docs while its name at the top stays: the top still
// counts it once, as a fresh analysis does.
TEST_F(LiveUpdate, AHardLinkedFileLosingItsNameInsideAFolderStaysCountedAbove) {
    ASSERT_TRUE(::CreateHardLinkW(At(L"link.txt").c_str(), At(L"docs\\b.txt").c_str(), nullptr));
    ExpectFollowsDisk();
    ASSERT_TRUE(::DeleteFileW(At(L"docs\\b.txt").c_str()));
    ExpectFollowsDisk();
}

// Each update of the top replaces the whole tree's block: the model compacts itself on the way,
// and the rows the user looks at stay.
TEST_F(LiveUpdate, ManyUpdatesLeaveNoReplacedNodesBehindAndKeepTheRowsShown) {
    form->vts.SetExpanded(Row(L"docs"), true);
    form->vts.SetExpanded(Row(L"docs\\old"), true);
    form->FocusRow(Row(L"docs\\old\\c.txt"));
    for (int i = 0; i < 12; ++i) {
        temp.File(L"step" + std::to_wstring(i) + L".bin", 10 * i);
        ExpectFollowsDisk();
    }
    const scan::TreeModel& model = form->Model();
    EXPECT_LE(model.Count(), model.ReachableCount() * 5 / 4 + 1);
    EXPECT_TRUE(form->vts.Expanded(Row(L"docs\\old")));
    EXPECT_EQ(form->vts.FocusedRow(), Row(L"docs\\old\\c.txt"));
    EXPECT_EQ(form->vts.SelectedRow(), Row(L"docs\\old\\c.txt"));
}

// Changes below the top: a file grown in place (read alone), files made and deleted and a
// folder made two levels down.
TEST_F(LiveUpdate, ChangesBelowTheTopAreFollowed) {
    {
        const platform::KernelHandle file(
            ::CreateFileW(At(L"docs\\b.txt").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.Get(), "grown", 5, &written, nullptr));
    }
    ExpectFollowsDisk();
    EXPECT_EQ(form->Model().SizeOf(NodeNamed(L"b.txt")), 2005);
    temp.File(L"docs\\old\\deep.bin", 50);
    ASSERT_TRUE(::DeleteFileW(At(L"docs\\old\\c.txt").c_str()));
    temp.Folder(L"docs\\old\\new");
    temp.File(L"docs\\old\\new\\x.bin", 7);
    ExpectFollowsDisk();
}

TEST_F(LiveUpdate, ABurstOfThousandsOfFilesEndsAsAFreshAnalysis) {
    for (int i = 0; i < 3000; ++i) temp.File(L"burst" + std::to_wstring(i) + L".tmp", i % 97);
    ExpectFollowsDisk();
    for (int i = 0; i < 3000; i += 2)
        ::DeleteFileW(At(L"burst" + std::to_wstring(i) + L".tmp").c_str());
    ExpectFollowsDisk();
}

// Hundreds of folders made below the top (more than are read one by one when they come in one
// gathering; Wine makes them slowly enough that they come in several).
TEST_F(LiveUpdate, HundredsOfFoldersMadeEndAsAFreshAnalysis) {
    for (int i = 0; i < 400; ++i) {
        temp.Folder(L"docs\\d" + std::to_wstring(i));
        temp.File(L"docs\\d" + std::to_wstring(i) + L"\\f.bin", i);
    }
    ExpectFollowsDisk();
}

TEST_F(LiveUpdate, ChangesDuringARefreshAreAppliedAfterIt) {
    temp.File(L"docs\\later.bin", 777);  // below the top: only a refresh sees it under Wine
    form->FocusRow(Row(L"docs"));
    temp.File(L"top.bin", 5555);
    ::SendMessageW(form->vts.Handle(), WM_KEYDOWN, VK_F5, 0);
    ExpectFollowsDisk();
}

// The 变化 column of a comparison follows the live tree: a file grown since the scan file was
// saved shows its growth, and the folders above it theirs.
TEST_F(LiveUpdate, TheComparisonFollowsTheLiveTree) {
    const std::wstring saved = outside.Path() + L"\\before.spandle";
    ASSERT_TRUE(form->SaveScanFile(saved));
    ASSERT_TRUE(form->CompareWithScanFile(saved));
    temp.File(L"a.txt", 1100);
    ExpectFollowsDisk();
    const NodeIndex a = NodeNamed(L"a.txt");
    ASSERT_NE(form->Comparison(), nullptr);
    ASSERT_LT(a, form->Comparison()->Changes().size());
    EXPECT_EQ(form->Comparison()->Change(a), 1000);
    EXPECT_EQ(form->Comparison()->TotalChange(), 1000);
    EXPECT_FALSE(form->Comparison()->IsNew(a));
}

TEST_F(LiveUpdate, TheAnalysedFolderDeletedEndsWatchingAndKeepsTheTree) {
    const uint32_t entries = form->Model().ReachableCount();
    const TempFolder holder;
    ASSERT_TRUE(::MoveFileW(temp.Path().c_str(), (holder.Path() + L"\\moved").c_str()));
    for (int i = 0; i < 1000 && !form->AppStatusBar.LivePanel().Text().empty(); ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    EXPECT_TRUE(form->AppStatusBar.LivePanel().Text().empty());
    EXPECT_EQ(form->AppStatusBar.Panel().Text(), app::texts::kLiveFolderGone + temp.Path());
    EXPECT_EQ(form->Model().ReachableCount(), entries);
    ASSERT_TRUE(::MoveFileW((holder.Path() + L"\\moved").c_str(), temp.Path().c_str()));
}

TEST_F(LiveUpdate, TheSettingOffStopsWatchingAndOnStartsItAgain) {
    form->CBLive.PerformClick();
    EXPECT_FALSE(form->FLiveUpdate);
    EXPECT_TRUE(form->AppStatusBar.LivePanel().Text().empty());
    temp.File(L"unseen.bin", 1000);
    for (int i = 0; i < 60; ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    EXPECT_EQ(NodeNamed(L"unseen.bin"), scan::kNoNode);
    form->CBLive.PerformClick();
    EXPECT_EQ(form->AppStatusBar.LivePanel().Text(), app::texts::kLive);
    temp.File(L"seen.bin", 1000);
    ExpectFollowsDisk();
}

}  // namespace
