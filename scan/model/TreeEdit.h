// Changes to a finished tree when the disk has changed: a folder's contents replaced by a
// fresh scan of it, an entry taken out, a file's size brought up to date. Every folder above
// an edit keeps the sum of what lies below it, in bytes and on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "scan/model/TreeModel.h"

namespace scan {

// What a node and everything below it hold.
struct SubtreeFigures {
    uint64_t entries = 0;       // nodes below it
    uint64_t files = 0;         // the entries that are not folders
    uint64_t notFullyRead = 0;  // folders whose ReadState is not Complete, itself included
};
SubtreeFigures FiguresOf(const TreeModel& model, NodeIndex node);

// Replaces the children of folder by a copy of fresh, a scan of the same folder: sizes,
// flags, read states and last-write times as fresh has them (the folder's own time too, when
// fresh's root knows it); a folder expanded in the old tree stays expanded
// where the new tree has a folder of the same names. The folder takes the totals and the
// ReadState of fresh's root; every folder above changes by the difference. A hard-linked file
// with names outside the folder keeps its mark on them and on its names inside that are still
// there (the same file at the same path), counted by one name only. When none of its names inside
// is found again, the disk is asked how many names the file has now (namesNow, by one of its
// names outside): no more than the tree holds outside means none is left inside, and the lowest
// folder above that holds another name counts it again, so the folders above count it once, as
// a new analysis would. Where the disk cannot tell, or the file has names elsewhere (one renamed
// inside, say), they count it as the fresh scan does.
using NameCountQuestion = std::function<std::optional<uint32_t>(NodeIndex name)>;
void ReplaceChildren(TreeModel& model, NodeIndex folder, const TreeModel& fresh,
                     const NameCountQuestion& namesNow = {});

// Takes node and everything below it out of the tree (it must not be the root). Its
// siblings keep their order, flags, times and subtrees, under new indices; the folders above
// take their last-write times from what is left. A hard-linked file with
// names left elsewhere still counts, once, in the folders that hold them, and those names
// keep their marks while two or more remain.
void RemoveNode(TreeModel& model, NodeIndex node);

// Gives a file a new size, size on disk and last-write time; every folder above follows.
void SetFileFigures(TreeModel& model, NodeIndex file, uint64_t bytes, uint64_t onDisk,
                    WriteTime lastWrite);

// The child with exactly this name, or kNoNode.
NodeIndex ChildNamed(const TreeModel& model, NodeIndex folder, std::u16string_view name);

}  // namespace scan
