// What a user types to name entries: Windows wildcards (* any run of characters, ? one), several
// separated by ';', compared without regard to case as Windows compares names. A pattern that
// holds a '\' is matched against the entry's path, any other against its name. "*.*" is every
// name, as in a Windows dialog, with or without a dot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scan {

class NamePattern {
  public:
    // Empty: matches nothing. Blanks around each pattern of the list are dropped.
    NamePattern() = default;
    explicit NamePattern(std::u16string_view patterns);
    // One pattern an item, none of them split at ';' (a folder's path may hold one).
    static NamePattern OfItems(const std::vector<std::u16string>& items);

    bool Empty() const { return names_.empty() && paths_.empty(); }
    // Whether one of the patterns needs the path.
    bool NeedsPath() const { return !paths_.empty(); }
    // path is asked for only when a pattern holds a '\'.
    bool Matches(std::u16string_view name, std::u16string_view path = {}) const;

  private:
    void Add(std::u16string_view pattern);

    std::vector<std::u16string> names_;  // uppercase
    std::vector<std::u16string> paths_;
};

// Whether text (any case) fits pattern (uppercase), with * and ?.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view text);

}  // namespace scan
