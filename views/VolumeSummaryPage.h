// The summary page: the volume's root, type, cluster size, capacity, used and free space
// in a group box, with a two-slice pie of used against free space and its colour legend.
// After an analysis of the volume's root a second box says where the used space goes, and
// the pie splits the used space the same way.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/VolumeQueries.h"
#include "scan/model/NumberText.h"
#include "views/DriveSummaries.h"
#include "views/UsedSpaceAccount.h"
#include "views/VolumeFigures.h"
#include "views/VolumeSummaryLookup.h"
#include "widgets/BlockList.h"
#include "widgets/ElidedLabel.h"
#include "widgets/GroupBox.h"
#include "widgets/Label.h"
#include "widgets/PieChart.h"
#include "widgets/Swatch.h"

namespace views {

class VolumeSummaryPage {
  public:
    static constexpr widgets::Colour kUsedColour = widgets::Rgb(0, 0, 255);
    static constexpr widgets::Colour kFreeColour = widgets::Rgb(255, 0, 255);
    static constexpr widgets::Colour kMetadataColour = widgets::Rgb(255, 160, 0);
    static constexpr widgets::Colour kUnexplainedColour = widgets::Rgb(160, 160, 160);
    static constexpr widgets::Colour kExcludedColour = widgets::Rgb(0, 170, 170);

    void Create(HWND page);
    void Layout();  // the group box spans the page's width
    // Every value empty and no slice; an answer still coming is dropped.
    void Clear();
    // Empties the page and asks about the volume that holds the path on another thread; the
    // page is filled when the answer comes, unless it has moved on by then.
    void Describe(const std::wstring& path, std::shared_ptr<platform::VolumeQueries> queries,
                  const scan::NumberSeparators& separators);
    // Empties the page and asks about every fixed local drive, for an analysis of them all: the
    // page then shows a block per drive instead of the one volume.
    void DescribeFixedDrives(std::shared_ptr<platform::VolumeQueries> queries,
                             const scan::NumberSeparators& separators);
    // What the analysis of every drive found on each, by drive root ("C:\\").
    void SetDriveAnalyses(std::vector<AnalysedSpace> analysed);
    // An opened disk image: a block per volume it holds, in place of the two boxes; nothing is
    // asked of the machine.
    void ShowVolumesOfImage(const std::vector<DriveSummary>& volumes);
    // Asked, and the answer not yet shown.
    bool Waiting() const { return lookup_ && lookup_->Waiting(); }
    void Show(const VolumeFigures& figures);
    // What the analysis found; the account shows when the analysed folder is the root of
    // the volume described. Describe and Clear forget it.
    void SetAnalysis(const AnalysedSpace& analysed);

    widgets::Label Label11;  // keeps the group box off the page's top edge
    widgets::GroupBox GroupBox1;
    widgets::Label lablj, lablx, labcdx, labrl, labyykj, labkykj;
    // Values end at the pie's edge: a long share or mounted folder must not paint over it.
    widgets::ElidedLabel labljv, lablxv, labcdxv, labrlv, labyykjv, labkykjv;
    widgets::Swatch Image1, Image3;
    widgets::PieChart Chart1;
    // Where the used space goes (shown for a volume root only).
    widgets::GroupBox AccountBox;
    widgets::Label labFound, labMetadata, labExcluded, labUnread, labUnexplained;
    widgets::ElidedLabel labFoundv, labMetadatav, labExcludedv, labUnreadv, labUnexplainedv;
    widgets::Swatch FoundSwatch, MetadataSwatch, ExcludedSwatch, UnexplainedSwatch;
    // Every drive's block, in place of the two boxes, for an analysis of every drive.
    widgets::BlockList DriveBlocks;

  private:
    // Where the answering thread's wake-up arrives, on the page's own thread.
    class AnswerWindow : public widgets::Control {
      public:
        void Create(VolumeSummaryPage& page);

      protected:
        LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

      private:
        VolumeSummaryPage* page_ = nullptr;
    };
    void ShowAnswer();
    void CreateAccountBox(HWND page);
    void ShowAccount();
    bool IsVolumeRoot() const;
    void ShowDrives();
    void ShowDriveMode(bool drives);
    static widgets::Colour PartColour(SpacePart part);
    static widgets::Block BlockOf(const DriveSummary& summary);

    AnswerWindow answers_;
    scan::NumberSeparators separators_;
    VolumeFigures figures_;  // as shown
    std::optional<AnalysedSpace> analysed_;
    std::optional<std::vector<VolumeFacts>> drives_;  // as asked for every drive
    std::vector<AnalysedSpace> driveAnalyses_;
    std::optional<VolumeLookup> lookup_;  // last, so it is gone before the window it posts to
};

}  // namespace views
