// The status bar: a framed panel whose window text is the status line, and on its right a
// second one for a note (hidden while it has none), sized to its text.
#pragma once

#include "widgets/Control.h"

namespace widgets {

class StatusPanel : public Control {
  public:
    void Create(HWND parent, const Bounds& bounds);

  protected:
    void Paint(HDC dc, const RECT& client) override;
};

class StatusBar : public Control {
  public:
    void Create(HWND parent, const Bounds& bounds);
    StatusPanel& Panel() { return panel_; }
    const StatusPanel& NotePanel() const { return note_; }
    void SetNote(const std::wstring& text);
    void Layout();

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintBackground(HDC dc, const RECT& client) override;

  private:
    StatusPanel panel_;
    StatusPanel note_;
};

}  // namespace widgets
