// Disk images through the window (made by scripts/test with sgdisk and qemu-img): 打开结果's
// 磁盘映像 type and a drop open a whole disk, in a VHDX or raw, as a folder per partition;
// nothing in it can be changed or handed to the shell; a damaged image says why and leaves
// the analysis on screen alone.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "commands/ContextMenu.h"
#include "support/DropFiles.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace {

using testing_support::FormFixture;
using testing_support::SaveScreenshot;
using testing_support::TempFolder;

const std::wstring kVhdx = L"T:\\ntfs\\disk.vhdx";
const std::wstring kRaw = L"T:\\ntfs\\disk.img";

class DiskImages : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        if (!testing_support::PathExists(kVhdx))
            GTEST_SKIP() << "no disk images (scripts/test makes them with sgdisk and qemu-img)";
    }
    scan::NodeIndex ChildNamed(scan::NodeIndex folder, std::u16string_view name) const {
        const auto& model = form->Model();
        for (uint32_t i = 0; i < model.ChildCount(folder); ++i)
            if (model.Name(model.Child(folder, i)) == name) return model.Child(folder, i);
        return scan::kNoNode;
    }
    scan::NodeIndex Partition(int number) const {
        return ChildNamed(
            form->Model().Root(),
            number == 3 ? u"分区 3 (不支持的文件系统, 2.0MB)"
                        : (number == 1 ? u"分区 1 (NTFS, 16.0MB)" : u"分区 2 (NTFS, 16.0MB)"));
    }

    // The file commands greyed and doing nothing on a file of the first partition: the menu's,
    // Del and F5; nothing is deleted, read again or handed to the shell.
    void ExpectNothingChangeable() {
        const scan::NodeIndex file = ChildNamed(Partition(1), u"a.bin");
        ASSERT_NE(file, scan::kNoNode);
        form->FocusRow(file);
        HMENU menu = form->vtsGetPopupMenu(file, scan::GridColumn::Name, {});
        ASSERT_NE(menu, nullptr);
        for (const UINT command : {commands::kNRM, commands::kNOpen, commands::kNSerch,
                                   commands::kNProperty, commands::kNRefresh, commands::kNRecycle})
            EXPECT_TRUE(::GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) << command;
        EXPECT_FALSE(::GetMenuState(menu, commands::kNExp, MF_BYCOMMAND) & MF_GRAYED);
        const uint32_t count = form->Model().Count();
        for (const UINT command : {commands::kNRecycle, commands::kNRefresh, commands::kNOpen})
            form->PmTreeCommand(command);
        for (const WPARAM key : {WPARAM{VK_DELETE}, WPARAM{VK_F5}})
            EXPECT_TRUE(form->EntryKeyCommand(key, file));
        EXPECT_TRUE(services.messages.empty());
        EXPECT_TRUE(services.shellCalls.empty());
        EXPECT_EQ(form->Model().Count(), count);
    }

    TempFolder temp;
};

TEST_F(DiskImages, AVirtualDiskOpensAsAFolderPerPartition) {
    services.openAnswers = {kVhdx};
    form->BTNOpenScan.PerformClick();
    ASSERT_EQ(services.openRequests.size(), 1u);
    EXPECT_NE(services.openRequests[0].filter.find(L"磁盘映像"), std::wstring::npos);
    ASSERT_TRUE(services.messages.empty()) << services.messages[0].text;
    const auto& model = form->Model();
    EXPECT_EQ(model.Name(model.Root()), u"T:\\ntfs\\disk.vhdx");
    EXPECT_EQ(form->LabCur.Text(), kVhdx + L"（磁盘映像，只读）");
    EXPECT_EQ(model.ChildCount(model.Root()), 3u);
    const scan::NodeIndex first = Partition(1);
    ASSERT_NE(first, scan::kNoNode);
    ASSERT_NE(Partition(2), scan::kNoNode);
    ASSERT_NE(Partition(3), scan::kNoNode);
    EXPECT_EQ(model.SizeOf(first), 1234 + 5000 + 70000);
    EXPECT_EQ(model.ChildCount(Partition(3)), 0u);
    form->vts.SetExpanded(first, true);
    form->FocusRow(ChildNamed(first, u"sub"));
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"disk-image-opened").empty());

    // A drop opens the raw disk the same way.
    ::SendMessageW(form->Handle(), WM_DROPFILES,
                   reinterpret_cast<WPARAM>(testing_support::MakeDrop({kRaw})), 0);
    Pump();
    EXPECT_EQ(model.Name(model.Root()), u"T:\\ntfs\\disk.img");
    EXPECT_EQ(model.SizeOf(model.Root()), 2 * (1234 + 5000 + 70000));

    // So does the command line, at the first activation, with nothing scanned.
    app::FormOptions options;
    options.commandLine = L"\"" + kRaw + L"\"";
    CreateForm(std::move(options));
    Pump();
    EXPECT_TRUE(services.messages.empty()) << services.messages[0].text;
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 2 * (1234 + 5000 + 70000));
    EXPECT_EQ(form->LabCur.Text(), kRaw + L"（磁盘映像，只读）");
}

TEST_F(DiskImages, NothingInAnImageIsChangedOrHandedToTheShell) {
    ASSERT_TRUE(form->OpenImageFile(kVhdx));
    ExpectNothingChangeable();
    const uint32_t count = form->Model().Count();

    // 分析 reads the image again rather than walking a folder of that name.
    form->BTNRun.PerformClick();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(form->Model().Count(), count);
    EXPECT_EQ(form->LabCur.Text(), kVhdx + L"（磁盘映像，只读）");
}

// The summary tells what the image holds, a block per partition, from the image alone: its
// file system and size, and for NTFS the boot sector's capacity, the bitmap's used and free
// space and what the tree found.
TEST_F(DiskImages, TheSummaryShowsABlockPerVolumeOfTheImage) {
    ASSERT_TRUE(form->OpenImageFile(kVhdx));
    const auto& page = form->SummaryPage;
    EXPECT_TRUE(page.DriveBlocks.Visible());
    EXPECT_FALSE(page.GroupBox1.Visible());
    const auto& blocks = page.DriveBlocks.Blocks();
    ASSERT_EQ(blocks.size(), 3u);
    const auto value = [&](size_t block, const std::wstring& caption) {
        for (const auto& row : blocks[block].rows)
            if (row.caption == caption) return row.value;
        return std::wstring(L"(none)");
    };
    EXPECT_EQ(blocks[0].title, L"分区 1 (NTFS, 16.0MB)");
    EXPECT_EQ(value(0, L"文件系统："), L"NTFS");
    EXPECT_EQ(value(0, L"大小："), L"16.0MB");
    EXPECT_EQ(value(0, L"容量："), L"16.0MB");
    EXPECT_EQ(value(0, L"簇大小："), L"4,096 Bytes");
    EXPECT_NE(value(0, L"文件和文件夹："), L"(none)");
    EXPECT_NE(value(0, L"已用空间："), L"(none)") << "from the volume's bitmap";
    EXPECT_NE(value(0, L"可用空间："), L"(none)");
    EXPECT_EQ(blocks[0].bar.size(), 3u) << "found, the rest of the used space, free";
    EXPECT_EQ(blocks[2].title, L"分区 3 (不支持的文件系统, 2.0MB)");
    EXPECT_EQ(value(2, L"文件系统："), L"不支持的文件系统");
    EXPECT_EQ(value(2, L"容量："), L"(none)");
    EXPECT_TRUE(blocks[2].bar.empty());
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabSummary);
    Pump();
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"disk-image-summary").empty());

    // A bare volume is one block, named after the file.
    ASSERT_TRUE(form->OpenImageFile(L"T:\\ntfs\\volume.img"));
    ASSERT_EQ(page.DriveBlocks.Blocks().size(), 1u);
    EXPECT_EQ(page.DriveBlocks.Blocks()[0].title, L"volume.img");
    // Another analysis brings the volume's own boxes back.
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    EXPECT_FALSE(page.DriveBlocks.Visible());
}

// A scan file of an image opens as read-only as the image: its paths are inside the image file.
TEST_F(DiskImages, AScanFileOfAnImageReopensReadOnly) {
    ASSERT_TRUE(form->OpenImageFile(kVhdx));
    const std::wstring kept = temp.Path() + L"\\disk.spandle";
    ASSERT_TRUE(form->SaveScanFile(kept));
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();  // a folder on disk in between
    ASSERT_TRUE(form->OpenScanFile(kept));
    EXPECT_NE(form->LabCur.Text().find(L"磁盘映像分析结果，只读"), std::wstring::npos);
    ExpectNothingChangeable();
    // The summary is of the image, not of the drive the scan file or the folder lie on.
    const auto& blocks = form->SummaryPage.DriveBlocks.Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].title, kVhdx);
    EXPECT_FALSE(form->SummaryPage.GroupBox1.Visible());
}

TEST_F(DiskImages, ADamagedImageSaysWhyAndLeavesTheAnalysisAlone) {
    ASSERT_TRUE(form->OpenImageFile(kRaw));
    const uint32_t count = form->Model().Count();
    const std::wstring files = form->Label9.Text(), status = form->Label13.Text();
    const std::wstring damaged = temp.Path() + L"\\damaged.vhd";
    ASSERT_TRUE(::CopyFileW(L"T:\\ntfs\\disk.vhd", damaged.c_str(), FALSE));
    {
        std::fstream bytes(std::filesystem::path(damaged),
                           std::ios::binary | std::ios::in | std::ios::out);
        bytes.seekp(-512 + 24, std::ios::end);
        bytes.write("\x01\x02", 2);
    }
    services.openAnswers = {damaged};
    form->BTNOpenScan.PerformClick();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(
        services.messages[0].text,
        L"无法打开映像：\r" + damaged +
            L"\rVHD 映像已损坏（文件尾或动态磁盘头的校验和不符）。\r当前的分析结果保持不变。");
    EXPECT_EQ(form->Model().Count(), count);
    EXPECT_EQ(form->LabCur.Text(), kRaw + L"（磁盘映像，只读）");
    EXPECT_EQ(form->Label9.Text(), files);
    EXPECT_EQ(form->Label13.Text(), status);
}

}  // namespace
