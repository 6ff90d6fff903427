// 查找: every entry below a folder whose name (or path) fits what the user typed, within size and
// date limits. Wildcards by default (scan/model/NamePattern.h); text beginning with "re:" is a
// regular expression, matched against the name, or against the path when it matches a '\'
// (written "\\"). The matches are node indices only: four bytes each, whatever the tree's size.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scan/model/NamePattern.h"
#include "scan/model/TreeModel.h"

namespace views {

struct FindQuery {
    std::u16string text;
    uint64_t minBytes = 0;                              // of the size in use
    scan::WriteTime modifiedFrom = scan::kUnknownTime;  // not before; unknown: no limit
    scan::WriteTime modifiedBefore = scan::kUnknownTime;
    bool folders = false;  // folders match too (files always do)
};

class FindMatcher {
  public:
    // Fails with the reason, in the window's words, for an expression that does not compile.
    static std::unique_ptr<FindMatcher> Make(const FindQuery& query, std::wstring& error);
    ~FindMatcher();
    bool NeedsPath() const;
    bool Matches(const scan::TreeModel& model, scan::NodeIndex node,
                 std::u16string_view path) const;

  private:
    struct Expression;
    FindMatcher(const FindQuery& query, std::unique_ptr<Expression> expression);
    FindQuery query_;
    scan::NamePattern pattern_;
    std::unique_ptr<Expression> expression_;
};

struct FindResult {
    std::vector<scan::NodeIndex> matches;  // largest first, ties in the tree's order
    uint64_t bytes = 0;                    // a file with several names counted once
    bool complete = true;                  // false: stopped before the end
};

// Searches below folder (not the folder itself); stop, when set, ends it early.
FindResult FindEntries(const scan::TreeModel& model, scan::NodeIndex folder,
                       const FindMatcher& matcher, const std::atomic<bool>* stop = nullptr);

}  // namespace views
