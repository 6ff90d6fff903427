/*
 * Builds the popup menus of the grid and the lists from one table of items, in which a zero
 * command stands for a separator. The tree's menu takes the whole table and a 导出 submenu that has
 * the ncdu item. The file-list and duplicate menus take only the first kEntryItemCount items, and
 * the 类型 list gets the submenu alone. ActsOnDisk and ExportKindOf map the command identifier that
 * a chosen item returns back to its meaning.
 */
#include "commands/ContextMenu.h"

namespace commands {
namespace {

struct Item {
    // Separators have a null caption, which Append never reads.
    UINT command;  // 0: a separator
    const wchar_t* caption;
};

// The order counts: kEntryItemCount takes a prefix of this table. Text after a tab, such as
// "\tF5", is shown right-aligned as the item's shortcut.
constexpr Item kTopItems[] = {
    {kNRM, L"资源管理器(&X)"},
    {kNOpen, L"打开(&O)"},
    {kNSerch, L"搜索(&S)..."},
    {kNProperty, L"属性(&R)"},
    {0, nullptr},
    {kNRefresh, L"刷新(&F)\tF5"},
    {kNRecycle, L"删除到回收站(&D)\tDel"},
    {0, nullptr},
    {kNFindMax, L"当前文件夹内最大文件(&M)"},
    {0, nullptr},
    {kNExp, L"当前文件夹全部展开(&E)"},
    {kNCollapse, L"当前文件夹全部收起(&C)"},
    {0, nullptr},
    {kNCount, L"行数(&N)"},
};

// The items up to 删除到回收站 act on the entry alone.
constexpr size_t kEntryItemCount = 7;

constexpr Item kExportItems[] = {
    {kHtml1, L"网页(html)"},
    {kRtf1, L"富文本(RTF)"},
    {kText1, L"文本(Text)"},
    {kCsv1, L"CSV 文件(&C)"},
};
// Only the tree's menu: ncdu's format holds a tree, not a list.
constexpr Item kTreeOnlyExportItem{kNcduJson1, L"ncdu JSON(&J)"};

void Append(HMENU menu, const Item& item) {
    if (item.command == 0)
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    else
        ::AppendMenuW(menu, MF_STRING, item.command, item.caption);
}

void AppendExportMenu(HMENU menu, bool ofTree) {
    // A new submenu is made on each call and attached with MF_POPUP, so destroying the parent menu
    // also destroys it.
    HMENU exportMenu = ::CreatePopupMenu();
    for (const Item& item : kExportItems) Append(exportMenu, item);
    if (ofTree) Append(exportMenu, kTreeOnlyExportItem);
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(exportMenu), L"导出");
}

}  // namespace

HMENU CreatePmTree() {
    HMENU menu = ::CreatePopupMenu();
    for (const Item& item : kTopItems) Append(menu, item);
    AppendExportMenu(menu, true);
    return menu;
}

HMENU CreateFileListMenu() {
    HMENU menu = ::CreatePopupMenu();
    for (size_t i = 0; i < kEntryItemCount; ++i) Append(menu, kTopItems[i]);
    // A separator is appended here because the seventh table entry, 删除到回收站, is an item and not a
    // separator.
    Append(menu, {0, nullptr});
    AppendExportMenu(menu, false);
    return menu;
}

HMENU CreateDuplicateMenu() {
    HMENU menu = ::CreatePopupMenu();
    for (size_t i = 0; i < kEntryItemCount; ++i) Append(menu, kTopItems[i]);
    Append(menu, {0, nullptr});
    Append(menu, {kReplaceWithLink, L"替换为硬链接(&L)..."});
    Append(menu, {0, nullptr});
    AppendExportMenu(menu, false);
    return menu;
}

HMENU CreateListMenu() {
    HMENU menu = ::CreatePopupMenu();
    AppendExportMenu(menu, false);
    return menu;
}

bool ActsOnDisk(UINT command) {
    switch (command) {
        case kNRM:
        case kNOpen:
        case kNSerch:
        case kNProperty:
        case kNRefresh:
        case kNRecycle:
        // 替换为硬链接 counts as a disk action even though only the duplicate menu offers it.
        case kReplaceWithLink:
            return true;
        default:
            return false;
    }
}

std::optional<ExportKind> ExportKindOf(UINT command) {
    switch (command) {
        case kHtml1:
            return ExportKind::Html;
        case kRtf1:
            return ExportKind::Rtf;
        case kText1:
            return ExportKind::Text;
        case kCsv1:
            return ExportKind::Csv;
        // The ncdu item maps to its kind here even though only the tree's menu shows it.
        case kNcduJson1:
            return ExportKind::NcduJson;
        default:
            return std::nullopt;
    }
}

}  // namespace commands
