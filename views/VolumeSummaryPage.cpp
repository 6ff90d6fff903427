/*
 * Builds and fills the volume summary page. Create lays out the volume group box, a hidden
 * used-space account box, a hidden per-drive block list and a message-only window. Describe or
 * DescribeFixedDrives hands a query to lookup_, whose callback posts kAnswerReady to that window,
 * so ShowAnswer runs on the page's own thread. When drives_ is set, each answer becomes one block
 * per drive; otherwise the first volume's figures go through Show. Show keeps figures_ and, when
 * SetAnalysis has given an analysis of that volume's root, splits the used slice through
 * ShowAccount.
 */
#include "views/VolumeSummaryPage.h"

#include <algorithm>

#include "scan/model/NumberText.h"
#include "views/DriveSummaries.h"
#include "widgets/Dpi.h"

namespace views {
namespace {

// Shared by every caption and value label on the page.
const widgets::FontSpec kFont{L"Arial", -11};
// Layout units before DPI scaling; Layout passes them through widgets::Scale, so the account box
// starts 13 + 192 + 8 = 213 units below the page's top.
constexpr int kSpacerHeight = 13, kGroupHeight = 192, kAccountGap = 8, kAccountHeight = 160;
constexpr int kAccountValueLeft = 150;
// Value labels start at 118 and stop 8 short of the pie at 288, so each is 288 - 8 - 118 = 162
// units wide.
constexpr int kChartLeft = 288, kValueLeft = 118, kValueGap = 8;
// A private message in the WM_APP range; only AnswerWindow::OnMessage handles it.
constexpr UINT kAnswerReady = WM_APP + 1;

widgets::PieChartStyle Chart1Style() {
    widgets::PieChartStyle style;
    style.transparentCallouts = true;
    style.calloutLines = false;
    style.calloutGap = 6;
    style.pageColours = true;
    return style;
}

}  // namespace

// A message-only window (HWND_MESSAGE) is never shown but still receives posted messages on the
// thread that creates it; page_ must stay valid as long as the window exists.
void VolumeSummaryPage::AnswerWindow::Create(VolumeSummaryPage& page) {
    page_ = &page;
    CreateWindowOf(L"KsVolumeAnswers", HWND_MESSAGE, L"", {}, 0);
}

// Every other message goes to the Control default handling.
LRESULT VolumeSummaryPage::AnswerWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kAnswerReady) return Control::OnMessage(message, wParam, lParam);
    page_->ShowAnswer();
    return 0;
}

// Order matters: lookup_ is built after answers_ exists because its callback captures that
// window's handle, and Layout runs last to turn unit bounds into pixels.
void VolumeSummaryPage::Create(HWND page) {
    const widgets::Label::Style plain{kFont, std::nullopt, false};
    Label11.Create(page, L"", 0, 0, plain);
    // The width of 10 is replaced by Layout, which stretches the box to the page's width.
    GroupBox1.Create(page, L"卷摘要", {0, kSpacerHeight, 10, kGroupHeight});
    HWND box = GroupBox1.Handle();
    using Cut = widgets::ElidedLabel::Cut;
    struct Row {
        widgets::Label& caption;
        widgets::ElidedLabel& value;
        const wchar_t* text;
        Cut cut;
    };
    const Row rows[] = {
        {lablj, labljv, L"路径：", Cut::PathMiddle},  {lablx, lablxv, L"类型：", Cut::End},
        {labcdx, labcdxv, L"簇大小：", Cut::End},     {labrl, labrlv, L"容量：", Cut::End},
        {labyykj, labyykjv, L"已用空间：", Cut::End}, {labkykj, labkykjv, L"可用空间：", Cut::End}};
    // Rows start 32 units down inside the box and step by 24, so the sixth row sits at 32 + 5 * 24
    // = 152.
    int top = 32;
    for (const Row& row : rows) {
        row.caption.Create(box, row.text, 31, top, plain);
        row.value.Create(box, L"", {kValueLeft, top, kChartLeft - kValueGap - kValueLeft, 0},
                         {kFont, row.cut});
        top += 24;
    }
    // The legend squares line up with the fifth row (used, 32 + 4 * 24 = 128) and the sixth row
    // (free, 152).
    Image1.Create(box, {16, 128, 12, 12}, kUsedColour);
    Image3.Create(box, {16, 152, 12, 12}, kFreeColour);
    Chart1.Create(box, {kChartLeft, 8, 281, 177}, Chart1Style());
    // Slices label themselves as percentages with no text of their own, which is why Show and
    // ShowAccount add them with empty labels.
    Chart1.SetCalloutFormat(widgets::CalloutStyle::Percent, {});
    CreateAccountBox(page);
    // Layout gives it everything below the spacer, over both boxes; it stays hidden until drive
    // mode.
    DriveBlocks.Create(page, {0, 0, 10, 10}, kFont);
    DriveBlocks.SetVisible(false);
    answers_.Create(*this);
    HWND answers = answers_.Handle();
    // The callback runs on the lookup's thread, so it captures only the window handle and posts,
    // never touching the page itself.
    lookup_.emplace([answers] { ::PostMessageW(answers, kAnswerReady, 0, 0); });
    Layout();
}

void VolumeSummaryPage::CreateAccountBox(HWND page) {
    const widgets::Label::Style plain{kFont, std::nullopt, false};
    AccountBox.Create(page, L"已用空间去向",
                      {0, kSpacerHeight + kGroupHeight + kAccountGap, 10, kAccountHeight});
    HWND box = AccountBox.Handle();
    struct Row {
        widgets::Label& caption;
        widgets::ElidedLabel& value;
        const wchar_t* text;
        widgets::Swatch* swatch;
        widgets::Colour colour;
    };
    const Row rows[] = {
        {labFound, labFoundv, L"文件和文件夹：", &FoundSwatch, kUsedColour},
        {labMetadata, labMetadatav, L"NTFS元数据：", &MetadataSwatch, kMetadataColour},
        {labExcluded, labExcludedv, L"已排除：", &ExcludedSwatch, kExcludedColour},
        {labUnread, labUnreadv, L"无法读取的文件夹：", nullptr, {}},
        {labUnexplained, labUnexplainedv, L"未说明：", &UnexplainedSwatch, kUnexplainedColour}};
    // Same 32/24 row rhythm as the volume box; values start further right, at 150.
    int top = 32;
    for (const Row& row : rows) {
        row.caption.Create(box, row.text, 31, top, plain);
        row.value.Create(box, L"", {kAccountValueLeft, top, 400, 0},
                         {kFont, widgets::ElidedLabel::Cut::End});
        // The unread-folder row gets no swatch because ShowAccount adds no slice for it.
        if (row.swatch != nullptr) row.swatch->Create(box, {16, top, 12, 12}, row.colour);
        top += 24;
    }
    // Stays hidden until Show finds an analysis of the described volume's root.
    AccountBox.SetVisible(false);
}

// Recomputes pixel bounds from the parent's client area: every height is scaled and every width
// spans page.right.
void VolumeSummaryPage::Layout() {
    RECT page{};
    ::GetClientRect(::GetParent(GroupBox1.Handle()), &page);
    const int spacer = widgets::Scale(kSpacerHeight);
    Label11.SetPixelBounds({0, 0, page.right, spacer});
    GroupBox1.SetPixelBounds({0, spacer, page.right, spacer + widgets::Scale(kGroupHeight)});
    const int accountTop = spacer + widgets::Scale(kGroupHeight + kAccountGap);
    AccountBox.SetPixelBounds(
        {0, accountTop, page.right, accountTop + widgets::Scale(kAccountHeight)});
    DriveBlocks.SetPixelBounds({0, spacer, page.right, page.bottom});
}

// Forget comes first so that an answer to an earlier question finds nothing to take; showing empty
// figures then clears the chart and hides the account box.
void VolumeSummaryPage::Clear() {
    lookup_->Forget();
    analysed_.reset();
    drives_.reset();
    ShowDriveMode(false);
    Show({});
}

// Clear resets drives_, so the emplace must come after it; an empty but present drives_ tells
// ShowAnswer that drive mode is on, and ShowDrives shows no blocks until the answer arrives.
void VolumeSummaryPage::DescribeFixedDrives(std::shared_ptr<platform::VolumeQueries> queries,
                                            const scan::NumberSeparators& separators) {
    Clear();
    separators_ = separators;
    drives_.emplace();
    driveAnalyses_.clear();
    ShowDrives();
    lookup_->AskFixedDrives(std::move(queries));
}

// Analyses are kept even outside drive mode but are drawn only while drives_ is set.
void VolumeSummaryPage::SetDriveAnalyses(std::vector<AnalysedSpace> analysed) {
    driveAnalyses_ = std::move(analysed);
    if (drives_) ShowDrives();
}

// Drive mode hides both boxes; leaving it shows the group box but leaves the account box for Show
// to decide.
void VolumeSummaryPage::ShowDriveMode(bool drives) {
    DriveBlocks.SetVisible(drives);
    GroupBox1.SetVisible(!drives);
    if (drives) AccountBox.SetVisible(false);
}

// Any part not listed here takes the used colour.
widgets::Colour VolumeSummaryPage::PartColour(SpacePart part) {
    switch (part) {
        case SpacePart::Metadata:
            return kMetadataColour;
        case SpacePart::Excluded:
            return kExcludedColour;
        case SpacePart::Unexplained:
            return kUnexplainedColour;
        case SpacePart::Free:
            return kFreeColour;
        default:
            return kUsedColour;
    }
}

// Rows with a part get that part's colour swatch; each bar segment is its byte count as a double,
// drawn in its part's colour.
widgets::Block VolumeSummaryPage::BlockOf(const DriveSummary& summary) {
    widgets::Block block{summary.title, {}, {}};
    for (const DriveSummaryRow& row : summary.rows) {
        block.rows.push_back({row.caption, row.value, std::nullopt});
        if (row.part) block.rows.back().swatch = PartColour(*row.part);
    }
    for (const auto& [part, bytes] : summary.bar)
        block.bar.push_back({static_cast<double>(bytes), PartColour(part)});
    return block;
}

// Each drive takes the analysis whose folder equals its root exactly, or nullptr, so a drive not
// yet analysed still shows its facts.
void VolumeSummaryPage::ShowDrives() {
    ShowDriveMode(true);
    std::vector<widgets::Block> blocks;
    for (const VolumeFacts& facts : *drives_) {
        const auto analysed =
            std::find_if(driveAnalyses_.begin(), driveAnalyses_.end(),
                         [&](const AnalysedSpace& a) { return a.folder == facts.root; });
        blocks.push_back(BlockOf(SummariseDrive(
            facts, analysed == driveAnalyses_.end() ? nullptr : &*analysed, separators_)));
    }
    DriveBlocks.SetBlocks(std::move(blocks));
}

// Clear forgets any pending answer and drops drives_, so a late answer cannot redraw these blocks.
void VolumeSummaryPage::ShowVolumesOfImage(const std::vector<DriveSummary>& volumes) {
    Clear();
    ShowDriveMode(true);
    std::vector<widgets::Block> blocks;
    for (const DriveSummary& volume : volumes) blocks.push_back(BlockOf(volume));
    DriveBlocks.SetBlocks(std::move(blocks));
}

// Resets the page the way Clear does, but without Forget; separators are stored before asking so
// ShowAnswer formats with them.
void VolumeSummaryPage::Describe(const std::wstring& path,
                                 std::shared_ptr<platform::VolumeQueries> queries,
                                 const scan::NumberSeparators& separators) {
    drives_.reset();
    ShowDriveMode(false);
    analysed_.reset();
    Show({});
    separators_ = separators;
    lookup_->Ask(std::move(queries), path);
}

// Nothing to take means no new answer. In drive mode the answer replaces the drive list; otherwise
// only its first volume is shown, and an empty answer leaves the page empty.
void VolumeSummaryPage::ShowAnswer() {
    std::optional<std::vector<VolumeFacts>> facts = lookup_->TakeAnswer();
    if (!facts) return;
    if (drives_) {
        drives_ = std::move(*facts);
        ShowDrives();
    } else if (!facts->empty()) {
        Show(DescribeVolume(facts->front(), separators_));
    }
}

// Shows the current figures again, so the account and the split pie appear without a new question.
void VolumeSummaryPage::SetAnalysis(const AnalysedSpace& analysed) {
    analysed_ = analysed;
    Show(figures_);
}

// The chart is rebuilt on each call. A volume root gets the four-way split and any other path gets
// one used slice; free is added last in both cases. Without hasSlices only the text changes.
void VolumeSummaryPage::Show(const VolumeFigures& figures) {
    figures_ = figures;
    Chart1.ClearSlices();
    labljv.SetText(figures.path);
    lablxv.SetText(figures.type);
    labcdxv.SetText(figures.clusterSize);
    labrlv.SetText(figures.capacity);
    labyykjv.SetText(figures.used);
    labkykjv.SetText(figures.free);
    AccountBox.SetVisible(false);
    if (!figures.hasSlices) return;
    if (IsVolumeRoot()) {
        ShowAccount();
    } else {
        Chart1.Add(static_cast<double>(figures.usedBytes), L"", kUsedColour);
    }
    Chart1.Add(static_cast<double>(figures.freeBytes), L"", kFreeColour);
}

// Both paths get a trailing backslash and are compared ignoring case (TRUE), so folder "c:"
// matches a path of "C:\"; with no analysis or no path the answer is false.
bool VolumeSummaryPage::IsVolumeRoot() const {
    if (!analysed_ || figures_.path.empty()) return false;
    std::wstring folder = analysed_->folder, root = figures_.path;
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    if (root.back() != L'\\') root += L'\\';
    return ::CompareStringOrdinal(folder.c_str(), static_cast<int>(folder.size()), root.c_str(),
                                  static_cast<int>(root.size()), TRUE) == CSTR_EQUAL;
}

// The used slice split four ways; the zero-sized parts add no slice.
void VolumeSummaryPage::ShowAccount() {
    // The account gives each row's text and the byte counts that the slices below use.
    const UsedSpaceAccount account = AccountUsedSpace(*analysed_, figures_.usedBytes, separators_);
    labFoundv.SetText(account.found);
    labMetadatav.SetText(account.metadata);
    labExcludedv.SetText(account.excluded);
    labUnreadv.SetText(account.unread);
    labUnexplainedv.SetText(account.unexplained);
    AccountBox.SetVisible(true);
    // The unread folders have no entry here, so they take no share of the pie.
    const std::pair<scan::Size, widgets::Colour> parts[] = {
        {account.foundBytes, kUsedColour},
        {account.metadataBytes, kMetadataColour},
        {account.excludedBytes, kExcludedColour},
        {account.unexplainedBytes, kUnexplainedColour}};
    for (const auto& [bytes, colour] : parts) {
        if (bytes > 0) Chart1.Add(static_cast<double>(bytes), L"", colour);
    }
}

}  // namespace views
