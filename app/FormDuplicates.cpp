// The 重复文件 page: 查找重复文件 compares the analysed folder's files of at least the minimum
// size off the window's thread, with bytes and files read, elapsed and remaining time in the
// status bar, and cancels when pressed again. The groups it finds belong to the tree on screen:
// an edit of the tree keeps those still true (views::DuplicatePlaces), a new analysis or an
// opened scan file clears them.
#include <algorithm>
#include <chrono>

#include "app/ElapsedText.h"
#include "app/FormFont.h"
#include "app/FormListOwners.h"
#include "app/FormSpandle.h"
#include "app/ListSort.h"
#include "app/MessageTexts.h"
#include "app/OutOfMemoryText.h"
#include "platform/Win32FileContents.h"
#include "platform/Wow64Redirection.h"
#include "scan/model/Utf16.h"
#include "settings/ByteCount.h"
#include "views/DuplicateList.h"
#include "views/GridText.h"
#include "widgets/Dpi.h"

namespace app {

using views::DuplicateColumn;
using widgets::RowId;

namespace {

// Unscaled height of the bar above the grid. CreateDuplicatesPage places the grid at it directly,
// with a height of 393 - 34 = 359. LayoutDuplicatesPage passes it through widgets::Scale before
// placing the grid.
constexpr int kBarHeight = 34;  // the button and the minimum above the list

}  // namespace

// One search's state. The window and the worker's lambda share it through a shared_ptr. The worker
// fills progress and result; the window reads progress for the status bar. start is taken when the
// run is made in StartDuplicateSearch, so the elapsed time counts from there.
struct TFormSpandle::DuplicateRun {
    views::DuplicateProgress progress;
    views::DuplicateResult result;
    // Sent back as the WPARAM of kDuplicatesDone, so DuplicatesDone can tell this run's end from
    // that of a run stopped or replaced since.
    uint32_t serial = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

void TFormSpandle::CreateDuplicatesPage(HWND page) {
    BTNFindDuplicates.Create(page, L"查找重复文件", widgets::ButtonGlyph::Magnifier,
                             {6, 4, 118, 26}, kFormFont);
    BTNFindDuplicates.SetHint(L"读取文件内容，找出内容相同的文件（再按一次取消）");
    // The same button starts a search and, while one runs, cancels it.
    BTNFindDuplicates.OnClick([this] { BTNFindDuplicatesClick(); });
    const widgets::Label::Style plain{kFormFont, std::nullopt, false};
    LabDuplicateMinimum.Create(page, L"最小大小：", 136, 11, plain);
    EDDuplicateMinimum.Create(page, {196, 7, 70, 20}, kFormFont, 24);
    EDDuplicateMinimum.SetText(settings::ByteCountText(FDuplicateMinimum));
    // Enter goes through the button's handler, so during a search it cancels rather than starts
    // another.
    EDDuplicateMinimum.OnEnter([this] { BTNFindDuplicatesClick(); });
    LabDuplicateHint.Create(page, L"可带单位 K、M、G，如 512K、1M、2G；更小的文件不比较", 274, 11,
                            plain);
    // The grid takes its rows from duplicateRows_ and asks duplicatesOwner_ for texts, icons,
    // sorting and commands.
    DuplicateGrid.Create(page, L"重复文件表格", {0, kBarHeight, 848, 393 - kBarHeight},
                         duplicateRows_, duplicatesOwner_);
    for (const widgets::ColumnSpec& c : views::kDuplicateColumns) DuplicateGrid.AddColumn(c);
    // The first sort is by the Wasted column, descending.
    DuplicateGrid.SetSort(SortBy(static_cast<int>(DuplicateColumn::Wasted), false));
    DuplicateGrid.SetStateImages(FIconList.Handle());
}

void TFormSpandle::LayoutDuplicatesPage() {
    const RECT page = RzPageControl1.Page(TabDuplicates).ClientRect();
    DuplicateGrid.SetPixelBounds({0, widgets::Scale(kBarHeight), page.right, page.bottom});
}

void TFormSpandle::BTNFindDuplicatesClick() {
    // A second press stops the running search and reports the cancellation instead of starting
    // again.
    if (DuplicateSearchRunning()) {
        StopDuplicateSearch();
        AppStatusBar.Panel().SetText(L"重复文件查找已取消");
        return;
    }
    StartDuplicateSearch();
}

void TFormSpandle::StartDuplicateSearch() {
    // Each refusal returns before anything changes, so the minimum is saved only once every check
    // has passed.
    if (RefuseWhileBusy()) return;
    if (model_.Root() == scan::kNoNode) {
        MessageBox(L"请先分析文件夹或打开保存的结果，再查找重复文件！", FMsgTitle,
                   MB_OK | MB_ICONWARNING);
        return;
    }
    if (analysisOfImage_) {
        MessageBox(L"映像中的文件内容无法读取，不能查找重复文件。", FMsgTitle,
                   MB_OK | MB_ICONWARNING);
        return;
    }
    // Text ParseByteCount cannot read gives nullopt, and the search is refused with the accepted
    // forms.
    const std::optional<uint64_t> minimum = settings::ParseByteCount(EDDuplicateMinimum.Text());
    if (!minimum) {
        MessageBox(L"最小大小须是字节数，可带单位 K、M 或 G（1K = 1024 字节），如 1M。", FMsgTitle,
                   MB_OK | MB_ICONWARNING);
        return;
    }
    FDuplicateMinimum = *minimum;
    SaveSetting(kDuplicateMinimumCode);
    // The worker's lambda holds its own copy of this pointer. Resetting pendingDuplicates_
    // therefore leaves a stopped worker writing into a run the window no longer reads.
    auto run = std::make_shared<DuplicateRun>();
    run->serial = ++duplicateSerial_;
    const scan::NodeIndex root = model_.Root();
    // hardware_concurrency may return 0. The clamp keeps the count within 1 to 4: 0 gives 1, 8
    // gives 4.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    // A typed 0 is passed as 1, so the query's minimum is never zero.
    const views::DuplicateQuery query{std::max<uint64_t>(*minimum, 1), threads,
                                      &platform::DisableWow64RedirectionOnThisThread};
    // The completion callback captures only the handle and the serial, not this.
    HWND window = hwnd_;
    duplicateJob_.Start(
        [this, run, root, query](const std::atomic<bool>& stop) {
            const platform::Win32FileContents files;
            run->result = views::FindDuplicates(model_, root, query, files, run->progress, &stop);
        },
        [window, serial = run->serial] { ::PostMessageW(window, kDuplicatesDone, serial, 0); });
    pendingDuplicates_ = std::move(run);
    BTNFindDuplicates.SetText(L"取消查找");
    // Shows the status at once instead of waiting for the first 1000 ms tick.
    ShowDuplicateProgress();
    ::SetTimer(hwnd_, kDuplicateTimer, 1000, nullptr);
}

void TFormSpandle::ShowDuplicateProgress() {
    // A tick that arrives after the search has ended or been stopped finds no run and changes
    // nothing.
    if (!pendingDuplicates_) return;
    const DuplicateRun& run = *pendingDuplicates_;
    // Truncated to whole seconds; 2.9 s counts as 2.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now() - run.start)
                             .count();
    const uint64_t read = run.progress.bytesRead, toRead = run.progress.bytesToRead;
    std::wstring text = views::DuplicateProgressText(read, toRead, run.progress.filesRead,
                                                     run.progress.filesToRead, FSeparators);
    text += L"，已用 " + FormatElapsed(static_cast<int32_t>(elapsed), FMsgMinutes, FMsgSeconds);
    // The remaining time is added only when RemainingSeconds gives one.
    if (const auto left = views::RemainingSeconds(read, toRead, elapsed))
        text += L"，剩余约 " + FormatElapsed(static_cast<int32_t>(*left), FMsgMinutes, FMsgSeconds);
    AppStatusBar.Panel().SetText(text);
}

// A search stopped or replaced meanwhile has posted its end too: only the running one's counts.
void TFormSpandle::DuplicatesDone(WPARAM serial) {
    if (!pendingDuplicates_ || pendingDuplicates_->serial != serial) return;
    // Joined before the worker's result is read.
    duplicateJob_.Join();
    // Taken out before StopDuplicateSearch resets pendingDuplicates_, which would otherwise drop
    // the result.
    const std::shared_ptr<DuplicateRun> run = std::move(pendingDuplicates_);
    StopDuplicateSearch();
    // Out of memory skips ShowDuplicates, so the earlier groups stay on screen.
    if (duplicateJob_.OutOfMemory()) {
        MessageBox(OutOfMemoryText(texts::kOutOfMemoryDuplicateSearch, L"\r"), FMsgTitle,
                   MB_OK | MB_ICONERROR);
        return;
    }
    ShowDuplicates(std::move(run->result));
    // The treemap is redrawn only when its colouring depends on the duplicates.
    if (treemapColouring_ == views::TreemapColouring::ByDuplicates) StartTreemap();
    RzPageControl1.SetActivePage(TabDuplicates);
    AppStatusBar.Panel().SetText(views::DuplicateTotalsText(duplicates_, FSeparators));
}

void TFormSpandle::StopDuplicateSearch() {
    // Also called after a normal end, where it kills the timer and restores the button's text.
    duplicateJob_.Stop();
    pendingDuplicates_.reset();
    ::KillTimer(hwnd_, kDuplicateTimer);
    BTNFindDuplicates.SetText(L"查找重复文件");
}

void TFormSpandle::ClearDuplicates() {
    // Drops the search, the groups, the per-node copied bytes and the model's callback, then hides
    // the 重复 column.
    StopDuplicateSearch();
    duplicates_ = {};
    FillDuplicateList();
    copiedBytes_.reset();
    copies_.reset();
    model_.SetCopiedKeys(nullptr);
    ShowColumn(scan::GridColumn::Copied, false);
    // Sorting by a column that is now hidden falls back to Bytes, descending.
    if (vts.Sort().column == scan::GridColumn::Copied)
        vts.SetSort({scan::GridColumn::Bytes, false});
}

void TFormSpandle::FillDuplicateList() {
    DuplicateGrid.BeginUpdate();
    DuplicateGrid.Clear();
    // The rows are rebuilt from duplicates_.groups between BeginUpdate and EndUpdate.
    duplicateRows_.SetGroups(duplicates_.groups);
    DuplicateGrid.EndUpdate();   // sorts the new rows
    DuplicateGrid.FullExpand();  // the copies are what the page is for
}

// The list, the 重复 column and the treemap's copies, of the tree as it is now.
void TFormSpandle::ShowDuplicates(views::DuplicateResult result) {
    duplicates_ = std::move(result);
    FillDuplicateList();
    // Per-node copied bytes, computed over the tree from the current root. Both the 重复 column and
    // the model's copied keys read from it.
    copiedBytes_.emplace(model_, model_.Root(), duplicates_.groups);
    model_.SetCopiedKeys(
        [this](scan::NodeIndex n) { return static_cast<scan::Size>(copiedBytes_->Of(n)); });
    // Every member of every group, sorted by node index.
    auto copies = std::make_shared<std::vector<scan::NodeIndex>>();
    for (const views::DuplicateGroup& g : duplicates_.groups)
        copies->insert(copies->end(), g.members.begin(), g.members.end());
    std::sort(copies->begin(), copies->end());
    copies_ = std::move(copies);
    ShowColumn(scan::GridColumn::Copied, true);
    vts.Invalidate();
}

scan::NodeIndex TFormSpandle::DuplicateMember(RowId row) const {
    // Returns kNoNode for no row, for a group row and for a row past the end.
    if (row == widgets::kNoRow || duplicateRows_.IsGroup(row) || row >= duplicateRows_.TotalCount())
        return scan::kNoNode;
    // GroupOf and MemberOf map the row to its group and to its place within that group's members.
    return duplicates_.groups[duplicateRows_.GroupOf(row)].members[duplicateRows_.MemberOf(row)];
}

// The bytes with a copy elsewhere and their share of the row's own.
std::wstring TFormSpandle::CopiedCellText(scan::NodeIndex node) const {
    // Without a search, or for a node with no copied bytes, the cell is empty.
    const uint64_t copied = copiedBytes_ ? copiedBytes_->Of(node) : 0;
    if (copied == 0) return {};
    // The copied bytes, then in brackets their share of model_.SizeOf(node).
    return scan::FormatSize(static_cast<scan::Size>(copied), FSeparators) + L" (" +
           scan::FormatShareText(static_cast<scan::Size>(copied), model_.SizeOf(node),
                                 FSeparators.decimal) +
           L")";
}

std::wstring TFormSpandle::DuplicateCellText(RowId row, int column) const {
    // Empty while there is no tree or the row is out of range.
    if (row >= duplicateRows_.TotalCount() || model_.Root() == scan::kNoNode) return {};
    const auto c = static_cast<DuplicateColumn>(column);
    if (duplicateRows_.IsGroup(row))
        return views::DuplicateGroupText(model_, duplicates_.groups[row], c, FSeparators);
    return views::DuplicateMemberText(model_, DuplicateMember(row), c, localTime_);
}

int TFormSpandle::DuplicateImageIndex(RowId row, int column) {
    // Only the first column carries an icon.
    if (column != 0 || row >= duplicateRows_.TotalCount()) return -1;
    // A copy shows its own file's icon (copies may differ in extension); a group its first's.
    const scan::NodeIndex member = DuplicateMember(row);
    const scan::NodeIndex named =
        member != scan::kNoNode ? member
                                : duplicates_.groups[duplicateRows_.GroupOf(row)].members.front();
    return FIconList.FileIndex(scan::ToWide(model_.Name(named)));
}

void TFormSpandle::SortDuplicates(scan::SortOrder sort) {
    // DuplicateOrder computes the order from the groups and the column; the rows then follow it.
    duplicateRows_.SetOrder(views::DuplicateOrder(
        model_, duplicates_.groups, static_cast<DuplicateColumn>(ColumnOf(sort)), sort.ascending));
}

void TFormSpandle::DuplicatesHeaderClick(int column) {
    // Name is the only column here that the header click treats as text.
    const bool text = static_cast<DuplicateColumn>(column) == DuplicateColumn::Name;
    DuplicateGrid.SetSort(AfterListHeaderClick(column, DuplicateGrid.Sort(), text));
}

void TFormSpandle::DuplicateFocused(RowId row) {
    const scan::NodeIndex member = DuplicateMember(row);
    // Focusing a group row leaves the status bar as it was.
    if (member != scan::kNoNode) AppStatusBar.Panel().SetText(views::StatusText(model_, member));
}

// A copy's row in the grid, shown.
void TFormSpandle::DuplicateActivated(RowId row) {
    const scan::NodeIndex member = DuplicateMember(row);
    // Group rows lead nowhere.
    if (member == scan::kNoNode) return;
    // Focuses the member's row in the main grid, switches to that page and gives the grid the
    // keyboard.
    FocusRow(member);
    RzPageControl1.SetActivePage(TabGrid);
    ::SetFocus(vts.Handle());
}

}  // namespace app

namespace app {

// Each callback of the duplicates grid goes to the form's matching method. Arguments the form does
// not use, such as FocusChanged's column, are dropped.
std::wstring DuplicatesGridOwner::CellText(RowId row, int column) const {
    return form_.DuplicateCellText(row, column);
}
int DuplicatesGridOwner::ImageIndex(RowId row, int column) {
    return form_.DuplicateImageIndex(row, column);
}
void DuplicatesGridOwner::ApplySort(scan::SortOrder sort) {
    form_.SortDuplicates(sort);
}
void DuplicatesGridOwner::HeaderClick(int column) {
    form_.DuplicatesHeaderClick(column);
}
void DuplicatesGridOwner::FocusChanged(RowId row, int) {
    form_.DuplicateFocused(row);
}
void DuplicatesGridOwner::RowActivated(RowId row) {
    form_.DuplicateActivated(row);
}
// The menu depends only on the row; the column and the click point are ignored.
HMENU DuplicatesGridOwner::PopupMenu(RowId row, int, POINT) {
    return form_.DuplicatePopupMenu(row);
}
void DuplicatesGridOwner::MenuCommand(UINT command) {
    form_.DuplicateMenuCommand(command);
}
bool DuplicatesGridOwner::KeyCommand(RowId row, WPARAM key) {
    return form_.DuplicateKeyCommand(row, key);
}

}  // namespace app
