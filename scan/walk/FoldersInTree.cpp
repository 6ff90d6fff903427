/*
 * Walks a '\'-separated path from the root one name at a time through ChildNamed, and builds the
 * reverse by climbing Parent links. FolderToReadAgain stops at a file or at a missing name, and
 * gives kNoNode at an unfollowed link or excluded folder; NodeOnPath stops only at a missing name.
 */
#include "scan/walk/FoldersInTree.h"

#include <vector>

#include "scan/model/TreeEdit.h"

namespace scan {

NodeIndex FolderToReadAgain(const TreeModel& model, std::u16string_view path) {
    NodeIndex folder = model.Root();
    while (folder != kNoNode && !path.empty()) {
        const size_t slash = path.find(u'\\');
        const NodeIndex child = ChildNamed(model, folder, path.substr(0, slash));
        // A path through a file ends at that file's folder: "a\b.txt", with b.txt a file, gives
        // folder a.
        if (child == kNoNode || !model.IsFolder(child)) return folder;
        if (model.HasFlag(child, kNodeLinkNotFollowed) || model.HasFlag(child, kNodeExcluded))
            return kNoNode;
        folder = child;
        path = slash == std::u16string_view::npos ? std::u16string_view{} : path.substr(slash + 1);
    }
    return folder;
}

NodeIndex NodeOnPath(const TreeModel& model, std::u16string_view path) {
    NodeIndex node = model.Root();
    while (node != kNoNode && !path.empty()) {
        const size_t slash = path.find(u'\\');
        const NodeIndex child = ChildNamed(model, node, path.substr(0, slash));
        if (child == kNoNode) return node;
        node = child;
        path = slash == std::u16string_view::npos ? std::u16string_view{} : path.substr(slash + 1);
    }
    return node;
}

std::u16string PathBelowRoot(const TreeModel& model, NodeIndex node) {
    std::vector<std::u16string_view> names;
    // The root, the only node without a parent, adds no name, so its path is empty.
    for (NodeIndex n = node; n != kNoNode && model.Parent(n) != kNoNode; n = model.Parent(n))
        names.push_back(model.Name(n));
    std::u16string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) path += u'\\';
        path += *name;
    }
    return path;
}

}  // namespace scan
