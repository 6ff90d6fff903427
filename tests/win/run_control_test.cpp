// One analysis run through the window: states, counters, messages, cancel, refusals and
// closing during a run.
#include <atomic>
#include <new>
#include <stdexcept>
#include <system_error>

#include "scan/model/Utf16.h"
#include "shared/GatedReader.h"
#include "shared/ScanTestSupport.h"
#include "support/DropFiles.h"
#include "support/FormFixture.h"
#include "support/TempFolder.h"
#include "testkit/SyntheticReader.h"

namespace {

using testing_support::FormFixture;
using testing_support::GatedReader;
using testing_support::MakeDrop;
using testing_support::TempFolder;
using testing_support::WhileGated;

// Once told to fail, runs out of memory on the second folder it lists.
class FailingReader final : public scan::DirectoryReader {
  public:
    FailingReader(std::u16string root, scan::SyntheticShape shape)
        : inner_(std::move(root), shape) {}
    char16_t Separator() const override { return u'\\'; }
    scan::ListStatus List(std::u16string_view path, const std::atomic<bool>& stop,
                          scan::DirectoryListing& out) const override {
        if (failing && calls_++ == 1) {
            if (outOfMemory) throw std::bad_alloc();
            throw std::runtime_error("the reader broke");
        }
        return inner_.List(path, stop, out);
    }
    std::atomic<bool> failing{true};
    std::atomic<bool> outOfMemory{false};

  private:
    scan::SyntheticReader inner_;
    mutable std::atomic<int> calls_{0};
};

class RunControl : public FormFixture {};

TEST_F(RunControl, ACompleteRunCountsEverythingAndEndsIdleOnTheReportPage) {
    TempFolder temp;
    temp.File(L"a.bin", 1000);
    temp.File(L"empty.txt", 0);
    temp.Folder(L"sub");
    temp.File(L"sub\\b.bin", 70000);
    temp.Folder(L"sub\\nothing");
    form->TBOptions.PerformClick();
    form->FPath = temp.Path();
    form->Label9.SetText(L"99");  // a previous run's figures
    form->Label10.SetText(L"1分钟2秒");
    form->BTNRun.PerformClick();

    EXPECT_EQ(form->Label13.Text(), L"完成");
    EXPECT_EQ(form->Label9.Text(), L"5");
    EXPECT_EQ(form->Label10.Text(), L"0");
    EXPECT_EQ(form->FFileCount, 5);
    EXPECT_EQ(form->FCancelled, 1);
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabReport);
    EXPECT_TRUE(form->TBOptions.Down());  // the toolbar keeps the page the user chose
    EXPECT_TRUE(form->BTNRun.Enabled());
    EXPECT_FALSE(form->BTNCancel.Visible());
    EXPECT_TRUE(form->ImageScan.Visible());
    EXPECT_FALSE(form->cxImgScan.Visible());
    const auto& model = form->Model();
    ASSERT_NE(model.Root(), scan::kNoNode);
    EXPECT_EQ(model.Name(model.Root()), scan::ToUtf16(temp.Path()));
    EXPECT_EQ(model.Attributes(model.Root()), scan::kAttributeDirectory);
    EXPECT_EQ(model.SizeOf(model.Root()), 71000);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(RunControl, NoFolderChosenWarnsAndChangesNothing) {
    form->Label13.SetText(L"x");
    form->BTNRun.PerformClick();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"请选择文件夹!");
    EXPECT_EQ(services.messages[0].caption, L"提示信息");
    EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(form->Label13.Text(), L"");
    EXPECT_EQ(form->Label9.Text(), L"0");
}

TEST_F(RunControl, AMissingFolderWarnsKeepsTheTreeAndEmptiesTheState) {
    TempFolder temp;
    temp.File(L"a.bin", 10);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    ASSERT_EQ(form->Model().SizeOf(form->Model().Root()), 10);
    form->FPath = temp.Path() + L"\\gone";
    form->BTNRun.PerformClick();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"打开错误！\r磁盘或文件夹：" + temp.Path() + L"\\gone");
    EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 10);
    EXPECT_EQ(form->Label13.Text(), L"");
    EXPECT_TRUE(form->BTNRun.Enabled());
}

TEST_F(RunControl, CancelMidScanLeavesAConsistentPartialTree) {
    TempFolder temp;
    scan::SyntheticShape shape;
    shape.depth = 3;
    const scan::SyntheticReader synthetic(scan::ToUtf16(temp.Path()), shape);
    // One worker walks depth first: folder_0's branch is read when folder_1's waits.
    GatedReader reader(synthetic, scan::ToUtf16(temp.Path() + L"\\folder_1\\"));
    UseReader(reader, 1);
    form->FPath = temp.Path();
    RunCancelledAt(reader);
    EXPECT_EQ(form->Label13.Text(), L"取消");
    EXPECT_TRUE(form->BTNRun.Enabled());
    EXPECT_FALSE(form->BTNCancel.Visible());
    const auto& model = form->Model();
    ASSERT_NE(model.Root(), scan::kNoNode);
    EXPECT_GT(model.Count(), 1u);
    EXPECT_LT(model.Count() - 1, synthetic.Expected().entries);
    EXPECT_EQ(form->Label9.Text(), std::to_wstring(model.Count() - 1));
    scan::test::ExpectConsistent(model);
}

// From the run's first step to its last, a cancelled scan winding down included, another
// analysis is refused; the run goes on with its own folder, Cancel shown while it scans.
TEST_F(RunControl, RequestsForAnotherAnalysisAreRefusedThroughoutTheRun) {
    TempFolder temp;
    const std::wstring other = temp.Folder(L"other");
    const scan::SyntheticReader synthetic(scan::ToUtf16(temp.Path()), {.depth = 2});
    GatedReader reader(synthetic);
    UseReader(reader);
    form->FPath = temp.Path();
    HWND window = form->Handle(), run = form->BTNRun.Handle(), cancel = form->BTNCancel.Handle(),
         folderButton = form->RzBtnDirectory.Handle();
    auto drop = [&] {
        ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({other})), 0);
    };
    // Queued before the click: handled while the busy state is painted, before the scan.
    ::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({other})), 0);
    bool busyWhileScanning = false;
    std::wstring stateWhileScanning;
    WhileGated user(reader, [&] {
        busyWhileScanning = ::IsWindowVisible(cancel) && !::IsWindowEnabled(run);
        stateWhileScanning = form->Label13.Text();
        drop();
        ::SendMessageW(folderButton, BM_CLICK, 0, 0);  // auto-analysis is on
        ::SendMessageW(cancel, BM_CLICK, 0, 0);        // the scan now winds down
        ::SendMessageW(run, BM_CLICK, 0, 0);           // enabled again by the cancel
        drop();
    });
    form->BTNRun.PerformClick();
    ASSERT_TRUE(user.Join());
    EXPECT_TRUE(busyWhileScanning);
    EXPECT_EQ(stateWhileScanning, L"正在扫描");
    ASSERT_EQ(services.messages.size(), 5u);
    for (const auto& m : services.messages) {
        EXPECT_EQ(m.text, L"正在扫描，请先取消!");
        EXPECT_EQ(m.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
    EXPECT_TRUE(services.folderRequests.empty());  // refused before the dialog
    EXPECT_EQ(form->FPath, temp.Path());
    EXPECT_EQ(form->Label13.Text(), L"取消");
    EXPECT_EQ(form->Model().Name(form->Model().Root()), scan::ToUtf16(temp.Path()));
    EXPECT_FALSE(form->RunInProgress());
}

// A close is asked about as ever. On Yes during a run the scan is cancelled, the run ends
// with its workers, and only then does the window close: never under the run's wait loop.
TEST_F(RunControl, ClosingDuringARunCancelsItAndClosesOnceItHasEnded) {
    TempFolder temp;
    const scan::SyntheticReader synthetic(scan::ToUtf16(temp.Path()), {.depth = 2});
    enum Phase { Scanning, WindingDown, BeforeTheScan, AnsweredNo };
    for (Phase phase : {Scanning, WindingDown, BeforeTheScan, AnsweredNo}) {
        GatedReader gated(synthetic);
        // Before the scan, nothing may reach the reader: an ungated one shows it.
        UseReader(phase == BeforeTheScan ? static_cast<const scan::DirectoryReader&>(synthetic)
                                         : gated);
        services.messages.clear();
        services.messageAnswers = {phase == AnsweredNo ? IDNO : IDYES};
        form->FPath = temp.Path();
        HWND window = form->Handle(), cancel = form->BTNCancel.Handle();
        bool windowKept = false;
        auto close = [&] {
            if (phase == WindingDown) ::SendMessageW(cancel, BM_CLICK, 0, 0);
            ::SendMessageW(window, WM_CLOSE, 0, 0);
            windowKept = ::IsWindow(window);
        };
        if (phase == BeforeTheScan) {
            ::PostMessageW(window, WM_CLOSE, 0, 0);  // handled while the busy state is painted
            form->BTNRun.PerformClick();
            windowKept = !form->Closed();
            EXPECT_EQ(form->Model().Root(), scan::kNoNode) << phase;
        } else {
            WhileGated user(gated, close);
            form->BTNRun.PerformClick();
            ASSERT_TRUE(user.Join()) << phase;
        }
        EXPECT_TRUE(windowKept) << phase;
        EXPECT_FALSE(form->Closed()) << phase;  // the run's last step asks to close again
        EXPECT_FALSE(form->RunInProgress()) << phase;
        EXPECT_EQ(form->Label13.Text(), phase == AnsweredNo ? L"完成" : L"取消") << phase;
        ASSERT_EQ(services.messages.size(), 1u) << phase;
        EXPECT_EQ(services.messages[0].text, L"您确认要退出磁盘空间分析软件?");
        Pump();
        EXPECT_EQ(form->Closed(), phase != AnsweredNo) << phase;
        EXPECT_EQ(services.messages.size(), 1u) << phase;  // asked once
    }
}

// No threads left, say: the run reports a scan error, leaves no worker behind, and the next
// run works.
TEST_F(RunControl, AWorkerThatCannotStartIsAScanErrorAndTheNextRunWorks) {
    TempFolder temp;
    temp.File(L"a.bin", 10);
    int starts = 0;
    app::FormOptions options;
    options.scanWorkers = 2;
    options.startScanThread = [&](std::function<void()> body) {
        if (++starts == 2)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(body));
    };
    CreateForm(std::move(options));
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"扫描文件夹错误!\r" + temp.Path() + L"\\");
    EXPECT_EQ(form->Model().Root(), scan::kNoNode);
    EXPECT_EQ(form->Label13.Text(), L"");
    form->BTNRun.PerformClick();
    EXPECT_EQ(form->Label13.Text(), L"完成");
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 10);
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(RunControl, AFailingScanEmptiesTheTreeAndThePieAndReportsThePath) {
    TempFolder temp;
    FailingReader reader(scan::ToUtf16(temp.Path()), scan::SyntheticShape{});
    reader.failing = false;
    UseReader(reader);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    ASSERT_GT(form->PiePage.ChartDict.Model().Count(), 0u);
    reader.failing = true;
    form->BTNRun.PerformClick();
    EXPECT_EQ(form->PiePage.ChartDict.Model().Count(), 0u);  // not the previous folder's
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"扫描文件夹错误!\r" + temp.Path() + L"\\");
    EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(form->Model().Root(), scan::kNoNode);
    EXPECT_EQ(form->Label13.Text(), L"");  // a failed run is not reported as done
    EXPECT_TRUE(form->BTNRun.Enabled());
}

// Memory that runs out stops the run as a cancel does: the part scanned is shown, with the
// message, and the next run works.
TEST_F(RunControl, MemoryRunningOutShowsThePartScannedAsACancelDoes) {
    TempFolder temp;
    FailingReader reader(scan::ToUtf16(temp.Path()), scan::SyntheticShape{});
    reader.outOfMemory = true;
    UseReader(reader);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text.rfind(L"内存不足，分析已停止：扫描文件夹时内存用尽", 0), 0u)
        << scan::ToUtf8(scan::ToUtf16(services.messages[0].text));
    EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    ASSERT_NE(form->Model().Root(), scan::kNoNode);
    const scan::TreeModel& model = form->Model();
    uint64_t cancelled = 0;
    for (scan::NodeIndex n = 0; n < model.Count(); ++n)
        cancelled += model.ReadStateOf(n) == scan::ReadState::Cancelled;
    EXPECT_GT(cancelled, 0u);
    EXPECT_EQ(form->Label13.Text(), L"取消");
    EXPECT_TRUE(form->BTNRun.Enabled());
    reader.failing = false;
    form->BTNRun.PerformClick();
    EXPECT_EQ(form->Label13.Text(), L"完成");
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(RunControl, TheTimerCountsMinutesAndSeconds) {
    for (int i = 0; i < 75; ++i) form->Timer1Timer();
    EXPECT_EQ(form->Label10.Text(), L"1分钟15秒");
}

TEST_F(RunControl, TheFolderDialogSetsThePathAndRunsWhenAutoAnalysisIsOn) {
    TempFolder temp;
    temp.File(L"x.bin", 5);
    form->LabCur.SetText(L"C:\\");
    services.folderAnswers = {std::nullopt, temp.Path() + L"\\x.bin", temp.Path()};
    form->RzBtnDirectory.PerformClick();  // cancelled: nothing changes
    EXPECT_TRUE(form->FPath.empty());
    ASSERT_EQ(services.folderRequests.size(), 1u);
    EXPECT_EQ(services.folderRequests[0].title, L"选择文件夹或盘符");
    EXPECT_EQ(services.folderRequests[0].initialFolder, L"C:\\");

    form->RzBtnDirectory.PerformClick();  // a file is not a folder
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"请选择文件夹!");
    EXPECT_EQ(form->LabCur.Text(), L"C:\\");

    form->RzBtnDirectory.PerformClick();
    EXPECT_EQ(form->FPath, temp.Path());
    EXPECT_EQ(form->LabCur.Text(), temp.Path());
    EXPECT_EQ(form->Label1.Text(), L"");
    EXPECT_EQ(form->Label13.Text(), L"完成");
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 5);
}

TEST_F(RunControl, WithAutoAnalysisOffChoosingOnlySetsThePath) {
    TempFolder temp;
    form->FAutoAnalyze = false;
    services.folderAnswers = {temp.Path()};
    form->RzBtnDirectory.PerformClick();
    EXPECT_EQ(form->LabCur.Text(), temp.Path());
    EXPECT_EQ(form->Label13.Text(), L"");
    EXPECT_EQ(form->Model().Root(), scan::kNoNode);
}

}  // namespace
