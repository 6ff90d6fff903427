// A watch's paths below the analysed folder as the tree's folders, and back: what the window
// reads again for each changed path.
#pragma once

#include <string>
#include <string_view>

#include "scan/model/TreeModel.h"

namespace scan {

// The folder of the tree to read again for a changed path below the root ('\' between names):
// the deepest folder the path leads to (a path that leads to a file, or past what the tree
// holds, stops at the folder before). kNoNode when the path lies in a folder the tree lists
// without entering (a link not followed, an excluded folder): nothing shown has changed.
NodeIndex FolderToReadAgain(const TreeModel& model, std::u16string_view path);

// The node the path below the root names ('\' between names); when it is not in the tree, the
// deepest node the path leads through.
NodeIndex NodeOnPath(const TreeModel& model, std::u16string_view path);

// The node's path below the root, '\' between names; empty for the root.
std::u16string PathBelowRoot(const TreeModel& model, NodeIndex node);

}  // namespace scan
