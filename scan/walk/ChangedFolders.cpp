#include "scan/walk/ChangedFolders.h"

#include <algorithm>

namespace scan {
namespace {

// Whether inner is outer or lies inside it.
bool IsAtOrInside(std::u16string_view inner, std::u16string_view outer) {
    if (outer.empty()) return true;
    if (!inner.starts_with(outer)) return false;
    return inner.size() == outer.size() || inner[outer.size()] == u'\\';
}

std::u16string_view TopLevelBranch(std::u16string_view path) {
    return path.substr(0, path.find(u'\\'));
}

// Name order with '\\' before every character: a folder is followed by the paths inside it.
bool PathBefore(const std::u16string& a, const std::u16string& b) {
    const auto key = [](char16_t c) { return c == u'\\' ? 0u : c + 1u; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char16_t x, char16_t y) { return key(x) < key(y); });
}

}  // namespace

std::u16string_view FolderOfEntry(std::u16string_view path) {
    const size_t slash = path.rfind(u'\\');
    return slash == std::u16string_view::npos ? std::u16string_view{} : path.substr(0, slash);
}

std::vector<std::u16string> OutermostFolders(std::vector<std::u16string> paths) {
    std::sort(paths.begin(), paths.end(), PathBefore);
    std::vector<std::u16string> outermost;
    for (std::u16string& path : paths) {
        if (!outermost.empty() && IsAtOrInside(path, outermost.back())) continue;
        outermost.push_back(std::move(path));
    }
    return outermost;
}

// A modification names the entry itself: a folder's own (its children changed) reads that
// folder, a file's its folder, once the tree says which it is. Anything else names the folder
// the entry came into or left.
void ChangedFolders::Add(const ChangeNotice& notice) {
    if (everything_) return;
    if (notice.action == ChangeAction::Modified)
        entries_.push_back(notice.path);
    else
        folders_.emplace_back(FolderOfEntry(notice.path));
    // Narrowed once twice the limit is gathered, so a burst costs a sort per limit's worth.
    if (folders_.size() + entries_.size() > 2 * limit_) Narrow();
}

void ChangedFolders::AddLoss() {
    everything_ = true;
    broad_ = true;
}

// Over the limit: the same and the nested go, then modified entries are read with their folders
// (more read, but only what holds the changes), and only then by top-level branch.
void ChangedFolders::Narrow() {
    folders_ = OutermostFolders(std::move(folders_));
    entries_ = OutermostFolders(std::move(entries_));
    if (folders_.size() + entries_.size() <= limit_) return;
    for (const std::u16string& entry : entries_) folders_.emplace_back(FolderOfEntry(entry));
    entries_.clear();
    folders_ = OutermostFolders(std::move(folders_));
    if (folders_.size() <= limit_) return;
    broad_ = true;
    for (std::u16string& folder : folders_) folder = std::u16string(TopLevelBranch(folder));
    folders_ = OutermostFolders(std::move(folders_));
    // More top-level branches than the limit: the watched folder whole.
    if (folders_.size() > limit_) everything_ = true;
}

ChangedFolders::Folders ChangedFolders::Take() {
    if (folders_.size() + entries_.size() > limit_) Narrow();
    Folders taken;
    taken.broad = broad_;
    if (everything_) {
        taken.paths.emplace_back();
    } else {
        folders_.insert(folders_.end(), entries_.begin(), entries_.end());
        taken.paths = OutermostFolders(std::move(folders_));
    }
    folders_.clear();
    entries_.clear();
    everything_ = broad_ = false;
    return taken;
}

}  // namespace scan
