// The pie and summary pages after real analyses: what the charts hold, the figures of a
// volume stood in through the seam, and pictures of both pages for people to look at.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/RegionalSettings.h"
#include "platform/VolumeQueries.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"
#include "widgets/Dpi.h"

namespace {

using testing_support::FormFixture;
using testing_support::SaveScreenshot;
using testing_support::ScreenPixel;
using testing_support::TempFolder;

// One gibibyte, 2^30 bytes. The fake volume's figures are built from it, and the summary checks
// compare against it, so 100 * kGiB is shown as 100.0GB.
constexpr uint64_t kGiB = 1073741824;

// A volume of the test's making, asked on the summary's own thread; records what it was
// asked about, and may hold one path's question until the test releases it.
class FakeVolumes final : public platform::VolumeQueries {
  public:
    // Every path is recorded. Any path but gatedPath gets root at once. The gated path blocks
    // until Release or ten seconds pass, and gets gatedRoot either way.
    std::wstring VolumeRoot(const std::wstring& path) override {
        Record(path, rootRequests);
        if (path != gatedPath) return root;
        // This is the same mutex that Record takes. Record has let it go before this line, so the
        // wait cannot deadlock against its own bookkeeping.
        std::unique_lock<std::mutex> lock(mutex_);
        // Bounded only so that a window that waits for the answer cannot hang the suite.
        released_.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
        return gatedRoot;
    }
    // DriveType, Clusters and Space each log the root they are asked about into asked. One summary
    // therefore leaves three entries, as TheSummaryShowsTheVolumeThatHoldsTheWholePath expects.
    unsigned DriveType(const std::wstring& r) override {
        Record(r, asked);
        return type;
    }
    // Resetting clusters makes this report no answer. VolumesOfOtherKinds shows that this alone
    // empties the size figures and the pie, even though space is still set.
    std::optional<platform::ClusterGeometry> Clusters(const std::wstring& r) override {
        Record(r, asked);
        return clusters;
    }
    std::optional<platform::VolumeSpace> Space(const std::wstring& r) override {
        Record(r, asked);
        return space;
    }
    // The flag is set under the mutex before notify_all. A thread in VolumeRoot either sees it
    // before waiting or is woken by it, so no release is lost.
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released = true;
        released_.notify_all();
    }
    // The threads that asked, read once their answers are in.
    std::vector<DWORD> AskingThreads() {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

    // Defaults for a fixed disk: drive type 3 is DRIVE_FIXED. 8 × 512 makes the cluster size shown
    // as 4,096 Bytes. The space of 40 and 100 GiB yields 100.0GB, 60.0GB (100 − 40) and 40.0GB in
    // Values.
    std::wstring root = L"C:\\";
    unsigned type = 3;
    std::optional<platform::ClusterGeometry> clusters = platform::ClusterGeometry{8, 512};
    std::optional<platform::VolumeSpace> space = platform::VolumeSpace{40 * kGiB, 100 * kGiB};
    // The one path whose root question is held back, and the root it gets once released.
    std::wstring gatedPath, gatedRoot;
    // Written by Release and read by the wait predicate, both under mutex_.
    bool released = false;
    // Each request in call order: paths given to VolumeRoot, then roots given to the other three
    // queries.
    std::vector<std::wstring> rootRequests, asked;

  private:
    // Appends the text and the calling thread under the lock. The queries arrive from the
    // summary's thread while the test reads on its own.
    void Record(const std::wstring& text, std::vector<std::wstring>& into) {
        std::lock_guard<std::mutex> lock(mutex_);
        into.push_back(text);
        threads_.push_back(::GetCurrentThreadId());
    }
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<DWORD> threads_;
};

// Puts a fake volume in place for one test; a question it holds is released at the end.
class InstalledVolumes {
  public:
    // Each test gets a fresh fake with default figures. The fake is handed over as a shared_ptr.
    InstalledVolumes() { platform::ReplaceVolumes(fake_); }
    // Release comes first so that a thread held in VolumeRoot can return before the fake is
    // replaced with nullptr.
    ~InstalledVolumes() {
        fake_->Release();
        platform::ReplaceVolumes(nullptr);
    }
    // Lets a test set fields and read the records directly, as in volumes->root = ....
    FakeVolumes* operator->() { return fake_.get(); }

  private:
    // Created once per InstalledVolumes. A loop that declares one per iteration gets a new fake
    // for each case.
    std::shared_ptr<FakeVolumes> fake_ = std::make_shared<FakeVolumes>();
};

class PiePages : public FormFixture {
  protected:
    // The tests read the folder pie and Label13 right after this returns. The analysis is
    // therefore complete within the click, while the volume summary may still be waiting.
    void Run(const std::wstring& path) {
        form->FPath = path;
        form->BTNRun.PerformClick();
    }
    // Clearing with an empty path first means each request starts from a blank summary rather than
    // the previous case's figures.
    void Describe(const std::wstring& path) {
        form->ShowVolumeSummary(L"");
        form->ShowVolumeSummary(path);
        AwaitVolumeAnswer();
    }
    // Lets the window take the volume's answer when its thread brings it.
    void AwaitVolumeAnswer() {
        // Unsigned subtraction keeps the ten-second bound correct even if the tick count wraps.
        const DWORD start = ::GetTickCount();
        // With no handles, this sleeps until input arrives or 100 ms pass. Pump then dispatches
        // whatever came in.
        while (form->SummaryPage.Waiting() && ::GetTickCount() - start < 10000) {
            ::MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            Pump();
        }
        // Being an ASSERT inside a void helper, a failure ends only this helper; the test
        // continues with the failure recorded.
        ASSERT_FALSE(form->SummaryPage.Waiting());
    }
    // The order matches the expectations below: root, drive-type text, cluster size, capacity,
    // used space, free space.
    std::vector<std::wstring> Values() {
        auto& s = form->SummaryPage;
        return {s.labljv.Text(), s.lablxv.Text(),   s.labcdxv.Text(),
                s.labrlv.Text(), s.labyykjv.Text(), s.labkykjv.Text()};
    }
    // The folder pie on the pie page. VolumePie is the used/free chart on the summary page.
    const widgets::PieModel& Pie() { return form->PiePage.ChartDict.Model(); }
    const widgets::PieModel& VolumePie() { return form->SummaryPage.Chart1.Model(); }
    // Pumping after switching lets the page paint before a screenshot is taken.
    void ShowPage(int page) {
        form->RzPageControl1.SetActivePage(page);
        Pump();
    }
};

// The children are 600, 50, 300 (the folder) and 50, so the total is 1000 and 5 % is 50. A child
// of exactly 50 falls into the rest, which leaves six, three, and a rest of 100, shown as 10 %.
TEST_F(PiePages, TheFolderPieHoldsTheChildrenAboveFivePercentInScanOrderAndTheRest) {
    TempFolder temp;
    temp.File(L"six.bin", 600);
    temp.File(L"fifty-a.bin", 50);
    temp.Folder(L"three");
    temp.File(L"three\\inner.bin", 300);
    temp.File(L"fifty-b.bin", 50);
    form->PiePage.ChartDict.SetTitle(L"old");
    Run(temp.Path());

    const auto& model = form->Model();
    // The expected labels are built in the model's child order, so the test follows whatever order
    // the scan produced.
    std::vector<std::wstring> expected;  // the scan's order, not the grid's
    for (uint32_t i = 0; i < model.ChildCount(model.Root()); ++i) {
        const scan::NodeIndex child = model.Child(model.Root(), i);
        // Strictly above 50, matching the pie's cut at 5 % of 1000.
        if (model.SizeOf(child) > 50)
            expected.push_back(scan::ToWide(model.Name(child)) + L"\r" +
                               std::to_wstring(model.SizeOf(child)) + L"Byte");
    }
    expected.push_back(L"所有<5%合集\r100Byte");
    ASSERT_EQ(Pie().Count(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Pie().Slice(i).label, expected[i]);
        EXPECT_EQ(Pie().Slice(i).colour, widgets::PaletteColour(i));
    }
    EXPECT_EQ(Pie().Slice(2).value, 100);
    EXPECT_EQ(Pie().CalloutText(2), L"所有<5%合集\r100Byte 10 %");
    // SetTitle("old") before the run shows that a run clears the title.
    EXPECT_EQ(Pie().title, L"");

    // A run on a folder that is gone leaves the pie; an empty folder empties it.
    Run(temp.Path() + L"\\gone");
    EXPECT_EQ(Pie().Count(), 3u);
    TempFolder empty;
    Run(empty.Path());
    // An empty folder leaves no slices at all, not even a rest slice.
    EXPECT_EQ(Pie().Count(), 0u);
    EXPECT_EQ(Pie().title, L"");
}

TEST_F(PiePages, TheSummaryShowsTheVolumeThatHoldsTheWholePath) {
    InstalledVolumes volumes;
    TempFolder temp;
    Run(temp.Path());
    AwaitVolumeAnswer();
    ASSERT_EQ(volumes->rootRequests, std::vector<std::wstring>{temp.Path()});
    // One DriveType, one Clusters and one Space query, all for the root that VolumeRoot returned.
    EXPECT_EQ(volumes->asked, (std::vector<std::wstring>(3, L"C:\\")));
    EXPECT_EQ(Values(), (std::vector<std::wstring>{L"C:\\", L"本地硬盘", L"4,096 Bytes", L"100.0GB",
                                                   L"60.0GB", L"40.0GB"}));
    ASSERT_EQ(VolumePie().Count(), 2u);
    // Slice 0 is the used space, 100 − 40 = 60 GiB, so its callout is 60 %. The free slice gives
    // 40 %. Neither slice carries a label.
    EXPECT_EQ(VolumePie().Slice(0).value, 60.0 * kGiB);
    EXPECT_EQ(VolumePie().Slice(0).colour, RGB(0, 0, 255));
    EXPECT_EQ(VolumePie().Slice(1).colour, RGB(255, 0, 255));
    EXPECT_EQ(VolumePie().CalloutText(0), L"60 %");
    EXPECT_EQ(VolumePie().CalloutText(1), L"40 %");
    EXPECT_EQ(VolumePie().Slice(0).label + VolumePie().Slice(1).label, L"");

    // The second run's answer replaces the first one's slices, so the count stays at two rather
    // than four.
    Run(temp.Path());  // a second run replaces the first run's slices
    AwaitVolumeAnswer();
    EXPECT_EQ(VolumePie().Count(), 2u);
    // An empty path blanks all six values and removes the slices without waiting for any thread.
    form->ShowVolumeSummary(L"");
    EXPECT_EQ(Values(), std::vector<std::wstring>(6));
    EXPECT_EQ(VolumePie().Count(), 0u);

    ShowPage(app::TFormSpandle::TabSummary);
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"summary-page-cleared").empty());
}

TEST_F(PiePages, VolumesOfOtherKinds) {
    struct Case {
        const wchar_t* path;
        const wchar_t* root;  // what the system answers; "" when it cannot place the path
        unsigned type;
        bool answers;
        std::vector<std::wstring> values;
    };
    // Drive types are GetDriveType codes: 2 removable, 4 remote, 3 fixed, 1 no root. Without an
    // answer, only the root and type texts are filled. An empty root makes the path itself appear
    // as the root.
    const Case cases[] = {
        {L"A:\\photos", L"A:\\", 2, false, {L"A:\\", L"软盘", L"", L"", L"", L""}},
        {L"E:\\stick",
         L"E:\\",
         2,
         true,
         {L"E:\\", L"软盘", L"4,096 Bytes", L"100.0GB", L"60.0GB", L"40.0GB"}},
        {L"\\\\server\\share\\dir",
         L"\\\\server\\share\\",
         4,
         true,
         {L"\\\\server\\share\\", L"网络磁盘", L"4,096 Bytes", L"100.0GB", L"60.0GB", L"40.0GB"}},
        {L"C:\\mnt\\data",
         L"C:\\mnt\\data\\",
         3,
         false,
         {L"C:\\mnt\\data\\", L"本地硬盘", L"", L"", L"", L""}},
        {L"Q:\\nothing", L"", 1, false, {L"Q:\\nothing", L"无效的根路径", L"", L"", L"", L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        InstalledVolumes volumes;
        volumes->root = c.root;
        volumes->type = c.type;
        // Only clusters is withheld, yet every size figure stays empty and no slice is drawn.
        if (!c.answers) volumes->clusters.reset();
        Describe(c.path);
        // Each case asks VolumeRoot exactly once, for the path as given.
        EXPECT_EQ(volumes->rootRequests, std::vector<std::wstring>{c.path});
        EXPECT_EQ(Values(), c.values);
        EXPECT_EQ(VolumePie().Count(), c.answers ? 2u : 0u);
    }
}

// No fake is installed here, so the real system answers. "." must resolve to the volume that holds
// the process's current directory.
TEST_F(PiePages, ARelativePathDescribesTheVolumeOfTheCurrentFolder) {
    wchar_t current[MAX_PATH] = {}, root[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(::GetVolumePathNameW(current, root, MAX_PATH));
    Describe(L".");
    EXPECT_EQ(form->SummaryPage.labljv.Text(), root);
    EXPECT_FALSE(form->SummaryPage.lablxv.Text().empty());
}

// The volume's root question for the folder is held back until Release.
TEST_F(PiePages, ASlowVolumeNeverHoldsUpTheWindow) {
    InstalledVolumes volumes;
    TempFolder temp;
    temp.File(L"a.bin", 10);
    volumes->gatedPath = temp.Path();
    volumes->gatedRoot = L"\\\\server\\share\\";
    Run(temp.Path());
    // The whole analysis ran while the volume kept its answer.
    EXPECT_EQ(form->Label13.Text(), L"完成");
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 10);
    EXPECT_TRUE(form->SummaryPage.Waiting());
    EXPECT_EQ(Values(), std::vector<std::wstring>(6));
    volumes->Release();
    AwaitVolumeAnswer();
    EXPECT_EQ(Values()[0], L"\\\\server\\share\\");
    EXPECT_EQ(VolumePie().Count(), 2u);
    // Every recorded query came from a thread other than the test's own, which runs the window.
    for (DWORD thread : volumes->AskingThreads()) EXPECT_NE(thread, ::GetCurrentThreadId());
}

// With no space answer, the cluster size is still shown. Capacity, used and free stay empty and
// there is no pie.
TEST_F(PiePages, AFailedFreeSpaceQueryShowsEmptyValuesAndNoSlices) {
    InstalledVolumes volumes;
    volumes->root = L"E:\\";
    volumes->type = 2;
    volumes->space.reset();
    Describe(L"E:\\photos");
    EXPECT_EQ(Values(),
              (std::vector<std::wstring>{L"E:\\", L"软盘", L"4,096 Bytes", L"", L"", L""}));
    EXPECT_EQ(VolumePie().Count(), 0u);
    ShowPage(app::TFormSpandle::TabSummary);
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"summary-page-no-free-space").empty());
}

TEST_F(PiePages, ALongRootIsCutAtThePieAndShownWholeAsTooltip) {
    struct Case {
        const wchar_t *root, *picture;
        unsigned type;
    };
    const Case cases[] = {
        {L"\\\\fileserver-east-building\\department-archive-with-a-long-share-name\\",
         L"summary-page-long-share", 4},
        {L"C:\\Users\\Public\\Mounted Volumes\\backup-disk-2019-archive\\",
         L"summary-page-mounted-folder", 3},
    };
    // The summary page is shown first so that the label's layout, and with it the elision, is
    // computed at its visible size.
    ShowPage(app::TFormSpandle::TabSummary);
    auto& page = form->SummaryPage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        InstalledVolumes volumes;
        volumes->root = c.root;
        volumes->type = c.type;
        Describe(std::wstring(c.root) + L"data");
        EXPECT_EQ(page.labljv.Text(), c.root);
        EXPECT_TRUE(page.labljv.Elided());
        EXPECT_EQ(page.labljv.TooltipText(), c.root);
        // The cut label must end at or before the chart's left edge.
        EXPECT_LE(PlaceOf(page.labljv.Handle()).right, PlaceOf(page.Chart1.Handle()).left);
        EXPECT_EQ(VolumePie().Count(), 2u);
        EXPECT_FALSE(SaveScreenshot(form->Handle(), c.picture).empty());
    }
    // The loop's fakes are gone by now; this new one has the default short root, C:\.
    InstalledVolumes volumes;
    Describe(L"C:\\data");  // a short root again: nothing cut, no tooltip
    EXPECT_FALSE(page.labljv.Elided());
    EXPECT_EQ(page.labljv.TooltipText(), L"");
}

// The files total 6,700,000 bytes, with 120,000 of them in thirty small files, so 5 % is 335,000.
// The five large entries each exceed that. The small-file folder falls into the rest, giving six
// slices.
TEST_F(PiePages, PicturesOfBothPagesAfterARealAnalysis) {
    TempFolder temp;
    const std::map<std::wstring, uint64_t> files = {
        {L"视频\\家庭聚会.mp4", 3200000},
        {L"照片\\2023 夏天旅行.zip", 1500000},
        {L"文档\\年度报告.docx", 820000},
        {L"setup-installer-with-a-rather-long-name-v2.3.1.exe", 640000},
        {L"音乐\\专辑.flac", 420000},
    };
    for (const wchar_t* folder : {L"视频", L"照片", L"文档", L"音乐", L"杂项"}) temp.Folder(folder);
    for (const auto& [name, size] : files) temp.File(name, size);
    for (int i = 0; i < 30; ++i) temp.File(L"杂项\\小文件" + std::to_wstring(i) + L".txt", 4000);
    Run(temp.Path());
    ShowPage(app::TFormSpandle::TabPie);
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"pie-page").empty());
    ASSERT_EQ(Pie().Count(), 6u);
    const widgets::PieGeometry& g = form->PiePage.ChartDict.LastGeometry();
    EXPECT_EQ(g.callouts.size(), 6u);
    // The circle is black-backed, the chart fills its page.
    const RECT page = form->RzPageControl1.Page(app::TFormSpandle::TabPie).ClientRect();
    const RECT chart = form->PiePage.ChartDict.ClientRect();
    EXPECT_EQ(chart.right, page.right);
    EXPECT_EQ(chart.bottom, page.bottom);

    // No fake is installed, so this waits for the real volume's answer.
    AwaitVolumeAnswer();
    ShowPage(app::TFormSpandle::TabSummary);
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"summary-page").empty());
    EXPECT_EQ(VolumePie().Count(), 2u);
    EXPECT_FALSE(form->SummaryPage.labrlv.Text().empty());
    // The legend's swatches: the slice colours inside a grey top-left edge.
    HWND used = form->SummaryPage.Image1.Handle();
    // A point inside the swatch and its top-left pixel, both mapped into the form's coordinates
    // for ScreenPixel.
    POINT centre{widgets::Scale(6), widgets::Scale(6)}, corner{0, 0};
    ::MapWindowPoints(used, form->Handle(), &centre, 1);
    ::MapWindowPoints(used, form->Handle(), &corner, 1);
    EXPECT_EQ(ScreenPixel(form->Handle(), centre.x, centre.y), RGB(0, 0, 255));
    EXPECT_EQ(ScreenPixel(form->Handle(), corner.x, corner.y), RGB(167, 166, 170));
}

// After an analysis of a volume's root the summary says where the used space goes: what the
// walk found, metadata unknown without the MFT, the rest unexplained, each a slice of the pie.
TEST_F(PiePages, AnAnalysedVolumeRootAccountsForItsUsedSpace) {
    // The fake reports the temp folder itself as a volume root, so the run counts as an analysis
    // of a whole volume.
    InstalledVolumes volumes;
    TempFolder temp;
    // 3 << 20 is 3 MiB, enough that the size on disk found is above zero.
    temp.File(L"a.bin", 3 << 20);
    temp.Folder(L"sub");
    volumes->root = temp.Path() + L"\\";
    Run(temp.Path());
    AwaitVolumeAnswer();
    auto& page = form->SummaryPage;
    EXPECT_TRUE(page.AccountBox.Visible());
    const scan::Size found = form->Model().SizeOnDisk(form->Model().Root());
    ASSERT_GT(found, 0);
    const scan::NumberSeparators separators = platform::UserNumberSeparators();
    EXPECT_EQ(page.labFoundv.Text(), scan::FormatSize(found, separators));
    EXPECT_EQ(page.labMetadatav.Text(), L"未读取MFT，无从得知");
    EXPECT_EQ(page.labUnreadv.Text(), L"无");
    // The fake's used space, 100 − 40 GiB. What the walk does not explain is that minus the size
    // found.
    const scan::Size used = 60 * kGiB;
    EXPECT_EQ(page.labUnexplainedv.Text(), scan::FormatSize(used - found, separators));
    // Three slices: found (blue), unexplained (grey) and free (magenta).
    ASSERT_EQ(VolumePie().Count(), 3u);
    EXPECT_EQ(VolumePie().Slice(0).value, static_cast<double>(found));
    EXPECT_EQ(VolumePie().Slice(0).colour, RGB(0, 0, 255));
    EXPECT_EQ(VolumePie().Slice(1).value, static_cast<double>(used - found));
    EXPECT_EQ(VolumePie().Slice(1).colour, RGB(160, 160, 160));
    EXPECT_EQ(VolumePie().Slice(2).colour, RGB(255, 0, 255));
    ShowPage(app::TFormSpandle::TabSummary);
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"summary-page-used-space").empty());

    // A folder below the root: the volume's figures alone.
    Run(temp.Path() + L"\\sub");
    AwaitVolumeAnswer();
    EXPECT_FALSE(page.AccountBox.Visible());
    EXPECT_EQ(VolumePie().Count(), 2u);
}

// Every comparison is strict, so boxes whose edges only touch do not count as overlapping.
bool Overlap(const widgets::RectF& a, const widgets::RectF& b) {
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

// The files are 5100 to 5280 bytes plus 2 × 1000, for 100,610 in total, and 5 % is 5030.5. All
// nineteen files stay as slices and the two small ones form the rest: 20 slices.
TEST_F(PiePages, TwentySlicesWithLongNamesStayReadable) {
    TempFolder temp;
    // Nineteen children of a little over 5 % each, and a rest.
    for (int i = 0; i < 19; ++i)
        temp.File(L"文件夹里的一个相当长的名字-" + std::to_wstring(i) + L".dat", 5100 + 10 * i);
    temp.File(L"rest-a", 1000);
    temp.File(L"rest-b", 1000);
    Run(temp.Path());
    ASSERT_EQ(Pie().Count(), 20u);
    ShowPage(app::TFormSpandle::TabPie);
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"pie-page-twenty-slices").empty());
    const widgets::PieGeometry& g = form->PiePage.ChartDict.LastGeometry();
    ASSERT_EQ(g.callouts.size(), 20u);
    const RECT client = form->PiePage.ChartDict.ClientRect();
    // Each callout lies vertically within the chart, and no pair of callouts shares any area.
    for (size_t i = 0; i < g.callouts.size(); ++i) {
        EXPECT_GE(g.callouts[i].box.top, 0) << i;
        EXPECT_LE(g.callouts[i].box.Bottom(), client.bottom) << i;
        for (size_t j = i + 1; j < g.callouts.size(); ++j)
            EXPECT_FALSE(Overlap(g.callouts[i].box, g.callouts[j].box)) << i << " and " << j;
    }
}

// A file of this length whose bytes are all a hole: its size on disk is next to nothing.
void SparseFile(const std::wstring& path, int64_t length) {
    // Creates the file, or truncates it if it exists, with no sharing. The ASSERT returns from
    // this helper only.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = length;
    // Moving the pointer to length and setting the end extends the file without writing any data
    // to it.
    EXPECT_TRUE(::SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    EXPECT_TRUE(::SetEndOfFile(file));
    ::CloseHandle(file);
}

// The sparse folder is 8 MiB long and the real one 1 MiB, so the sparse folder's share by size is
// 8 / 9 = 88.89 %.
TEST_F(PiePages, CountingBySizeOnDiskRedrawsTheSharesAndThePieWithoutARescan) {
    TempFolder temp;
    temp.Folder(L"稀疏");
    temp.Folder(L"实际");
    SparseFile(temp.Path() + L"\\稀疏\\空洞.bin", 8 << 20);
    temp.File(L"实际\\数据.bin", 1 << 20);
    Run(temp.Path());
    const scan::TreeModel& model = form->Model();
    ASSERT_EQ(model.ChildCount(model.Root()), 2u);
    scan::NodeIndex sparse = model.Child(model.Root(), 0);
    // The two children may come in either order. If the first is not the sparse folder, the next
    // index is taken as the other child.
    if (model.Name(sparse) != u"稀疏") ++sparse;
    // If the scratch drive stores the file's bytes, the comparison by size on disk would mean
    // nothing, so the test stops here.
    ASSERT_LT(static_cast<uint64_t>(model.SizeOnDisk(sparse)), 1u << 20)
        << "the scratch drive keeps holes";
    // The node count before the switch, to show later that nothing was scanned again.
    const uint64_t scanned = model.Count();
    const std::wstring bytes = form->vtsGetText(sparse, scan::GridColumn::Bytes);
    ShowPage(app::TFormSpandle::TabPie);
    EXPECT_EQ(form->vtsGetText(sparse, scan::GridColumn::FolderShare), L"88.89%");
    ASSERT_EQ(Pie().Count(), 2u);
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"pie-page-by-size").empty());

    // Counting by size on disk changes only the shares and the pie. The Bytes column and the model
    // stay as they were.
    form->CBOnDisk.PerformClick();
    Pump();
    EXPECT_TRUE(form->FCountOnDisk);
    EXPECT_EQ(form->vtsGetText(sparse, scan::GridColumn::FolderShare), L"0.00%");
    EXPECT_EQ(form->vtsGetText(sparse, scan::GridColumn::Bytes), bytes)
        << "the size columns still show the size";
    // The pie then holds a single slice, the real folder's.
    ASSERT_EQ(Pie().Count(), 1u) << "the sparse folder is below 5 % on disk";
    EXPECT_EQ(Pie().Slice(0).label.substr(0, 2), L"实际");
    EXPECT_EQ(model.Count(), scanned) << "nothing was rescanned";
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"pie-page-by-size-on-disk").empty());

    // Switching back is checked without Pump, so the shares and the pie are redrawn within the
    // click itself.
    form->CBOnDisk.PerformClick();
    EXPECT_EQ(form->vtsGetText(sparse, scan::GridColumn::FolderShare), L"88.89%");
    EXPECT_EQ(Pie().Count(), 2u);
}

}  // namespace
