// PmTree, the grid's context menu: its items, captions, accelerators and the 导出 submenu.
// 刷新 and 删除到回收站 follow the shell commands; 删除到回收站 is greyed where it is never
// offered.
#pragma once

#include <windows.h>

#include <optional>

#include "commands/Export.h"

namespace commands {

// Command identifiers of the items, as the menu hands them back.
enum PmTreeCommand : UINT {
    kNRM = 4101,
    kNOpen,
    kNSerch,
    kNProperty,
    kNFindMax,
    kNExp,
    kNCollapse,
    kNCount,
    kHtml1,
    kRtf1,
    kText1,
    kCsv1,
    kNcduJson1,
    kNRefresh,
    kNRecycle,
    kReplaceWithLink,
};

// A new popup menu; the caller destroys it (with its submenu) by DestroyMenu.
HMENU CreatePmTree();
// The 类型 list's menu: the 导出 submenu alone (a type is no file to open).
HMENU CreateListMenu();
// The lists of files' menu: the commands on the entry (资源管理器 to 删除到回收站) and the
// list's 导出; the grid's own commands (its folders, its rows) are left to the grid.
HMENU CreateFileListMenu();
// The 重复文件 list's menu: a copy's commands, 替换为硬链接 and the groups' 导出.
HMENU CreateDuplicateMenu();

// Whether the item acts on the entry on disk (资源管理器 to 删除到回收站, 替换为硬链接): none of
// these is offered for what a disk image holds.
bool ActsOnDisk(UINT command);

// The export an item of the 导出 submenu asks for; none for the other items.
std::optional<ExportKind> ExportKindOf(UINT command);

}  // namespace commands
