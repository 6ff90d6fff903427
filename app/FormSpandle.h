// The main window. Its handlers keep the names the rest of the program knows them by; each
// stays thin and leaves the work to its subsystem's files.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/FormGridOwner.h"
#include "app/FormListOwners.h"
#include "commands/CommandPaths.h"
#include "commands/Export.h"
#include "platform/AnsiCodePage.h"
#include "platform/FolderWatch.h"
#include "platform/RegionalTime.h"
#include "scan/keep/ScanComparison.h"
#include "scan/keep/ScanFile.h"
#include "scan/model/NamePattern.h"
#include "scan/model/NumberText.h"
#include "scan/model/ScanMethod.h"
#include "scan/model/TreeModel.h"
#include "scan/ntfs/MftByteSource.h"
#include "scan/ntfs/MftScan.h"
#include "scan/ntfs/UsnJournal.h"
#include "scan/walk/DirectoryReader.h"
#include "scan/walk/Scanner.h"
#include "scan/walk/Win32DirectoryReader.h"
#include "views/BackgroundJob.h"
#include "views/CushionShading.h"
#include "views/DuplicateFolders.h"
#include "views/DuplicateRows.h"
#include "views/DuplicateSearch.h"
#include "views/FileTypes.h"
#include "views/FindSearch.h"
#include "views/FolderPiePage.h"
#include "views/ImageListEx.h"
#include "views/ImageSummaries.h"
#include "views/ImageTree.h"
#include "views/ListRows.h"
#include "views/LocalDrives.h"
#include "views/ModelRows.h"
#include "views/TreemapColours.h"
#include "views/TreemapLayout.h"
#include "views/TypeNames.h"
#include "views/VolumeSummaryPage.h"
#include "widgets/BitButton.h"
#include "widgets/CheckBox.h"
#include "widgets/FindBar.h"
#include "widgets/FocusNavigation.h"
#include "widgets/GroupBox.h"
#include "widgets/IconPicture.h"
#include "widgets/Label.h"
#include "widgets/LegendStrip.h"
#include "widgets/ListBox.h"
#include "widgets/LookPreview.h"
#include "widgets/PageControl.h"
#include "widgets/Panel.h"
#include "widgets/Radar.h"
#include "widgets/StatusBar.h"
#include "widgets/TextBox.h"
#include "widgets/ToolBar.h"
#include "widgets/TreeGrid.h"
#include "widgets/TreemapView.h"
#include "widgets/UrlLabel.h"

namespace app {

// A folder's NTFS volume opened for the MFT read, and the folder's path inside it.
struct MftTarget {
    std::unique_ptr<scan::MftByteSource> source;
    std::u16string folderInVolume;  // '\' between names; empty: the volume's root
    // The volume's change journal, asked before and after the read; none: not asked.
    std::unique_ptr<scan::UsnJournal> journal;
};

// Seams for tests: how start-up runs, without a real command line.
struct FormOptions {
    std::wstring commandLine;                       // the arguments, without the program name
    std::function<void(int step)> onCreateStep;     // called before each step of FormCreate
    bool quitOnClose = true;                        // closing the window ends the message loop
    const scan::DirectoryReader* reader = nullptr;  // none: the file system's
    unsigned scanWorkers = 0;                       // 0: one per core, 2 to 8
    std::wstring settingsPath;                      // none: "Spandle.ini" beside the program
    std::function<void(const wchar_t* key)> onSettingWritten;  // after each key written
    // Makes each scan worker thread; none: std::thread. Tests make it fail.
    std::function<std::thread(std::function<void()> body)> startScanThread;
    // Opens the volume of a folder to analyse through its MFT; none found: the folder is
    // walked. When neither this nor reader is given, the folder's own local NTFS volume.
    std::function<std::optional<MftTarget>(const std::wstring& folder)> openMftVolume;
    // Seconds since 1970 (UTC) that the 时间 page measures ages from; none: the system clock.
    std::function<int64_t()> unixNow;
};

// The application's default error report: the error's text in a box captioned with the title.
void ReportException(HWND owner, const std::exception& error);

class TFormSpandle {
  public:
    explicit TFormSpandle(FormOptions options = {});
    ~TFormSpandle();
    TFormSpandle(const TFormSpandle&) = delete;
    TFormSpandle& operator=(const TFormSpandle&) = delete;

    HWND Handle() const { return hwnd_; }
    void Show(int showCommand);
    bool Closed() const { return hwnd_ == nullptr; }
    // Alt + letter on any control of the window; true when a control took it.
    bool HandleAccelerator(wchar_t letter);

    // Form life.
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();

    // Toolbar.
    void TBAnalysisClick();
    void TBOptionsClick();
    void TBAboutClick();
    void TBExitClick();
    void BTNHelpClick();
    void BTNUpdateClick();
    void BTNHomePageClick();

    // Analysis run.
    void BTNRunClick();
    void AnalyzeFolder(const std::wstring& path);
    void BTNCancelClick();
    void Timer1Timer();
    void RzBtnDirectoryClick();
    // 所有磁盘 (FormAllDrives.cpp): every fixed local drive analysed in one run, under 此电脑.
    void BTNAllDrivesClick();
    // Filled by the pie and summary pages. An empty path clears the summary; any other
    // describes the volume that holds it.
    void ShowVolumeSummary(const std::wstring& path);
    void FillFolderPie(scan::NodeIndex node);

    // Settings and the Options page.
    void LoadSettings();
    void SaveSetting(int32_t code);
    void CBAutoClick();
    void CBOnDiskClick();
    void CBLiveClick();
    void CB1Click(widgets::CheckBox& sender);
    void RadioButton1Click(widgets::RadioButton& sender);
    std::wstring SettingsPath() const;
    // The 排除 group: a folder from the folder dialog, the name typed beside the list, or the
    // chosen item out; each change is saved at once and counts from the next scan on.
    void BTNAddExcludedFolderClick();
    void BTNAddExcludedNameClick();
    void BTNRemoveExclusionClick();
    uint32_t ColumnOptions(int column) const { return vts.ColumnOptions(column); }
    // Explorer integration.
    void BTNAddRegClick();
    void BTNDelRegClick();
    void WMDropFiles(HDROP drop);
    void OpenFile(const std::wstring& path);
    // The 矩形图 page (FormTreemap.cpp): the folder it shows, and the entry at a point of it.
    scan::NodeIndex TreemapRoot() const { return treemapRoot_; }
    // Whether a picture is being made for the page.
    bool TreemapPending() const { return pendingTreemap_ != nullptr; }
    scan::NodeIndex TreemapEntryAt(int x, int y) const;
    void TreemapZoom(scan::NodeIndex folder);
    void TreemapZoomOut();
    // How the treemap is coloured, as chosen in its context menu; the map is made anew.
    void ColourTreemapBy(views::TreemapColouring colouring);
    views::TreemapColouring ChosenColouring() const { return treemapColouring_; }
    // The colouring the map shows: the chosen one where it can be shown, else by type.
    views::TreemapColouring ShownColouring() const;
    // The 类型 and 最大文件 pages (FormTypes.cpp): their lists' handlers.
    std::wstring TypesCellText(widgets::RowId row, int column) const;
    void TypesAfterCellPaint(HDC dc, widgets::RowId row, int column, const RECT& cell) const;
    void SortTypes(scan::SortOrder sort);
    void TypesHeaderClick(int column);
    void TypeSelected(widgets::RowId row);
    // The lists of files, the largest files', an age's and the matches of 查找
    // (FormFileLists.cpp). Their commands act on the list's entry.
    std::wstring FileCellText(FileList list, widgets::RowId row, int column) const;
    int FileImageIndex(FileList list, widgets::RowId row, int column);
    void SortFiles(FileList list, scan::SortOrder sort);
    void FilesHeaderClick(FileList list, int column);
    void FileActivated(FileList list, widgets::RowId row);
    HMENU FilePopupMenu(FileList list, widgets::RowId row);
    void FileMenuCommand(FileList list, UINT command);
    bool FileKeyCommand(FileList list, widgets::RowId row, WPARAM key);
    void FileFocused(FileList list, widgets::RowId row);
    widgets::TreeGrid& FileListGrid(FileList list);
    // 查找 (FormFind.cpp): Ctrl+F and 查找 open the bar; its 查找 (Enter) searches the analysed
    // folder off the window's thread, its 取消 (Esc) stops the search or closes the bar. The
    // matches fill the 查找结果 page and light up on the treemap until the next analysis.
    void BTNFindClick();
    void StartFind();
    void CancelFind();
    bool FindRunning() const { return pendingFind_ != nullptr; }
    const views::FindResult& Found() const { return found_; }
    // Ctrl+F anywhere in the window, Enter and Esc in the bar; true when taken.
    bool HandleKey(const MSG& message);
    // 重复文件 (FormDuplicates.cpp): 查找重复文件 reads the files of at least the minimum size
    // off the window's thread (pressed again, it cancels); the groups fill the page, the 重复
    // column and the treemap's duplicate colouring until the next analysis.
    void BTNFindDuplicatesClick();
    bool DuplicateSearchRunning() const { return pendingDuplicates_ != nullptr; }
    const views::DuplicateResult& Duplicates() const { return duplicates_; }
    std::wstring DuplicateCellText(widgets::RowId row, int column) const;
    int DuplicateImageIndex(widgets::RowId row, int column);
    void SortDuplicates(scan::SortOrder sort);
    void DuplicatesHeaderClick(int column);
    void DuplicateFocused(widgets::RowId row);
    void DuplicateActivated(widgets::RowId row);
    HMENU DuplicatePopupMenu(widgets::RowId row);
    void DuplicateMenuCommand(UINT command);
    bool DuplicateKeyCommand(widgets::RowId row, WPARAM key);
    // 替换为硬链接 on a copy's row (that copy) or a group's (every copy but the first).
    void ReplaceWithHardLinks(widgets::RowId row);
    // The 时间 page (FormAges.cpp): the ages' list; choosing one lists its largest files.
    std::wstring AgesCellText(widgets::RowId row, int column) const;
    void AgesAfterCellPaint(HDC dc, widgets::RowId row, int column, const RECT& cell) const;
    void SortAges(scan::SortOrder sort);
    void AgesHeaderClick(int column);
    void AgeSelected(widgets::RowId row);
    // The lists' 导出 items export the list itself, as shown; other items go to PmTreeCommand.
    void ListMenuCommand(widgets::TreeGrid& list, UINT command);
    void ExportList(widgets::TreeGrid& list, commands::ExportKind kind);
    // Result grid (FormGrid.cpp). FocusRow expands the row's folders, focuses and selects it.
    void FocusRow(scan::NodeIndex row);
    std::wstring vtsGetText(scan::NodeIndex node, scan::GridColumn column) const;
    // Why a folder is not fully read, shown grey with the reason as its tooltip; or "".
    std::wstring vtsGetNote(scan::NodeIndex node) const;
    widgets::RowMark vtsGetMark(scan::NodeIndex node) const;
    int vtsCompareNodes(scan::NodeIndex a, scan::NodeIndex b, scan::GridColumn column) const;
    void vtsHeaderClick(scan::GridColumn column);
    void vtsAfterCellPaint(HDC dc, scan::NodeIndex node, scan::GridColumn column,
                           const RECT& cell) const;
    void vtsFocusChanged(scan::NodeIndex node, scan::GridColumn column);
    void vtsCollapsed(scan::NodeIndex node);
    int vtsGetImageIndex(scan::NodeIndex node, scan::GridColumn column);
    HMENU vtsGetPopupMenu(scan::NodeIndex node, scan::GridColumn column, POINT screen);
    // Scan files (FormKeep.cpp). The Open and Compare handlers read the whole file before
    // anything on screen changes; false (after a message) when it cannot be read.
    void BTNSaveScanClick();
    void BTNOpenScanClick();
    void BTNCompareClick();
    bool SaveScanFile(const std::wstring& path);
    bool OpenScanFile(const std::wstring& path);
    // A disk image, read only (FormImage.cpp); false (after a message) when it cannot be read.
    bool OpenImageFile(const std::wstring& path);
    bool CompareWithScanFile(const std::wstring& path);
    // The comparison in force; none when not comparing.
    const scan::ScanComparison* Comparison() const { return comparison_.get(); }
    // The row's full path: its name and its ancestors', each followed by "\".
    std::wstring NodePath(scan::NodeIndex node) const;
    // Orders siblings by name or by size; other columns keep the order.
    void SortTree(scan::SortOrder sort);
    // Context menu of the grid (FormCommands.cpp, FormExport.cpp).
    void PmTreeCommand(UINT command);
    // The commands that act on one entry alone (资源管理器 to 删除到回收站); false for others.
    bool EntryCommand(UINT command, scan::NodeIndex entry);
    void NRMClick();
    void NOpenClick();
    void NSerchClick();
    void NPropertyClick();
    void NFindMaxClick();
    void NExpClick();
    void NCollapseClick();
    void NCountClick();
    void Html1Click();
    void Rtf1Click();
    void Text1Click();
    void Csv1Click();
    void NcduJson1Click();
    // 刷新 (FormRefresh.cpp) and 删除到回收站 (FormDelete.cpp) on the focused row; F5, Del
    // and Shift+Del on the grid, the treemap and the largest files.
    void NRefreshClick();
    void NRecycleClick();
    void DeleteFocusedPermanently();
    bool RowKeyCommand(WPARAM key);
    bool EntryKeyCommand(WPARAM key, scan::NodeIndex entry);

    std::wstring HelpFilePath() const;
    // From the first step of BTNRunClick to its last, a cancelled scan winding down included.
    bool RunInProgress() const { return runInProgress_; }
    const scan::TreeModel& Model() const { return model_; }
    // How the last analysis read its tree (the walk after one that failed).
    scan::ScanMethod LastScanMethod() const { return lastScanMethod_; }

    // Controls, public so tests and automation read what the user sees.
    widgets::ToolBar RzToolbar1;
    widgets::ToolButton TBAnalysis, TBOptions, TBAbout, BTNHelp, BTNUpdate, BTNHomePage, TBExit;
    widgets::Label LabVer;
    widgets::PageControl RzPageControlMain;
    widgets::Panel Panel1;
    widgets::RadarPicture ImageScan, cxImgScan;
    widgets::Label Label3, LabCur, Label7, Label9, Label8, Label10, Label14, Label13, Label15;
    widgets::BitButton RzBtnDirectory, BTNAllDrives, BTNRun, BTNCancel;
    widgets::BitButton BTNSaveScan, BTNOpenScan, BTNCompare, BTNFind;
    widgets::FindBar FindBarPanel;
    widgets::PageControl RzPageControl1;
    views::FolderPiePage PiePage;
    views::VolumeSummaryPage SummaryPage;
    widgets::Panel Panel3, Panel2;
    widgets::GlyphPicture Image5, Image4;
    widgets::Label Label4, Label12;
    widgets::GroupBox GroupBox3, GroupBox4, GroupBox2;
    widgets::CheckBox CBAuto, CBOnDisk, CBLive, CB1, CB2, CB3, CB4, CB5, CB6, CB7, CB8;
    widgets::BitButton BTNAddReg, BTNDelReg;
    widgets::GroupBox GroupBox5;  // 排除
    widgets::ListBox LBExclusions;
    widgets::TextBox EDExclusion;
    widgets::BitButton BTNAddExcludedFolder, BTNAddExcludedName, BTNRemoveExclusion;
    widgets::Label LabExclusionHint1, LabExclusionHint2;
    widgets::LookPreview Image6, Image7, Image8, Image12, Image13, Image14;
    widgets::RadioButton RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5,
        RadioButton6;
    widgets::IconPicture Image2;
    widgets::Label Label1, Label2, Label5, Label6;
    widgets::UrlLabel RzURLLabel4, RzURLLabel1;
    widgets::StatusBar AppStatusBar;
    widgets::TreeGrid vts;
    widgets::TreemapView Treemap;
    widgets::LegendStrip TreemapLegend;  // the ages' colours, while the map is coloured by age
    widgets::TreeGrid TypesGrid, LargestGrid;
    widgets::TreeGrid AgesGrid, AgeFilesGrid;
    widgets::TreeGrid FoundGrid;
    widgets::BitButton BTNFindDuplicates;
    widgets::Label LabDuplicateMinimum, LabDuplicateHint;
    widgets::TextBox EDDuplicateMinimum;
    widgets::TreeGrid DuplicateGrid;

    // Settings codes of the Options page's boxes added after the skin's code 8.
    static constexpr int kSizeOnDiskBoxTag = 9, kCountOnDiskTag = 10, kLastWriteBoxTag = 11;
    // The settings code of the exclusion list, saved whole.
    static constexpr int kExclusionsCode = 12;
    // The settings code of 自动更新结果.
    static constexpr int kLiveUpdateTag = 13;
    // The settings code of the 重复文件 page's minimum size.
    static constexpr int kDuplicateMinimumCode = 14;
    static constexpr int TabReport = 0, TabOptions = 1, TabAbout = 2;
    static constexpr int TabGrid = 0, TabPie = 1, TabSummary = 2, TabTreemap = 3, TabTypes = 4,
                         TabLargest = 5, TabAges = 6, TabFound = 7, TabDuplicates = 8;
    // Posted by the pages' background work when it has finished.
    static constexpr UINT kPageWorkDone = WM_APP + 0x40;
    // Posted by 查找's search when it has finished.
    static constexpr UINT kFindDone = WM_APP + 0x41;
    static constexpr UINT_PTR kFindTimer = 2;  // the search's seconds (1 is the run's Timer1)
    // Posted by the duplicate search when it has finished; its progress each second.
    static constexpr UINT kDuplicatesDone = WM_APP + 0x42;
    static constexpr UINT_PTR kDuplicateTimer = 3;
    // Posted by the folder's watch when changes have settled or the watch has ended.
    static constexpr UINT kLiveChanges = WM_APP + 0x48;
    static constexpr UINT_PTR kLiveTimer = 5;  // asks again while the tree is in use
    // Posted when the change journal's records since an MFT read began have been read; wParam is
    // the read's number (journalReads_), so a read that a new analysis overtook is left alone.
    static constexpr UINT kJournalRead = WM_APP + 0x49;

    // Fields, in the order the rest of the program expects them.
    int32_t FCancelled = 0;
    std::wstring FMsgTitle, FMsgBusy, FMsgConfirmExit, FMsgSmallSlices, FMsgRows, FMsgCount,
        FMsgChooseFolder, FMsgDone, FMsgScanning, FMsgCancelled, FMsgOpenError, FMsgScanError;
    std::wstring FPath;
    std::wstring FPendingPath;
    int32_t FFileCount = 0;
    int32_t FElapsedSeconds = 0;
    std::wstring FMsgMinutes, FMsgSeconds;
    std::wstring FHomeUrl;
    std::wstring FUpdateUrl;
    bool FAutoAnalyze = true;
    // By settings::kColumnKeys: the specified six, 占用空间, then 修改时间 (hidden at first).
    std::array<bool, 8> FShowColumn{true, true, true, true, true, true, true, false};
    bool FCountOnDisk = false;  // shares, pie, treemap and type pages by size on disk
    bool FLiveUpdate = true;    // 自动更新结果: the tree follows the analysed folder
    // What the scans leave out: folder paths and name patterns (settings/ExclusionSettings.h).
    std::vector<std::u16string> FExclusions;
    int32_t FSkinIndex = 1;
    views::TImageListEx FIconList;
    HMENU PmTree = nullptr;   // the grid's context menu, made with the commands
    HMENU PmList = nullptr;   // the 类型 list's: its 导出 submenu
    HMENU PmFiles = nullptr;  // the lists of files': the entry's commands and the list's 导出
    HMENU PmDuplicates = nullptr;  // the 重复文件 list's: a copy's commands and 替换为硬链接
    uint64_t FDuplicateMinimum = 1024 * 1024;  // bytes; the files smaller are not compared
    scan::NumberSeparators FSeparators;

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateWindowFrame();
    void CreateControls();
    void CreateToolbar();
    void CreateReportPage(HWND page);
    void CreateRunButtons(HWND panel);
    void LayoutRunButtons();
    void CreateAboutPage(HWND page);
    void CreateOptionsPage(HWND page);
    void CreateSkinGroup(HWND page);
    void CreateExclusionGroup(HWND parent);
    void ShowExclusions(int selected);
    void AddExclusion(const std::u16string& item);
    void ChangeExclusions(std::vector<std::u16string> items, int selected);
    // The exclusions as the scans compare them.
    scan::NamePattern ExclusionPattern() const;
    // A folder the exclusions name, or one inside it, is not analysed: a message says why.
    bool RefuseExcludedFolder(const std::wstring& path);
    void LayoutOptionsPage(const RECT& page);
    void ReadCommandLine();
    void ApplySkin(int32_t number);
    void ShowColumn(scan::GridColumn column, bool shown);
    // Runs a handler the way the message loop would: an error is reported, then start-up goes on.
    template <typename F>
    void Guarded(F&& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            ReportException(hwnd_, error);
        }
    }
    void CreateGrid(HWND page);
    void LayoutControls();
    // A move to a monitor of another scale (FormDpi.cpp): the window and everything in it at
    // the new DPI.
    void WMDpiChanged(int newDpi, const RECT& suggested);
    void AdoptWindowDpi();
    void AssignMessageTexts();
    void RunCreateSteps();
    int MessageBox(const std::wstring& text, const std::wstring& caption, UINT type) const;

    bool RefuseWhileBusy();
    void SetBusyState();
    void StartProgress();
    void CloseRun();
    void FocusAnalysis();
    // What the run's wait needs of a running scan, a walk or an MFT read.
    struct RunningScan {
        std::function<bool()> done;
        std::function<void()> cancel;
        std::function<scan::ScanProgress()> progress;
    };
    enum class MftRun { NotUsed, Read, Failed };
    bool ScanTree(const std::wstring& folder);
    void AnalyzeAllDrives();
    void LetGoOfTree();
    void ShowNewTree();
    bool ReadDrivesWhileWaiting();
    void ShowDriveAnalyses();
    // Whether the commands on the entry on disk are withheld from it: everything of an image,
    // and the 此电脑 row, which is no folder.
    bool KeptOffDisk(scan::NodeIndex entry) const;
    bool WalkTree(const std::wstring& folder, scan::TreeModel& model);
    MftRun ReadThroughMft(const std::wstring& folder);
    std::optional<MftTarget> OpenMftTarget(const std::wstring& folder) const;
    bool WaitForScan(const RunningScan& scan);
    // A read on a thread of its own (an image, every drive), waited for as a scan is: stop is
    // set when the user cancels; memory that runs out in it ends it.
    enum class ThreadRead { NotStarted, Done, WaitFailed, OutOfMemory };
    ThreadRead ReadOnThread(const std::function<void(const std::atomic<bool>& stop)>& read,
                            const std::function<scan::ScanProgress()>& progress);
    void ShowProgressUntilDone(const RunningScan& scan);
    bool DispatchFor(DWORD milliseconds);
    void ShowScanProgress(const scan::ScanProgress& progress);
    uint64_t FoldersNotFullyRead() const;
    // Whether the last run's scan stopped because memory ran out.
    bool RunOutOfMemory() const;
    void ShowUsedSpaceAccount(const std::wstring& folder);
    void FocusLargestFile(scan::NodeIndex node);
    // The pages computed from the tree after a run (FormTreemap.cpp).
    struct TreemapResult {
        scan::NodeIndex root = scan::kNoNode;
        std::shared_ptr<const views::FileTypeSummary> types;
        views::Picture picture;
        std::vector<views::TreemapRect> rects;
    };
    void CreateTreemapPage(HWND page);
    void CreateTypePages(HWND typesPage, HWND largestPage);
    void CreateFileList(widgets::TreeGrid& grid, HWND page, const wchar_t* name,
                        views::ListRows& rows, FilesGridOwner& owner);
    void CreateAgesPage(HWND page);
    views::ListRows& FileListRows(FileList list);
    std::wstring TypeDescription(scan::NodeIndex file) const;
    // 查找 (FormFind.cpp).
    struct FindRun;
    void ShowFindBar(bool shown);
    void SearchFor(std::shared_ptr<FindRun> run);
    void FindDone(WPARAM serial);
    void ShowFindProgress();
    void ShowFoundTotals();
    void FillFoundList();
    // Stops a search; the results shown stay until ClearFound or RepeatFind.
    void StopFind();
    // The search running, else the one the results are of; none when there are none.
    std::optional<views::FindQuery> FindInForce() const;
    // A new analysis, an opened scan file or a comparison: the results go with the old tree.
    void ClearFound();
    // After the tree changed: the search again (FindInForce before the change), the list empty
    // meanwhile; none clears the results.
    void RepeatFind(const std::optional<views::FindQuery>& query);
    // 重复文件 (FormDuplicates.cpp, FormDuplicateLinks.cpp).
    struct DuplicateRun;
    void CreateDuplicatesPage(HWND page);
    void LayoutDuplicatesPage();
    void StartDuplicateSearch();
    void DuplicatesDone(WPARAM serial);
    void ShowDuplicateProgress();
    void StopDuplicateSearch();
    // A new analysis or an opened scan file: the groups go with the old tree.
    void ClearDuplicates();
    // The groups on screen from now on; the list, the column and the treemap follow.
    void ShowDuplicates(views::DuplicateResult result);
    void FillDuplicateList();
    scan::NodeIndex DuplicateMember(widgets::RowId row) const;
    std::wstring CopiedCellText(scan::NodeIndex node) const;
    // Deleting a copy is refused where no other copy of its group is left on the disk.
    bool RefuseLastCopy(widgets::RowId row);
    bool ReplaceCopy(scan::NodeIndex copy, scan::NodeIndex kept);
    void RefreshLinkedFolder(scan::NodeIndex kept, const std::vector<scan::NodeIndex>& linked);
    void LayoutAgesPage();
    void FillTypePages();
    void FillAgesPage();
    void FillAgeFiles();
    const std::vector<views::FileType>& TypeRows() const;
    const std::vector<scan::NodeIndex>& ListedFiles(FileList list) const;
    views::AgeClock AgeClockNow() const;
    void ShowTreemapLegend();
    void StartPageWork();
    void StopPageWork();
    void StartTreemap();
    void PageWorkDone();
    void ShowTreemapEntry(int x, int y);
    void TreemapClick(int x, int y);
    void TreemapDoubleClick(int x, int y);
    void TreemapContextMenu(int x, int y, POINT screen);
    void OutlineTreemapEntry(scan::NodeIndex node);
    std::wstring TreemapEntryFigures(scan::NodeIndex node) const;
    void RememberScan();
    bool ReadScanFileOrSay(const std::wstring& path, scan::TreeModel& model, scan::ScanInfo& info);
    void ShowOpenedScan(scan::TreeModel& loaded, const scan::ScanInfo& info);
    void ShowOpenedTree(scan::TreeModel& loaded, const scan::ScanInfo& info,
                        const std::wstring& label, const std::wstring& note);
    std::optional<views::ImageRead> ReadImageWhileWaiting(const std::wstring& path,
                                                          scan::TreeModel& loaded,
                                                          std::vector<views::ImageVolume>& volumes);
    void EndComparison();
    void ShowComparisonNote();
    std::wstring ChangeCellText(scan::NodeIndex node) const;
    void RunOnEntry(scan::NodeIndex node,
                    commands::ShellRequest (*request)(std::wstring_view, bool));
    static bool IsRowKey(WPARAM key);
    HMENU PreparedPmTree(HMENU menu, scan::NodeIndex entry);
    bool CanDelete(scan::NodeIndex node) const;
    void RefreshCommand(scan::NodeIndex node);
    void RefreshEntry(scan::NodeIndex node);
    void RefreshFolder(scan::NodeIndex folder);
    void RefreshFile(scan::NodeIndex file);
    void LeaveOutFolder(scan::NodeIndex folder);
    void DeleteEntry(scan::NodeIndex node, bool permanently);
    bool ConfirmDelete(scan::NodeIndex node, const std::wstring& path, bool permanently);
    void RemoveEntry(scan::NodeIndex node);
    scan::NodeIndex EditTree(scan::NodeIndex folder, const std::function<void()>& edit);
    void CompactTree(scan::NodeIndex& folder, scan::NodeIndex& zoom);
    // What reading a folder again came to.
    struct FolderRead {
        bool scanned = true;  // false: the walk could not run, the tree is as it was
        bool cancelled = false;
        bool outOfMemory = false;
    };
    FolderRead ReadFolderAgain(scan::NodeIndex folder);
    struct RowsByPath {
        std::optional<std::u16string> focused, selected;
    };
    RowsByPath RowsBelow(scan::NodeIndex folder) const;
    void FindRowsAgain(const RowsByPath& rows);
    // Called by EditTree once the tree has changed below folder, before the pages are made
    // anew: what is kept per node beside the tree follows here (the comparison).
    void FollowTreeEdit(scan::NodeIndex folder);
    // 实时 (FormLive.cpp).
    void StartWatching();
    void StopWatching();
    // Ends watching with the reason in the status bar; the tree stays as it is.
    void EndWatching(const std::wstring& reason);
    // Whether the tree is in use (a run, a refresh, a delete): changes wait until it is free.
    bool LiveMustWait() const;
    void LiveChangesReady();
    void ApplyLiveChanges(const scan::ChangedFolders::Folders& changed);
    // After an MFT read, what the change journal recorded during it is read off the window's
    // thread; once read (JournalRead), it joins the watch's changes.
    void CatchUpWithJournal();
    void JournalRead(WPARAM read);
    void ApplyJournal(const scan::JournalChanges& read);
    std::wstring LiveText(const std::wstring& updated) const;
    void SaveExport(commands::ExportKind kind);
    void SaveRows(commands::ExportKind kind);
    void SaveCsv();

    FormOptions options_;
    HWND hwnd_ = nullptr;
    platform::AnsiCodePage codePage_;
    scan::TreeModel model_{codePage_};
    scan::TreeModel refreshModel_{codePage_};  // a refreshed folder's scan, before it is grafted
    std::wstring analysedPath_;
    uint64_t foldersNotFullyRead_ = 0;
    views::ModelRows gridRows_{model_};
    FormGridOwner gridOwner_{*this};
    scan::Win32DirectoryReader fileSystem_;
    scan::Scanner scanner_;
    scan::MftScan mftScan_;
    std::unique_ptr<scan::UsnJournal> journal_;  // of the volume the MFT read is reading
    std::optional<scan::UsnPosition> journalStart_;
    bool liveWithoutJournal_ = false;      // the journal could not be read: the watch alone follows
    scan::JournalChanges journalChanges_;  // written by journalJob_ before it posts kJournalRead
    uint32_t journalReads_ = 0;            // journal reads started; the last is the one awaited
    views::BackgroundJob journalJob_;      // after journalChanges_: stopped before it goes
    scan::ScanMethod lastScanMethod_ = scan::ScanMethod::Walk;
    bool runExcluding_ = false;      // the last analysis's scan had exclusions in force
    scan::ScanInfo scanInfo_;        // of the analysis on screen
    bool analysisFromFile_ = false;  // it was opened, not scanned: its entries may be gone
    bool analysisOfImage_ = false;   // it was read from a disk image: nothing in it may change
    // The last analysis of every drive: the drives, and what reading each came to.
    std::vector<views::LocalDrive> drives_;
    std::vector<views::DriveRead> driveReads_;
    bool drivesOutOfMemory_ = false;
    std::wstring pendingFile_;  // a scan file or image on the command line, opened at activation
    // Shared with the treemap's background work, which may still be reading it.
    std::shared_ptr<const scan::ScanComparison> comparison_;
    // The scan file compared with, kept so that the comparison follows edits of the tree.
    std::unique_ptr<scan::TreeModel> baseline_;
    uint64_t baselineTime_ = 0;
    bool runInProgress_ = false;
    bool closeAfterRun_ = false;  // a close was confirmed during the run
    bool lastRunFailed_ = false;
    bool settingsWriteReported_ = false;  // a refused settings write is reported once per start
    HICON icon_ = nullptr;
    widgets::FocusMemory focusMemory_;
    // Declared after the model: it stops and joins before the model goes.
    views::BackgroundJob pageJob_;
    platform::FolderWatch folderWatch_;
    views::BackgroundJob findJob_;
    std::shared_ptr<FindRun> pendingFind_;
    std::optional<views::FindQuery> foundQuery_;  // the search the results are of
    views::FindResult found_;
    // The matches in node order, for the treemap's work to light them up; none: nothing lit.
    std::shared_ptr<const std::vector<scan::NodeIndex>> litMatches_;
    int findSeconds_ = 0;
    uint32_t findSerial_ = 0;
    std::shared_ptr<TreemapResult> pendingTreemap_;
    std::shared_ptr<const views::FileTypeSummary> types_;
    std::vector<views::TreemapRect> treemapRects_;
    scan::NodeIndex treemapRoot_ = scan::kNoNode;
    int highlightedType_ = -1;  // the type chosen on the 类型 page; the treemap dims the rest
    int highlightedAge_ = -1;   // the age chosen on the 时间 page, likewise
    views::TreemapColouring treemapColouring_ = views::TreemapColouring::ByType;
    views::ListRows typeRows_, largestRows_, ageRows_, ageFileRows_, foundRows_;
    SummaryGridOwner typesOwner_{
        *this,
        {&TFormSpandle::TypesCellText, &TFormSpandle::TypesAfterCellPaint, &TFormSpandle::SortTypes,
         &TFormSpandle::TypesHeaderClick, &TFormSpandle::TypeSelected, &TFormSpandle::TypesGrid}};
    FilesGridOwner largestOwner_{*this, FileList::Largest};
    SummaryGridOwner agesOwner_{
        *this,
        {&TFormSpandle::AgesCellText, &TFormSpandle::AgesAfterCellPaint, &TFormSpandle::SortAges,
         &TFormSpandle::AgesHeaderClick, &TFormSpandle::AgeSelected, &TFormSpandle::AgesGrid}};
    FilesGridOwner ageFilesOwner_{*this, FileList::OfAge};
    FilesGridOwner foundOwner_{*this, FileList::Found};
    views::BackgroundJob duplicateJob_;
    std::shared_ptr<DuplicateRun> pendingDuplicates_;
    uint32_t duplicateSerial_ = 0;
    views::DuplicateResult duplicates_;
    // The 重复 column's figures, of the groups shown; none before a search.
    std::optional<views::CopiedBytes> copiedBytes_;
    // The groups' copies in node order, for the treemap's colouring by duplicates.
    std::shared_ptr<const std::vector<scan::NodeIndex>> copies_;
    views::DuplicateRows duplicateRows_;
    DuplicatesGridOwner duplicatesOwner_{*this};
    platform::RegionalTime localTime_;
    views::TypeNames typeNames_;
    std::vector<std::wstring> typeDescriptions_;
};

}  // namespace app
