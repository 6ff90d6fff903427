// The 矩形图 page: the analysed folder, or the folder zoomed into, as a cushion treemap coloured
// by type, by age (with a legend strip under it) or by change. The type summary (the types' and
// ages' totals) and the picture are made off the window's thread after each run and at each
// size; the map and the grid's focus follow each other.
#include <iterator>

#include "app/FormSpandle.h"
#include "app/MessageTexts.h"
#include "app/OutOfMemoryText.h"
#include "commands/ContextMenu.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"
#include "views/GridText.h"
#include "widgets/Dpi.h"

namespace app {

using scan::kNoNode;
using scan::NodeIndex;

namespace {

constexpr UINT kZoomOutCommand = 4201;
// The colourings' items, in the order of views::TreemapColouring.
constexpr UINT kColourByTypeCommand = 4202;
constexpr const wchar_t* kColouringCaptions[] = {L"按类型(&T)", L"按时间(&A)", L"按变化(&G)",
                                                 L"按重复(&D)"};

}  // namespace

void TFormSpandle::CreateTreemapPage(HWND page) {
    widgets::TreemapEvents events;
    events.hover = [this](int x, int y) { ShowTreemapEntry(x, y); };
    events.click = [this](int x, int y) { TreemapClick(x, y); };
    events.doubleClick = [this](int x, int y) { TreemapDoubleClick(x, y); };
    events.contextMenu = [this](int x, int y, POINT screen) { TreemapContextMenu(x, y, screen); };
    events.zoomOut = [this] { TreemapZoomOut(); };
    events.otherKey = [this](WPARAM key) { RowKeyCommand(key); };
    events.resized = [this](int, int) { StartTreemap(); };
    Treemap.Create(page, {0, 0, 848, 393}, std::move(events));
    TreemapLegend.Create(
        page, {0, 393 - widgets::LegendStrip::kHeight, 848, widgets::LegendStrip::kHeight},
        {L"Arial", -11});
    std::vector<widgets::LegendEntry> ages;
    for (int age = 0; age < views::kAgeCount; ++age) {
        const uint32_t rgb = views::AgeRgb(static_cast<views::Age>(age));
        ages.push_back({widgets::Rgb(static_cast<uint8_t>(rgb >> 16),
                                     static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)),
                        views::AgeText(static_cast<views::Age>(age))});
    }
    TreemapLegend.SetEntries(L"修改时间：", std::move(ages));
    TreemapLegend.SetVisible(false);
}

// The map fills the page; coloured by age, it leaves the strip at the bottom to the legend.
void TFormSpandle::ShowTreemapLegend() {
    const bool byAge = ShownColouring() == views::TreemapColouring::ByAge;
    RECT page = RzPageControl1.Page(TabTreemap).ClientRect();
    if (byAge) {
        const int strip = widgets::Scale(widgets::LegendStrip::kHeight);
        TreemapLegend.SetPixelBounds({0, page.bottom - strip, page.right, page.bottom});
        page.bottom -= strip;
    }
    TreemapLegend.SetVisible(byAge);
    Treemap.SetPixelBounds(page);
}

views::TreemapColouring TFormSpandle::ShownColouring() const {
    return views::ShownColouring(treemapColouring_, comparison_ != nullptr,
                                 copies_ && !copies_->empty());
}

void TFormSpandle::ColourTreemapBy(views::TreemapColouring colouring) {
    treemapColouring_ = colouring;
    ShowTreemapLegend();  // a new size starts the map anew by itself, a settled one does not
    StartTreemap();
}

void TFormSpandle::StopPageWork() {
    pageJob_.Stop();
    pendingTreemap_.reset();
    types_.reset();
    treemapRects_.clear();
    treemapRoot_ = kNoNode;
    highlightedType_ = -1;
    highlightedAge_ = -1;
    Treemap.ClearPicture();
    FillTypePages();
}

void TFormSpandle::StartPageWork() {
    StopPageWork();
    treemapRoot_ = model_.Root();
    StartTreemap();
}

// The type summary is made once per run, in the first job; later jobs (zoom, size) reuse it.
void TFormSpandle::StartTreemap() {
    if (treemapRoot_ == kNoNode) return;
    const RECT client = Treemap.ClientRect();
    auto result = std::make_shared<TreemapResult>();
    result->root = treemapRoot_;
    result->types = types_;
    const NodeIndex analysed = model_.Root();
    HWND window = hwnd_;
    views::AreaColours colours;
    colours.colouring = treemapColouring_;
    colours.chosenType = highlightedType_;
    colours.chosenAge = highlightedAge_;
    pageJob_.Start(
        [this, result, analysed, width = client.right, height = client.bottom, colours,
         clock = AgeClockNow(), changes = comparison_, lit = litMatches_,
         copies = copies_](const std::atomic<bool>& stop) mutable {
            if (!result->types)
                result->types = std::make_shared<const views::FileTypeSummary>(
                    views::SummariseFileTypes(model_, analysed, clock, 1000, &stop));
            colours.types = result->types.get();
            colours.changes = changes.get();
            colours.lit = lit.get();
            colours.copies = copies.get();
            result->picture = views::Picture(width, height);
            result->rects = views::LayoutTreemap(
                model_, result->root, width, height,
                [&](const views::TreemapArea& area) {
                    views::ShadeCushion(result->picture, area,
                                        views::AreaRgb(model_, area, colours));
                },
                &stop);
        },
        [window] { ::PostMessageW(window, kPageWorkDone, 0, 0); });
    pendingTreemap_ = std::move(result);
}

void TFormSpandle::PageWorkDone() {
    pageJob_.Join();
    if (!pendingTreemap_) return;
    if (pageJob_.OutOfMemory()) {
        pendingTreemap_.reset();
        MessageBox(OutOfMemoryText(texts::kOutOfMemoryPages, L"\r"), FMsgTitle,
                   MB_OK | MB_ICONERROR);
        return;
    }
    const std::shared_ptr<TreemapResult> result = std::move(pendingTreemap_);
    const bool newTypes = types_ != result->types;
    types_ = result->types;
    if (newTypes) FillTypePages();
    treemapRects_ = std::move(result->rects);
    if (treemapRects_.empty()) {
        Treemap.ClearPicture();
        return;
    }
    const views::Picture& picture = result->picture;
    Treemap.SetPicture(picture.width, picture.height, picture.pixels.data());
    OutlineTreemapEntry(vts.FocusedRow());
}

NodeIndex TFormSpandle::TreemapEntryAt(int x, int y) const {
    const int at = views::HitTestTreemap(treemapRects_, x, y);
    return at < 0 ? kNoNode : treemapRects_[static_cast<size_t>(at)].node;
}

// The entry under the pointer in the status bar and the tooltip: path, size, share of the
// folder shown.
void TFormSpandle::ShowTreemapEntry(int x, int y) {
    const NodeIndex node = TreemapEntryAt(x, y);
    if (node == kNoNode || treemapRoot_ == kNoNode) {
        Treemap.SetTooltip(L"");
        return;
    }
    const std::wstring text = views::StatusText(model_, node) + L"    " + TreemapEntryFigures(node);
    AppStatusBar.Panel().SetText(text);
    Treemap.SetTooltip(text);
}

// The entry's size and its share of the folder shown.
std::wstring TFormSpandle::TreemapEntryFigures(NodeIndex node) const {
    const scan::Size whole = treemapRoot_ == kNoNode ? 0 : model_.SizeInUse(treemapRoot_);
    std::wstring text = scan::FormatSize(model_.SizeInUse(node), FSeparators);
    if (whole > 0)
        text += L"    " + scan::FormatShareText(model_.SizeInUse(node), whole, FSeparators.decimal);
    return text;
}

void TFormSpandle::TreemapClick(int x, int y) {
    const NodeIndex node = TreemapEntryAt(x, y);
    if (node != kNoNode) FocusRow(node);
}

void TFormSpandle::TreemapDoubleClick(int x, int y) {
    NodeIndex node = TreemapEntryAt(x, y);
    // A file's double-click zooms into the folder that holds it.
    if (node != kNoNode && !model_.IsFolder(node)) node = model_.Parent(node);
    if (node != kNoNode && node != treemapRoot_) TreemapZoom(node);
}

void TFormSpandle::TreemapZoom(NodeIndex folder) {
    if (folder == kNoNode || !model_.IsFolder(folder) || !types_) return;
    treemapRoot_ = folder;
    StartTreemap();
}

void TFormSpandle::TreemapZoomOut() {
    if (treemapRoot_ == kNoNode || treemapRoot_ == model_.Root()) return;
    TreemapZoom(model_.Parent(treemapRoot_));
}

// The grid's context menu for the entry under the pointer, with 上一级 to zoom out.
void TFormSpandle::TreemapContextMenu(int x, int y, POINT screen) {
    const NodeIndex node = TreemapEntryAt(x, y);
    if (node == kNoNode) return;
    FocusRow(node);
    HMENU menu = PreparedPmTree(commands::CreatePmTree(), node);
    const UINT zoomOut = treemapRoot_ != model_.Root() ? MF_STRING : MF_STRING | MF_GRAYED;
    UINT at = 0;
    ::InsertMenuW(menu, at++, MF_BYPOSITION | zoomOut, kZoomOutCommand, L"上一级(&U)\tBackspace");
    ::InsertMenuW(menu, at++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    // By change while comparing, by duplicates once copies are found.
    UINT last = 0;
    for (int c = 0; c < static_cast<int>(std::size(kColouringCaptions)); ++c) {
        const auto colouring = static_cast<views::TreemapColouring>(c);
        if (views::ShownColouring(colouring, comparison_ != nullptr,
                                  copies_ && !copies_->empty()) != colouring)
            continue;
        last = kColourByTypeCommand + static_cast<UINT>(c);
        ::InsertMenuW(menu, at++, MF_BYPOSITION | MF_STRING, last, kColouringCaptions[c]);
    }
    ::InsertMenuW(menu, at, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    ::CheckMenuRadioItem(menu, kColourByTypeCommand, last,
                         kColourByTypeCommand + static_cast<UINT>(ShownColouring()), MF_BYCOMMAND);
    const UINT command = static_cast<UINT>(::TrackPopupMenuEx(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, hwnd_, nullptr));
    ::DestroyMenu(menu);
    if (command == kZoomOutCommand)
        TreemapZoomOut();
    else if (command >= kColourByTypeCommand && command <= last)
        ColourTreemapBy(static_cast<views::TreemapColouring>(command - kColourByTypeCommand));
    else if (command != 0)
        PmTreeCommand(command);
}

void TFormSpandle::OutlineTreemapEntry(NodeIndex node) {
    const int at = node == kNoNode ? -1 : views::FindTreemapRect(treemapRects_, model_, node);
    if (at < 0 || treemapRects_[static_cast<size_t>(at)].node != node) {
        Treemap.SetOutline(nullptr);
        return;
    }
    const views::TreemapRect& r = treemapRects_[static_cast<size_t>(at)];
    const RECT outline{r.left, r.top, r.right, r.bottom};
    Treemap.SetOutline(&outline, views::StatusText(model_, node), TreemapEntryFigures(node));
}

}  // namespace app
