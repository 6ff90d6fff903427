// Where the settings file keeps which of the grid's columns are shown: key Cn for column n.
// C7 (占用空间) came later, so a file without it shows that column; C9 (修改时间) later still,
// and hidden unless the file says otherwise. 变化 (column 8) shows only while comparing and has
// no key; the name is always shown.
#pragma once

#include "scan/model/SortOrder.h"

namespace settings {

struct ColumnKey {
    scan::GridColumn column;
    const wchar_t* key;
    bool shownByDefault;
};

constexpr wchar_t kColumnSection[] = L"Col";
constexpr ColumnKey kColumnKeys[] = {
    {scan::GridColumn::Bytes, L"C1", true},       {scan::GridColumn::SizeText, L"C2", true},
    {scan::GridColumn::FolderShare, L"C3", true}, {scan::GridColumn::FolderBar, L"C4", true},
    {scan::GridColumn::TotalShare, L"C5", true},  {scan::GridColumn::TotalBar, L"C6", true},
    {scan::GridColumn::SizeOnDisk, L"C7", true},  {scan::GridColumn::LastWrite, L"C9", false}};
constexpr size_t kColumnKeyCount = sizeof(kColumnKeys) / sizeof(kColumnKeys[0]);

// The column's key; none for the name and 变化.
constexpr const ColumnKey* KeyOfColumn(scan::GridColumn column) {
    for (const ColumnKey& key : kColumnKeys)
        if (key.column == column) return &key;
    return nullptr;
}

}  // namespace settings
