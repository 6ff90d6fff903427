// The 查找 bar: a name pattern, a minimum size in a unit, a span of modified dates (each end can
// be left off) and whether folders count, with 查找 and 取消. It holds the boxes only; what
// they mean is its owner's. Enter in the bar finds, Esc cancels.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "scan/model/WriteTime.h"
#include "widgets/BitButton.h"
#include "widgets/CheckBox.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"

namespace widgets {

class FindBar : public Panel {
  public:
    static constexpr int kHeight = 64;  // at 96 DPI
    struct Events {
        std::function<void()> find;
        std::function<void()> cancel;  // 取消 and Esc
    };
    void Create(HWND parent, const Bounds& bounds, const FontSpec& font, Events events);

    std::wstring Pattern() const { return TextOf(pattern_); }
    std::wstring Minimum() const { return TextOf(minimum_); }
    int Unit() const;  // the index of the unit chosen: 字节, KB, MB, GB
    // The days chosen; none where the day's check box is off. Only the date counts.
    std::optional<scan::CivilTime> From() const { return DayOf(fromChecked_, from_); }
    std::optional<scan::CivilTime> To() const { return DayOf(toChecked_, to_); }
    bool Folders() const { return folders_.Checked(); }

    // While a search runs 查找 is off and 取消 stops the search.
    void SetSearching(bool searching);
    void FocusPattern() const;
    // Enter and Esc on a box of the bar (not while a list is dropped down), Ctrl+A in a text
    // box; true when taken.
    bool HandleKey(const MSG& message);

    // The boxes, for tests and automation to fill as the user does.
    HWND PatternBox() const { return pattern_; }
    HWND MinimumBox() const { return minimum_; }
    HWND UnitBox() const { return unit_; }
    HWND FromBox() const { return from_; }
    HWND ToBox() const { return to_; }
    CheckBox& FromCheck() { return fromChecked_; }
    CheckBox& ToCheck() { return toChecked_; }
    CheckBox& FoldersBox() { return folders_; }
    BitButton& FindButton() { return find_; }
    BitButton& CancelButton() { return cancel_; }

    void DpiChanged(int oldDpi) override;

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    HWND CreateBox(const wchar_t* className, DWORD style, const Bounds& bounds);
    HWND CreateDayBox(CheckBox& check, const wchar_t* caption, int left, int top);
    void Layout();
    static std::wstring TextOf(HWND box);
    static std::optional<scan::CivilTime> DayOf(const CheckBox& check, HWND box);

    FontSpec font_;
    Events events_;
    int boxHeight_ = 0;  // pixels: the text boxes', as tall as the list box's closed field
    Label patternLabel_, minimumLabel_, datesLabel_, examplesLabel_;
    HWND pattern_ = nullptr, minimum_ = nullptr, unit_ = nullptr, from_ = nullptr, to_ = nullptr;
    CheckBox folders_, fromChecked_, toChecked_;
    BitButton find_, cancel_;
};

}  // namespace widgets
