/*
 * Splits a folder's in-use size into pie slices. Each direct child holding more than a twentieth
 * of the folder gets its own slice, in child order, labelled with its name and size. Whatever
 * those children leave over becomes one last slice labelled with restText.
 */
#include "views/FolderSlices.h"

#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"

namespace views {

std::vector<FolderSlice> FolderSlices(const scan::TreeModel& model, scan::NodeIndex folder,
                                      const std::wstring& restText,
                                      const scan::NumberSeparators& separators) {
    std::vector<FolderSlice> slices;
    if (folder == scan::kNoNode) return slices;
    const scan::Size total = model.SizeInUse(folder);
    scan::Size sum = 0;
    for (uint32_t i = 0; i < model.ChildCount(folder); ++i) {
        const scan::NodeIndex child = model.Child(folder, i);
        const scan::Size size = model.SizeInUse(child);
        // 20 * size > total without the product: exact, and safe for any size.
        if (total <= 0 || size <= total / 20) continue;
        sum += size;
        slices.push_back(
            {size, scan::ToWide(model.Name(child)) + L"\r" + scan::FormatSize(size, separators)});
    }
    // The rest is the total minus the shown slices, so it holds all the small children together
    // and no slice when the big ones cover everything.
    if (sum < total)
        slices.push_back(
            {total - sum, restText + L"\r" + scan::FormatSize(total - sum, separators)});
    return slices;
}

}  // namespace views
