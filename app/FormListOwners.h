// What the lists of the 类型, 最大文件 and 时间 pages ask of the main window, passed on to the
// form's handlers (FormTypes.cpp, FormFileLists.cpp, FormAges.cpp).
#pragma once

#include "widgets/TreeGrid.h"

namespace app {

class TFormSpandle;

class TypesGridOwner final : public widgets::TreeGridOwner {
  public:
    explicit TypesGridOwner(TFormSpandle& form) : form_(form) {}
    std::wstring CellText(widgets::RowId row, int column) const override;
    void AfterCellPaint(HDC dc, widgets::RowId row, int column, const RECT& cell) const override;
    void ApplySort(scan::SortOrder sort) override;
    void HeaderClick(int column) override;
    void FocusChanged(widgets::RowId row, int column) override;
    HMENU PopupMenu(widgets::RowId row, int column, POINT screen) override;
    void MenuCommand(UINT command) override;

  private:
    TFormSpandle& form_;
};

// The two lists of files, alike in columns and commands: the largest of all, and the largest of
// the age chosen on the 时间 page.
enum class FileList { Largest, OfAge };

class FilesGridOwner final : public widgets::TreeGridOwner {
  public:
    FilesGridOwner(TFormSpandle& form, FileList list) : form_(form), list_(list) {}
    std::wstring CellText(widgets::RowId row, int column) const override;
    int ImageIndex(widgets::RowId row, int column) override;
    void ApplySort(scan::SortOrder sort) override;
    void HeaderClick(int column) override;
    void RowActivated(widgets::RowId row) override;
    HMENU PopupMenu(widgets::RowId row, int column, POINT screen) override;
    void MenuCommand(UINT command) override;
    bool KeyCommand(widgets::RowId row, WPARAM key) override;

  private:
    TFormSpandle& form_;
    FileList list_;
};

class AgesGridOwner final : public widgets::TreeGridOwner {
  public:
    explicit AgesGridOwner(TFormSpandle& form) : form_(form) {}
    std::wstring CellText(widgets::RowId row, int column) const override;
    void AfterCellPaint(HDC dc, widgets::RowId row, int column, const RECT& cell) const override;
    void ApplySort(scan::SortOrder sort) override;
    void HeaderClick(int column) override;
    void FocusChanged(widgets::RowId row, int column) override;
    HMENU PopupMenu(widgets::RowId row, int column, POINT screen) override;
    void MenuCommand(UINT command) override;

  private:
    TFormSpandle& form_;
};

}  // namespace app
