// What the 类型, 最大文件 and 时间 pages show, as pure functions of the type summary and the
// tree: their columns, cell texts and sort orders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/model/LocalTime.h"
#include "scan/model/NumberText.h"
#include "scan/model/TreeModel.h"
#include "views/FileTypes.h"
#include "widgets/GridColumns.h"

namespace views {

enum class TypeColumn { Extension, Swatch, Description, Bytes, SizeText, Share, Files };
constexpr int kTypeColumnCount = 7;
extern const widgets::ColumnSpec kTypeColumns[kTypeColumnCount];

enum class LargestColumn { Name, Folder, Bytes, SizeText, Share, Type, Modified };
constexpr int kLargestColumnCount = 7;
extern const widgets::ColumnSpec kLargestColumns[kLargestColumnCount];

// "(无扩展名)" for files without an extension.
std::wstring ExtensionText(const FileType& type);

std::wstring TypeCellText(const FileType& type, TypeColumn column, scan::Size whole,
                          const std::wstring& description,
                          const scan::NumberSeparators& separators);
// The rows of the types in the order of a column; descriptions by type, for that column.
std::vector<uint32_t> TypeOrder(const std::vector<FileType>& types,
                                const std::vector<std::wstring>& descriptions, TypeColumn column,
                                bool ascending);

std::wstring LargestCellText(const scan::TreeModel& model, scan::NodeIndex file,
                             LargestColumn column, scan::Size whole,
                             const std::wstring& typeDescription,
                             const scan::NumberSeparators& separators,
                             const scan::LocalTime& local);
std::vector<uint32_t> LargestOrder(const scan::TreeModel& model,
                                   const std::vector<scan::NodeIndex>& files, LargestColumn column,
                                   bool ascending);

// The 时间 page's rows are the ages, in the order of Age.
enum class AgeColumn { Age, Swatch, Bytes, SizeText, Share, Bar, Files };
constexpr int kAgeColumnCount = 7;
extern const widgets::ColumnSpec kAgeColumns[kAgeColumnCount];

std::wstring AgeCellText(Age age, const AgeTotal& total, AgeColumn column, scan::Size whole,
                         const scan::NumberSeparators& separators);
// Ascending by the age column is youngest first, unknown last.
std::vector<uint32_t> AgeOrder(const std::array<AgeTotal, kAgeCount>& ages, AgeColumn column,
                               bool ascending);
// The bar's width in pixels at 96 DPI: half a percent each, as the grid's bars.
int AgeBarWidth(const AgeTotal& total, scan::Size whole);

}  // namespace views
