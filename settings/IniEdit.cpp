/*
 * Sets one key in the settings file's text while keeping every other byte. WithIniValue chooses
 * the encoding from a leading byte-order mark, strips the mark, lets Edited walk the rest line by
 * line in UTF-8 bytes or UTF-16 units, and puts the mark back in front of the result.
 */
#include "settings/IniEdit.h"

#include "settings/IniText.h"

namespace settings {
namespace {

template <typename Char>
using Text = std::basic_string<Char>;
using ini::SameName;
using ini::Trimmed;
using ini::View;

// Each byte becomes one unit unchanged, which is right only for ASCII.
template <typename Char>
Text<Char> Widened(std::string_view ascii) {
    return Text<Char>(ascii.begin(), ascii.end());
}

template <typename Char>
Text<Char> Edited(View<Char> text, std::string_view section, std::string_view key,
                  const Text<Char>& line) {
    const Text<Char> newline = Widened<Char>("\r\n");
    bool inSection = false;
    size_t sectionEnd = View<Char>::npos;  // after the section's last line that is not blank
    for (size_t start = 0; start < text.size();) {
        const size_t found = text.find(Char('\n'), start);
        const size_t end = found == View<Char>::npos ? text.size() : found;
        const size_t next = found == View<Char>::npos ? text.size() : found + 1;
        const View<Char> content = Trimmed(text.substr(start, end - start));
        if (!content.empty() && content.front() == '[') {
            // The first heading after the matching section ends the search, so only the section's
            // first occurrence is edited, and a missing key is added to that occurrence.
            if (inSection) break;
            inSection = SameName(Trimmed(content.substr(1, content.find(Char(']')) - 1)), section);
            if (inSection) sectionEnd = next;
        } else if (inSection && !content.empty()) {
            const size_t equals = content.find(Char('='));
            if (equals != View<Char>::npos && SameName(Trimmed(content.substr(0, equals)), key)) {
                // The new line replaces the old text but not its line ending: for "a=1\r\n"
                // lineEnd stops before the '\r', so the result still ends in "\r\n".
                const size_t lineEnd = end > start && text[end - 1] == '\r' ? end - 1 : end;
                return Text<Char>(text.substr(0, start)) + line + Text<Char>(text.substr(lineEnd));
            }
            // Blank lines do not move sectionEnd, so a new key goes right after the section's last
            // entry, ahead of any blank lines that follow it.
            sectionEnd = next;
        }
        start = next;
    }
    const size_t at = sectionEnd == View<Char>::npos ? text.size() : sectionEnd;
    // When the last line has no newline, one is added first so the new text starts on a line of
    // its own.
    Text<Char> added = at > 0 && text[at - 1] != '\n' ? newline : Text<Char>();
    if (sectionEnd == View<Char>::npos)
        added += Widened<Char>("[") + Widened<Char>(section) + Widened<Char>("]") + newline;
    added += line + newline;
    return Text<Char>(text.substr(0, at)) + added + Text<Char>(text.substr(at));
}

std::string EditedUtf16(std::string_view file, std::string_view section, std::string_view key,
                        const std::u16string& line) {
    // The two mark bytes are kept as they are; an odd-sized file never reaches here, because
    // WithIniValue edits it as bytes.
    const std::u16string units = ini::Utf16Units(file.substr(2));
    return std::string(file.substr(0, 2)) +
           ini::Utf16Bytes(Edited<char16_t>(units, section, key, line));
}

}  // namespace

std::string WithIniValue(std::string_view file, std::string_view section, std::string_view key,
                         std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    if (file.size() % 2 == 0 && file.substr(0, 2) == "\xFF\xFE")
        return EditedUtf16(file, section, key, Widened<char16_t>(line));
    const size_t mark = file.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    return std::string(file.substr(0, mark)) + Edited<char>(file.substr(mark), section, key, line);
}

}  // namespace settings
