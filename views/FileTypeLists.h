// What the 类型 and 最大文件 pages show, as pure functions of the type summary and the tree:
// their columns, cell texts and sort orders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/model/NumberText.h"
#include "scan/model/TreeModel.h"
#include "views/FileTypes.h"
#include "widgets/GridColumns.h"

namespace views {

enum class TypeColumn { Extension, Swatch, Description, Bytes, SizeText, Share, Files };
constexpr int kTypeColumnCount = 7;
extern const widgets::ColumnSpec kTypeColumns[kTypeColumnCount];

enum class LargestColumn { Name, Folder, Bytes, SizeText, Share, Type };
constexpr int kLargestColumnCount = 6;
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
                             const scan::NumberSeparators& separators);
std::vector<uint32_t> LargestOrder(const scan::TreeModel& model,
                                   const std::vector<scan::NodeIndex>& files, LargestColumn column,
                                   bool ascending);

}  // namespace views
