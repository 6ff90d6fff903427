// A link label: underlined, hand cursor, opens its address with the shell when clicked, or
// with Enter or Space when it has the keyboard focus (it is a tab stop).
#pragma once

#include "widgets/Label.h"

namespace widgets {

class UrlLabel : public Label {
  public:
    AccessibleFacts AccessibleDescription(LONG part) const override;
    bool AccessibleDoDefaultAction(LONG part) override;
    void Create(HWND parent, const std::wstring& caption, int x, int y, const Style& style);
    void SetAddress(const std::wstring& address) { address_ = address; }
    const std::wstring& Address() const { return address_; }
    void SetHint(const std::wstring& hint);
    void Open();

    void DpiChanged(int oldDpi) override;

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& client) override;
    Colour TextColour() const override;

  private:
    void MakeRoomForFocusRectangle();

    std::wstring address_;
    HWND tooltip_ = nullptr;
    bool visited_ = false;
    bool pressed_ = false;
};

}  // namespace widgets
