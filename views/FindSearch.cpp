/*
 * Searches a subtree for entries that pass a query's size, date, folder and name limits.
 * FindMatcher::Make treats text beginning "re:" as a regular expression and any other text as a
 * name pattern. Search walks depth-first with an explicit stack and keeps one path string, cut
 * back and extended at each step, only when the matcher needs paths. It collects the matches and
 * their bytes, counting nested matches and hard-linked files once, then sorts the matches largest
 * first.
 */
#include "views/FindSearch.h"

#include <algorithm>

#include "scan/model/Utf16.h"
#include "views/LocalDrives.h"
#include "views/RegularExpression.h"

namespace views {

using scan::NodeIndex;

struct FindMatcher::Expression {
    std::unique_ptr<RegularExpression> regex;
    bool onPath = false;
};

namespace {

constexpr std::u16string_view kExpressionMark = u"re:";

// Compile's offset is zero-based and is shown one-based. An offset at or past the end is reported
// as the end.
std::wstring ExpressionError(std::u16string_view source, size_t offset) {
    std::wstring where = L"（错误在末尾）";
    if (offset < source.size()) where = L"（错误在第 " + std::to_wstring(offset + 1) + L" 个字符）";
    return L"正则表达式无效：" + scan::ToWide(source) + where;
}

}  // namespace

std::unique_ptr<FindMatcher> FindMatcher::Make(const FindQuery& query, std::wstring& error) {
    std::unique_ptr<Expression> expression;
    // On a compile error the message goes to `error` and no matcher is made.
    if (std::u16string_view(query.text).substr(0, kExpressionMark.size()) == kExpressionMark) {
        const std::u16string_view source =
            std::u16string_view(query.text).substr(kExpressionMark.size());
        expression = std::make_unique<Expression>();
        size_t offset = 0;
        expression->regex = RegularExpression::Compile(source, offset);
        if (!expression->regex) {
            error = ExpressionError(source, offset);
            return nullptr;
        }
        // u"\\\\" is the two characters \\, a regex's escaped backslash, so only an expression
        // that matches a backslash is tried on the full path; any other is tried on the name
        // alone.
        expression->onPath = source.find(u"\\\\") != source.npos;
    }
    return std::unique_ptr<FindMatcher>(new FindMatcher(query, std::move(expression)));
}

// With an expression the name pattern is built from an empty view.
FindMatcher::FindMatcher(const FindQuery& query, std::unique_ptr<Expression> expression)
    : query_(query),
      pattern_(expression ? std::u16string_view() : std::u16string_view(query.text)),
      expression_(std::move(expression)) {}

FindMatcher::~FindMatcher() = default;

bool FindMatcher::NeedsPath() const {
    return expression_ ? expression_->onPath : pattern_.NeedsPath();
}

bool FindMatcher::Matches(const scan::TreeModel& model, NodeIndex node,
                          std::u16string_view path) const {
    // Cheap limits run before the name test. Minimum bytes compare unsigned. A bound equal to
    // kUnknownTime is no limit, and a file with unknown time fails every bound that is set.
    // modifiedBefore is exclusive, so a range ending at the next day's start includes the last
    // day.
    if (model.IsFolder(node) && !query_.folders) return false;
    if (static_cast<uint64_t>(model.SizeInUse(node)) < query_.minBytes) return false;
    const scan::WriteTime time = model.LastWrite(node);
    if (query_.modifiedFrom != scan::kUnknownTime &&
        (time == scan::kUnknownTime || time < query_.modifiedFrom))
        return false;
    if (query_.modifiedBefore != scan::kUnknownTime &&
        (time == scan::kUnknownTime || time >= query_.modifiedBefore))
        return false;
    if (!expression_) return pattern_.Matches(model.Name(node), path);
    return expression_->regex->FoundIn(expression_->onPath ? path : model.Name(node));
}

namespace {

// Depth first in the tree's own order, the path of the folder in hand kept in one string.
class Search {
  public:
    Search(const scan::TreeModel& model, const FindMatcher& matcher, const std::atomic<bool>* stop)
        : model_(model), matcher_(matcher), stop_(stop), withPath_(matcher.NeedsPath()) {}

    // The first step has match false, so the searched folder is never a candidate and path_ stays
    // its path. Stop is checked before every step; a stopped search is still sorted and totalled
    // by Finish.
    FindResult Run(NodeIndex folder) {
        if (withPath_) path_ = PathOf(folder);
        pending_.push_back({folder, path_.size(), false, false});
        while (!pending_.empty()) {
            if (stop_ && stop_->load(std::memory_order_relaxed)) {
                result_.complete = false;
                break;
            }
            const Step step = pending_.back();
            pending_.pop_back();
            Visit(step);
        }
        Finish();
        return std::move(result_);
    }

  private:
    struct Step {
        NodeIndex node;
        size_t pathLength;  // of the parent's path
        bool match;         // the node itself is a candidate (not the searched folder)
        bool inMatch;       // a folder above it matched: its bytes are in that folder's
    };

    // Climbs to the root, then builds downward. A drive row replaces everything before it with its
    // root, and a '\' is added only when the path does not already end in one. So a drive root
    // "C:\" followed by "Users" gives "C:\Users".
    std::u16string PathOf(NodeIndex node) const {
        std::vector<NodeIndex> chain;
        for (NodeIndex n = node; n != scan::kNoNode; n = model_.Parent(n)) chain.push_back(n);
        std::u16string path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (const std::wstring drive = DriveOfRow(model_, *it); !drive.empty()) {
                path = scan::ToUtf16(drive);  // under 此电脑 a drive's row is its root
                continue;
            }
            if (!path.empty() && path.back() != u'\\') path += u'\\';
            path += model_.Name(*it);
        }
        return path;
    }

    // pathLength was taken when the parent's path was complete, so cutting back to it undoes
    // whatever siblings' subtrees appended before adding this name.
    void Visit(const Step& step) {
        if (withPath_ && step.match) {
            if (const std::wstring drive = DriveOfRow(model_, step.node); !drive.empty()) {
                path_ = scan::ToUtf16(drive);  // under 此电脑 a drive's row is its root
            } else {
                path_.resize(step.pathLength);
                if (!path_.empty() && path_.back() != u'\\') path_ += u'\\';
                path_ += model_.Name(step.node);
            }
        }
        // inMatch keeps bytes already counted for a matched folder from being added again for
        // matches inside it; those are still listed.
        const bool matched = step.match && matcher_.Matches(model_, step.node, path_);
        if (matched) {
            result_.matches.push_back(step.node);
            if (!step.inMatch) Count(step.node);
        }
        const uint32_t n = model_.ChildCount(step.node);
        // Reverse push makes children pop in tree order; pathLength records path_ as this node
        // left it.
        for (uint32_t i = n; i-- > 0;)
            pending_.push_back(
                {model_.Child(step.node, i), path_.size(), true, step.inMatch || matched});
    }

    // A file with several names counts once, by the name it is counted by.
    void Count(NodeIndex node) {
        // A name beyond the first is held in linked_ for Finish.
        if (model_.NameCount(node) > 1)
            linked_.push_back(model_.CountedName(node));
        else
            result_.bytes += static_cast<uint64_t>(model_.SizeInUse(node));
    }

    // Sizes are read once, and ties keep discovery order, as a stable sort would.
    void Finish() {
        // Each size read once, beside its place: the sort then reads no node.
        struct Keyed {
            scan::Size size;
            uint32_t place;
        };
        auto& matches = result_.matches;
        std::vector<Keyed> keyed(matches.size());
        for (uint32_t i = 0; i < keyed.size(); ++i) keyed[i] = {model_.SizeInUse(matches[i]), i};
        std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return a.size != b.size ? a.size > b.size : a.place < b.place;
        });
        std::vector<NodeIndex> sorted(matches.size());
        for (size_t i = 0; i < keyed.size(); ++i) sorted[i] = matches[keyed[i].place];
        matches.swap(sorted);
        // Sort and unique leave each counted file once, however many of its names matched, and its
        // size is added once.
        std::sort(linked_.begin(), linked_.end());
        linked_.erase(std::unique(linked_.begin(), linked_.end()), linked_.end());
        for (NodeIndex file : linked_)
            result_.bytes += static_cast<uint64_t>(model_.SizeInUse(file));
    }

    const scan::TreeModel& model_;
    const FindMatcher& matcher_;
    const std::atomic<bool>* stop_;
    const bool withPath_;
    std::u16string path_;
    std::vector<Step> pending_;
    std::vector<NodeIndex> linked_;
    FindResult result_;
};

}  // namespace

FindResult FindEntries(const scan::TreeModel& model, NodeIndex folder, const FindMatcher& matcher,
                       const std::atomic<bool>* stop) {
    // Each call makes a new Search, so results and path state are never shared between searches.
    return Search(model, matcher, stop).Run(folder);
}

}  // namespace views
