// The summary page of the analysed folder's volume.
#include "app/FormSpandle.h"
#include "platform/RegionalSettings.h"
#include "platform/VolumeQueries.h"
#include "scan/model/NumberText.h"

namespace app {

void TFormSpandle::ShowVolumeSummary(const std::wstring& path) {
    if (path.empty()) {
        SummaryPage.Clear();
        return;
    }
    if (path == views::kAllDrivesText)
        return SummaryPage.DescribeFixedDrives(platform::Volumes(),
                                               platform::UserNumberSeparators());
    // The volume may take its time to answer (an unreachable share, an empty card reader):
    // the page fills itself when it does, and the analysis goes on meanwhile.
    SummaryPage.Describe(path, platform::Volumes(), platform::UserNumberSeparators());
}

// What the finished analysis found, for the account of its volume's used space.
void TFormSpandle::ShowUsedSpaceAccount(const std::wstring& folder) {
    views::AnalysedSpace analysed;
    analysed.folder = folder;
    analysed.foundOnDisk = model_.SizeOnDisk(model_.Root());
    if (lastScanMethod_ == scan::ScanMethod::Mft &&
        mftScan_.Outcome() == scan::MftScanOutcome::Built) {
        analysed.metadataOnDisk = static_cast<scan::Size>(mftScan_.MetadataOnDisk());
        analysed.excludedOnDisk = static_cast<scan::Size>(mftScan_.ExcludedOnDisk());
    }
    analysed.excluding = runExcluding_;
    analysed.foldersNotRead = foldersNotFullyRead_;
    SummaryPage.SetAnalysis(analysed);
}

}  // namespace app
