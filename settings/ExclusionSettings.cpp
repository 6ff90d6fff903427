#include "settings/ExclusionSettings.h"

#include <algorithm>

#include "scan/model/CaseFold.h"
#include "scan/model/Utf16.h"
#include "settings/IniText.h"

namespace settings {
namespace {

constexpr std::string_view kSection = "Exclude";
constexpr std::string_view kUtf16Mark = "\xFF\xFE", kUtf8Mark = "\xEF\xBB\xBF";

using ini::Trimmed;
using ini::Utf16Bytes;
using ini::Utf16Units;
using ini::View;

// Where [Exclude] lies in text: from its heading's line to the next heading (or the end);
// begin is npos when there is none. Only the first section of the name counts, as when the
// file is read by the system.
struct Span {
    size_t begin = std::string_view::npos, end = std::string_view::npos;
};

template <typename Char>
Span FindSection(View<Char> text) {
    Span span;
    for (size_t start = 0; start < text.size();) {
        const size_t found = text.find(Char('\n'), start);
        const size_t next = found == View<Char>::npos ? text.size() : found + 1;
        const View<Char> line =
            Trimmed(text.substr(start, next - start - (found != View<Char>::npos)));
        if (!line.empty() && line.front() == '[') {
            if (span.begin != View<Char>::npos) {
                span.end = start;
                return span;
            }
            if (ini::SameName(Trimmed(line.substr(1, line.find(Char(']')) - 1)), kSection))
                span.begin = start;
        }
        start = next;
    }
    if (span.begin != View<Char>::npos) span.end = text.size();
    return span;
}

// The values of the section's key=value lines, in the file's order; comments and lines
// without '=' are not items.
template <typename Char>
std::vector<View<Char>> SectionValues(View<Char> text) {
    std::vector<View<Char>> values;
    const Span span = FindSection(text);
    if (span.begin == View<Char>::npos) return values;
    const View<Char> body = text.substr(span.begin, span.end - span.begin);
    for (size_t start = body.find(Char('\n')); start != View<Char>::npos;) {
        const size_t found = body.find(Char('\n'), start + 1);
        const View<Char> line = Trimmed(body.substr(start + 1, found - start - 1));
        start = found;
        const size_t equals = line.find(Char('='));
        if (line.empty() || line.front() == ';' || equals == View<Char>::npos) continue;
        values.push_back(Trimmed(line.substr(equals + 1)));
        // Hostile files: the lines read are bounded as the list is.
        if (values.size() >= kMaxExclusions * 4) break;
    }
    return values;
}

bool IsUtf16(std::string_view file) {
    return file.substr(0, 2) == kUtf16Mark;
}

std::u16string FoldedCase(std::u16string_view item) {
    std::u16string folded(item);
    for (char16_t& c : folded) c = scan::UpperCase(c);
    return folded;
}

// The section's lines; empty when there are no items.
std::u16string SectionText(const std::vector<std::u16string>& items) {
    if (items.empty()) return {};
    std::u16string text = u"[Exclude]\r\n";
    for (size_t i = 0; i < items.size(); ++i) {
        text += u'E';
        text += scan::ToUtf16(std::to_wstring(i + 1));
        text += u'=';
        text += items[i];
        text += u"\r\n";
    }
    return text;
}

template <typename Char>
std::basic_string<Char> Replaced(View<Char> text, const std::basic_string<Char>& section) {
    const Span span = FindSection(text);
    if (span.begin == View<Char>::npos) {
        std::basic_string<Char> whole(text);
        if (!whole.empty() && whole.back() != '\n' && !section.empty())
            whole += Char('\r'), whole += Char('\n');
        return whole + section;
    }
    return std::basic_string<Char>(text.substr(0, span.begin)) + section +
           std::basic_string<Char>(text.substr(span.end));
}

}  // namespace

std::vector<std::u16string> TidyExclusions(const std::vector<std::u16string>& items) {
    std::vector<std::u16string> kept, folded;
    for (const std::u16string& item : items) {
        if (kept.size() == kMaxExclusions) break;
        std::u16string_view one = Trimmed(std::u16string_view(item));
        // A folder's path names it without the closing '\' (as the scan compares it), a
        // drive's root with it.
        while (one.size() > 1 && one.back() == u'\\' && !(one.size() == 3 && one[1] == u':'))
            one.remove_suffix(1);
        // A control character is in no name and would break the file's lines.
        const bool control =
            std::any_of(one.begin(), one.end(), [](char16_t c) { return c < 0x20; });
        if (one.empty() || one.size() > kMaxExclusionLength || control) continue;
        std::u16string key = FoldedCase(one);
        if (std::find(folded.begin(), folded.end(), key) != folded.end()) continue;
        folded.push_back(std::move(key));
        kept.emplace_back(one);
    }
    return kept;
}

size_t FindExclusion(const std::vector<std::u16string>& items, std::u16string_view item) {
    const std::vector<std::u16string> one = TidyExclusions({std::u16string(item)});
    if (one.empty()) return std::u16string::npos;
    const std::u16string key = FoldedCase(one.front());
    for (size_t i = 0; i < items.size(); ++i)
        if (FoldedCase(items[i]) == key) return i;
    return std::u16string::npos;
}

std::vector<std::u16string> ExclusionsInSettings(std::string_view file) {
    std::vector<std::u16string> items;
    if (IsUtf16(file)) {
        const std::u16string units = Utf16Units(file.substr(2));
        for (const std::u16string_view value : SectionValues(std::u16string_view(units)))
            items.emplace_back(value.substr(0, kMaxExclusionLength + 1));
    } else {
        if (file.substr(0, 3) == kUtf8Mark) file.remove_prefix(3);
        for (const std::string_view value : SectionValues(file)) {
            std::u16string item = scan::FromUtf8(value.substr(0, 4 * (kMaxExclusionLength + 1)));
            // Bytes that are not UTF-8 (a file saved in another code page) name nothing sure.
            if (item.find(u'\uFFFD') == std::u16string::npos) items.push_back(std::move(item));
        }
    }
    return TidyExclusions(items);
}

std::string SettingsWithExclusions(std::string_view file,
                                   const std::vector<std::u16string>& items) {
    const std::vector<std::u16string> kept = TidyExclusions(items);
    if (IsUtf16(file)) {
        const std::u16string units = Utf16Units(file.substr(2));
        const std::u16string section = SectionText(kept);
        return std::string(kUtf16Mark) + Utf16Bytes(Replaced(std::u16string_view(units), section));
    }
    const size_t mark = file.substr(0, 3) == kUtf8Mark ? 3 : 0;
    const std::string section = scan::ToUtf8(SectionText(kept));
    return std::string(file.substr(0, mark)) + Replaced(file.substr(mark), section);
}

}  // namespace settings
