/*
 * Walks the folder's subtree through Next until a node leaves it, remembering the first file
 * strictly larger than every one before.
 */
#include "commands/LargestFile.h"

namespace commands {

scan::NodeIndex FindLargestFile(const scan::TreeModel& model, scan::NodeIndex folder) {
    scan::NodeIndex largest = scan::kNoNode;
    if (folder == scan::kNoNode || model.ChildCount(folder) == 0) return largest;
    scan::Size largestSize = 0;
    for (scan::NodeIndex n = model.DisplayChild(folder, 0);
         n != scan::kNoNode && model.IsBelow(n, folder); n = model.Next(n)) {
        // Equal sizes keep the earlier file; files of size zero never win.
        if (model.IsFolder(n) || model.SizeOf(n) <= largestSize) continue;
        largest = n;
        largestSize = model.SizeOf(n);
    }
    return largest;
}

}  // namespace commands
