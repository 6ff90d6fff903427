// Analyses through the MFT in the window: a folder on an NTFS volume read through its master
// file table, the walk whenever that read fails, cancel during the read, the status bar's
// word on which way the analysis went, the volume byte source's reads, and the change journal's
// records of what changed during the read, applied after it.
//
// Wine cannot serve \\.\X: over an image (its volume devices answer reads with an error), so
// the volume is the NTFS image scripts/test makes (T:\ntfs\volume.img), opened through the
// same byte source the program opens volumes with.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/MessageTexts.h"
#include "platform/VolumeQueries.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftVolumeSource.h"
#include "shared/GatedByteSource.h"
#include "shared/UsnPages.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace {

using testing_support::FormFixture;
using testing_support::TempFolder;

const wchar_t kImage[] = L"T:\\ntfs\\volume.img";

bool HaveImage() {
    return ::GetFileAttributesW(kImage) != INVALID_FILE_ATTRIBUTES;
}

// A volume whose every read fails, as a disk that went away.
class FailingVolume final : public scan::MftByteSource {
  public:
    bool ReadAt(uint64_t, std::span<uint8_t>) override { return false; }
};

// A volume whose root is the given folder, with 40 MiB used of 100 MiB.
class RootVolume final : public platform::VolumeQueries {
  public:
    explicit RootVolume(std::wstring root) : root_(std::move(root)) {}
    std::wstring VolumeRoot(const std::wstring&) override { return root_; }
    unsigned DriveType(const std::wstring&) override { return DRIVE_FIXED; }
    std::optional<platform::ClusterGeometry> Clusters(const std::wstring&) override {
        return platform::ClusterGeometry{8, 512};
    }
    std::optional<platform::VolumeSpace> Space(const std::wstring&) override {
        return platform::VolumeSpace{60 << 20, 100 << 20};
    }

  private:
    std::wstring root_;
};

class MftRun : public FormFixture {
  protected:
    // The window reads every folder from the image, as if the folder were on its volume.
    using OpenJournal = std::function<std::unique_ptr<scan::UsnJournal>()>;
    void UseVolume(std::function<std::unique_ptr<scan::MftByteSource>()> open,
                   std::u16string folderInVolume = u"", std::wstring settingsPath = {},
                   OpenJournal journal = nullptr) {
        app::FormOptions options;
        options.settingsPath = std::move(settingsPath);
        options.openMftVolume = [open, folderInVolume, journal](const std::wstring&) {
            return std::optional<app::MftTarget>(
                app::MftTarget{open(), folderInVolume, journal ? journal() : nullptr});
        };
        CreateForm(std::move(options));
    }
    // Until the volume's answer is on the summary page.
    void WaitForSummary() {
        const DWORD start = ::GetTickCount();
        while (form->SummaryPage.Waiting() && ::GetTickCount() - start < 10000) {
            ::MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            Pump();
        }
    }
    std::wstring Note() const {
        const auto& note = form->AppStatusBar.NotePanel();
        return note.Visible() ? note.Text() : L"";
    }
    // Every entry below the root, as "path|size" lines in path order (the MFT lists a
    // folder's children in the order of their records, the walk in the file system's).
    std::wstring Listing() const {
        const auto& model = form->Model();
        std::vector<std::wstring> lines;
        for (scan::NodeIndex n = 1; n < model.Count(); ++n) {
            std::wstring path;
            for (scan::NodeIndex p = n; p != model.Root(); p = model.Parent(p))
                path.insert(0, L"\\" + scan::ToWide(model.Name(p)));
            lines.push_back(path + L"|" + std::to_wstring(model.SizeOf(n)) + L"\n");
        }
        std::sort(lines.begin(), lines.end());
        std::wstring listing;
        for (const std::wstring& line : lines) listing += line;
        return listing;
    }
    TempFolder temp;
};

TEST_F(MftRun, AFolderOnTheVolumeIsReadThroughItsMft) {
    if (!HaveImage()) GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    UseVolume([] { return std::make_unique<scan::MftVolumeSource>(kImage); });
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    EXPECT_EQ(form->LastScanMethod(), scan::ScanMethod::Mft);
    EXPECT_EQ(form->Label13.Text(), L"完成");
    const auto& model = form->Model();
    ASSERT_NE(model.Root(), scan::kNoNode);
    EXPECT_EQ(scan::ToWide(model.Name(model.Root())), temp.Path());
    EXPECT_EQ(model.SizeOf(model.Root()), 1234 + 5000 + 70000);
    EXPECT_EQ(form->Label9.Text(), std::to_wstring(model.Count() - 1));
    EXPECT_EQ(Note(), L"经MFT读取");
    EXPECT_TRUE(services.messages.empty());
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"mft-run").empty());
}

// The account of the used space names NTFS's own space when the MFT was read.
// A journal that stood at 100 when the read began and at 200 after it; what it recorded in
// between is given, as made in the analysed folder.
std::unique_ptr<testing_support::RecordedJournal> JournalOfTheRead(
    const std::wstring& folder, const std::vector<testing_support::RecordedUsn>& records) {
    auto journal = std::make_unique<testing_support::RecordedJournal>();
    journal->firstPosition = scan::UsnPosition{3, 100, 0};
    journal->position = scan::UsnPosition{3, 200, 0};
    journal->pages[100] = testing_support::UsnPageBytes(200, records);
    journal->folders[5] = scan::ToUtf16(folder);
    return journal;
}

// A file made while the MFT was read is not in what the read found, but the journal names it:
// the folder is read again after the read, so the tree shows it as the disk now is (the image's
// files, which the folder on disk never held, go).
TEST_F(MftRun, WhatTheJournalRecordedDuringTheReadIsAppliedAfterIt) {
    if (!HaveImage()) GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    UseVolume([] { return std::make_unique<scan::MftVolumeSource>(kImage); }, u"", {},
              [this] {
                  return JournalOfTheRead(
                      temp.Path(), {{2, 77, 5, 150, scan::kUsnReasonFileCreate, u"during.bin"}});
              });
    temp.File(L"during.bin", 3000);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    EXPECT_EQ(form->LastScanMethod(), scan::ScanMethod::Mft);
    const auto& model = form->Model();
    for (int i = 0; i < 500 && (form->RunInProgress() || model.SizeOf(model.Root()) != 3000); ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    EXPECT_EQ(Listing(), L"\\during.bin|3000\n");
    EXPECT_TRUE(form->AppStatusBar.LivePanel().Text().starts_with(app::texts::kLive));
    EXPECT_EQ(form->AppStatusBar.LivePanel().Text().find(app::texts::kLiveWithoutJournal),
              std::wstring::npos);
    EXPECT_TRUE(services.messages.empty());
}

// The journal is read off the window's thread: the run ends and the window answers while the
// journal's page is still held back; once it comes, its change is applied.
TEST_F(MftRun, TheJournalIsReadWhileTheWindowGoesOn) {
    if (!HaveImage()) GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    testing_support::Gate pageGate;
    std::atomic<bool> gaveUpWaiting{false};
    UseVolume([] { return std::make_unique<scan::MftVolumeSource>(kImage); }, u"", {},
              [&] {
                  auto journal = JournalOfTheRead(
                      temp.Path(), {{2, 77, 5, 150, scan::kUsnReasonFileCreate, u"during.bin"}});
                  journal->pageGate = &pageGate;
                  journal->gaveUpWaiting = &gaveUpWaiting;
                  return journal;
              });
    temp.File(L"during.bin", 3000);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    for (int i = 0; i < 500 && form->RunInProgress(); ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    ASSERT_TRUE(pageGate.WaitUntilEntered());
    EXPECT_FALSE(gaveUpWaiting) << "the window waited for the journal";
    pageGate.Open();
    const auto& model = form->Model();
    for (int i = 0; i < 500 && model.SizeOf(model.Root()) != 3000; ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    EXPECT_EQ(Listing(), L"\\during.bin|3000\n");
}

// More folders in the journal than are read one by one: their top-level branches are read (here
// new to the tree, so the folder itself), and the status bar says so.
TEST_F(MftRun, ManyFoldersInTheJournalAreReadByTheirBranches) {
    if (!HaveImage()) GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    std::vector<testing_support::RecordedUsn> records;
    std::map<uint64_t, std::wstring> folders;
    temp.Folder(L"甲");
    temp.Folder(L"乙");
    for (uint64_t n = 0; n < 2 * 160; ++n) {
        const std::wstring folder =
            std::wstring(n % 2 ? L"甲" : L"乙") + L"\\" + std::to_wstring(n);
        temp.Folder(folder);
        temp.File(folder + L"\\f.bin", 10);
        folders[100 + n] = temp.Path() + L"\\" + folder;
        records.push_back({2, 1000 + n, 100 + n, 150, scan::kUsnReasonFileCreate, u"f.bin"});
    }
    UseVolume([] { return std::make_unique<scan::MftVolumeSource>(kImage); }, u"", {},
              [&] {
                  auto journal = JournalOfTheRead(temp.Path(), records);
                  for (const auto& [id, path] : folders) journal->folders[id] = scan::ToUtf16(path);
                  return journal;
              });
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    const auto& model = form->Model();
    const auto root = model.Root();
    for (int i = 0; i < 1000 && (form->RunInProgress() || model.SizeOf(root) != 3200); ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    EXPECT_EQ(model.SizeOf(root), 320 * 10);
    EXPECT_EQ(model.ChildCount(root), 2u);
    EXPECT_EQ(form->AppStatusBar.Panel().Text(), app::texts::kLiveBroad);
}

// A volume that keeps no journal (or one replaced during the read): the watch alone follows the
// folder, and the status bar says so; the tree is what the read found.
TEST_F(MftRun, AJournalThatCannotBeReadLeavesTheWatchAloneAndSaysSo) {
    if (!HaveImage()) GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    UseVolume([] { return std::make_unique<scan::MftVolumeSource>(kImage); }, u"", {},
              [] {
                  auto journal = std::make_unique<testing_support::RecordedJournal>();
                  journal->firstPosition = scan::UsnPosition{3, 100, 0};
                  journal->position = scan::UsnPosition{4, 200, 0};  // made anew meanwhile
                  return journal;
              });
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    const std::wstring alone = std::wstring(app::texts::kLive) + app::texts::kLiveWithoutJournal;
    for (int i = 0; i < 500 && form->AppStatusBar.LivePanel().Text() != alone; ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    EXPECT_EQ(form->LastScanMethod(), scan::ScanMethod::Mft);
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 1234 + 5000 + 70000);
    EXPECT_EQ(form->AppStatusBar.LivePanel().Text(),
              std::wstring(app::texts::kLive) + app::texts::kLiveWithoutJournal);
    EXPECT_EQ(form->AppStatusBar.Panel().Text(), app::texts::kJournalUnreadable);
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"mft-run-no-journal").empty());
}

TEST_F(MftRun, TheSummaryOfAVolumeRootNamesTheMetadata) {
    if (!HaveImage()) GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    platform::ReplaceVolumes(std::make_shared<RootVolume>(temp.Path() + L"\\"));
    const struct RestoreVolumes {
        ~RestoreVolumes() { platform::ReplaceVolumes(nullptr); }
    } restore;
    UseVolume([] { return std::make_unique<scan::MftVolumeSource>(kImage); });
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    ASSERT_EQ(form->LastScanMethod(), scan::ScanMethod::Mft);
    WaitForSummary();
    auto& page = form->SummaryPage;
    EXPECT_TRUE(page.AccountBox.Visible());
    EXPECT_EQ(page.labFoundv.Text(), L"84KB");  // 4 KiB, 8 KiB and 72 KiB of clusters
    EXPECT_NE(page.labMetadatav.Text(), L"未读取MFT，无从得知");
    EXPECT_NE(page.labMetadatav.Text(), L"0Byte");
    EXPECT_EQ(page.labUnreadv.Text(), L"无");
    const widgets::PieModel& pie = page.Chart1.Model();
    ASSERT_EQ(pie.Count(), 4u);
    EXPECT_EQ(pie.Slice(0).value, 84.0 * 1024);
    EXPECT_EQ(pie.Slice(1).colour, RGB(255, 160, 0));
    EXPECT_EQ(pie.Slice(2).colour, RGB(160, 160, 160));
    EXPECT_EQ(pie.Slice(0).value + pie.Slice(1).value + pie.Slice(2).value, 40.0 * (1 << 20));
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabSummary);
    Pump();
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"mft-summary-page").empty());
}

// What the exclusions leave out is known on disk here: the account gives it its own line.
TEST_F(MftRun, TheExclusionsLeaveOutWhatTheyNameAndTheSummaryCountsIt) {
    if (!HaveImage()) GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    platform::ReplaceVolumes(std::make_shared<RootVolume>(temp.Path() + L"\\"));
    const struct RestoreVolumes {
        ~RestoreVolumes() { platform::ReplaceVolumes(nullptr); }
    } restore;
    const std::wstring settings = FreshSettingsPath();
    testing_support::WriteWholeFile(settings, "[Exclude]\r\nE1=sub\r\n");
    UseVolume([] { return std::make_unique<scan::MftVolumeSource>(kImage); }, u"", settings);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    ASSERT_EQ(form->LastScanMethod(), scan::ScanMethod::Mft);
    EXPECT_EQ(Listing(),
              L"\\a.bin|5000\n\\sub|0\n\\中文目录\\文件名.txt|1234\n\\中文目录|1234\n"
              L"\\空文件夹|0\n");
    const auto& model = form->Model();
    const scan::NodeIndex sub = NodeNamed(L"sub");
    ASSERT_NE(sub, scan::kNoNode);
    EXPECT_TRUE(model.HasFlag(sub, scan::kNodeExcluded));
    EXPECT_EQ(form->vtsGetMark(sub).word, L"已排除");
    WaitForSummary();
    auto& page = form->SummaryPage;
    EXPECT_EQ(page.labFoundv.Text(), L"12KB");
    EXPECT_EQ(page.labExcludedv.Text(), L"72KB");  // b.bin's 70000 bytes in 4 KiB clusters
    const widgets::PieModel& pie = page.Chart1.Model();
    ASSERT_EQ(pie.Count(), 5u);
    EXPECT_EQ(pie.Slice(2).value, 72.0 * 1024);
    EXPECT_EQ(pie.Slice(2).colour, RGB(0, 170, 170));
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabSummary);
    Pump();
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"mft-excluded-summary").empty());
}

TEST_F(MftRun, ASubfolderIsItsSubtreeOnly) {
    if (!HaveImage()) GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    UseVolume([] { return std::make_unique<scan::MftVolumeSource>(kImage); }, u"sub");
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    EXPECT_EQ(form->LastScanMethod(), scan::ScanMethod::Mft);
    EXPECT_EQ(Listing(), L"\\b.bin|70000\n\\deeper\\零.txt|0\n\\deeper|0\n");
}

// Whatever the MFT read cannot do ends in the walk of the folder itself, without a message.
TEST_F(MftRun, AFailedReadIsWalkedInstead) {
    temp.File(L"a.bin", 1000);
    temp.Folder(L"sub");
    temp.File(L"sub\\b.bin", 700);
    const bool image = HaveImage();
    struct Case {
        const char* what;
        std::function<std::unique_ptr<scan::MftByteSource>()> open;
        std::u16string folder;
    };
    const Case cases[] = {
        {"a volume whose reads fail", [] { return std::make_unique<FailingVolume>(); }, u""},
        {"a folder the volume does not hold",
         [image]() -> std::unique_ptr<scan::MftByteSource> {
             if (image) return std::make_unique<scan::MftVolumeSource>(kImage);
             return std::make_unique<FailingVolume>();
         },
         u"no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseVolume(c.open, c.folder);
        form->FPath = temp.Path();
        form->BTNRun.PerformClick();
        EXPECT_EQ(form->LastScanMethod(), scan::ScanMethod::Walk);
        EXPECT_EQ(Listing(), L"\\a.bin|1000\n\\sub\\b.bin|700\n\\sub|700\n");
        EXPECT_EQ(form->Label9.Text(), L"3");
        EXPECT_EQ(Note(), L"逐个文件夹扫描");
        EXPECT_EQ(form->Label13.Text(), L"完成");
        EXPECT_TRUE(services.messages.empty());
    }
}

// Without a seam the program finds the folder's own volume; Wine's volumes open but refuse
// to be read, so the scratch drive is walked.
TEST_F(MftRun, TheScratchDriveIsWalkedUnderWine) {
    temp.File(L"a.bin", 10);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    EXPECT_EQ(form->LastScanMethod(), scan::ScanMethod::Walk);
    EXPECT_EQ(Listing(), L"\\a.bin|10\n");
    EXPECT_EQ(Note(), L"逐个文件夹扫描");
}

TEST_F(MftRun, CancelDuringTheReadShowsTheRootAsCancelled) {
    if (!HaveImage()) GTEST_SKIP() << "no NTFS image (scripts/test makes it with ntfs-3g)";
    scan::MftVolumeSource image(kImage);
    testing_support::GatedByteSource gate(image);
    UseVolume([&gate] { return std::make_unique<testing_support::BorrowedByteSource>(gate); });
    form->FPath = temp.Path();
    // Cancel is clicked once the read waits at the gate; then the gate opens.
    HWND cancel = form->BTNCancel.Handle();
    bool clicked = false;
    std::thread user([&] {
        clicked = gate.WaitUntilEntered();
        if (clicked) ::SendMessageW(cancel, BM_CLICK, 0, 0);
        gate.Open();
    });
    form->BTNRun.PerformClick();
    user.join();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(form->LastScanMethod(), scan::ScanMethod::Mft);
    EXPECT_EQ(form->Label13.Text(), L"取消");
    const auto& model = form->Model();
    ASSERT_EQ(model.Count(), 1u);
    EXPECT_EQ(model.ReadStateOf(model.Root()), scan::ReadState::Cancelled);
    EXPECT_EQ(Note(), L"经MFT读取，1个文件夹未完整读取");
}

uint8_t PatternAt(uint64_t offset) {
    return static_cast<uint8_t>(offset * 7 + (offset >> 13));
}

// Reads of any offset and length come out right though the device reads in aligned windows.
TEST(MftVolumeSource, ReadsAnyRangeThroughAlignedWindows) {
    TempFolder temp;
    const std::wstring path = temp.Path() + L"\\volume.bin";
    const uint64_t size = (uint64_t{9} << 20) + 123;
    {
        std::vector<uint8_t> bytes(size);
        for (uint64_t i = 0; i < size; ++i) bytes[i] = PatternAt(i);
        HANDLE file =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
        ::CloseHandle(file);
        ASSERT_EQ(written, size);
    }
    scan::MftVolumeSource source(path);
    ASSERT_TRUE(source.IsOpen());
    struct Range {
        uint64_t offset, length;
    };
    const Range ranges[] = {{0, 512},       {1, 3},       {4095, 2}, {(4 << 20) - 10, 20},
                            {100, 9 << 20}, {size - 5, 5}};
    for (const Range r : ranges) {
        SCOPED_TRACE(testing::Message() << r.offset << "+" << r.length);
        std::vector<uint8_t> got(r.length);
        ASSERT_TRUE(source.ReadAt(r.offset, got));
        uint64_t wrong = 0;
        for (uint64_t i = 0; i < r.length; ++i) wrong += got[i] != PatternAt(r.offset + i);
        EXPECT_EQ(wrong, 0u);
    }
    std::vector<uint8_t> beyond(6);
    EXPECT_FALSE(source.ReadAt(size - 5, beyond));
    EXPECT_FALSE(source.ReadAt(size + 100, std::span(beyond).first(1)));
    scan::MftVolumeSource missing(temp.Path() + L"\\nothing.bin");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.ReadAt(0, beyond));
}

}  // namespace
