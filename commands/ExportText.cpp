// Plain text: UTF-8 with a byte-order mark, cells separated by a tab, the name indented by
// one tab per level. A cell holding a tab, a quote or a line break is quoted, its quotes
// doubled, so a reader can always split the row again.
#include <string_view>

#include "commands/ExportFormat.h"
#include "commands/FieldQuotes.h"
#include "scan/model/Utf16.h"

namespace commands {
namespace {

constexpr char kSeparator = '\t';

class TextFormat final : public ExportFormat {
  public:
    explicit TextFormat(const std::vector<ExportColumn>& columns)
        : columns_(columns), namePosition_(NamePosition(columns)) {}

    void Begin(std::string& out) override {
        out += "\xEF\xBB\xBF";
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) out += kSeparator;
            const size_t start = out.size();
            scan::AppendUtf8(columns_[i].caption, out);
            QuoteFieldFrom(kSeparator, start, out);
        }
        out += "\r\n";
    }

    void Row(uint32_t depth, ExportRows& rows, std::string& out) override {
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) out += kSeparator;
            if (static_cast<int>(i) == namePosition_) out.append(depth, kSeparator);
            const size_t start = out.size();
            rows.AppendCell(i, out);
            QuoteFieldFrom(kSeparator, start, out);
        }
        out += "\r\n";
    }

    void End(std::string&) override {}

  private:
    const std::vector<ExportColumn>& columns_;
    const int namePosition_;
};

}  // namespace

std::unique_ptr<ExportFormat> MakeTextFormat(const std::vector<ExportColumn>& columns) {
    return std::make_unique<TextFormat>(columns);
}

}  // namespace commands
