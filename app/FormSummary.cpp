// The summary page of the analysed folder's volume.
#include "app/FormSpandle.h"
#include "platform/RegionalSettings.h"
#include "platform/VolumeQueries.h"

namespace app {

void TFormSpandle::ShowVolumeSummary(const std::wstring& path) {
    if (path.empty()) {
        SummaryPage.Clear();
        return;
    }
    // The volume may take its time to answer (an unreachable share, an empty card reader):
    // the page fills itself when it does, and the analysis goes on meanwhile.
    SummaryPage.Describe(path, platform::Volumes(), platform::UserNumberSeparators());
}

}  // namespace app
