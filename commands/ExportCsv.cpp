/*
 * Writes the whole tree as CSV: a header with a BOM, then one row for each node that the filter
 * keeps, taken in the order model.Next walks. Every cell comes from a write function in the
 * kCsvColumns table and is then quoted as the separator requires. CountBelow runs once before the
 * walk. PathTrail keeps the current path as the walk moves and puts a place in when placeOf gives
 * one for a node. ExportOutput commits each row and stops the walk once a write fails.
 */
#include "commands/ExportCsv.h"

#include <string_view>
#include <vector>

#include "commands/FieldQuotes.h"
#include "scan/model/Attributes.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"

namespace commands {
namespace {

using scan::NodeIndex;

struct CountsBelow {
    uint32_t files = 0, folders = 0;
};

// What the columns of one row read.
struct CsvRow {
    const CsvSource& source;
    NodeIndex node;
    uint32_t depth;
    // Views into PathTrail's buffers, valid only until its next StepTo.
    std::string_view path;  // UTF-8, the name at its end
    std::string_view name;
    CountsBelow below;  // zero for a file
};

struct CsvColumn {
    const char* caption;
    void (*write)(const CsvRow& row, std::string& out);
};

// The files and folders below every folder, indexed by node, in one pass from the leaves up:
// a folder's counts are added to its parent's once its last child is done.
std::vector<CountsBelow> CountBelow(const scan::TreeModel& model) {
    // Counts start at zero, so an empty tree returns them all as zero.
    std::vector<CountsBelow> counts(model.Count());
    if (model.Root() == scan::kNoNode) return counts;
    struct OpenFolder {
        NodeIndex node;
        uint32_t next;  // the child to look at next
    };
    // An explicit stack instead of recursion, so the depth of the tree is limited by memory rather
    // than by the call stack.
    std::vector<OpenFolder> open{{model.Root(), 0}};
    while (!open.empty()) {
        // A copy, not a reference: the push_back below can move the vector's storage.
        const OpenFolder top = open.back();
        if (top.next < model.ChildCount(top.node)) {
            // The stored index is advanced first, while top.next still names the child being
            // visited now.
            ++open.back().next;
            const NodeIndex child = model.Child(top.node, top.next);
            if (!model.IsFolder(child)) {
                ++counts[top.node].files;
            } else {
                ++counts[top.node].folders;
                // An empty folder is counted in its parent but never pushed; its own counts stay
                // zero.
                if (model.ChildCount(child) != 0) open.push_back({child, 0});
            }
            continue;
        }
        open.pop_back();
        // The root has no parent to pass its totals to.
        if (open.empty()) break;
        // Totals add up upward: if folder A holds 2 files and subfolder B, and B holds 3 files,
        // then B has files 3, and A ends with files 5 and folders 1.
        counts[open.back().node].files += counts[top.node].files;
        counts[open.back().node].folders += counts[top.node].folders;
    }
    return counts;
}

void AppendShareOf(scan::Size part, scan::Size whole, std::string& out) {
    // When the whole is zero, the cell is left empty, which avoids a division by zero.
    if (whole > 0) scan::AppendSharePercent(scan::ShareScaled(part, whole), out);
}

void WriteAttributes(uint32_t attributes, std::string& out) {
    static constexpr std::pair<uint32_t, char> kLetters[] = {
        {scan::kAttributeReadOnly, 'R'},   {scan::kAttributeHidden, 'H'},
        {scan::kAttributeSystem, 'S'},     {scan::kAttributeDirectory, 'D'},
        {scan::kAttributeArchive, 'A'},    {scan::kAttributeReparsePoint, 'L'},
        {scan::kAttributeCompressed, 'C'}, {scan::kAttributeOffline, 'O'},
        {scan::kAttributeEncrypted, 'E'}};
    // The letters come out in table order: a hidden system folder gives "HSD".
    for (const auto& [bit, letter] : kLetters)
        if (attributes & bit) out += letter;
}

void WriteCount(const CsvRow& row, bool folders, std::string& out) {
    scan::AppendDecimal(folders ? row.below.folders : row.below.files, out);
}

// One line a column: the exports that come later add theirs here.
constexpr CsvColumn kCsvColumns[] = {
    {"路径", [](const CsvRow& r, std::string& out) { out += r.path; }},
    {"名称", [](const CsvRow& r, std::string& out) { out += r.name; }},
    {"层级", [](const CsvRow& r, std::string& out) { scan::AppendDecimal(r.depth, out); }},
    {"大小(字节)",
     [](const CsvRow& r, std::string& out) {
         scan::AppendDecimal(static_cast<uint64_t>(r.source.model.SizeOf(r.node)), out);
     }},
    {"大小",
     [](const CsvRow& r, std::string& out) {
         scan::AppendSizeText(r.source.model.SizeOf(r.node), r.source.separators, out);
     }},
    {"占上级文件夹%",
     [](const CsvRow& r, std::string& out) {
         const scan::TreeModel& model = r.source.model;
         const NodeIndex parent = model.Parent(r.node);
         // The root has no parent, so its cell stays empty.
         if (parent != scan::kNoNode)
             AppendShareOf(model.SizeInUse(r.node), model.SizeInUse(parent), out);
     }},
    {"占总量%",
     [](const CsvRow& r, std::string& out) {
         const scan::TreeModel& model = r.source.model;
         AppendShareOf(model.SizeInUse(r.node), model.SizeInUse(model.Root()), out);
     }},
    {"文件数", [](const CsvRow& r, std::string& out) { WriteCount(r, false, out); }},
    {"文件夹数", [](const CsvRow& r, std::string& out) { WriteCount(r, true, out); }},
    {"属性", [](const CsvRow& r,
                std::string& out) { WriteAttributes(r.source.model.Attributes(r.node), out); }},
    {"未完整读取",
     [](const CsvRow& r, std::string& out) {
         const scan::TreeModel& model = r.source.model;
         // The note appears only for folders not read completely, and only if a note function was
         // supplied.
         if (model.IsFolder(r.node) && model.ReadStateOf(r.node) != scan::ReadState::Complete &&
             r.source.notFullyReadNote)
             scan::AppendUtf8(r.source.notFullyReadNote(r.node), out);
     }},
    {"占用空间(字节)",
     [](const CsvRow& r, std::string& out) {
         scan::AppendDecimal(static_cast<uint64_t>(r.source.model.SizeOnDisk(r.node)), out);
     }},
    {"标记",
     [](const CsvRow& r, std::string& out) {
         // Without CellTexts the mark and modified-time cells are left empty.
         if (r.source.cells) r.source.cells->AppendMark(r.node, out);
     }},
    {"修改时间",
     [](const CsvRow& r, std::string& out) {
         if (r.source.cells) r.source.cells->AppendCell(r.node, scan::GridColumn::LastWrite, out);
     }},
};

constexpr char kSeparator = ',';

void WriteHeader(std::string& out) {
    // A UTF-8 byte order mark, so readers that look for it take the Chinese captions as UTF-8.
    out += "\xEF\xBB\xBF";
    for (const CsvColumn& column : kCsvColumns) {
        // The address test puts a separator before every column except the first.
        if (&column != kCsvColumns) out += kSeparator;
        out += column.caption;
    }
    out += "\r\n";
}

void WriteRow(const CsvRow& row, std::string& out) {
    for (const CsvColumn& column : kCsvColumns) {
        if (&column != kCsvColumns) out += kSeparator;
        // QuoteFieldFrom gets the field's start, so it quotes only this cell's bytes.
        const size_t start = out.size();
        column.write(row, out);
        QuoteFieldFrom(kSeparator, start, out);
    }
    out += "\r\n";
}

// The walk's place: the ancestors of the current node and where each one's path ends.
class PathTrail {
  public:
    // placeOf_ is held by reference, so the function passed in must outlive the trail.
    explicit PathTrail(const std::function<std::u16string(NodeIndex)>& placeOf)
        : placeOf_(placeOf) {}
    // Steps to node and returns its depth; path() then ends with its name, or is its place.
    uint32_t StepTo(const scan::TreeModel& model, NodeIndex node) {
        const NodeIndex parent = model.Parent(node);
        // Pops the nodes that are not ancestors of the new one, until the trail's top is its
        // parent.
        while (!nodes_.empty() && nodes_.back() != parent) {
            // Leaving a node that had a place brings back the parent path that the place replaced.
            if (!covered_.back().empty()) path_ = std::move(covered_.back());
            nodes_.pop_back();
            ends_.pop_back();
            covered_.pop_back();
        }
        // Cuts the path back to where the parent's part ends, or to nothing for the root.
        path_.resize(ends_.empty() ? 0 : ends_.back());
        placedName_.clear();
        const std::u16string place = placeOf_ ? placeOf_(node) : std::u16string();
        covered_.emplace_back();
        if (place.empty()) {
            // A "\" is added only if the parent's path does not already end in one, so a root
            // named like "C:\" is not doubled.
            if (!path_.empty() && path_.back() != '\\') path_ += '\\';
            nameStart_ = path_.size();
            scan::AppendUtf8(model.Name(node), path_);
        } else {
            // When a place replaces the path, the name is kept separately, because the path no
            // longer ends with it.
            covered_.back() = std::move(path_);  // the parent's path, back when node is left
            path_.clear();
            scan::AppendUtf8(place, path_);
            scan::AppendUtf8(model.Name(node), placedName_);
        }
        nodes_.push_back(node);
        ends_.push_back(path_.size());
        // The depth is the number of ancestors on the trail: 0 for the root, 1 for its children.
        return static_cast<uint32_t>(nodes_.size() - 1);
    }
    std::string_view Path() const { return path_; }
    std::string_view Name() const {
        if (!placedName_.empty()) return placedName_;
        return std::string_view(path_).substr(nameStart_);
    }

  private:
    const std::function<std::u16string(NodeIndex)>& placeOf_;
    std::vector<NodeIndex> nodes_;
    std::vector<size_t> ends_;
    std::vector<std::string> covered_;  // per node: the path its place replaced; mostly empty
    std::string path_;
    std::string placedName_;  // the name of a node whose path is its place
    size_t nameStart_ = 0;
};

}  // namespace

bool RenderCsv(const CsvSource& source, ByteSink& sink, const FileAgeFilter& filter) {
    ExportOutput out(sink);
    WriteHeader(out.Text());
    const scan::TreeModel& model = source.model;
    const std::vector<CountsBelow> below = CountBelow(model);
    PathTrail trail(source.placeOf);
    for (NodeIndex node = model.Root(); node != scan::kNoNode && !out.Failed();
         node = model.Next(node)) {
        // Rows are written in model.Next order only, so the trail's parents are always stepped to
        // before their children.
        if (!filter.Keeps(model, node)) continue;  // a file: nothing below it to walk
        const uint32_t depth = trail.StepTo(model, node);
        // The row's counts come from the table built before the walk, indexed by node.
        WriteRow({source, node, depth, trail.Path(), trail.Name(), below[node]}, out.Text());
        out.Commit();
    }
    return out.Finish();
}

}  // namespace commands
