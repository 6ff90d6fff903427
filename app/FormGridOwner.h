// What the result grid asks of the main window, passed on to the form's vts handlers.
#pragma once

#include "widgets/TreeGrid.h"

namespace app {

// Declared only; FormGridOwner needs nothing more than a reference to it.
class TFormSpandle;

// This adapter turns the grid's owner calls into calls on TFormSpandle. It holds no state of its
// own beyond the form it forwards to.
class FormGridOwner final : public widgets::TreeGridOwner {
  public:
    explicit FormGridOwner(TFormSpandle& form) : form_(form) {}

    std::wstring CellText(widgets::RowId row, int column) const override;
    int ImageIndex(widgets::RowId row, int column) override;
    void AfterCellPaint(HDC dc, widgets::RowId row, int column, const RECT& cell) const override;
    std::wstring RowNote(widgets::RowId row) const override;
    widgets::RowMark Mark(widgets::RowId row) const override;
    void ApplySort(scan::SortOrder sort) override;
    void HeaderClick(int column) override;
    void FocusChanged(widgets::RowId row, int column) override;
    void Collapsed(widgets::RowId row) override;
    HMENU PopupMenu(widgets::RowId row, int column, POINT screen) override;
    void MenuCommand(UINT command) override;
    bool KeyCommand(widgets::RowId row, WPARAM key) override;

  private:
    // This is a reference, not owned, so the form must outlive this owner.
    TFormSpandle& form_;
};

}  // namespace app
