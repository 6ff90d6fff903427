// RTF: a landscape page with one table, in a Chinese font. Every character outside ASCII is
// a \uN? escape of its UTF-16 code units, so the file is plain ASCII and no name depends on a
// code page; the name cell is indented by its depth.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "commands/ExportFormat.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"

namespace commands {
namespace {

// Column widths in twips by the grid's column index; the bar columns stay narrow, they
// export empty cells. The time ("2026-01-31 23:59:59") takes the widest after the name.
constexpr int kWidths[] = {5040, 1800, 1080, 1200, 1200, 1080, 1200, 1200, 1200, 2400};
constexpr int kIndentTwips = 200;
constexpr int kMinimumNameTwips = 1440;  // what deep rows keep for the name itself

int WidthOf(const ExportColumn& column) {
    if (column.twips > 0) return column.twips;
    const auto index = static_cast<size_t>(column.column);
    return index < std::size(kWidths) ? kWidths[index] : 1200;
}

// \u takes a signed 16-bit value; "?" is what readers without Unicode show.
void AppendUnitEscape(char32_t unit, std::string& out) {
    out += "\\u";
    if (unit >= 0x8000) {
        out += '-';
        unit = 0x10000 - unit;
    }
    scan::AppendDecimal(unit, out);
    out += '?';
}

// One character of UTF-8 at the start of text: its code point and length; a byte that
// starts no valid sequence reads as U+FFFD of length 1.
std::pair<char32_t, size_t> NextCodePoint(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > text.size()) return {0xFFFD, 1};
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
        c = c << 6 | (next & 0x3F);
    }
    return {c, length};
}

bool NeedsEscapes(std::string_view text) {
    bool special = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        special |= byte < 0x20 || byte >= 0x80 || c == '\\' || c == '{' || c == '}';
    }
    return special;
}

// UTF-8 in, ASCII out: every other character as the \u escapes of its UTF-16 code units.
void AppendEscaped(std::string_view text, std::string& out) {
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x80) {
            out += c;
        } else if (byte < 0x80) {
            AppendUnitEscape(byte, out);
        } else {
            const auto [point, length] = NextCodePoint(text.substr(i));
            if (point < 0x10000) {
                AppendUnitEscape(point, out);
            } else {
                AppendUnitEscape(0xD800 + ((point - 0x10000) >> 10), out);
                AppendUnitEscape(0xDC00 + ((point - 0x10000) & 0x3FF), out);
            }
            i += length;
            continue;
        }
        ++i;
    }
}

class RtfFormat final : public ExportFormat {
  public:
    explicit RtfFormat(const std::vector<ExportColumn>& columns)
        : columns_(columns), namePosition_(NamePosition(columns)) {
        int right = 0;
        headerDefinition_ = "\\trowd\\trhdr\\trgaph60\\trleft0";
        rowDefinition_ = "\\trowd\\trgaph60\\trleft0";
        for (const ExportColumn& column : columns_) {
            right += WidthOf(column);
            const std::string cell = "\\cellx" + std::to_string(right);
            headerDefinition_ += "\\clbrdrb\\brdrs\\brdrw10" + cell;
            rowDefinition_ += cell;
        }
        headerDefinition_ += "\r\n";
        rowDefinition_ += "\r\n";
        if (namePosition_ >= 0) maxIndent_ = WidthOf(columns_[namePosition_]) - kMinimumNameTwips;
    }

    void Begin(std::string& out) override {
        // 宋体 (SimSun), GB2312 character set; \falt names it for readers that skip \u here.
        out +=
            "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\r\n"
            "{\\fonttbl{\\f0\\fnil\\fcharset134 \\u23435?\\u20307?{\\*\\falt SimSun};}}\r\n"
            "\\paperw16838\\paperh11906\\landscape\\margl720\\margr720\\margt720\\margb720\r\n"
            "\\f0\\fs18\r\n";
        out += headerDefinition_;  // ruled below, repeated on every page
        for (const ExportColumn& column : columns_) {
            out += "\\pard\\intbl\\b ";
            AppendEscaped(scan::ToUtf8(column.caption), out);
            out += "\\b0\\cell ";
        }
        out += "\\row\r\n";
    }

    void Row(uint32_t depth, ExportRows& rows, std::string& out) override {
        out += rowDefinition_;
        for (size_t i = 0; i < columns_.size(); ++i) {
            out += "\\pard\\intbl";
            if (static_cast<int>(i) == namePosition_) {
                out += "\\li";
                scan::AppendDecimal(
                    std::min<uint64_t>(uint64_t{depth} * kIndentTwips,
                                       static_cast<uint64_t>(std::max(maxIndent_, 0))),
                    out);
            } else if (columns_[i].alignRight) {
                out += "\\qr";
            }
            out += ' ';
            const size_t start = out.size();
            rows.AppendCell(i, out);
            if (NeedsEscapes(std::string_view(out).substr(start))) {
                const std::string cell(std::string_view(out).substr(start));
                out.resize(start);
                AppendEscaped(cell, out);
            }
            out += "\\cell ";
        }
        out += "\\row\r\n";
    }

    void End(std::string& out) override { out += "\\pard\\par\r\n}\r\n"; }

  private:
    const std::vector<ExportColumn>& columns_;
    const int namePosition_;
    std::string headerDefinition_, rowDefinition_;
    int maxIndent_ = 0;
};

}  // namespace

std::unique_ptr<ExportFormat> MakeRtfFormat(const std::vector<ExportColumn>& columns) {
    return std::make_unique<RtfFormat>(columns);
}

}  // namespace commands
