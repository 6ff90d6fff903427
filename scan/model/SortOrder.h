// The columns of the analysis, as the grid shows them, the exports write them and the model
// sorts by them, and the one sort value (column and direction) they all share.
#pragma once

namespace scan {

// New columns come last so the columns' numbers in settings files and exports keep meaning
// what they meant. Change is the difference from a scan file, shown while comparing; LastWrite
// is the last-write time (TreeModel::LastWrite).
enum class GridColumn {
    Name,
    Bytes,
    SizeText,
    FolderShare,
    FolderBar,
    TotalShare,
    TotalBar,
    SizeOnDisk,
    Change,
    LastWrite
};
constexpr int kGridColumnCount = 10;

struct SortOrder {
    GridColumn column =
        GridColumn::Bytes;  // by Name, SizeOnDisk, Change, LastWrite, or else by size
    bool ascending = false;
    bool operator==(const SortOrder&) const = default;
};

}  // namespace scan
