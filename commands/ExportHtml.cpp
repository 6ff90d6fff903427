// HTML: one UTF-8 page with one table; the name cell is indented by its depth.
#include <string_view>

#include "commands/ExportFormat.h"
#include "scan/model/Utf16.h"

namespace commands {
namespace {

constexpr char kCaption[] = "Profiler Unit HTML Export";
// Depth as leading no-break spaces: unlike CSS padding, every reader keeps them (LibreOffice
// and spreadsheets ignore cell padding), and they survive copying the table.
constexpr char kIndent[] = "&nbsp;&nbsp;&nbsp;&nbsp;";

// UTF-8 in and out: the characters to escape are single bytes of their own.
void AppendEscaped(std::string_view text, std::string& out) {
    size_t runStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '"':
                entity = "&quot;";
                break;
            default:
                continue;
        }
        out += text.substr(runStart, i - runStart);
        out += entity;
        runStart = i + 1;
    }
    out += text.substr(runStart);
}

bool NeedsEntities(std::string_view text) {
    bool special = false;
    for (const char c : text) special |= c == '&' || c == '<' || c == '>' || c == '"';
    return special;
}

bool IsHtmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Whether HTML would fold the text's blanks: runs of them, blanks at either end and any
// blank other than a space all read as one space or none.
bool BlanksWouldFold(std::string_view text) {
    bool previousBlank = true;  // a blank at the start folds away
    for (const char c : text) {
        const bool blank = IsHtmlBlank(c);
        if (blank && (previousBlank || c != ' ')) return true;
        previousBlank = blank;
    }
    return !text.empty() && previousBlank;
}

void AppendIndent(uint32_t depth, std::string& out) {
    for (uint32_t level = 0; level < depth; ++level) out += kIndent;
}

class HtmlFormat final : public ExportFormat {
  public:
    explicit HtmlFormat(const std::vector<ExportColumn>& columns)
        : columns_(columns), namePosition_(NamePosition(columns)) {}

    void Begin(std::string& out) override {
        out += "<!DOCTYPE html>\r\n<html lang=\"zh-CN\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n";
        out += std::string("<title>") + kCaption + "</title>\r\n";
        out +=
            "<style>\r\n"
            "table { border-collapse: collapse; font: 9pt \"SimSun\", \"宋体\", sans-serif; }\r\n"
            "caption { font-weight: bold; padding: 4px; }\r\n"
            "th, td { border: 1px solid #a6caf0; padding: 1px 4px; white-space: nowrap; }\r\n"
            "th { background: #f0f0f0; }\r\n"
            "pre { display: inline; margin: 0; font: inherit; }\r\n"
            ".r { text-align: right; }\r\n"
            "</style>\r\n</head>\r\n<body>\r\n<table>\r\n";
        out += std::string("<caption>") + kCaption + "</caption>\r\n<tr>";
        for (const ExportColumn& column : columns_) {
            out += "<th>";
            AppendEscaped(scan::ToUtf8(column.caption), out);
            out += "</th>";
        }
        out += "</tr>\r\n";
    }

    void Row(uint32_t depth, ExportRows& rows, std::string& out) override {
        out += "<tr>";
        for (size_t i = 0; i < columns_.size(); ++i) {
            out += columns_[i].alignRight ? "<td class=\"r\">" : "<td>";
            const size_t open = out.size();
            const bool isName = static_cast<int>(i) == namePosition_;
            if (isName) AppendIndent(depth, out);
            const size_t start = out.size();
            rows.AppendCell(i, out);
            const std::string_view made = std::string_view(out).substr(start);
            if (!NeedsEntities(made) && !BlanksWouldFold(made)) {
                out += "</td>";
                continue;
            }
            // Rare: made again around the text, escaped.
            const std::string cell(made);
            out.resize(open);
            // Every reader keeps the blanks of <pre> as they stand, unlike CSS white-space,
            // which LibreOffice ignores.
            const bool keepBlanks = BlanksWouldFold(cell);
            if (keepBlanks) out += "<pre>";
            if (isName) AppendIndent(depth, out);
            AppendEscaped(cell, out);
            out += keepBlanks ? "</pre></td>" : "</td>";
        }
        out += "</tr>\r\n";
    }

    void End(std::string& out) override { out += "</table>\r\n</body>\r\n</html>\r\n"; }

  private:
    const std::vector<ExportColumn>& columns_;
    const int namePosition_;
};

}  // namespace

std::unique_ptr<ExportFormat> MakeHtmlFormat(const std::vector<ExportColumn>& columns) {
    return std::make_unique<HtmlFormat>(columns);
}

}  // namespace commands
