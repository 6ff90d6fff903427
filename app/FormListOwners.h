// What the lists of the 类型, 最大文件 and 时间 pages ask of the main window, passed on to the
// form's handlers (FormTypes.cpp, FormFileLists.cpp).
#pragma once

#include "app/MessageTexts.h"
#include "widgets/TreeGrid.h"

namespace app {

class TFormSpandle;

// The lists that sum the analysed folder up (类型 by type, 时间 by age): the form describes
// their rows, and the row chosen is what the treemap shows lit.
class SummaryGridOwner final : public widgets::TreeGridOwner {
  public:
    struct Handlers {
        std::wstring (TFormSpandle::*cellText)(widgets::RowId row, int column) const;
        void (TFormSpandle::*afterCellPaint)(HDC dc, widgets::RowId row, int column,
                                             const RECT& cell) const;
        void (TFormSpandle::*sort)(scan::SortOrder sort);
        void (TFormSpandle::*headerClick)(int column);
        void (TFormSpandle::*chosen)(widgets::RowId row);
        widgets::TreeGrid TFormSpandle::*grid;
    };
    SummaryGridOwner(TFormSpandle& form, const Handlers& handlers)
        : form_(form), handlers_(handlers) {}
    std::wstring CellText(widgets::RowId row, int column) const override;
    void AfterCellPaint(HDC dc, widgets::RowId row, int column, const RECT& cell) const override;
    void ApplySort(scan::SortOrder sort) override;
    void HeaderClick(int column) override;
    void FocusChanged(widgets::RowId row, int column) override;
    HMENU PopupMenu(widgets::RowId row, int column, POINT screen) override;
    void MenuCommand(UINT command) override;

  private:
    TFormSpandle& form_;
    Handlers handlers_;
};

// The lists of files, alike in columns and commands: the largest of all, the largest of the age
// chosen on the 时间 page, and the matches of 查找.
enum class FileList { Largest, OfAge, Found };

class FilesGridOwner final : public widgets::TreeGridOwner {
  public:
    FilesGridOwner(TFormSpandle& form, FileList list) : form_(form), list_(list) {}
    std::wstring CellText(widgets::RowId row, int column) const override;
    int ImageIndex(widgets::RowId row, int column) override;
    void ApplySort(scan::SortOrder sort) override;
    void HeaderClick(int column) override;
    void FocusChanged(widgets::RowId row, int column) override;
    void RowActivated(widgets::RowId row) override;
    std::wstring RowActionName(widgets::RowId) const override { return texts::kShowInGrid; }
    HMENU PopupMenu(widgets::RowId row, int column, POINT screen) override;
    void MenuCommand(UINT command) override;
    bool KeyCommand(widgets::RowId row, WPARAM key) override;

  private:
    TFormSpandle& form_;
    FileList list_;
};

// The 重复文件 page's list: the groups and, below each, its copies.
class DuplicatesGridOwner final : public widgets::TreeGridOwner {
  public:
    explicit DuplicatesGridOwner(TFormSpandle& form) : form_(form) {}
    std::wstring CellText(widgets::RowId row, int column) const override;
    int ImageIndex(widgets::RowId row, int column) override;
    void ApplySort(scan::SortOrder sort) override;
    void HeaderClick(int column) override;
    void FocusChanged(widgets::RowId row, int column) override;
    void RowActivated(widgets::RowId row) override;
    std::wstring RowActionName(widgets::RowId) const override { return texts::kShowInGrid; }
    HMENU PopupMenu(widgets::RowId row, int column, POINT screen) override;
    void MenuCommand(UINT command) override;
    bool KeyCommand(widgets::RowId row, WPARAM key) override;

  private:
    TFormSpandle& form_;
};

}  // namespace app
