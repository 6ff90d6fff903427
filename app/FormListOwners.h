// What the 类型 and 最大文件 lists ask of the main window, passed on to the form's handlers
// (FormTypes.cpp).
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

class LargestGridOwner final : public widgets::TreeGridOwner {
  public:
    explicit LargestGridOwner(TFormSpandle& form) : form_(form) {}
    std::wstring CellText(widgets::RowId row, int column) const override;
    int ImageIndex(widgets::RowId row, int column) override;
    void ApplySort(scan::SortOrder sort) override;
    void HeaderClick(int column) override;
    void RowActivated(widgets::RowId row) override;
    HMENU PopupMenu(widgets::RowId row, int column, POINT screen) override;
    void MenuCommand(UINT command) override;

  private:
    TFormSpandle& form_;
};

}  // namespace app
