// The delimited exports of given columns: UTF-8 with a byte-order mark, a header row of the
// captions, CR LF. Text separates cells by a tab and indents the name by one tab per level;
// CSV (the lists' exports; the tree's has RenderCsv) by a comma. A cell holding the separator,
// a quote or a line break is quoted, its quotes doubled, so a reader can always split the row
// again.
#include "commands/ExportFormat.h"
#include "commands/FieldQuotes.h"
#include "scan/model/Utf16.h"

namespace commands {
namespace {

class DelimitedFormat final : public ExportFormat {
  public:
    DelimitedFormat(const std::vector<ExportColumn>& columns, char separator, bool indentName)
        : columns_(columns),
          separator_(separator),
          namePosition_(indentName ? NamePosition(columns) : -1) {}

    void Begin(std::string& out) override {
        out += "\xEF\xBB\xBF";
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) out += separator_;
            const size_t start = out.size();
            scan::AppendUtf8(columns_[i].caption, out);
            QuoteFieldFrom(separator_, start, out);
        }
        out += "\r\n";
    }

    void Row(uint32_t depth, ExportRows& rows, std::string& out) override {
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) out += separator_;
            if (static_cast<int>(i) == namePosition_) out.append(depth, separator_);
            const size_t start = out.size();
            rows.AppendCell(i, out);
            QuoteFieldFrom(separator_, start, out);
        }
        out += "\r\n";
    }

    void End(std::string&) override {}

  private:
    const std::vector<ExportColumn>& columns_;
    const char separator_;
    const int namePosition_;  // -1: no name is indented
};

}  // namespace

std::unique_ptr<ExportFormat> MakeTextFormat(const std::vector<ExportColumn>& columns) {
    return std::make_unique<DelimitedFormat>(columns, '\t', true);
}

std::unique_ptr<ExportFormat> MakeCsvFormat(const std::vector<ExportColumn>& columns) {
    return std::make_unique<DelimitedFormat>(columns, ',', false);
}

}  // namespace commands
