// Plain text: UTF-8 with a byte-order mark, cells separated by a tab, the name indented by
// one tab per level. A cell holding a tab, a quote or a line break is quoted, its quotes
// doubled, so a reader can always split the row again.
#include <string_view>

#include "commands/ExportFormat.h"
#include "commands/QuoteScan.h"
#include "scan/model/Utf16.h"

namespace commands {
namespace {

constexpr char kSeparator = '\t';
constexpr QuoteScan kScan(kSeparator);

class TextFormat final : public ExportFormat {
  public:
    explicit TextFormat(const std::vector<ExportColumn>& columns)
        : columns_(columns), namePosition_(NamePosition(columns)) {}

    void Begin(TextBuffer& out) override {
        out += "\xEF\xBB\xBF";
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) out += kSeparator;
            const size_t start = out.size();
            AppendUtf8(columns_[i].caption, out);
            QuoteFieldFrom(kScan, start, out);
        }
        out += "\r\n";
    }

    void Row(uint32_t depth, ExportRows& rows, TextBuffer& out) override {
        const size_t count = columns_.size();  // read once: out's writes might alias it
        const size_t separators = count == 0 ? 0 : count - 1 + (namePosition_ >= 0 ? depth : 0);
        AppendCheckedRow(kScan, separators, out, [&](bool quoted) {
            for (size_t i = 0; i < count; ++i) {
                if (i > 0) out += kSeparator;
                if (static_cast<int>(i) == namePosition_) out.append(depth, kSeparator);
                const size_t start = out.size();
                rows.AppendCell(i, out);
                if (quoted) QuoteFieldFrom(kScan, start, out);
            }
        });
    }

    void End(TextBuffer&) override {}

  private:
    const std::vector<ExportColumn>& columns_;
    const int namePosition_;
};

}  // namespace

std::unique_ptr<ExportFormat> MakeTextFormat(const std::vector<ExportColumn>& columns) {
    return std::make_unique<TextFormat>(columns);
}

}  // namespace commands
