/*
 * Builds the TreeModel in stages inside Build. Classify sorts each name into hidden, orphan or
 * shown. IndexChildren groups the shown names by parent with a counting sort, and every later
 * stage reads that grouping, so it must run first. CheckFolders rejects folders with several names
 * and parent loops, FindFolder walks the path from the root, and Emit appends children folder by
 * folder with an explicit stack. Any MftFault clears the model and the node records, so a partial
 * tree is never left.
 */
#include "scan/MftTree.h"

#include <utility>

#include "scan/DirectoryReader.h"
#include "scan/EntryRecord.h"
#include "scan/HardLinks.h"
#include "scan/MftBytes.h"

namespace scan {
namespace {

enum class NameUse { Hidden, Orphan, Shown };

class Builder {
  public:
    explicit Builder(const MftVolume& volume) : v_(volume) {}
    MftTreeResult Build(std::u16string_view folder, std::u16string_view rootName, TreeModel& model);

  private:
    NameUse Classify(const MftName& name) const;
    void IndexChildren(MftTreeResult& result);
    void CheckFolders() const;
    bool IsEnterable(uint32_t record) const;
    uint32_t FindFolder(std::u16string_view path) const;
    void Emit(uint32_t folder, std::u16string_view rootName, TreeModel& model,
              MftTreeResult& result, FileIdLog& links) const;
    // Returns a half-open range into childNames_. It is valid only after IndexChildren.
    std::pair<uint32_t, uint32_t> Children(uint32_t record) const {
        return {firstChild_[record], firstChild_[record + 1]};
    }

    const MftVolume& v_;
    // The shown names grouped by parent: those of record r are childNames_[firstChild_[r]]
    // up to childNames_[firstChild_[r + 1]].
    std::vector<uint32_t> firstChild_;
    std::vector<uint32_t> childNames_;
};

NameUse Builder::Classify(const MftName& name) const {
    // The hidden checks come first, so names of NTFS's own files and DOS twins are never counted
    // as orphans. The root's own name (record 5) is hidden here.
    if (!v_.IsBaseInUse(name.record) || name.record < kMftFirstUserRecord) return NameUse::Hidden;
    const MftFile& file = v_.files[name.record];
    if (name.nameSpace == kMftDosName && (file.flags & kMftHasWin32Name) != 0) {
        return NameUse::Hidden;
    }
    if (!v_.IsBaseInUse(name.parent) || v_.files[name.parent].sequence != name.parentSequence) {
        return NameUse::Orphan;
    }
    // BadParent is raised only for a parent that is in use with a matching sequence, so a reused
    // record never causes it.
    if ((v_.files[name.parent].flags & kMftDirectory) == 0) {
        throw MftFault(MftError::BadParent, "record " + std::to_string(name.record) +
                                                " names file " + std::to_string(name.parent) +
                                                " as its folder");
    }
    return NameUse::Shown;
}

// A counting sort of the shown names by parent.
void Builder::IndexChildren(MftTreeResult& result) {
    // Counts go to parent+1, so after the prefix sum firstChild_[p] is where p's names start.
    // Example: shown parents 5, 5, 20 give firstChild_[5]=0, [6]=2, [20]=2, [21]=3. A shown parent
    // always passed IsBaseInUse, so parent+1 is in range.
    firstChild_.assign(v_.files.size() + 1, 0);
    for (const MftName& name : v_.names) {
        const NameUse use = Classify(name);
        if (use == NameUse::Orphan) ++result.orphanNames;
        if (use == NameUse::Shown) ++firstChild_[name.parent + 1];
    }
    for (size_t r = 1; r < firstChild_.size(); ++r) firstChild_[r] += firstChild_[r - 1];
    childNames_.resize(firstChild_.back());
    std::vector<uint32_t> next(firstChild_.begin(), firstChild_.end() - 1);
    // Classify runs a second time instead of keeping its result. It gives the same answers, and
    // within a parent the names keep their order in names.
    for (uint32_t i = 0; i < v_.names.size(); ++i) {
        if (Classify(v_.names[i]) == NameUse::Shown) childNames_[next[v_.names[i].parent]++] = i;
    }
}

// Each folder has one shown name, and following parents from any folder ends (at the root,
// or at an orphan) instead of going round.
void Builder::CheckFolders() const {
    std::vector<uint32_t> parentOf(v_.files.size(), kMftNoRecord);
    for (uint32_t r = 0; r < parentOf.size(); ++r) {
        for (auto [k, end] = Children(r); k < end; ++k) {
            const uint32_t child = v_.names[childNames_[k]].record;
            if ((v_.files[child].flags & kMftDirectory) == 0) continue;
            if (parentOf[child] != kMftNoRecord) {
                throw MftFault(MftError::BadParent,
                               "folder " + std::to_string(child) + " has several names");
            }
            parentOf[child] = r;
        }
    }
    // Each start follows its parent chain until it reaches no parent or a record already visited.
    // Meeting a record marked kOnPath means a loop. Every record is settled once, so the whole
    // check is linear.
    enum : uint8_t { kUnknown, kOnPath, kSettled };
    std::vector<uint8_t> state(parentOf.size(), kUnknown);
    std::vector<uint32_t> path;
    for (uint32_t start = 0; start < parentOf.size(); ++start) {
        uint32_t r = start;
        for (; r != kMftNoRecord && state[r] == kUnknown; r = parentOf[r]) {
            state[r] = kOnPath;
            path.push_back(r);
        }
        if (r != kMftNoRecord && state[r] == kOnPath) {
            throw MftFault(MftError::ParentCycle,
                           "the parents of folder " + std::to_string(r) + " lead back to it");
        }
        for (uint32_t p : path) state[p] = kSettled;
        path.clear();
    }
}

bool Builder::IsEnterable(uint32_t record) const {
    const MftFile& file = v_.files[record];
    return (file.flags & kMftDirectory) != 0 && !IsUnfollowedLink(file.attributes, file.reparseTag);
}

uint32_t Builder::FindFolder(std::u16string_view path) const {
    uint32_t folder = kMftRootRecord;
    while (!path.empty()) {
        // Leading, doubled and trailing separators yield empty parts, which are skipped. Matching
        // is exact equality of the UTF-16 text, and a same-named file or link does not stop the
        // search.
        const size_t cut = path.find_first_of(u"\\/");
        const std::u16string_view part = path.substr(0, cut);
        path = cut == std::u16string_view::npos ? std::u16string_view() : path.substr(cut + 1);
        if (part.empty()) continue;
        uint32_t found = kMftNoRecord;
        for (auto [k, end] = Children(folder); k < end && found == kMftNoRecord; ++k) {
            const MftName& name = v_.names[childNames_[k]];
            if (v_.Text(name) == part && IsEnterable(name.record)) found = name.record;
        }
        if (found == kMftNoRecord) {
            throw MftFault(MftError::FolderNotFound, "no folder to enter along the path");
        }
        folder = found;
    }
    return folder;
}

MftTreeResult Builder::Build(std::u16string_view folder, std::u16string_view rootName,
                             TreeModel& model) {
    MftTreeResult result;
    model.Clear();
    try {
        // This is checked before indexing, because FindFolder and Emit start at the root record.
        if (!v_.IsBaseInUse(kMftRootRecord) ||
            (v_.files[kMftRootRecord].flags & kMftDirectory) == 0) {
            throw MftFault(MftError::FolderNotFound, "the volume has no root folder");
        }
        IndexChildren(result);
        CheckFolders();
        FileIdLog links;
        Emit(FindFolder(folder), rootName, model, result, links);
        // This runs once the whole tree and the link log are complete.
        CountLinkedFilesOnce(model, links);
    } catch (const MftFault& fault) {
        model.Clear();
        result.error = fault.Error();
        result.detail = fault.what();
        result.nodeRecords.clear();
    }
    return result;
}

// Depth first, one block of children per folder, as the walk appends them.
// Files with several names go to the hard-link log, their record number as their ID.
void Builder::Emit(uint32_t folder, std::u16string_view rootName, TreeModel& model,
                   MftTreeResult& result, FileIdLog& links) const {
    struct Pending {
        NodeIndex node;
        uint32_t record;
    };
    std::vector<Pending> stack{{model.AddRoot(rootName, kAttributeDirectory), folder}};
    // nodeRecords[0] is the root node's record. Each later entry is pushed in the order that block
    // nodes are appended.
    result.nodeRecords.assign(1, folder);
    std::vector<NewNode> block;
    // This holds an offset within block until AppendChildren returns the block's first node index.
    // first + offset then gives the node, which relies on the block being appended contiguously.
    std::vector<Pending> subfolders;  // node: the place in block until the block is added
    std::vector<Pending> linked;      // likewise
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        block.clear();
        subfolders.clear();
        linked.clear();
        uint64_t fileBytes = 0, fileBytesOnDisk = 0;
        for (auto [k, end] = Children(at.record); k < end; ++k) {
            const MftName& name = v_.names[childNames_[k]];
            const MftFile& file = v_.files[name.record];
            const bool isFolder = (file.flags & kMftDirectory) != 0;
            // A link folder is listed with kNodeLinkNotFollowed and size 0, and it is never pushed
            // onto the stack.
            const bool link = isFolder && !IsEnterable(name.record);
            const uint64_t size = isFolder ? 0 : file.size;
            const uint64_t onDisk = isFolder ? 0 : file.sizeOnDisk;
            if (isFolder && !link) {
                subfolders.push_back({static_cast<NodeIndex>(block.size()), name.record});
            }
            if (!isFolder && file.nameCount > 1)
                linked.push_back({static_cast<NodeIndex>(block.size()), name.record});
            block.push_back(
                {v_.Text(name), file.attributes, size, link ? kNodeLinkNotFollowed : 0, onDisk});
            result.nodeRecords.push_back(name.record);
            fileBytes += size;
            fileBytesOnDisk += onDisk;
        }
        const NodeIndex first = model.AppendChildren(at.node, block);
        // Only the direct files' sizes are added here; subfolders add 0 at this point.
        model.AddSize(at.node, fileBytes, fileBytesOnDisk);
        for (const Pending& p : linked) links.Add(first + p.node, p.record);
        // Reversed, so the stack hands them out in listing order.
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
            stack.push_back({first + it->node, it->record});
        }
    }
}

}  // namespace

MftTreeResult BuildMftTree(const MftVolume& volume, std::u16string_view folder,
                           std::u16string_view rootName, TreeModel& model) {
    return Builder(volume).Build(folder, rootName, model);
}

}  // namespace scan
