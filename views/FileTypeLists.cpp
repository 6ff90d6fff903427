/*
 * Builds what the 类型, 最大文件 and 时间 grids show: fixed column layouts, the text of one cell, and a
 * sort order of rows. Each cell function switches on its page's column enum and formats one value
 * of a row, with sizes, shares and grouped numbers all produced by the scan formatting helpers.
 * Each order function returns a permutation of row indices from StableOrder, so callers sort
 * indices while the rows stay where they are. Colour swatch and bar columns give empty text here.
 */
#include "views/FileTypeLists.h"

#include <algorithm>
#include <numeric>

#include "scan/model/NumberText.h"
#include "scan/model/SizeMath.h"
#include "scan/model/Utf16.h"
#include "views/GridText.h"

namespace views {
namespace {

using widgets::Alignment;

// A stable order of n rows by a key comparison; descending reverses the key, not the ties.
template <typename Less>
std::vector<uint32_t> StableOrder(size_t n, bool ascending, Less less) {
    // Starts from the identity order 0..n-1; stable_sort keeps equal keys in row order in both
    // directions. Keys [5,3,5] give [1,0,2] ascending and [0,2,1] descending, rows 0 and 2 staying
    // in their first order.
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return ascending ? less(a, b) : less(b, a); });
    return order;
}

// Whole bytes with only the thousands separator, no unit, for the 大小(字节) columns.
std::wstring Grouped(scan::Size size, const scan::NumberSeparators& separators) {
    return scan::FormatGrouped(static_cast<uint64_t>(size), separators.thousands);
}

}  // namespace

// Entries follow TypeColumn's order, so a column's place in this array and in the enum must change
// together; kLargestColumns and kAgeColumns pair with their enums the same way.
const widgets::ColumnSpec kTypeColumns[kTypeColumnCount] = {
    {L"扩展名", 120, Alignment::Left, 0, 0}, {L"颜色", 40, Alignment::Left, 40, 40},
    {L"类型", 180, Alignment::Left, 0, 0},   {L"大小(字节)", 110, Alignment::Right, 0, 0},
    {L"大小", 70, Alignment::Right, 0, 0},   {L"百分比", 70, Alignment::Right, 0, 0},
    {L"文件数", 80, Alignment::Right, 0, 0},
};

// Narrow enough that 修改时间 shows in the window's first size.
const widgets::ColumnSpec kLargestColumns[kLargestColumnCount] = {
    {L"名称", 190, Alignment::Left, 0, 0},       {L"文件夹", 200, Alignment::Left, 0, 0},
    {L"大小(字节)", 95, Alignment::Right, 0, 0}, {L"大小", 65, Alignment::Right, 0, 0},
    {L"百分比", 60, Alignment::Right, 0, 0},     {L"类型", 100, Alignment::Left, 0, 0},
    {L"修改时间", 120, Alignment::Left, 0, 0},
};

const widgets::ColumnSpec kAgeColumns[kAgeColumnCount] = {
    {L"时间", 120, Alignment::Left, 0, 0},        {L"颜色", 40, Alignment::Left, 40, 40},
    {L"大小(字节)", 110, Alignment::Right, 0, 0}, {L"大小", 70, Alignment::Right, 0, 0},
    {L"百分比", 70, Alignment::Right, 0, 0},      {L"比例图", 206, Alignment::Left, 206, 206},
    {L"文件数", 80, Alignment::Right, 0, 0},
};

std::wstring ExtensionText(const FileType& type) {
    // An empty extension is the type of names with no dot or a trailing dot, shown as a label
    // instead of blank.
    return type.extension.empty() ? L"(无扩展名)" : scan::ToWide(type.extension);
}

std::wstring TypeCellText(const FileType& type, TypeColumn column, scan::Size whole,
                          const std::wstring& description,
                          const scan::NumberSeparators& separators) {
    // Share divides the type's bytes by `whole`, the caller's total. Swatch, and any value outside
    // the enum, gives empty text.
    switch (column) {
        case TypeColumn::Extension:
            return ExtensionText(type);
        case TypeColumn::Description:
            return description;
        case TypeColumn::Bytes:
            return Grouped(type.bytes, separators);
        case TypeColumn::SizeText:
            return scan::FormatSize(type.bytes, separators);
        case TypeColumn::Share:
            return scan::FormatShareText(type.bytes, whole, separators.decimal);
        case TypeColumn::Files:
            return std::to_wstring(type.files);
        case TypeColumn::Swatch:
            break;
    }
    return {};
}

std::vector<uint32_t> TypeOrder(const std::vector<FileType>& types,
                                const std::vector<std::wstring>& descriptions, TypeColumn column,
                                bool ascending) {
    // Description compares only when both rows have an entry in `descriptions`; a row without one
    // is never ordered before or after another by that column. Extension compares UTF-16 code
    // units. Every other column, Bytes, SizeText, Share and Swatch, sorts by bytes.
    return StableOrder(types.size(), ascending, [&](uint32_t a, uint32_t b) {
        const FileType &x = types[a], &y = types[b];
        switch (column) {
            case TypeColumn::Extension:
                return x.extension < y.extension;
            case TypeColumn::Description:
                return a < descriptions.size() && b < descriptions.size() &&
                       descriptions[a] < descriptions[b];
            case TypeColumn::Files:
                return x.files < y.files;
            default:
                return x.bytes < y.bytes;
        }
    });
}

std::wstring LargestCellText(const scan::TreeModel& model, scan::NodeIndex file,
                             LargestColumn column, scan::Size whole,
                             const std::wstring& typeDescription,
                             const scan::NumberSeparators& separators,
                             const scan::LocalTime& local) {
    // Size, SizeText and Share all use the file's size in use; Folder is StatusText of the file's
    // parent.
    const scan::Size size = model.SizeInUse(file);
    switch (column) {
        case LargestColumn::Name:
            return scan::ToWide(model.Name(file));
        case LargestColumn::Folder:
            return StatusText(model, model.Parent(file));
        case LargestColumn::Bytes:
            return Grouped(size, separators);
        case LargestColumn::SizeText:
            return scan::FormatSize(size, separators);
        case LargestColumn::Share:
            return scan::FormatShareText(size, whole, separators.decimal);
        case LargestColumn::Type:
            return typeDescription;
        case LargestColumn::Modified:
            return local.WindowText(model.LastWrite(file));
    }
    return {};
}

std::vector<uint32_t> LargestOrder(const scan::TreeModel& model,
                                   const std::vector<scan::NodeIndex>& files, LargestColumn column,
                                   bool ascending) {
    // Type sorts by the extension TypeOfName gives, not by the description text the column shows,
    // so rows with different descriptions group by extension. Folder rebuilds both parents'
    // StatusText on every comparison. Bytes, SizeText and Share sort by size in use.
    return StableOrder(files.size(), ascending, [&](uint32_t a, uint32_t b) {
        const scan::NodeIndex x = files[a], y = files[b];
        switch (column) {
            case LargestColumn::Name:
                return model.Name(x) < model.Name(y);
            case LargestColumn::Folder:
                return StatusText(model, model.Parent(x)) < StatusText(model, model.Parent(y));
            case LargestColumn::Type:
                return TypeOfName(model.Name(x)) < TypeOfName(model.Name(y));
            case LargestColumn::Modified:
                return model.LastWrite(x) < model.LastWrite(y);
            default:
                return model.SizeInUse(x) < model.SizeInUse(y);
        }
    });
}

std::wstring AgeCellText(Age age, const AgeTotal& total, AgeColumn column, scan::Size whole,
                         const scan::NumberSeparators& separators) {
    // Swatch and Bar give empty text, like any value outside the enum.
    switch (column) {
        case AgeColumn::Age:
            return AgeText(age);
        case AgeColumn::Bytes:
            return Grouped(total.bytes, separators);
        case AgeColumn::SizeText:
            return scan::FormatSize(total.bytes, separators);
        case AgeColumn::Share:
            return scan::FormatShareText(total.bytes, whole, separators.decimal);
        case AgeColumn::Files:
            return std::to_wstring(total.files);
        case AgeColumn::Swatch:
        case AgeColumn::Bar:
            break;
    }
    return {};
}

std::vector<uint32_t> AgeOrder(const std::array<AgeTotal, kAgeCount>& ages, AgeColumn column,
                               bool ascending) {
    // The Age column sorts by row index, which is the order of Age itself; the other columns
    // compare files or bytes.
    return StableOrder(ages.size(), ascending, [&](uint32_t a, uint32_t b) {
        switch (column) {
            case AgeColumn::Age:
                return a < b;
            case AgeColumn::Files:
                return ages[a].files < ages[b].files;
            default:
                return ages[a].bytes < ages[b].bytes;
        }
    });
}

int AgeBarWidth(const AgeTotal& total, scan::Size whole) {
    // No bar when the whole is zero or less. At the header's half a percent a pixel, a 25% share
    // is 50 pixels and a full share 200, inside the 206-pixel 比例图 column.
    return whole <= 0 ? 0 : static_cast<int>(scan::ShareScaled(total.bytes, whole) / 500);
}

}  // namespace views
