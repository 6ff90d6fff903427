/*
 * Splits a semicolon-separated list into trimmed items, uppercased once, putting those with a
 * backslash among the path patterns and the rest among the name patterns. Matches tests the name
 * against the name patterns and the full path against the path patterns. WildcardMatch uppercases
 * only the text, one character at a time, since the pattern already is.
 */
#include "scan/model/NamePattern.h"

#include "scan/model/CaseFold.h"

namespace scan {
namespace {

std::u16string_view Trimmed(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
    return s;
}

std::u16string Upper(std::u16string_view s) {
    std::u16string upper(s);
    for (char16_t& c : upper) c = UpperCase(c);
    return upper;
}

}  // namespace

NamePattern::NamePattern(std::u16string_view patterns) {
    while (!patterns.empty()) {
        // With no semicolon left, find gives npos and min takes the whole rest.
        const size_t end = std::min(patterns.find(u';'), patterns.size());
        Add(patterns.substr(0, end));
        // Skips the semicolon too; min keeps the last item from stepping past the end.
        patterns.remove_prefix(std::min(end + 1, patterns.size()));
    }
}

NamePattern NamePattern::OfItems(const std::vector<std::u16string>& items) {
    NamePattern pattern;
    for (const std::u16string& item : items) pattern.Add(item);
    return pattern;
}

void NamePattern::Add(std::u16string_view pattern) {
    const std::u16string_view one = Trimmed(pattern);
    if (one.empty()) return;
    // *.* is kept as *, which also matches names without a dot.
    if (one == u"*.*") {
        names_.push_back(u"*");
    } else if (one.find(u'\\') != one.npos) {
        paths_.push_back(Upper(one));
    } else {
        names_.push_back(Upper(one));
    }
}

bool NamePattern::Matches(std::u16string_view name, std::u16string_view path) const {
    for (const std::u16string& pattern : names_) {
        if (WildcardMatch(pattern, name)) return true;
    }
    for (const std::u16string& pattern : paths_) {
        if (WildcardMatch(pattern, path)) return true;
    }
    return false;
}

// Greedy with one point of return: the last '*' seen takes one more character when the rest
// fails. Linear for a single '*', never worse than pattern × text.
bool WildcardMatch(std::u16string_view pattern, std::u16string_view text) {
    size_t p = 0, t = 0, starAt = std::u16string_view::npos, resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == UpperCase(text[t]))) {
            ++p;
            ++t;
        } else if (starAt != std::u16string_view::npos) {
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace scan
