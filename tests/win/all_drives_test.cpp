// 所有磁盘 in the window: every fixed drive under 此电脑, each read its own way (the MFT where the
// volume opens, the walk otherwise), a drive that cannot be read kept as a marked row, the
// paths and commands of the rows, the summary's block per drive, and a scan file of it all.
//
// The drives are the tests' own: T: (the scratch folder), U: (this build) and W:, which the
// prefix does not map, offered as fixed; V: offered as removable, so left out.
#include <windows.h>

#include <memory>
#include <optional>

#include "commands/ContextMenu.h"
#include "platform/VolumeQueries.h"
#include "scan/keep/ScanComparison.h"
#include "scan/model/TreeEdit.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftVolumeSource.h"
#include "scan/walk/Win32DirectoryReader.h"
#include "shared/GatedReader.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"
#include "views/GridText.h"

namespace {

using scan::NodeIndex;
using testing_support::FormFixture;
using testing_support::TempFolder;

const wchar_t kImage[] = L"T:\\ntfs\\volume.img";

class TestDrives final : public platform::VolumeQueries {
  public:
    std::wstring VolumeRoot(const std::wstring& path) override { return path.substr(0, 3); }
    unsigned DriveType(const std::wstring& root) override {
        return root[0] == L'V' ? DRIVE_REMOVABLE : DRIVE_FIXED;
    }
    std::optional<platform::ClusterGeometry> Clusters(const std::wstring& root) override {
        if (root[0] == L'W') return std::nullopt;
        return platform::ClusterGeometry{8, 512};
    }
    std::optional<platform::VolumeSpace> Space(const std::wstring& root) override {
        return platform::VolumeSpace{static_cast<uint64_t>(root[0] - L'S') << 30, 8ull << 30};
    }
    uint32_t LogicalDrives() override {
        return 1u << (L'T' - L'A') | 1u << (L'U' - L'A') | 1u << (L'V' - L'A') |
               1u << (L'W' - L'A');
    }
    std::optional<platform::VolumeName> Name(const std::wstring& root) override {
        if (root[0] == L'T') return platform::VolumeName{L"测试", L"NTFS"};
        if (root[0] == L'U') return platform::VolumeName{uLabel, L"NTFS"};
        return std::nullopt;
    }
    std::vector<uint32_t> DiskNumbers(const std::wstring& root) override {
        return {static_cast<uint32_t>(root[0] - L'T')};
    }
    std::wstring uLabel;  // none: 本地磁盘 (U:)
};

class AllDrives : public FormFixture {
  protected:
    void SetUp() override {
        platform::ReplaceVolumes(drives);
        FormFixture::SetUp();
    }
    void TearDown() override { platform::ReplaceVolumes(nullptr); }
    // T: is read through the MFT of the tests' NTFS image when there is one.
    void ReadTThroughImage() {
        app::FormOptions options;
        options.openMftVolume = [](const std::wstring& root) -> std::optional<app::MftTarget> {
            if (root != L"T:\\") return std::nullopt;
            return app::MftTarget{std::make_unique<scan::MftVolumeSource>(kImage), u"", nullptr};
        };
        CreateForm(std::move(options));
    }
    NodeIndex Row(uint32_t i) const { return form->Model().Child(form->Model().Root(), i); }
    std::wstring Note() const {
        const auto& note = form->AppStatusBar.NotePanel();
        return note.Visible() ? note.Text() : L"";
    }
    void WaitForSummary() {
        const DWORD start = ::GetTickCount();
        while (form->SummaryPage.Waiting() && ::GetTickCount() - start < 10000) {
            ::MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            Pump();
        }
    }
    const std::shared_ptr<TestDrives> drives = std::make_shared<TestDrives>();
    TempFolder temp;
};

TEST_F(AllDrives, OneClickReadsEveryFixedDriveUnderThisPc) {
    temp.File(L"kept.bin", 7000);
    form->BTNAllDrives.PerformClick();
    EXPECT_EQ(form->Label13.Text(), L"完成");
    EXPECT_EQ(form->LabCur.Text(), L"此电脑");
    const auto& model = form->Model();
    ASSERT_NE(model.Root(), scan::kNoNode);
    EXPECT_EQ(model.Name(model.Root()), u"此电脑");
    ASSERT_EQ(model.ChildCount(model.Root()), 3u);  // V: is removable
    EXPECT_EQ(model.Name(Row(0)), u"测试 (T:)");
    EXPECT_EQ(model.Name(Row(1)), u"本地磁盘 (U:)");
    EXPECT_EQ(model.Name(Row(2)), u"本地磁盘 (W:)");
    EXPECT_EQ(model.SizeOf(model.Root()), model.SizeOf(Row(0)) + model.SizeOf(Row(1)));
    EXPECT_GT(model.SizeOf(Row(1)), 0);
    // Paths are the drives' own.
    EXPECT_EQ(form->NodePath(Row(0)), L"T:\\");
    const NodeIndex kept = RowOfPath(temp.Path() + L"\\kept.bin\\");
    ASSERT_NE(kept, scan::kNoNode);
    EXPECT_EQ(model.SizeOf(kept), 7000);
    // W: is not there: its row stays, marked, and the status bar says why.
    EXPECT_EQ(model.ReadStateOf(Row(2)), scan::ReadState::Unreadable);
    EXPECT_EQ(form->vtsGetNote(Row(2)), L"无法读取");
    EXPECT_NE(Note().find(L"无法读取的磁盘：W: "), std::wstring::npos) << Note();
    EXPECT_TRUE(services.messages.empty());
}

// A drive the exclusions name, by its root or by the drive alone, is left out as the walk leaves
// out a folder: its row listed, empty, marked 已排除, and not read; the other drives are read.
TEST_F(AllDrives, ADriveTheExclusionsNameIsListedExcludedAndNotRead) {
    temp.File(L"kept.bin", 7000);
    for (const std::u16string item : {u"u:", u"U:\\"}) {
        SCOPED_TRACE(testing_support::Utf8(scan::ToWide(item)));
        form->FExclusions = {item};
        form->BTNAllDrives.PerformClick();
        const auto& model = form->Model();
        ASSERT_EQ(model.ChildCount(model.Root()), 3u);
        const NodeIndex u = Row(1);
        EXPECT_EQ(model.Name(u), u"本地磁盘 (U:)");
        EXPECT_TRUE(model.HasFlag(u, scan::kNodeExcluded));
        EXPECT_EQ(model.ChildCount(u), 0u);
        EXPECT_EQ(model.SizeOf(u), 0);
        EXPECT_NE(model.ReadStateOf(u), scan::ReadState::Unreadable);
        EXPECT_EQ(form->vtsGetMark(u).word, L"已排除");
        EXPECT_FALSE(model.HasFlag(Row(0), scan::kNodeExcluded));
        EXPECT_NE(RowOfPath(temp.Path() + L"\\kept.bin\\"), scan::kNoNode);
        EXPECT_TRUE(services.messages.empty());
    }
}

// While the drives are read the status bar tells where: the folder a walk enters, as the
// analysis of one folder does, and the count of entries so far.
TEST_F(AllDrives, TheStatusBarShowsWhereTheDrivesAreReadWhileTheyAreRead) {
    temp.Folder(L"slow");
    temp.File(L"slow\\one.bin", 10);
    const scan::Win32DirectoryReader files;
    testing_support::GatedReader reader(files, scan::ToUtf16(temp.Path() + L"\\slow\\"));
    UseReader(reader, 1);         // one worker, which waits at slow
    form->FExclusions = {u"U:"};  // only T: is walked (W: has nothing)
    std::wstring shown, count;
    testing_support::WhileGated watcher(reader, [&] {
        // The window shows progress ten times a second: a few of its turns at most.
        for (int turn = 0; turn < 100 && shown.find(L"slow") == std::wstring::npos; ++turn) {
            ::Sleep(50);
            shown = form->AppStatusBar.Panel().Text();
        }
        count = form->Label9.Text();
    });
    form->BTNAllDrives.PerformClick();
    ASSERT_TRUE(watcher.Join());
    EXPECT_EQ(shown, L"正在读取：" + temp.Path() + L"\\slow\\");
    EXPECT_GT(_wtoi(count.c_str()), 0) << testing_support::Utf8(count);
    EXPECT_EQ(form->AppStatusBar.Panel().Text().find(L"正在读取"), std::wstring::npos);
}

TEST_F(AllDrives, ThisPcIsNoFolderCommandsOnDiskAreNotOfferedForIt) {
    form->BTNAllDrives.PerformClick();
    const NodeIndex root = form->Model().Root();
    ASSERT_NE(root, scan::kNoNode);
    for (const UINT command : {commands::kNRM, commands::kNOpen, commands::kNProperty,
                               commands::kNRefresh, commands::kNRecycle}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(form->EntryCommand(command, root));
    }
    EXPECT_TRUE(services.shellCalls.empty());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(form->Model().Root(), root);  // nothing read again, nothing deleted
    // A drive's row is its root: Explorer opens it.
    EXPECT_TRUE(form->EntryCommand(commands::kNRM, Row(0)));
    ASSERT_EQ(services.shellCalls.size(), 1u);
    EXPECT_NE(services.shellCalls[0].file.find(L"T:\\"), std::wstring::npos);
}

TEST_F(AllDrives, TheSummaryShowsABlockPerDrive) {
    if (::GetFileAttributesW(kImage) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    ReadTThroughImage();
    form->BTNAllDrives.PerformClick();
    EXPECT_EQ(form->LastScanMethod(), scan::ScanMethod::Mft);
    WaitForSummary();
    const auto& blocks = form->SummaryPage.DriveBlocks.Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].title, L"测试 (T:)");
    EXPECT_TRUE(form->SummaryPage.DriveBlocks.Visible());
    EXPECT_FALSE(form->SummaryPage.GroupBox1.Visible());
    const auto value = [&](size_t block, const std::wstring& caption) {
        for (const auto& row : blocks[block].rows) {
            if (row.caption == caption) return row.value;
        }
        return std::wstring(L"(none)");
    };
    EXPECT_EQ(value(0, L"文件系统："), L"NTFS");
    EXPECT_EQ(value(0, L"容量："), L"8.0GB");
    EXPECT_EQ(value(0, L"已用空间："), L"7.0GB");
    EXPECT_NE(value(0, L"NTFS元数据："), L"(none)");  // T: was read through its MFT
    EXPECT_EQ(value(1, L"NTFS元数据："), L"未读取MFT，无从得知");
    EXPECT_EQ(value(2, L"容量："), L"");  // W: did not answer, and was not read
    EXPECT_EQ(value(2, L"文件和文件夹："), L"(none)");
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabSummary);
    Pump();
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"all-drives-summary").empty());
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabGrid);
    form->vts.SetExpanded(Row(0), true);
    Pump();
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"all-drives-grid").empty());
}

// A drive whose label changed since the scan file was kept is the same drive: compared by its
// letter, not its caption.
TEST_F(AllDrives, AComparisonMatchesADriveByItsLetterWhenItsLabelChanged) {
    drives->uLabel = L"数据";
    form->BTNAllDrives.PerformClick();
    const std::wstring file = temp.Path() + L"\\before.spandle";
    ASSERT_TRUE(form->SaveScanFile(file));
    temp.File(L"grown.bin", 5000);
    drives->uLabel = L"备份";
    form->BTNAllDrives.PerformClick();
    ASSERT_EQ(form->Model().Name(Row(1)), u"备份 (U:)");
    ASSERT_TRUE(form->CompareWithScanFile(file));
    const scan::ScanComparison& comparison = *form->Comparison();
    EXPECT_FALSE(comparison.IsNew(Row(1)));
    EXPECT_FALSE(comparison.IsNew(Row(0)));
    EXPECT_FALSE(comparison.IsNew(RowOfPath(temp.Path() + L"\\")));
    EXPECT_TRUE(comparison.IsNew(RowOfPath(temp.Path() + L"\\grown.bin\\")));
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(AllDrives, AScanFileOfEveryDriveOpensWithTheDrivesPaths) {
    temp.File(L"kept.bin", 7000);
    form->BTNAllDrives.PerformClick();
    const std::wstring file = temp.Path() + L"\\all.spandle";
    ASSERT_TRUE(form->SaveScanFile(file));
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();  // another analysis in between
    ASSERT_TRUE(form->OpenScanFile(file));
    EXPECT_EQ(form->Model().Name(form->Model().Root()), u"此电脑");
    EXPECT_EQ(form->NodePath(Row(0)), L"T:\\");
    EXPECT_NE(RowOfPath(temp.Path() + L"\\kept.bin\\"), scan::kNoNode);
}

}  // namespace
