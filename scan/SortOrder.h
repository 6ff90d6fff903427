// The columns of the analysis, as the grid shows them, the exports write them and the model
// sorts by them, and the one sort value (column and direction) they all share.
#pragma once

namespace scan {

enum class GridColumn { Name, Bytes, SizeText, FolderShare, FolderBar, TotalShare, TotalBar };
constexpr int kGridColumnCount = 7;

struct SortOrder {
    GridColumn column = GridColumn::Bytes;  // the model orders by Name, or else by size
    bool ascending = false;
    bool operator==(const SortOrder&) const = default;
};

}  // namespace scan
