// Keeping an analysis: saving it as a scan file (.spandle), opening one (or a disk image,
// FormImage.cpp) instead of scanning, and comparing the analysis on screen with a scan file of the
// same folder.
//
// An opened file is read in full into a model of its own first; only then does it replace
// the analysis on screen, so a damaged file never leaves a half tree behind.
#include "app/FormSpandle.h"
#include "app/ScanFiles.h"
#include "platform/Services.h"
#include "platform/Win32Owners.h"
#include "scan/keep/ScanComparison.h"
#include "scan/model/Utf16.h"
#include "views/GridText.h"
#include "views/ImageSummaries.h"
#include "views/KeepTexts.h"
#include "views/LocalDrives.h"

namespace app {
namespace {

// Drives under 此电脑 are matched by letter: a label changed since the scan file was kept is
// still the same drive. Every other row is matched by its name.
std::shared_ptr<const scan::ScanComparison> Compare(const scan::TreeModel& current,
                                                    const scan::TreeModel& baseline) {
    scan::ScanComparison::RootChildKey byLetter;
    if (views::IsAllDrives(current) && views::IsAllDrives(baseline)) {
        byLetter = [](const scan::TreeModel& model, scan::NodeIndex row) {
            return scan::ToUtf16(views::DriveOfRow(model, row));
        };
    }
    return std::make_shared<const scan::ScanComparison>(current, baseline, byLetter);
}

const platform::SaveDialogRequest kScanFileRequest{L"分析结果 (*.spandle)|*.spandle", L"spandle",
                                                   1};
// Comparing takes ncdu's exports too.
const platform::SaveDialogRequest kOpenScanRequest{
    L"分析结果 (*.spandle;*.json)|*.spandle;*.json|分析结果 (*.spandle)|*.spandle|"
    L"ncdu JSON (*.json)|*.json",
    L"spandle", 1};
// Opening takes disk images as well: any file that is no scan file is read as one.
const platform::SaveDialogRequest kOpenRequest{
    L"分析结果 (*.spandle;*.json)|*.spandle;*.json|"
    L"磁盘映像 (*.img;*.vhd;*.vhdx;*.raw;*.dd)|*.img;*.vhd;*.vhdx;*.raw;*.dd|"
    L"分析结果 (*.spandle)|*.spandle|ncdu JSON (*.json)|*.json|所有文件 (*.*)|*.*",
    L"spandle", 1};

std::wstring LocalDateText(uint64_t time) {
    const FILETIME utc{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    FILETIME local{};
    SYSTEMTIME t{};
    if (!::FileTimeToLocalFileTime(&utc, &local) || !::FileTimeToSystemTime(&local, &t)) return {};
    return views::DateText({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute});
}

uint64_t CountFoldersNotFullyRead(const scan::TreeModel& model) {
    uint64_t folders = 0;
    for (scan::NodeIndex n = 0; n < model.Count(); ++n)
        folders += model.ReadStateOf(n) != scan::ReadState::Complete;
    return folders;
}

}  // namespace

void TFormSpandle::RememberScan() {
    scanInfo_ = {std::u16string(model_.Name(model_.Root())), NowFileTime(), lastScanMethod_};
    analysisFromFile_ = false;
    analysisOfImage_ = false;
}

void TFormSpandle::BTNSaveScanClick() {
    if (RefuseWhileBusy()) return;
    if (model_.Root() == scan::kNoNode) {
        MessageBox(L"还没有分析结果可以保存，请先分析文件夹！", FMsgTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    const auto name = platform::Current().ChooseSaveFile(hwnd_, kScanFileRequest);
    if (name) SaveScanFile(*name);
}

bool TFormSpandle::SaveScanFile(const std::wstring& path) {
    const auto failure = WriteScanFile(path, model_, scanInfo_);
    if (failure) {
        MessageBox(L"无法保存分析结果。\r" + *failure, FMsgTitle, MB_OK | MB_ICONERROR);
        return false;
    }
    AppStatusBar.Panel().SetText(L"分析结果已保存到 " + path);
    return true;
}

// Reads the whole file into model; a message says why when it cannot.
bool TFormSpandle::ReadScanFileOrSay(const std::wstring& path, scan::TreeModel& model,
                                     scan::ScanInfo& info) {
    const scan::ScanFileError error = ReadScanFile(path, model, info);
    if (error == scan::ScanFileError::None) return true;
    MessageBox(L"无法打开分析结果文件：\r" + path + L"\r" + views::ScanFileErrorText(error) +
                   L"\r当前的分析结果保持不变。",
               FMsgTitle, MB_OK | MB_ICONERROR);
    return false;
}

void TFormSpandle::BTNOpenScanClick() {
    if (RefuseWhileBusy()) return;
    const auto name = platform::Current().ChooseOpenFile(hwnd_, kOpenRequest);
    if (!name) return;
    if (IsScanFileName(*name))
        OpenScanFile(*name);
    else
        OpenImageFile(*name);
}

bool TFormSpandle::OpenScanFile(const std::wstring& path) {
    if (RefuseWhileBusy()) return false;
    scan::TreeModel loaded(codePage_);
    scan::ScanInfo info;
    if (!ReadScanFileOrSay(path, loaded, info)) return false;
    ShowOpenedScan(loaded, info);
    return true;
}

// A scan file of a disk image opens as read-only as the image did: its paths are inside the
// image file, none of them a file here.
void TFormSpandle::ShowOpenedScan(scan::TreeModel& loaded, const scan::ScanInfo& info) {
    const std::wstring date = LocalDateText(info.time);
    if (!info.ofImage)
        return ShowOpenedTree(loaded, info, L"（" + date + L" 的分析结果）",
                              views::OpenedScanNote(date));
    ShowOpenedTree(loaded, info, L"（" + date + L" 的磁盘映像分析结果，只读）",
                   views::OpenedScanNote(date) + L"；磁盘映像：只读");
    analysisOfImage_ = true;
    // The drive the image file lies on is not what it held.
    SummaryPage.ShowVolumesOfImage({views::SavedImageSummary(model_, FPath, FSeparators)});
}

// A tree read whole elsewhere takes the place of the analysis on screen; the label after the
// path and the status bar's note say where it came from.
void TFormSpandle::ShowOpenedTree(scan::TreeModel& loaded, const scan::ScanInfo& info,
                                  const std::wstring& label, const std::wstring& note) {
    const platform::ScopeExit focusAfterBatch([this] { FocusAnalysis(); });
    const platform::ScopeExit batchEnds([this] { vts.EndUpdate(); });
    vts.BeginUpdate();
    vts.Clear();
    LetGoOfTree();   // before the tree changes under the pages' work
    StopWatching();  // a scan file's folder may be elsewhere now, or gone
    model_.Swap(loaded);
    scanInfo_ = info;
    analysisFromFile_ = true;
    analysisOfImage_ = false;
    FPath = scan::ToWide(info.folder);
    LabCur.SetText(FPath + label);
    FFileCount = static_cast<int32_t>(model_.Count() - 1);
    Label9.SetText(std::to_wstring(FFileCount));
    Label10.SetText(L"0");
    Label13.SetText(FMsgDone);
    foldersNotFullyRead_ = CountFoldersNotFullyRead(model_);
    // What an MFT read learns beside the tree (the metadata's size) is not kept in the file.
    lastScanMethod_ = scan::ScanMethod::Walk;
    const std::wstring notFullyRead = views::NotFullyReadText(foldersNotFullyRead_);
    AppStatusBar.SetNote(note + (notFullyRead.empty() ? L"" : L"，" + notFullyRead));
    ShowVolumeSummary(FPath);
    ShowNewTree();
}

void TFormSpandle::BTNCompareClick() {
    if (RefuseWhileBusy()) return;
    if (model_.Root() == scan::kNoNode) {
        MessageBox(L"请先分析文件夹或打开保存的结果，再与保存的结果比较！", FMsgTitle,
                   MB_OK | MB_ICONWARNING);
        return;
    }
    const auto name = platform::Current().ChooseOpenFile(hwnd_, kOpenScanRequest);
    if (name) CompareWithScanFile(*name);
}

bool TFormSpandle::CompareWithScanFile(const std::wstring& path) {
    if (RefuseWhileBusy()) return false;
    auto baseline = std::make_unique<scan::TreeModel>(codePage_);
    scan::ScanInfo info;
    if (!ReadScanFileOrSay(path, *baseline, info)) return false;
    const std::u16string_view folder = model_.Name(model_.Root());
    if (!scan::SameNameIgnoringCase(info.folder, folder)) {
        MessageBox(L"只能与同一文件夹的分析结果比较。\r当前：" + scan::ToWide(folder) +
                       L"\r所选：" + scan::ToWide(info.folder),
                   FMsgTitle, MB_OK | MB_ICONWARNING);
        return false;
    }
    ClearFound();
    comparison_ = Compare(model_, *baseline);
    model_.SetChangeKeys(&comparison_->Changes());
    baseline_ = std::move(baseline);
    baselineTime_ = info.time;
    ShowColumn(scan::GridColumn::Change, true);
    ShowComparisonNote();
    vts.SetSort({scan::GridColumn::Change, false});  // what grew most on top
    ColourTreemapBy(views::TreemapColouring::ByChange);
    return true;
}

// After an edit of the tree (a refresh, a delete, 实时) the comparison is made again.
void TFormSpandle::FollowTreeEdit(scan::NodeIndex) {
    if (!baseline_) return;
    comparison_ = Compare(model_, *baseline_);
    model_.SetChangeKeys(&comparison_->Changes());
    ShowComparisonNote();
}

void TFormSpandle::ShowComparisonNote() {
    AppStatusBar.SetNote(views::ComparisonNote(comparison_->TotalChange(),
                                               LocalDateText(baselineTime_), FSeparators));
}

void TFormSpandle::EndComparison() {
    model_.SetChangeKeys(nullptr);
    comparison_.reset();
    baseline_.reset();
    ShowColumn(scan::GridColumn::Change, false);
    if (vts.Sort().column == scan::GridColumn::Change)
        vts.SetSort({scan::GridColumn::Bytes, false});
}

std::wstring TFormSpandle::ChangeCellText(scan::NodeIndex node) const {
    if (!comparison_ || node >= comparison_->Changes().size()) return {};
    return views::ChangeText(comparison_->Change(node), comparison_->IsNew(node), FSeparators);
}

}  // namespace app
