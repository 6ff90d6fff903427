// 查找: the bar (Ctrl+F, the 查找 button), the search of the analysed folder off the window's
// thread with its seconds in the status bar, and the 查找结果 page: every match, largest first,
// with their count and total. The results belong to the tree on screen: an edit of the tree runs
// the same search again, and a new analysis, an opened scan file or a comparison clears them.
#include <algorithm>

#include "app/FormSpandle.h"
#include "app/MessageTexts.h"
#include "app/OutOfMemoryText.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"
#include "views/FindLimits.h"

namespace app {

using scan::kNoNode;

struct TFormSpandle::FindRun {
    views::FindQuery query;
    std::unique_ptr<views::FindMatcher> matcher;
    views::FindResult result;
    std::shared_ptr<std::vector<scan::NodeIndex>> lit;  // the matches in node order
    uint32_t serial = 0;  // which search a finished one's message is of
    bool repeat = false;  // the same search after an edit: the page and the list's place stay
    uint32_t focusedPlace = 0;
};

namespace {

std::optional<views::LocalDay> DayOf(const std::optional<scan::CivilTime>& time) {
    if (!time) return std::nullopt;
    return views::LocalDay{time->year, time->month, time->day};
}

}  // namespace

void TFormSpandle::BTNFindClick() {
    TBAnalysisClick();
    ShowFindBar(true);
}

void TFormSpandle::ShowFindBar(bool shown) {
    FindBarPanel.SetVisible(shown);
    LayoutControls();
    if (shown) FindBarPanel.FocusPattern();
}

bool TFormSpandle::HandleKey(const MSG& message) {
    if (message.message == WM_KEYDOWN && message.wParam == 'F' && ::GetKeyState(VK_CONTROL) < 0 &&
        ::GetKeyState(VK_MENU) >= 0) {
        BTNFindClick();
        return true;
    }
    return FindBarPanel.HandleKey(message);
}

void TFormSpandle::StartFind() {
    if (RefuseWhileBusy()) return;
    if (model_.Root() == kNoNode) {
        MessageBox(L"请先分析文件夹或打开保存的结果，再查找！", FMsgTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    const views::FindInput input{scan::ToUtf16(FindBarPanel.Pattern()),
                                 scan::ToUtf16(FindBarPanel.Minimum()),
                                 static_cast<views::SizeUnit>(FindBarPanel.Unit()),
                                 DayOf(FindBarPanel.From()),
                                 DayOf(FindBarPanel.To()),
                                 FindBarPanel.Folders()};
    std::wstring error;
    const std::optional<views::FindQuery> query = views::MakeFindQuery(input, localTime_, error);
    if (!query) {
        MessageBox(error, FMsgTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    auto run = std::make_shared<FindRun>();
    run->query = *query;
    run->matcher = views::FindMatcher::Make(*query, error);
    // A pattern that does not compile changes nothing: the results shown stay.
    if (!run->matcher) {
        MessageBox(error, FMsgTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    SearchFor(std::move(run));
}

void TFormSpandle::SearchFor(std::shared_ptr<FindRun> run) {
    StopFind();
    const scan::NodeIndex root = model_.Root();
    HWND window = hwnd_;
    run->serial = ++findSerial_;
    findJob_.Start(
        [this, run, root](const std::atomic<bool>& stop) {
            run->result = views::FindEntries(model_, root, *run->matcher, &stop);
            run->lit = std::make_shared<std::vector<scan::NodeIndex>>(run->result.matches);
            std::sort(run->lit->begin(), run->lit->end());
        },
        [window, serial = run->serial] { ::PostMessageW(window, kFindDone, serial, 0); });
    pendingFind_ = std::move(run);
    FindBarPanel.SetSearching(true);
    findSeconds_ = 0;
    AppStatusBar.Panel().SetText(L"正在查找……");
    ::SetTimer(hwnd_, kFindTimer, 1000, nullptr);
}

void TFormSpandle::ShowFindProgress() {
    if (!FindRunning()) return;
    ++findSeconds_;
    AppStatusBar.Panel().SetText(L"正在查找…… " + std::to_wstring(findSeconds_) + FMsgSeconds);
}

// A search stopped or replaced meanwhile has posted its end too: only the running one's counts,
// so the window never waits here for a search still under way.
void TFormSpandle::FindDone(WPARAM serial) {
    if (!pendingFind_ || pendingFind_->serial != serial) return;
    findJob_.Join();
    const std::shared_ptr<FindRun> run = std::move(pendingFind_);
    StopFind();
    if (findJob_.OutOfMemory()) {
        ClearFound();
        MessageBox(OutOfMemoryText(texts::kOutOfMemoryFind, L"\r"), FMsgTitle,
                   MB_OK | MB_ICONERROR);
        return;
    }
    foundQuery_ = run->query;
    found_ = std::move(run->result);
    litMatches_ = std::move(run->lit);
    FillFoundList();
    if (run->repeat && FoundGrid.VisibleCount() > 0) {
        const widgets::RowId row = FoundGrid.VisibleRowAt(
            std::min<uint32_t>(run->focusedPlace, FoundGrid.VisibleCount() - 1));
        FoundGrid.SetFocusedRow(row);
        FoundGrid.Select(row);
    }
    if (!run->repeat) {
        // The matches alone stand out on the treemap.
        highlightedType_ = -1;
        highlightedAge_ = -1;
        RzPageControl1.SetActivePage(TabFound);
    }
    ShowFoundTotals();
    StartTreemap();
}

void TFormSpandle::ShowFoundTotals() {
    AppStatusBar.Panel().SetText(
        L"找到 " + scan::FormatGrouped(found_.matches.size(), FSeparators.thousands) + L" 项，共 " +
        scan::FormatSize(static_cast<scan::Size>(found_.bytes), FSeparators) + L"（" +
        scan::FormatGrouped(found_.bytes, FSeparators.thousands) + L" 字节）");
}

void TFormSpandle::FillFoundList() {
    FoundGrid.BeginUpdate();
    FoundGrid.Clear();
    FoundGrid.EndUpdate();  // sorts the new rows
}

void TFormSpandle::CancelFind() {
    if (!FindRunning()) return ShowFindBar(false);
    // A repeat's list is already empty: what it was of is gone with it.
    const bool repeat = pendingFind_->repeat;
    StopFind();
    if (repeat) ClearFound();
    AppStatusBar.Panel().SetText(L"查找已取消");
}

void TFormSpandle::StopFind() {
    findJob_.Stop();
    pendingFind_.reset();
    ::KillTimer(hwnd_, kFindTimer);
    FindBarPanel.SetSearching(false);
}

std::optional<views::FindQuery> TFormSpandle::FindInForce() const {
    if (pendingFind_) return pendingFind_->query;
    return foundQuery_;
}

void TFormSpandle::ClearFound() {
    StopFind();
    foundQuery_.reset();
    found_ = {};
    litMatches_.reset();
    FillFoundList();
}

void TFormSpandle::RepeatFind(const std::optional<views::FindQuery>& query) {
    if (!query || model_.Root() == kNoNode) return ClearFound();
    auto run = std::make_shared<FindRun>();
    run->query = *query;
    std::wstring error;
    run->matcher = views::FindMatcher::Make(*query, error);
    if (!run->matcher) return ClearFound();
    run->repeat = true;
    const widgets::RowId focused = FoundGrid.FocusedRow();
    if (focused != widgets::kNoRow) run->focusedPlace = foundRows_.Position(focused);
    ClearFound();
    SearchFor(std::move(run));
}

}  // namespace app
