// The fixed message texts of the main window. "\r" breaks the line in a message box.
#pragma once

namespace app::texts {

inline constexpr wchar_t kTitle[] = L"提示信息";
inline constexpr wchar_t kBusy[] = L"正在扫描，请先取消!";
inline constexpr wchar_t kConfirmExit[] = L"您确认要退出磁盘空间分析软件?";
inline constexpr wchar_t kSmallSlices[] = L"所有<5%合集";
inline constexpr wchar_t kRows[] = L"行";
inline constexpr wchar_t kCount[] = L"统计";
inline constexpr wchar_t kChooseFolder[] = L"请选择文件夹!";
inline constexpr wchar_t kDone[] = L"完成";
inline constexpr wchar_t kScanning[] = L"正在扫描";
inline constexpr wchar_t kCancelled[] = L"取消";
inline constexpr wchar_t kOpenError[] = L"打开错误！\r磁盘或文件夹：";
inline constexpr wchar_t kScanError[] = L"扫描文件夹错误!\r";
// What a screen reader names the default action of a list's file (its row in the grid, shown).
inline constexpr wchar_t kShowInGrid[] = L"在网格中显示";
// The busy animation's name for a screen reader.
inline constexpr wchar_t kBusyAnimation[] = L"正在分析";

// Memory that runs out: the text, then what was being done (app/OutOfMemoryText.h).
inline constexpr wchar_t kOutOfMemory[] = L"内存不足，分析已停止：";
inline constexpr wchar_t kOutOfMemoryScan[] = L"扫描文件夹时内存用尽，显示的是已扫描的部分。";
inline constexpr wchar_t kOutOfMemoryMft[] = L"读取磁盘的主文件表时内存用尽，未列出任何文件。";
inline constexpr wchar_t kOutOfMemoryImage[] = L"读取映像的主文件表时内存用尽。";
inline constexpr wchar_t kOutOfMemoryPages[] = L"绘制矩形图和统计文件类型时内存用尽。";
inline constexpr wchar_t kOutOfMemoryFind[] = L"查找时内存用尽，查找未完成。";
inline constexpr wchar_t kOutOfMemoryExport[] = L"导出时内存用尽，导出未完成。";
inline constexpr wchar_t kOutOfMemoryReport[] = L"写报告时内存用尽，报告未写入。";
inline constexpr wchar_t kOutOfMemoryReportScan[] = L"扫描文件夹时内存用尽，报告未写入。";
inline constexpr wchar_t kOutOfMemoryDuplicates[] = L"查找重复文件时内存用尽，报告未写入。";
inline constexpr wchar_t kOutOfMemoryDuplicateSearch[] = L"查找重复文件时内存用尽，查找已停止。";
inline constexpr wchar_t kUse64Bit[] =
    L"这是 32 位程序，可用内存有限；请在这台 64 位 Windows 上改用 64 位版本。";
// 实时: the status bar's part while the tree follows the analysed folder, and what ends it.
inline constexpr wchar_t kLive[] = L"实时";
inline constexpr wchar_t kLiveFolderGone[] = L"实时更新已结束：分析的文件夹已不存在 ";
inline constexpr wchar_t kLiveEnded[] = L"实时更新已结束：无法继续监视 ";
inline constexpr wchar_t kLiveWithoutJournal[] = L"（仅监视文件夹）";
inline constexpr wchar_t kJournalUnreadable[] =
    L"无法读取此卷的更改日志：读取 MFT 期间的更改只由文件夹监视补上";
inline constexpr wchar_t kLiveBroad[] = L"变化过多，已重新读取有变化的整个分支";
inline constexpr wchar_t kLiveIncomplete[] = L"实时更新未完成：请刷新或重新分析";
inline constexpr wchar_t kMinutes[] = L"分钟";
inline constexpr wchar_t kSeconds[] = L"秒";

// Deleting an entry.
inline constexpr wchar_t kRecycleCaption[] = L"删除到回收站";
inline constexpr wchar_t kDeleteCaption[] = L"永久删除";
inline constexpr wchar_t kConfirmRecycle[] = L"确实要把此项移到回收站吗?\r\r";
inline constexpr wchar_t kConfirmDelete[] = L"确实要永久删除此项吗?\r\r";
inline constexpr wchar_t kConfirmDeleteAgain[] =
    L"此项将被永久删除，不进入回收站，无法恢复。\r仍要删除吗?\r\r";
inline constexpr wchar_t kDeleteSize[] = L"大小：";
inline constexpr wchar_t kDeleteFiles[] = L"文件数：";
inline constexpr wchar_t kAtLeast[] = L"至少 ";
inline constexpr wchar_t kNotRecycled[] = L"无法移到回收站，未删除任何内容：\r";
inline constexpr wchar_t kDeleteFailed[] = L"删除未完成：\r";

}  // namespace app::texts
