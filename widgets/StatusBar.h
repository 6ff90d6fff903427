// The status bar: a framed panel whose window text is the status line, and on its right a
// second one for a note and a third for the live state (each hidden while it has no text),
// sized to their texts.
#pragma once

#include "widgets/Control.h"

namespace widgets {

class StatusPanel : public Control {
  public:
    LONG AccessibleRole() const override { return ROLE_SYSTEM_STATICTEXT; }
    void Create(HWND parent, const Bounds& bounds);

  protected:
    void Paint(HDC dc, const RECT& client) override;
};

class StatusBar : public Control {
  public:
    LONG AccessibleRole() const override { return ROLE_SYSTEM_STATUSBAR; }
    void Create(HWND parent, const Bounds& bounds);
    StatusPanel& Panel() { return panel_; }
    const StatusPanel& NotePanel() const { return note_; }
    void SetNote(const std::wstring& text);
    const StatusPanel& LivePanel() const { return live_; }
    void SetLive(const std::wstring& text);
    void Layout();

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintBackground(HDC dc, const RECT& client) override;

  private:
    // Places a part at the right end of r, as wide as its text; r keeps what is left of it.
    void PlaceRight(StatusPanel& part, RECT& r);

    StatusPanel panel_;
    StatusPanel note_;
    StatusPanel live_;
};

}  // namespace widgets
