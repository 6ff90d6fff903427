#include "scan/ntfs/MftTree.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "scan/model/HardLinks.h"
#include "scan/model/MemoryLimit.h"
#include "scan/ntfs/MftBytes.h"

namespace scan {
namespace {

constexpr uint32_t kExtendRecord = 11;

class Builder {
  public:
    Builder(MftVolume& volume, TreeModel& model, const NamePattern& exclusions)
        : v_(volume), m_(model), exclusions_(exclusions) {}
    void Build(std::u16string_view folder, MftTreeResult& result);

  private:
    uint32_t RecordOf(uint32_t place) const { return m_.LooseKey(order_[place]); }
    bool IsFolder(uint32_t record) const { return v_.Has(record, kMftDirectory); }
    bool IsShown(NodeIndex loose) const;
    void IndexChildren(MftTreeResult& result);
    template <typename Visit>
    void Descend(uint32_t folder, Visit&& visit) const;
    void CheckFolders();
    uint64_t ExtendOnDisk();
    uint32_t FindFolder(std::u16string_view path, WriteTime& lastWrite) const;
    uint64_t MarkExclusions(uint32_t folder);
    uint64_t OnDiskBelow(uint32_t folder) const;
    uint32_t KeepSubtree(uint32_t folder);
    void AddFolderSizes();

    MftVolume& v_;
    TreeModel& m_;
    const NamePattern& exclusions_;
    std::vector<bool> dropped_;  // by place: a file name the exclusions leave out
    // The shown loose nodes grouped by parent: those of record r are order_[first_[r]] up to
    // order_[first_[r + 1]]; the orphans follow.
    std::vector<uint32_t> first_;
    std::vector<NodeIndex> order_;
};

bool Builder::IsShown(NodeIndex loose) const {
    const uint32_t parent = m_.LooseParentKey(loose);
    if (!v_.IsBaseInUse(parent) || v_.records[parent].sequence != m_.LooseExtra(loose)) {
        return false;
    }
    if (!IsFolder(parent)) {
        throw MftFault(MftError::BadParent, "record " + std::to_string(m_.LooseKey(loose)) +
                                                " names file " + std::to_string(parent) +
                                                " as its folder");
    }
    return true;
}

// A counting sort of the shown names by parent; a folder with two shown names is refused.
void Builder::IndexChildren(MftTreeResult& result) {
    const uint32_t loose = m_.Count() - 1;
    AnnounceAllocation((v_.records.size() + 1) * sizeof(uint32_t) + loose * sizeof(NodeIndex));
    first_.assign(v_.records.size() + 1, 0);
    for (NodeIndex n = 1; n <= loose; ++n) {
        if (!IsShown(n)) {
            m_.SetLooseParentKey(n, kMftNoRecord);  // so the second pass knows it at once
            ++result.orphanNames;
            continue;
        }
        ++first_[m_.LooseParentKey(n) + 1];
        const uint32_t record = m_.LooseKey(n);
        if (!IsFolder(record)) continue;
        if (v_.Has(record, kMftNamed)) {
            throw MftFault(MftError::BadParent,
                           "folder " + std::to_string(record) + " has several names");
        }
        v_.records[record].flags |= kMftNamed;
    }
    for (size_t r = 1; r < first_.size(); ++r) first_[r] += first_[r - 1];
    uint32_t orphan = first_.back();
    order_.resize(loose);
    // first_[p] serves as p's cursor, ending at p + 1's start; shifted back afterwards.
    for (NodeIndex n = 1; n <= loose; ++n) {
        const uint32_t parent = m_.LooseParentKey(n);
        order_[parent != kMftNoRecord ? first_[parent]++ : orphan++] = n;
    }
    for (size_t r = first_.size() - 1; r > 0; --r) first_[r] = first_[r - 1];
    first_[0] = 0;
}

// Calls visit(place) for each shown name below folder, depth first, entering every folder.
template <typename Visit>
void Builder::Descend(uint32_t folder, Visit&& visit) const {
    std::vector<uint32_t> pending{folder};
    while (!pending.empty()) {
        const uint32_t at = pending.back();
        pending.pop_back();
        for (uint32_t k = first_[at]; k < first_[at + 1]; ++k) {
            if (visit(k) && IsFolder(RecordOf(k))) pending.push_back(RecordOf(k));
        }
    }
}

// Every named folder is reached down from a folder without a name (the root, $Extend, one
// whose name is an orphan); one that is not lies on a loop of parent references.
void Builder::CheckFolders() {
    for (uint32_t r = 0; r < v_.records.size(); ++r) {
        if (!v_.IsBaseInUse(r) || !IsFolder(r) || v_.Has(r, kMftNamed)) continue;
        Descend(r, [this](uint32_t k) {
            v_.records[RecordOf(k)].flags |= kMftReached;
            return true;
        });
    }
    for (uint32_t r = 0; r < v_.records.size(); ++r) {
        if (v_.Has(r, kMftNamed) && !v_.Has(r, kMftReached)) {
            throw MftFault(MftError::ParentCycle,
                           "the parents of folder " + std::to_string(r) + " lead back to it");
        }
    }
}

// The files in $Extend ($UsnJrnl, $ObjId, $Quota, $Reparse, $RmMetadata ...) at any depth,
// each once; its folders' indexes are counted by the reader with every folder's.
uint64_t Builder::ExtendOnDisk() {
    if (!v_.IsBaseInUse(kExtendRecord) || !IsFolder(kExtendRecord)) return 0;
    uint64_t bytes = 0;
    Descend(kExtendRecord, [&](uint32_t k) {
        const uint32_t record = RecordOf(k);
        if (!IsFolder(record) && !v_.Has(record, kMftCounted)) {
            v_.records[record].flags |= kMftCounted;
            bytes += static_cast<uint64_t>(m_.SizeOnDisk(order_[k]));
        }
        return true;
    });
    return bytes;
}

// Also gives the folder's own last-write time: the root's from the volume, another's from its
// name (a loose node that is not kept).
uint32_t Builder::FindFolder(std::u16string_view path, WriteTime& lastWrite) const {
    uint32_t folder = kMftRootRecord;
    lastWrite = v_.rootLastWrite;
    while (!path.empty()) {
        const size_t cut = path.find_first_of(u"\\/");
        const std::u16string_view part = path.substr(0, cut);
        path = cut == std::u16string_view::npos ? std::u16string_view() : path.substr(cut + 1);
        if (part.empty()) continue;
        uint32_t found = kMftNoRecord;
        for (uint32_t k = first_[folder]; k < first_[folder + 1] && found == kMftNoRecord; ++k) {
            const uint32_t record = RecordOf(k);
            if (m_.Name(order_[k]) == part && IsFolder(record) && !v_.Has(record, kMftNotEntered)) {
                found = record;
                lastWrite = m_.OwnLastWrite(order_[k]);
            }
        }
        if (found == kMftNoRecord) {
            throw MftFault(MftError::FolderNotFound, "no folder to enter along the path");
        }
        folder = found;
    }
    return folder;
}

// Flags the folders the exclusions name (not entered) and the file names they name (dropped),
// below folder, whose path the root node's name gives. Returns what they hold on disk.
uint64_t Builder::MarkExclusions(uint32_t folder) {
    if (exclusions_.Empty()) return 0;
    dropped_.assign(order_.size(), false);
    uint64_t onDisk = 0;
    std::vector<std::pair<uint32_t, std::u16string>> pending{{folder, std::u16string(m_.Name(0))}};
    while (!pending.empty()) {
        const auto [at, path] = std::move(pending.back());
        pending.pop_back();
        for (uint32_t k = first_[at]; k < first_[at + 1]; ++k) {
            const uint32_t record = RecordOf(k);
            const std::u16string_view name = m_.Name(order_[k]);
            std::u16string inside;
            if (exclusions_.NeedsPath() || IsFolder(record))
                inside = path + (path.ends_with(u'\\') ? u"" : u"\\") + std::u16string(name);
            const bool excluded = exclusions_.Matches(name, inside);
            if (IsFolder(record) && excluded) {
                v_.records[record].flags |= kMftExcluded;
                m_.SetFlag(order_[k], kNodeExcluded, true);
                if (!v_.Has(record, kMftNotEntered)) onDisk += OnDiskBelow(record);
            } else if (excluded) {
                dropped_[k] = true;
                onDisk += static_cast<uint64_t>(m_.SizeOnDisk(order_[k]));
            } else if (IsFolder(record) && !v_.Has(record, kMftNotEntered)) {
                pending.push_back({record, std::move(inside)});
            }
        }
    }
    return onDisk;
}

uint64_t Builder::OnDiskBelow(uint32_t folder) const {
    uint64_t onDisk = 0;
    Descend(folder, [&](uint32_t k) {
        if (IsFolder(RecordOf(k))) return !v_.Has(RecordOf(k), kMftNotEntered);
        onDisk += static_cast<uint64_t>(m_.SizeOnDisk(order_[k]));
        return false;
    });
    return onDisk;
}

// Keeps the blocks of folder and of the folders entered below it, in record order, at the
// front of order_ (first_ then gives the kept places), and puts every other loose node after
// them. Returns how many are kept.
uint32_t Builder::KeepSubtree(uint32_t folder) {
    v_.records[folder].flags |= kMftInSubtree;
    Descend(folder, [this](uint32_t k) {
        const uint32_t record = RecordOf(k);
        if (!IsFolder(record) || v_.Has(record, kMftNotEntered) || v_.Has(record, kMftExcluded))
            return false;
        v_.records[record].flags |= kMftInSubtree;
        return true;
    });
    uint32_t kept = 0;
    const auto records = static_cast<uint32_t>(v_.records.size());
    for (uint32_t r = 0; r < records; ++r) {
        const uint32_t begin = first_[r], end = first_[r + 1];
        first_[r] = kept;
        if (!v_.Has(r, kMftInSubtree)) continue;
        for (uint32_t k = begin; k < end; ++k) {
            if (dropped_.empty() || !dropped_[k]) order_[kept++] = order_[k];
        }
    }
    first_[records] = kept;
    std::vector<bool> placed(order_.size() + 1, false);
    for (uint32_t k = 0; k < kept; ++k) placed[order_[k]] = true;
    uint32_t tail = kept;
    for (NodeIndex n = 1; n < placed.size(); ++n) {
        if (!placed[n]) order_[tail++] = n;
    }
    return kept;
}

// Each folder's total: the sizes of its files, added to it and every folder above.
void Builder::AddFolderSizes() {
    for (NodeIndex n = 0; n < m_.Count(); ++n) {
        uint64_t bytes = 0, onDisk = 0;
        for (uint32_t i = 0; i < m_.ChildCount(n); ++i) {
            const NodeIndex child = m_.Child(n, i);
            if (m_.IsFolder(child)) continue;
            bytes += static_cast<uint64_t>(m_.SizeOf(child));
            onDisk += static_cast<uint64_t>(m_.SizeOnDisk(child));
        }
        m_.AddSize(n, bytes, onDisk);
    }
}

void Builder::Build(std::u16string_view folder, MftTreeResult& result) {
    if (m_.Count() == 0 || !v_.IsBaseInUse(kMftRootRecord) || !IsFolder(kMftRootRecord)) {
        throw MftFault(MftError::FolderNotFound, "the volume has no root folder");
    }
    IndexChildren(result);
    CheckFolders();
    result.metadataOnDisk = v_.metadataOnDisk + ExtendOnDisk();
    WriteTime rootLastWrite = kUnknownTime;
    const uint32_t root = FindFolder(folder, rootLastWrite);
    result.excludedOnDisk = MarkExclusions(root);
    const uint32_t kept = KeepSubtree(root);
    // Files with several names go to the hard-link log, their record number as their ID.
    FileIdLog links;
    for (uint32_t k = 0; k < kept; ++k) {
        const uint32_t record = RecordOf(k);
        if (v_.Has(record, kMftManyNames)) links.Add(k + 1, record);
    }
    m_.Arrange(order_, kept, root, [this](uint32_t record) {
        if (!v_.Has(record, kMftInSubtree)) return std::pair<NodeIndex, uint32_t>(0, 0);
        return std::pair<NodeIndex, uint32_t>(first_[record] + 1,
                                              first_[record + 1] - first_[record]);
    });
    std::vector<NodeIndex>().swap(order_);
    std::vector<uint32_t>().swap(first_);
    m_.SetOwnLastWrite(m_.Root(), rootLastWrite);
    AddFolderSizes();
    CountLinkedFilesOnce(m_, links);
}

}  // namespace

MftTreeResult BuildMftTree(MftVolume& volume, std::u16string_view folder, TreeModel& model,
                           const NamePattern& exclusions) {
    MftTreeResult result;
    try {
        Builder(volume, model, exclusions).Build(folder, result);
    } catch (const MftFault& fault) {
        model.Clear();
        result = {fault.Error(), fault.what(), 0, 0, 0};
    } catch (const std::bad_alloc&) {
        model.Clear();
        throw;
    } catch (const std::exception& error) {  // the model's own limits
        model.Clear();
        result = {MftError::TooLarge, error.what(), 0, 0, 0};
    }
    return result;
}

}  // namespace scan
