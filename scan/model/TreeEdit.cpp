#include "scan/model/TreeEdit.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace scan {
namespace {

// One folder of fresh to copy: its new node in the model and the block of children the
// model's folder of the same names had before (count 0 when there was none).
struct CopyStep {
    NodeIndex to;
    NodeIndex from;
    NodeIndex oldFirst;
    uint32_t oldCount;
};

uint64_t Bytes(Size size) {
    return static_cast<uint64_t>(size);
}

// What a node's flags say of the disk: a link not followed, a folder the exclusions left out.
uint32_t CarriedFlags(const TreeModel& model, NodeIndex node) {
    return (model.HasFlag(node, kNodeLinkNotFollowed) ? kNodeLinkNotFollowed : 0) |
           (model.HasFlag(node, kNodeExcluded) ? kNodeExcluded : 0);
}

// The old block's folders by name, for carrying their expanded state and their children's.
std::unordered_map<std::u16string_view, NodeIndex> OldFolders(const TreeModel& model,
                                                              const CopyStep& step) {
    std::unordered_map<std::u16string_view, NodeIndex> folders;
    for (uint32_t i = 0; i < step.oldCount; ++i) {
        const NodeIndex old = step.oldFirst + i;
        if (model.IsFolder(old)) folders.emplace(model.Name(old), old);
    }
    return folders;
}

// Copies fresh's tree below first.to; `copied` gets the model's node of each fresh node that
// is a name of a hard-linked file.
void CopyChildren(TreeModel& model, const TreeModel& fresh, CopyStep first,
                  std::unordered_map<NodeIndex, NodeIndex>& copied) {
    std::vector<CopyStep> pending{first};
    std::vector<NewNode> nodes;
    while (!pending.empty()) {
        const CopyStep step = pending.back();
        pending.pop_back();
        const auto oldFolders = OldFolders(model, step);
        const uint32_t n = fresh.ChildCount(step.from);
        nodes.clear();
        for (uint32_t i = 0; i < n; ++i) {
            const NodeIndex c = fresh.Child(step.from, i);
            nodes.push_back({fresh.Name(c), fresh.Attributes(c), Bytes(fresh.SizeOf(c)),
                             CarriedFlags(fresh, c), Bytes(fresh.SizeOnDisk(c)),
                             fresh.OwnLastWrite(c)});
        }
        const NodeIndex block = model.AppendChildren(step.to, nodes);
        for (uint32_t i = 0; i < n; ++i) {
            const NodeIndex c = fresh.Child(step.from, i), made = block + i;
            model.SetReadState(made, fresh.ReadStateOf(c));
            if (fresh.NameCount(c) > 1) copied.emplace(c, made);
            const auto old = oldFolders.find(fresh.Name(c));
            const bool matched = old != oldFolders.end() && fresh.IsFolder(c);
            if (matched && model.HasFlag(old->second, kNodeExpanded))
                model.SetFlag(made, kNodeExpanded, true);
            if (fresh.ChildCount(c) == 0) continue;
            const uint32_t oldCount = matched ? model.ChildCount(old->second) : 0;
            pending.push_back(
                {made, c, oldCount ? model.Child(old->second, 0) : kNoNode, oldCount});
        }
    }
}

// Moves a node's figures from what they were to what they are, and every folder's above.
void ChangeSize(TreeModel& model, NodeIndex node, uint64_t bytes, uint64_t onDisk) {
    const uint64_t oldBytes = model.SizeOf(node), oldOnDisk = model.SizeOnDisk(node);
    if (bytes >= oldBytes)
        model.AddSize(node, bytes - oldBytes, 0);
    else
        model.SubtractSize(node, oldBytes - bytes, 0);
    if (onDisk >= oldOnDisk)
        model.AddSize(node, 0, onDisk - oldOnDisk);
    else
        model.SubtractSize(node, 0, oldOnDisk - onDisk);
}

// What an edit does to hard-linked files: the names that stay linked, and the bytes each
// folder that still holds another name of a file must count again.
struct LinksAfterEdit {
    struct GiveBack {
        NodeIndex folder;  // the lowest folder above the deleted entry that keeps a name
        uint64_t bytes, onDisk;
    };
    std::vector<LinkedName> remaining;
    std::vector<GiveBack> giveBacks;
};

bool IsAtOrBelow(const TreeModel& model, NodeIndex node, NodeIndex top) {
    return node == top || model.IsBelow(node, top);
}

// A file's names inside an entry are gone, its names outside stay: the lowest folder above the
// entry that holds one of them counts the file again (the entry's loss took it from every
// folder above), so from there up it is counted once.
void CountOutsideNameAgain(const TreeModel& model, NodeIndex entry,
                           const std::vector<NodeIndex>& outside, LinksAfterEdit& after) {
    for (NodeIndex folder = model.Parent(entry); folder != kNoNode; folder = model.Parent(folder)) {
        const bool holds = std::any_of(outside.begin(), outside.end(),
                                       [&](NodeIndex n) { return model.IsBelow(n, folder); });
        if (!holds) continue;
        const NodeIndex name = outside.front();
        after.giveBacks.push_back(
            {folder, Bytes(model.SizeOf(name)), Bytes(model.SizeOnDisk(name))});
        return;
    }
}

// A file whose names lie inside and outside the deleted entry: the folders above that still
// hold an outside name keep counting it, once; its remaining names count one another.
void KeepOutsideNames(const TreeModel& model, NodeIndex removed,
                      const std::vector<LinkedName>& outside, LinksAfterEdit& after) {
    std::vector<NodeIndex> nodes;
    for (const LinkedName& name : outside) nodes.push_back(name.node);
    CountOutsideNameAgain(model, removed, nodes, after);
    if (outside.size() < 2) return;
    const bool countedStays = std::any_of(outside.begin(), outside.end(), [&](const auto& n) {
        return n.node == outside.front().countedName;
    });
    for (LinkedName name : outside) {
        name.names = static_cast<uint32_t>(outside.size());
        if (!countedStays) name.countedName = outside.front().node;
        after.remaining.push_back(name);
    }
}

LinksAfterEdit LinksAfterRemoving(const TreeModel& model, NodeIndex removed) {
    // The names of each file, by the name the file is counted by.
    std::map<NodeIndex, std::vector<LinkedName>> files;
    for (const LinkedName& name : model.LinkedNames()) files[name.countedName].push_back(name);
    LinksAfterEdit after;
    for (auto& [counted, names] : files) {
        const auto outside = std::stable_partition(names.begin(), names.end(), [&](const auto& n) {
            return !IsAtOrBelow(model, n.node, removed);
        });
        if (outside == names.end()) {
            after.remaining.insert(after.remaining.end(), names.begin(), names.end());
        } else if (outside != names.begin()) {
            KeepOutsideNames(model, removed, {names.begin(), outside}, after);
        }
    }
    std::sort(after.remaining.begin(), after.remaining.end(),
              [](const LinkedName& a, const LinkedName& b) { return a.node < b.node; });
    return after;
}

}  // namespace

SubtreeFigures FiguresOf(const TreeModel& model, NodeIndex node) {
    SubtreeFigures figures;
    std::vector<NodeIndex> pending{node};
    while (!pending.empty()) {
        const NodeIndex next = pending.back();
        pending.pop_back();
        if (next != node && !model.IsFolder(next)) ++figures.files;
        if (model.ReadStateOf(next) != ReadState::Complete) ++figures.notFullyRead;
        const uint32_t n = model.ChildCount(next);
        figures.entries += n;
        for (uint32_t i = 0; i < n; ++i) pending.push_back(model.Child(next, i));
    }
    return figures;
}

namespace {

// The names from folder down to node (node below folder), which in a detached block still
// lead up through the parents.
std::vector<std::u16string_view> NamesBelow(const TreeModel& model, NodeIndex node,
                                            NodeIndex folder) {
    std::vector<std::u16string_view> names;
    for (NodeIndex n = node; n != folder && n != kNoNode; n = model.Parent(n))
        names.push_back(model.Name(n));
    std::reverse(names.begin(), names.end());
    return names;
}

NodeIndex NodeAtNames(const TreeModel& model, NodeIndex top,
                      const std::vector<std::u16string_view>& names) {
    for (const std::u16string_view name : names) {
        if (top == kNoNode) break;
        top = ChildNamed(model, top, name);
    }
    return top;
}

// A name of a hard-linked file that lay inside the replaced folder: the node at the same path
// in the new contents when it is still that file (a file of the same size that the fresh scan,
// seeing only this folder, did not find linked); kNoNode when it is gone.
NodeIndex NameFoundAgain(const TreeModel& model, NodeIndex folder, const TreeModel& fresh,
                         NodeIndex old) {
    const auto names = NamesBelow(model, old, folder);
    const NodeIndex inFresh = NodeAtNames(fresh, fresh.Root(), names);
    if (inFresh == kNoNode || fresh.IsFolder(inFresh) || fresh.NameCount(inFresh) > 1 ||
        fresh.SizeOf(inFresh) != model.SizeOf(old))
        return kNoNode;
    return NodeAtNames(model, folder, names);
}

// The hard-link marks after a folder's contents were replaced. A file with names outside the
// folder keeps them marked, and its names inside that are still there are marked again (the
// fresh scan of the folder alone cannot know they are linked); it stays counted by the same
// name where that is still one of them. A file none of whose names inside is found again is
// counted again above the folder when the disk says it has no names but those outside. The
// links the fresh scan found inside come in, renumbered.
LinksAfterEdit LinksAfterReplacing(const TreeModel& model, NodeIndex folder, const TreeModel& fresh,
                                   const std::unordered_map<NodeIndex, NodeIndex>& copied,
                                   const NameCountQuestion& namesNow) {
    std::map<NodeIndex, std::vector<NodeIndex>> files;  // by the name each is counted by
    for (const LinkedName& name : model.LinkedNames()) files[name.countedName].push_back(name.node);
    LinksAfterEdit after;
    for (const auto& [counted, names] : files) {
        std::vector<NodeIndex> outside, insideKept;
        for (const NodeIndex n : names) {
            if (!model.IsBelow(n, folder)) {
                outside.push_back(n);
            } else if (const NodeIndex now = NameFoundAgain(model, folder, fresh, n);
                       now != kNoNode) {
                insideKept.push_back(now);
            }
        }
        if (outside.empty()) continue;  // wholly inside: the fresh scan found what is left of it
        const bool hadInside = outside.size() < names.size();
        if (hadInside && insideKept.empty() && namesNow) {
            const std::optional<uint32_t> names = namesNow(outside.front());
            if (names && *names <= outside.size())
                CountOutsideNameAgain(model, folder, outside, after);
        }
        std::vector<NodeIndex> kept = outside;
        kept.insert(kept.end(), insideKept.begin(), insideKept.end());
        if (kept.size() < 2) continue;
        const NodeIndex countedNow =
            std::find(kept.begin(), kept.end(), counted) != kept.end() ? counted : kept.front();
        for (const NodeIndex n : kept)
            after.remaining.push_back({n, static_cast<uint32_t>(kept.size()), countedNow});
    }
    for (const LinkedName& name : fresh.LinkedNames())
        after.remaining.push_back({copied.at(name.node), name.names, copied.at(name.countedName)});
    std::sort(after.remaining.begin(), after.remaining.end(),
              [](const LinkedName& a, const LinkedName& b) { return a.node < b.node; });
    return after;
}

}  // namespace

void ReplaceChildren(TreeModel& model, NodeIndex folder, const TreeModel& fresh,
                     const NameCountQuestion& namesNow) {
    const NodeIndex source = fresh.Root();
    const uint32_t oldCount = model.ChildCount(folder);
    const NodeIndex oldFirst = oldCount ? model.Child(folder, 0) : kNoNode;
    model.DetachChildren(folder);  // detached nodes keep their parents: IsBelow still holds
    std::unordered_map<NodeIndex, NodeIndex> copied;
    CopyChildren(model, fresh, {folder, source, oldFirst, oldCount}, copied);
    const LinksAfterEdit links = LinksAfterReplacing(model, folder, fresh, copied, namesNow);
    model.SetLinkedNames(links.remaining);
    model.SetReadState(folder, fresh.ReadStateOf(source));
    ChangeSize(model, folder, fresh.SizeOf(source), fresh.SizeOnDisk(source));
    for (const auto& back : links.giveBacks) model.AddSize(back.folder, back.bytes, back.onDisk);
    if (fresh.OwnLastWrite(source) != kUnknownTime)
        model.SetOwnLastWrite(folder, fresh.OwnLastWrite(source));
    model.SettleLastWrite(folder);
}

void RemoveNode(TreeModel& model, NodeIndex node) {
    const NodeIndex parent = model.Parent(node);
    const uint64_t bytes = model.SizeOf(node), onDisk = model.SizeOnDisk(node);
    const LinksAfterEdit links = LinksAfterRemoving(model, node);
    std::vector<NodeIndex> kept;
    std::vector<NewNode> nodes;
    for (uint32_t i = 0; i < model.ChildCount(parent); ++i) {
        const NodeIndex c = model.Child(parent, i);
        if (c == node) continue;
        const uint32_t expanded = model.HasFlag(c, kNodeExpanded) ? kNodeExpanded : 0;
        kept.push_back(c);
        nodes.push_back({model.Name(c), model.Attributes(c), Bytes(model.SizeOf(c)),
                         CarriedFlags(model, c) | expanded, Bytes(model.SizeOnDisk(c)),
                         model.OwnLastWrite(c)});
    }
    model.DetachChildren(parent);
    const NodeIndex block = model.AppendChildren(parent, nodes);
    std::vector<std::pair<NodeIndex, NodeIndex>> renumbered;
    for (size_t k = 0; k < kept.size(); ++k) {
        const NodeIndex made = block + static_cast<NodeIndex>(k);
        model.SetReadState(made, model.ReadStateOf(kept[k]));
        model.MoveChildren(kept[k], made);
        renumbered.emplace_back(kept[k], made);
    }
    model.SetLinkedNames(links.remaining);
    model.RenumberLinkedNames(renumbered);
    model.SubtractSize(parent, bytes, onDisk);
    for (const auto& back : links.giveBacks) model.AddSize(back.folder, back.bytes, back.onDisk);
    model.SettleLastWrite(parent);
}

void SetFileFigures(TreeModel& model, NodeIndex file, uint64_t bytes, uint64_t onDisk,
                    WriteTime lastWrite) {
    ChangeSize(model, file, bytes, onDisk);
    model.SetOwnLastWrite(file, lastWrite);
}

NodeIndex ChildNamed(const TreeModel& model, NodeIndex folder, std::u16string_view name) {
    for (uint32_t i = 0; i < model.ChildCount(folder); ++i) {
        if (model.Name(model.Child(folder, i)) == name) return model.Child(folder, i);
    }
    return kNoNode;
}

}  // namespace scan
