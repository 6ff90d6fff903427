/*
 * Turns tree nodes into what the result grid and the tree exports show: cell texts, marks, notes,
 * paths, comparisons and share bars. AppendCellText is the shared UTF-8 path for cell text.
 * CellText widens its result for the grid, and GridCellTexts adds the ISO time and the mark for
 * the exports, whose columns TreeExportColumns chooses. The functions read the model through a
 * reference and hold no changing state. Most of them turn kNoNode, or an index at or past the
 * model's count, into an empty result.
 */
#include "views/GridText.h"

#include <algorithm>

#include "scan/model/Attributes.h"
#include "scan/model/CodePage.h"
#include "scan/model/NameOrder.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"
#include "views/LocalDrives.h"

namespace views {
namespace {

using scan::kNoNode;
using scan::NodeIndex;
using scan::Size;
using scan::TreeModel;

}  // namespace

using widgets::Alignment;
// Entries follow GridColumn order, because TreeExportColumns looks up a column's caption by its
// value. The two bar columns are fixed at 206 pixels: a full share at half a percent a pixel is
// 200 pixels, plus the 3-pixel inset on each side.
const widgets::ColumnSpec kGridColumns[scan::kGridColumnCount] = {
    {L"名称", 200, Alignment::Left, 0, 0},
    {L"大小(字节)", 100, Alignment::Right, 0, 0},
    {L"大小", 60, Alignment::Right, 0, 0},
    {L"文件夹内%", 80, Alignment::Right, 0, 0},
    {L"文件夹内比列图", 206, Alignment::Left, 206, 206},
    {L"总%", 60, Alignment::Right, 0, 0},
    {L"总比列图", 206, Alignment::Left, 206, 206},
    {L"占用空间", 70, Alignment::Right, 0, 0},
    {L"变化", 80, Alignment::Right, 0, 0},
    {L"修改时间", 120, Alignment::Left, 0, 0},
    {L"重复", 120, Alignment::Right, 0, 0},
};

const GridColumn kGridDisplayOrder[scan::kGridColumnCount] = {
    GridColumn::Name,       GridColumn::Bytes,     GridColumn::SizeText,    GridColumn::Change,
    GridColumn::Copied,     GridColumn::LastWrite, GridColumn::FolderShare, GridColumn::FolderBar,
    GridColumn::TotalShare, GridColumn::TotalBar,  GridColumn::SizeOnDisk};

void AppendCellText(const TreeModel& model, NodeIndex node, GridColumn column,
                    const scan::NumberSeparators& separators, std::string& out) {
    // A missing or out-of-range node appends nothing, so the cell stays empty.
    if (node == kNoNode || node >= model.Count()) return;
    // Each column reads only what it shows: the exports ask for millions of cells.
    switch (column) {
        case GridColumn::Name:
            scan::AppendUtf8(model.Name(node), out);
            break;
        case GridColumn::Bytes:
            // A size of zero leaves the Bytes cell blank, while SizeText still writes its text for
            // zero.
            if (const Size size = model.SizeOf(node); size != 0)
                scan::AppendGrouped(static_cast<uint64_t>(size), separators.thousands, out);
            break;
        case GridColumn::SizeText:
            scan::AppendSizeText(model.SizeOf(node), separators, out);
            break;
        case GridColumn::FolderShare:
            // The root row has no parent and so no folder share. The total share below is left out
            // on the root row itself, where it would always be the whole.
            if (const NodeIndex parent = model.Parent(node); parent != kNoNode)
                scan::AppendShareText(model.SizeInUse(node), model.SizeInUse(parent),
                                      separators.decimal, out);
            break;
        case GridColumn::TotalShare:
            if (node != model.Root())
                scan::AppendShareText(model.SizeInUse(node), model.SizeInUse(model.Root()),
                                      separators.decimal, out);
            break;
        case GridColumn::SizeOnDisk:
            scan::AppendSizeText(model.SizeOnDisk(node), separators, out);
            break;
        // Change, Copied, LastWrite and the two bar columns append nothing here. Their texts come
        // from elsewhere or they are drawn as bars.
        default:
            break;
    }
}

std::wstring CellText(const TreeModel& model, NodeIndex node, GridColumn column,
                      const scan::NumberSeparators& separators) {
    // The name exactly as stored: UTF-8 cannot carry an unpaired surrogate.
    if (column == GridColumn::Name)
        return node == kNoNode || node >= model.Count() ? std::wstring()
                                                        : scan::ToWide(model.Name(node));
    std::string text;
    AppendCellText(model, node, column, separators, text);
    // Every column except the name takes the UTF-8 path and is widened back, so the grid and the
    // exports share one formatting.
    return scan::ToWide(scan::FromUtf8(text));
}

std::wstring TimeCellText(const TreeModel& model, NodeIndex node, const scan::LocalTime& local) {
    if (node == kNoNode || node >= model.Count()) return {};
    return local.WindowText(model.LastWrite(node));
}

void GridCellTexts::AppendCell(NodeIndex node, GridColumn column, std::string& out) const {
    // The time is written here in ISO form rather than through AppendCellText, which writes
    // nothing for this column.
    if (column == GridColumn::LastWrite) {
        if (node != kNoNode && node < model_.Count())
            scan::AppendLocalIsoTime(out, local_, model_.LastWrite(node));
        return;
    }
    AppendCellText(model_, node, column, separators_, out);
}

void GridCellTexts::AppendMark(NodeIndex node, std::string& out) const {
    // Nearly every row has none: known before any text is made.
    if (HasMark(model_, node)) scan::AppendUtf8(scan::ToUtf16(ExportMarkText(model_, node)), out);
}

// Shown columns {Name, Bytes} give Name, Bytes, LastWrite and the mark. Shown columns {LastWrite,
// Name} give those two in that order, then the mark. Each column is marked right-aligned when its
// grid column is.
std::vector<commands::ExportColumn> TreeExportColumns(const std::vector<GridColumn>& shown) {
    std::vector<commands::ExportColumn> columns;
    const auto add = [&columns](GridColumn column) {
        const widgets::ColumnSpec& header = kGridColumns[static_cast<int>(column)];
        columns.push_back(
            {column, scan::ToUtf16(header.caption), header.alignment == Alignment::Right});
    };
    for (const GridColumn column : shown) add(column);
    if (std::find(shown.begin(), shown.end(), GridColumn::LastWrite) == shown.end())
        add(GridColumn::LastWrite);
    columns.push_back(commands::kMarkColumn);
    return columns;
}

// A node gets a mark when it is in the cloud, when it is excluded, or when hard links exist in the
// tree and it has more than one name.
bool HasMark(const TreeModel& model, NodeIndex node) {
    if (node == kNoNode || node >= model.Count()) return false;
    // Most trees hold no hard links: then no search for the node's names.
    return scan::IsInCloud(model.Attributes(node)) || model.HasFlag(node, scan::kNodeExcluded) ||
           (!model.LinkedNames().empty() && model.NameCount(node) > 1);
}

widgets::RowMark MarkOf(const TreeModel& model, NodeIndex node) {
    if (!HasMark(model, node)) return {};
    // Checks run in this order: excluded, then cloud, then hard link. A row that fits several
    // shows only the first.
    if (model.HasFlag(node, scan::kNodeExcluded))
        return {L"已排除", L"已排除：在排除列表中，分析时未进入，未计入大小"};
    if (scan::IsInCloud(model.Attributes(node))) {
        // A cloud folder and a cloud file share the word but get different tooltips.
        if (model.IsFolder(node)) return {L"云端", L"云端文件夹：内容不在本机，未打开，未计入大小"};
        return {L"云端", L"云端文件：数据不在本机，占用空间为本机实际占用，分析时不会下载"};
    }
    const uint32_t names = model.NameCount(node);
    if (names > 1) return {L"硬链接", L"硬链接：共 " + std::to_wstring(names) + L" 个名称"};
    return {};
}

std::wstring ExportMarkText(const TreeModel& model, NodeIndex node) {
    const widgets::RowMark mark = MarkOf(model, node);
    return mark.word == L"硬链接" ? mark.tip : mark.word;
}

std::wstring NotFullyReadNote(const TreeModel& model, NodeIndex node) {
    if (node == kNoNode || node >= model.Count()) return {};
    // Any other read state means the folder was read in full and gets no note.
    switch (model.ReadStateOf(node)) {
        case scan::ReadState::Unreadable:
            return L"无法读取";
        case scan::ReadState::TooDeep:
            return L"层级过深，未扫描";
        case scan::ReadState::Cancelled:
            return L"已取消，未扫描完";
        default:
            return {};
    }
}

std::wstring NotFullyReadText(uint64_t folders) {
    if (folders == 0) return {};
    return std::to_wstring(folders) + L"个文件夹未完整读取";
}

std::wstring RunNoteText(scan::ScanMethod method, uint64_t foldersNotFullyRead) {
    // For example, an MFT run with 3 folders not fully read gives "经MFT读取，3个文件夹未完整读取".
    std::wstring note = method == scan::ScanMethod::Mft ? L"经MFT读取" : L"逐个文件夹扫描";
    if (foldersNotFullyRead != 0) note += L"，" + NotFullyReadText(foldersNotFullyRead);
    return note;
}

std::wstring NodePath(const TreeModel& model, NodeIndex node) {
    if (node == kNoNode) return L"\\";
    std::wstring path;
    // The walk goes from the node up to the root and puts each name, followed by '\', in front.
    // For b under a under root r, the path is "r\a\b\".
    for (NodeIndex n = node; n != kNoNode; n = model.Parent(n)) {
        // Under 此电脑 a drive's row stands for its root: "C:\", not its caption.
        if (const std::wstring drive = DriveOfRow(model, n); !drive.empty())
            return path.insert(0, drive + L'\\');
        path.insert(0, scan::ToWide(model.Name(n)) + L'\\');
    }
    return path;
}

std::wstring StatusText(const TreeModel& model, NodeIndex node) {
    std::wstring path = NodePath(model, node);
    // NodePath always returns at least one character, so there is a last one to drop. For no node
    // the status text comes out empty.
    path.pop_back();
    return path;
}

int CompareNodes(const TreeModel& model, const scan::CodePage& codePage, NodeIndex a, NodeIndex b,
                 GridColumn column) {
    // A missing node compares equal to anything.
    if (a == kNoNode || b == kNoNode) return 0;
    if (column == GridColumn::Name)
        return scan::CompareNames(codePage, model.Name(a), model.Name(b));
    const auto value = [&](NodeIndex n) -> Size {
        if (column == GridColumn::SizeOnDisk) return model.SizeOnDisk(n);
        if (column == GridColumn::LastWrite) return model.LastWrite(n);
        return model.SizeOf(n);
    };
    // Columns without a value to compare fall through as equal, so the grid keeps their relative
    // order.
    if (column != GridColumn::Bytes && column != GridColumn::SizeOnDisk &&
        column != GridColumn::LastWrite)
        return 0;
    const Size x = value(a), y = value(b);
    // The values are compared rather than subtracted, so large sizes or times cannot overflow the
    // int result.
    return x > y ? 1 : x < y ? -1 : 0;
}

widgets::Colour LevelColour(uint32_t level) {
    using widgets::Rgb;
    static constexpr widgets::Colour kLevels[20] = {
        Rgb(255, 0, 0),   Rgb(0, 128, 0),   Rgb(0, 0, 255),     Rgb(255, 0, 255),
        Rgb(64, 192, 0),  Rgb(192, 64, 0),  Rgb(0, 255, 0),     Rgb(255, 0, 128),
        Rgb(0, 0, 128),   Rgb(0, 128, 255), Rgb(255, 128, 0),   Rgb(0, 128, 128),
        Rgb(0, 255, 255), Rgb(128, 0, 128), Rgb(128, 128, 128), Rgb(255, 255, 0),
        Rgb(128, 0, 0),   Rgb(128, 128, 0), Rgb(192, 192, 192), Rgb(0, 0, 0)};
    // Level 1 gives entry 0 (red), level 20 gives entry 19 (black), and level 21 wraps back to
    // entry 0. Level 0 also lands on entry 19.
    return kLevels[(level + 19) % 20];
}

std::optional<ShareBar> BarOf(const TreeModel& model, NodeIndex node, GridColumn column) {
    if (node == kNoNode || node >= model.Count()) return std::nullopt;
    NodeIndex reference;
    widgets::Colour colour;
    if (column == GridColumn::FolderBar) {
        // A folder bar measures the node against its parent, coloured by depth. A total bar
        // measures it against the root, always in red.
        reference = model.Parent(node);
        if (reference == kNoNode) return std::nullopt;
        colour = LevelColour(model.Level(node));
    } else if (column == GridColumn::TotalBar) {
        reference = model.Root();
        if (node == reference) return std::nullopt;
        colour = widgets::Rgb(255, 0, 0);
    } else {
        return std::nullopt;
    }
    const Size whole = model.SizeInUse(reference);
    const int width =
        whole == 0 ? 0 : static_cast<int>(scan::ShareScaled(model.SizeInUse(node), whole) / 500);
    return ShareBar{colour, width};
}

std::optional<scan::SortOrder> AfterHeaderClick(GridColumn clicked, scan::SortOrder current) {
    const bool newestOrMostFirst =
        clicked == GridColumn::LastWrite || clicked == GridColumn::Copied;
    // A first click on the time or 重复 always starts descending. Sorted {Bytes, ascending}, a click
    // on LastWrite gives {LastWrite, descending}, and the next click gives {LastWrite, ascending}.
    if (newestOrMostFirst && current.column != clicked) return scan::SortOrder{clicked, false};
    // These columns flip the current direction even when the sort was on another column. Sorted by
    // Bytes ascending, a click on Name gives Name descending.
    if (clicked == GridColumn::Name || clicked == GridColumn::Bytes ||
        clicked == GridColumn::LastWrite || clicked == GridColumn::SizeOnDisk ||
        clicked == GridColumn::Change || clicked == GridColumn::Copied)
        return scan::SortOrder{clicked, !current.ascending};
    // The size text has no order of its own, so it sorts by Bytes.
    if (clicked == GridColumn::SizeText)
        return scan::SortOrder{GridColumn::Bytes, !current.ascending};
    return std::nullopt;
}

}  // namespace views
