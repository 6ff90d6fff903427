// The columns of the analysis, as the grid shows them, the exports write them and the model
// sorts by them, and the one sort value (column and direction) they all share.
#pragma once

namespace scan {

// New columns come last so the columns' numbers in settings files and exports keep meaning
// what they meant. Change is the difference from a scan file, shown while comparing; LastWrite
// is the last-write time (TreeModel::LastWrite); Copied the bytes with a copy elsewhere, shown
// after a duplicate search.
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
    LastWrite,
    Copied
};
constexpr int kGridColumnCount = 11;

struct SortOrder {
    GridColumn column =
        GridColumn::Bytes;  // by Name, SizeOnDisk, Change, LastWrite, Copied, or else by size
    bool ascending = false;
    bool operator==(const SortOrder&) const = default;
};

}  // namespace scan
