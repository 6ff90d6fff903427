// The MSAA object a screen reader gets for one of our drawn controls (WM_GETOBJECT with
// OBJID_CLIENT): roles, names, values, states, places and default actions, all asked of the
// control when the reader asks. Parts of a control (a grid's rows, a pie's slices) are simple
// children numbered from 1; 0 (CHILDID_SELF) is the control itself.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>

namespace widgets {

class Control;

// No part: nothing focused or selected, no part at a point.
constexpr LONG kNoAccessiblePart = -1;

// What a reader learns of the control or of one of its parts.
struct AccessibleFacts {
    LONG role = ROLE_SYSTEM_CLIENT;
    std::wstring name, value, description;
    std::wstring shortcut;  // "Alt+R"
    std::wstring action;    // the default action's name; none: there is none
    LONG state = 0;
    RECT screen{};  // screen pixels
};

// Kept by its control and handed to readers; when the control goes (Disconnect), a reader
// still holding the object gets CO_E_OBJNOTCONNECTED from every call instead of a crash.
class Accessible final : public IAccessible {
  public:
    explicit Accessible(Control& control) : control_(&control) {}
    void Disconnect() { control_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: readers call IAccessible directly; no type information is offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* at) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override;

  private:
    ~Accessible() = default;
    // S_OK with the part's number, or why the request cannot be answered.
    HRESULT PartOf(const VARIANT& child, LONG* part) const;
    HRESULT Text(const VARIANT& child, std::wstring AccessibleFacts::*field, BSTR* text) const;
    HRESULT Number(const VARIANT& child, LONG AccessibleFacts::*field, VARIANT* number) const;

    Control* control_;
    ULONG references_ = 1;
};

// The answer to WM_GETOBJECT for the object, as LresultFromObject gives it.
LRESULT AccessibleResult(Accessible& object, WPARAM flags);

}  // namespace widgets
