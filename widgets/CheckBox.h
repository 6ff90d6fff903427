// Check boxes and radio buttons drawn in the look. Setting the state from code runs the
// click handler exactly when the state changes, as the user's click would.
#pragma once

#include <vector>

#include "widgets/Control.h"
#include "widgets/Fonts.h"

namespace widgets {

class CheckControl : public ClickableControl {
  public:
    AccessibleFacts AccessibleDescription(LONG part) const override;
    int Tag() const { return tag_; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

  protected:
    void Prepare(int tag, const FontSpec& font, bool checked);
    void Paint(HDC dc, const RECT& client) override;
    virtual void DrawIndicator(HDC dc, const RECT& box) const = 0;
    void SetCheckedQuietly(bool checked);
    virtual void CheckedChanged() {}
    FontSpec font_;

  private:
    int tag_ = 0;
    bool checked_ = false;
};

class CheckBox : public CheckControl {
  public:
    void Create(HWND parent, const std::wstring& caption, int tag, const Bounds& bounds,
                const FontSpec& font, bool checked);
    void PerformClick() override;  // the user's click toggles

  protected:
    void DrawIndicator(HDC dc, const RECT& box) const override;
    UINT DialogCode() const override { return DLGC_BUTTON; }
};

// Radio buttons with the same parent window form one group. As in a dialog, Tab reaches the
// group at its checked button and the arrows move through the group, checking as they go.
class RadioButton : public CheckControl {
  public:
    void Create(HWND parent, const std::wstring& caption, int tag, const Bounds& bounds,
                const FontSpec& font, bool checked);
    void PerformClick() override;  // the user's click checks it
    void Check();                  // checks it and unchecks the others of its group

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawIndicator(HDC dc, const RECT& box) const override;
    UINT DialogCode() const override { return DLGC_BUTTON | DLGC_RADIOBUTTON | DLGC_WANTARROWS; }
    void CheckedChanged() override;

  private:
    std::vector<RadioButton*> Group() const;  // in tab order, this one included
    void MoveInGroup(bool backwards);
};

}  // namespace widgets
