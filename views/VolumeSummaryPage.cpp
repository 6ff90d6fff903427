#include "views/VolumeSummaryPage.h"

#include "widgets/Dpi.h"

namespace views {
namespace {

const widgets::FontSpec kFont{L"Arial", -11};
constexpr int kSpacerHeight = 13, kGroupHeight = 192;
constexpr int kChartLeft = 288, kValueLeft = 118, kValueGap = 8;
constexpr UINT kAnswerReady = WM_APP + 1;

widgets::PieChartStyle Chart1Style() {
    widgets::PieChartStyle style;
    style.transparentMarks = true;
    style.markLines = false;
    style.markGap = 6;
    return style;
}

}  // namespace

void VolumeSummaryPage::AnswerWindow::Create(VolumeSummaryPage& page) {
    page_ = &page;
    CreateWindowOf(L"KsVolumeAnswers", HWND_MESSAGE, L"", {}, 0);
}

LRESULT VolumeSummaryPage::AnswerWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kAnswerReady) return Control::OnMessage(message, wParam, lParam);
    page_->ShowAnswer();
    return 0;
}

void VolumeSummaryPage::Create(HWND page) {
    const widgets::Label::Style plain{kFont, std::nullopt, false};
    Label11.Create(page, L"", 0, 0, plain);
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
    int top = 32;
    for (const Row& row : rows) {
        row.caption.Create(box, row.text, 31, top, plain);
        row.value.Create(box, L"", {kValueLeft, top, kChartLeft - kValueGap - kValueLeft, 0},
                         {kFont, row.cut});
        top += 24;
    }
    Image1.Create(box, {16, 128, 12, 12}, kUsedColour);
    Image3.Create(box, {16, 152, 12, 12}, kFreeColour);
    Chart1.Create(box, {kChartLeft, 8, 281, 177}, Chart1Style());
    Chart1.SetMarkFormat(widgets::MarkStyle::Percent, {});
    answers_.Create(*this);
    HWND answers = answers_.Handle();
    lookup_.emplace([answers] { ::PostMessageW(answers, kAnswerReady, 0, 0); });
    Layout();
}

void VolumeSummaryPage::Layout() {
    RECT page{};
    ::GetClientRect(::GetParent(GroupBox1.Handle()), &page);
    const int spacer = widgets::Scale(kSpacerHeight);
    Label11.SetPixelBounds({0, 0, page.right, spacer});
    GroupBox1.SetPixelBounds({0, spacer, page.right, spacer + widgets::Scale(kGroupHeight)});
}

void VolumeSummaryPage::Clear() {
    lookup_->Forget();
    Show({});
}

void VolumeSummaryPage::Describe(const std::wstring& path,
                                 std::shared_ptr<platform::VolumeQueries> queries,
                                 const scan::NumberSeparators& separators) {
    Show({});
    separators_ = separators;
    lookup_->Ask(std::move(queries), path);
}

void VolumeSummaryPage::ShowAnswer() {
    if (const std::optional<VolumeFacts> facts = lookup_->TakeAnswer())
        Show(DescribeVolume(*facts, separators_));
}

void VolumeSummaryPage::Show(const VolumeFigures& figures) {
    Chart1.ClearSlices();
    labljv.SetText(figures.path);
    lablxv.SetText(figures.type);
    labcdxv.SetText(figures.clusterSize);
    labrlv.SetText(figures.capacity);
    labyykjv.SetText(figures.used);
    labkykjv.SetText(figures.free);
    if (!figures.hasSlices) return;
    Chart1.Add(static_cast<double>(figures.usedBytes), L"", kUsedColour);
    Chart1.Add(static_cast<double>(figures.freeBytes), L"", kFreeColour);
}

}  // namespace views
