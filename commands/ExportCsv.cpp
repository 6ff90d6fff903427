#include "commands/ExportCsv.h"

#include <iterator>
#include <string_view>
#include <vector>

#include "commands/ExportFormat.h"
#include "commands/QuoteScan.h"
#include "commands/Utf8Numbers.h"
#include "scan/model/Utf16.h"

namespace commands {
namespace {

using scan::NodeIndex;

struct CountsBelow {
    uint64_t files = 0, folders = 0;
};

// What the columns of one row read.
struct CsvRow {
    const CsvSource& source;
    const Utf8Separators& separators;
    NodeIndex node;
    uint32_t depth;
    std::string_view path;  // UTF-8, the name at its end
    std::string_view name;
    CountsBelow below;  // zero for a file
};

struct CsvColumn {
    const char* caption;
    void (*write)(const CsvRow& row, TextBuffer& out);
};

// Counts what lies below a folder, once for both columns: its own subtree walk for each folder
// row keeps the export's memory flat, and the stack is kept from one folder to the next.
class BelowCounter {
  public:
    CountsBelow Count(const scan::TreeModel& model, NodeIndex folder) {
        CountsBelow counts;
        pending_.assign(1, folder);
        while (!pending_.empty()) {
            const NodeIndex next = pending_.back();
            pending_.pop_back();
            const uint32_t children = model.ChildCount(next);
            for (uint32_t i = 0; i < children; ++i) {
                const NodeIndex child = model.Child(next, i);
                if (!model.IsFolder(child)) {
                    ++counts.files;
                } else {
                    ++counts.folders;
                    if (model.ChildCount(child) != 0) pending_.push_back(child);
                }
            }
        }
        return counts;
    }

  private:
    std::vector<NodeIndex> pending_;
};

void AppendShareOf(scan::Size part, scan::Size whole, TextBuffer& out) {
    if (whole > 0) AppendSharePercent(scan::ShareScaled(part, whole), out);
}

void WriteAttributes(uint32_t attributes, TextBuffer& out) {
    static constexpr std::pair<uint32_t, char> kLetters[] = {
        {0x1, 'R'},   {0x2, 'H'},   {0x4, 'S'},    {0x10, 'D'},  {0x20, 'A'},
        {0x400, 'L'}, {0x800, 'C'}, {0x1000, 'O'}, {0x4000, 'E'}};
    for (const auto& [bit, letter] : kLetters)
        if (attributes & bit) out += letter;
}

void WriteCount(const CsvRow& row, bool folders, TextBuffer& out) {
    AppendDecimal(folders ? row.below.folders : row.below.files, out);
}

// One line a column: the exports that come later add theirs here.
constexpr CsvColumn kCsvColumns[] = {
    {"路径", [](const CsvRow& r, TextBuffer& out) { out += r.path; }},
    {"名称", [](const CsvRow& r, TextBuffer& out) { out += r.name; }},
    {"层级", [](const CsvRow& r, TextBuffer& out) { AppendDecimal(r.depth, out); }},
    {"大小(字节)",
     [](const CsvRow& r, TextBuffer& out) {
         AppendDecimal(static_cast<uint64_t>(r.source.model.SizeOf(r.node)), out);
     }},
    {"大小",
     [](const CsvRow& r, TextBuffer& out) {
         AppendSizeText(r.source.model.SizeOf(r.node), r.separators, out);
     }},
    {"占上级文件夹%",
     [](const CsvRow& r, TextBuffer& out) {
         const NodeIndex parent = r.source.model.Parent(r.node);
         if (parent != scan::kNoNode)
             AppendShareOf(r.source.model.SizeOf(r.node), r.source.model.SizeOf(parent), out);
     }},
    {"占总量%",
     [](const CsvRow& r, TextBuffer& out) {
         const scan::TreeModel& model = r.source.model;
         AppendShareOf(model.SizeOf(r.node), model.SizeOf(model.Root()), out);
     }},
    {"文件数", [](const CsvRow& r, TextBuffer& out) { WriteCount(r, false, out); }},
    {"文件夹数", [](const CsvRow& r, TextBuffer& out) { WriteCount(r, true, out); }},
    {"属性", [](const CsvRow& r,
                TextBuffer& out) { WriteAttributes(r.source.model.Attributes(r.node), out); }},
    {"未完整读取",
     [](const CsvRow& r, TextBuffer& out) {
         const scan::TreeModel& model = r.source.model;
         if (model.IsFolder(r.node) && model.ReadStateOf(r.node) != scan::ReadState::Complete &&
             r.source.notFullyReadNote)
             AppendUtf8(r.source.notFullyReadNote(r.node), out);
     }},
    {"占用空间(字节)",
     [](const CsvRow& r, TextBuffer& out) {
         AppendDecimal(static_cast<uint64_t>(r.source.model.SizeOnDisk(r.node)), out);
     }},
    {"标记",
     [](const CsvRow& r, TextBuffer& out) {
         if (r.source.marks) r.source.marks->AppendMark(r.node, out);
     }},
};

constexpr QuoteScan kScan(',');
constexpr size_t kCsvSeparators = std::size(kCsvColumns) - 1;

void WriteHeader(TextBuffer& out) {
    out += "\xEF\xBB\xBF";
    for (const CsvColumn& column : kCsvColumns) {
        if (&column != kCsvColumns) out += ',';
        out += column.caption;
    }
    out += "\r\n";
}

void WriteRow(const CsvRow& row, TextBuffer& out) {
    AppendCheckedRow(kScan, kCsvSeparators, out, [&](bool quoted) {
        for (const CsvColumn& column : kCsvColumns) {
            if (&column != kCsvColumns) out += ',';
            const size_t start = out.size();
            column.write(row, out);
            if (quoted) QuoteFieldFrom(kScan, start, out);
        }
    });
}

// The header and rows of columns given by the caller: the exports of the lists.
class CsvFormat final : public ExportFormat {
  public:
    explicit CsvFormat(const std::vector<ExportColumn>& columns) : columns_(columns) {}
    void Begin(TextBuffer& out) override {
        out += "\xEF\xBB\xBF";
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) out += ',';
            const size_t start = out.size();
            AppendUtf8(columns_[i].caption, out);
            QuoteFieldFrom(kScan, start, out);
        }
        out += "\r\n";
    }
    void Row(uint32_t, ExportRows& rows, TextBuffer& out) override {
        const size_t separators = columns_.empty() ? 0 : columns_.size() - 1;
        AppendCheckedRow(kScan, separators, out, [&](bool quoted) {
            for (size_t i = 0; i < columns_.size(); ++i) {
                if (i > 0) out += ',';
                const size_t start = out.size();
                rows.AppendCell(i, out);
                if (quoted) QuoteFieldFrom(kScan, start, out);
            }
        });
    }
    void End(TextBuffer&) override {}

  private:
    const std::vector<ExportColumn>& columns_;
};

// The walk's place: the ancestors of the current node and where each one's path ends.
class PathTrail {
  public:
    // Steps to node and returns its depth; path() then ends with its name.
    uint32_t StepTo(const scan::TreeModel& model, NodeIndex node) {
        const NodeIndex parent = model.Parent(node);
        while (!nodes_.empty() && nodes_.back() != parent) {
            nodes_.pop_back();
            ends_.pop_back();
        }
        path_.resize(ends_.empty() ? 0 : ends_.back());
        if (!path_.empty() && path_.back() != '\\') path_ += '\\';
        nameStart_ = path_.size();
        scan::AppendUtf8(model.Name(node), path_);
        nodes_.push_back(node);
        ends_.push_back(path_.size());
        return static_cast<uint32_t>(nodes_.size() - 1);
    }
    std::string_view Path() const { return path_; }
    std::string_view Name() const { return std::string_view(path_).substr(nameStart_); }

  private:
    std::vector<NodeIndex> nodes_;
    std::vector<size_t> ends_;
    std::string path_;
    size_t nameStart_ = 0;
};

}  // namespace

std::unique_ptr<ExportFormat> MakeCsvFormat(const std::vector<ExportColumn>& columns) {
    return std::make_unique<CsvFormat>(columns);
}

bool RenderCsv(const CsvSource& source, ByteSink& sink) {
    ExportOutput out(sink);
    const Utf8Separators separators(source.separators);
    WriteHeader(out.Text());
    PathTrail trail;
    BelowCounter counter;
    const scan::TreeModel& model = source.model;
    for (NodeIndex node = model.Root(); node != scan::kNoNode && !out.Failed();
         node = model.Next(node)) {
        const uint32_t depth = trail.StepTo(model, node);
        const CountsBelow below = model.IsFolder(node) ? counter.Count(model, node) : CountsBelow{};
        WriteRow({source, separators, node, depth, trail.Path(), trail.Name(), below}, out.Text());
        out.Commit();
    }
    return out.Finish();
}

}  // namespace commands
