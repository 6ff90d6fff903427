/*
 * Answers IAccessible calls for a Control. Each call checks the child id through PartOf, then asks
 * the control for that part's AccessibleFacts and copies one string or number field out through
 * Text or Number. Ids from 1 to AccessibleChildCount are the control's drawn parts, and higher ids
 * map to its child windows in GW_HWNDNEXT order, handed over as the system's window objects. Once
 * Disconnect clears control_, calls return CO_E_OBJNOTCONNECTED. The count of references starts at
 * 1, and the object deletes itself on its last Release.
 */
#include "widgets/Accessible.h"

#include <vector>

#include "widgets/Control.h"

namespace widgets {
namespace {

// Empty text gives S_FALSE with a null BSTR, meaning there is no such property; a failed
// allocation gives E_OUTOFMEMORY.
HRESULT NewText(const std::wstring& text, BSTR* out) {
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// kNoAccessiblePart leaves the VARIANT VT_EMPTY; any other number, including 0 for the control
// itself, becomes VT_I4.
void SetPart(VARIANT* out, LONG part) {
    ::VariantInit(out);
    if (part == kNoAccessiblePart) return;  // VT_EMPTY: none
    out->vt = VT_I4;
    out->lVal = part;
}

// A control's own windows (the buttons of a toolbar, the controls of a page), in tab order,
// as the system's object for a client area lists them after its parts.
std::vector<HWND> ChildWindows(HWND window) {
    // The cap bounds the walk over sibling windows.
    constexpr size_t kMostWindows = 4096;  // far beyond any page of ours
    std::vector<HWND> windows;
    for (HWND child = ::GetWindow(window, GW_CHILD); child && windows.size() < kMostWindows;
         child = ::GetWindow(child, GW_HWNDNEXT))
        windows.push_back(child);
    return windows;
}

}  // namespace

// IAccessible's IID by __uuidof: MinGW's x86_64 libuuid and liboleacc both define the
// IID_IAccessible symbol, so a 64-bit link that names it fails.
LRESULT AccessibleResult(Accessible& object, WPARAM flags) {
    return ::LresultFromObject(__uuidof(IAccessible), flags, &object);
}

// Every supported interface is handed out as the same IAccessible pointer, each with its own
// AddRef.
HRESULT STDMETHODCALLTYPE Accessible::QueryInterface(REFIID id, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id != IID_IUnknown && id != IID_IDispatch && id != __uuidof(IAccessible))
        return E_NOINTERFACE;
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE Accessible::AddRef() {
    return ++references_;
}

// The count is read into left before delete this, because the member is gone afterwards.
ULONG STDMETHODCALLTYPE Accessible::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

// Reports no type information, so callers have no reason to use GetTypeInfo.
HRESULT STDMETHODCALLTYPE Accessible::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Accessible::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE Accessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE Accessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                             EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// Accepts only VT_I4 ids from 0 (the control) to AccessibleChildCount; ids of child windows are
// rejected, so the text, number, location and action calls answer for parts only.
HRESULT Accessible::PartOf(const VARIANT& child, LONG* part) const {
    if (!control_) return CO_E_OBJNOTCONNECTED;
    if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > control_->AccessibleChildCount())
        return E_INVALIDARG;
    *part = child.lVal;
    return S_OK;
}

// The pointer to member lets one function serve name, value, description, shortcut and action; the
// output is nulled first so it is defined on every failure.
HRESULT Accessible::Text(const VARIANT& child, std::wstring AccessibleFacts::*field,
                         BSTR* text) const {
    if (!text) return E_POINTER;
    *text = nullptr;
    LONG part = 0;
    const HRESULT valid = PartOf(child, &part);
    if (FAILED(valid)) return valid;
    return NewText(control_->AccessibleDescription(part).*field, text);
}

// The same pattern as Text, for role and state.
HRESULT Accessible::Number(const VARIANT& child, LONG AccessibleFacts::*field,
                           VARIANT* number) const {
    if (!number) return E_POINTER;
    ::VariantInit(number);
    LONG part = 0;
    const HRESULT valid = PartOf(child, &part);
    if (FAILED(valid)) return valid;
    number->vt = VT_I4;
    number->lVal = control_->AccessibleDescription(part).*field;
    return S_OK;
}

// OBJID_WINDOW of the control's own handle gives the frame object that holds this client object.
HRESULT STDMETHODCALLTYPE Accessible::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!control_) return CO_E_OBJNOTCONNECTED;
    // The system's object for the window frame holds the client area, as for every window.
    return ::AccessibleObjectFromWindow(control_->Handle(), static_cast<DWORD>(OBJID_WINDOW),
                                        IID_IDispatch, reinterpret_cast<void**>(parent));
}

HRESULT STDMETHODCALLTYPE Accessible::get_accChildCount(LONG* count) {
    if (!count) return E_POINTER;
    *count = 0;
    if (!control_) return CO_E_OBJNOTCONNECTED;
    *count = control_->AccessibleChildCount() +
             static_cast<LONG>(ChildWindows(control_->Handle()).size());
    return S_OK;
}

// The parts are simple children: the reader asks this object about them by number. The
// control's windows follow them, each an object of its own.
HRESULT STDMETHODCALLTYPE Accessible::get_accChild(VARIANT child, IDispatch** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!control_) return CO_E_OBJNOTCONNECTED;
    // Ids 0 and below are invalid; an id within the parts gives S_FALSE with a null object,
    // marking a simple child.
    if (child.vt != VT_I4 || child.lVal <= CHILDID_SELF) return E_INVALIDARG;
    const LONG parts = control_->AccessibleChildCount();
    if (child.lVal <= parts) return S_FALSE;
    const std::vector<HWND> windows = ChildWindows(control_->Handle());
    // With 3 parts, id 5 gives at = 5 - 3 - 1 = 1, the second window.
    const auto at = static_cast<size_t>(child.lVal - parts - 1);
    if (at >= windows.size()) return E_INVALIDARG;
    return ::AccessibleObjectFromWindow(windows[at], static_cast<DWORD>(OBJID_WINDOW),
                                        IID_IDispatch, reinterpret_cast<void**>(object));
}

HRESULT STDMETHODCALLTYPE Accessible::get_accName(VARIANT child, BSTR* name) {
    return Text(child, &AccessibleFacts::name, name);
}

HRESULT STDMETHODCALLTYPE Accessible::get_accValue(VARIANT child, BSTR* value) {
    return Text(child, &AccessibleFacts::value, value);
}

HRESULT STDMETHODCALLTYPE Accessible::get_accDescription(VARIANT child, BSTR* description) {
    return Text(child, &AccessibleFacts::description, description);
}

HRESULT STDMETHODCALLTYPE Accessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return Text(child, &AccessibleFacts::shortcut, shortcut);
}

HRESULT STDMETHODCALLTYPE Accessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return Text(child, &AccessibleFacts::action, action);
}

HRESULT STDMETHODCALLTYPE Accessible::get_accRole(VARIANT child, VARIANT* role) {
    return Number(child, &AccessibleFacts::role, role);
}

HRESULT STDMETHODCALLTYPE Accessible::get_accState(VARIANT child, VARIANT* state) {
    return Number(child, &AccessibleFacts::state, state);
}

// No help text exists; a valid id gets S_FALSE.
HRESULT STDMETHODCALLTYPE Accessible::get_accHelp(VARIANT child, BSTR* help) {
    if (!help) return E_POINTER;
    *help = nullptr;
    LONG part = 0;
    const HRESULT valid = PartOf(child, &part);
    return FAILED(valid) ? valid : S_FALSE;
}

// Help topics are not offered; the outputs are cleared either way.
HRESULT STDMETHODCALLTYPE Accessible::get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) {
    if (file) *file = nullptr;
    if (topic) *topic = -1;
    return control_ ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

// Focus on the control reports its focused part (VT_EMPTY when none), focus inside a descendant
// reports that window's object, and focus anywhere else gives S_FALSE.
HRESULT STDMETHODCALLTYPE Accessible::get_accFocus(VARIANT* focused) {
    if (!focused) return E_POINTER;
    ::VariantInit(focused);
    if (!control_) return CO_E_OBJNOTCONNECTED;
    HWND self = control_->Handle(), focus = ::GetFocus();
    if (focus == self) {
        SetPart(focused, control_->AccessibleFocus());
        return S_OK;
    }
    if (!focus || !::IsChild(self, focus)) return S_FALSE;
    // Inside one of the control's windows: that window's object.
    while (::GetParent(focus) != self) focus = ::GetParent(focus);
    IDispatch* window = nullptr;
    const HRESULT found = ::AccessibleObjectFromWindow(
        focus, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void**>(&window));
    if (FAILED(found)) return found;
    focused->vt = VT_DISPATCH;
    focused->pdispVal = window;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Accessible::get_accSelection(VARIANT* selected) {
    if (!selected) return E_POINTER;
    ::VariantInit(selected);
    if (!control_) return CO_E_OBJNOTCONNECTED;
    const LONG part = control_->AccessibleSelection();
    SetPart(selected, part);
    return part == kNoAccessiblePart ? S_FALSE : S_OK;
}

// The control decides; a refusal gives DISP_E_MEMBERNOTFOUND.
HRESULT STDMETHODCALLTYPE Accessible::accSelect(LONG flags, VARIANT child) {
    LONG part = 0;
    const HRESULT valid = PartOf(child, &part);
    if (FAILED(valid)) return valid;
    return control_->AccessibleSelect(part, flags) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE Accessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                                  VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    LONG part = 0;
    const HRESULT valid = PartOf(child, &part);
    if (FAILED(valid)) return valid;
    // The part's screen rectangle is turned into left, top, width and height.
    const RECT r = control_->AccessibleDescription(part).screen;
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

// Among the parts and then the windows, in their order; from the control itself, to its
// first or last child. A window is handed over as its object, a part by its number.
HRESULT STDMETHODCALLTYPE Accessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    ::VariantInit(end);
    if (!control_) return CO_E_OBJNOTCONNECTED;
    LONG count = 0;
    // The count includes the windows, so NEXT walks from the last part into the first window.
    get_accChildCount(&count);
    if (start.vt != VT_I4 || start.lVal < 0 || start.lVal > count) return E_INVALIDARG;
    const LONG from = start.lVal;
    LONG to = kNoAccessiblePart;
    if (from == CHILDID_SELF) {
        if (direction == NAVDIR_FIRSTCHILD && count > 0) to = 1;
        if (direction == NAVDIR_LASTCHILD && count > 0) to = count;
    } else if ((direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) && from < count) {
        to = from + 1;
    } else if ((direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) && from > 1) {
        to = from - 1;
    }
    if (to == kNoAccessiblePart) return S_FALSE;
    IDispatch* window = nullptr;
    VARIANT child;
    SetPart(&child, to);
    // get_accChild gives S_OK only for window ids; a part gets S_FALSE there and is returned by
    // its number instead.
    if (get_accChild(child, &window) == S_OK) {
        end->vt = VT_DISPATCH;
        end->pdispVal = window;
        return S_OK;
    }
    SetPart(end, to);
    return S_OK;
}

// The point is first checked against the window rectangle in screen coordinates, then turned into
// client coordinates for AccessiblePartAt; kNoAccessiblePart becomes VT_EMPTY and S_FALSE, while 0
// (the control itself) gives S_OK.
HRESULT STDMETHODCALLTYPE Accessible::accHitTest(LONG x, LONG y, VARIANT* at) {
    if (!at) return E_POINTER;
    ::VariantInit(at);
    if (!control_) return CO_E_OBJNOTCONNECTED;
    POINT p{x, y};
    RECT window{};
    ::GetWindowRect(control_->Handle(), &window);
    if (!::PtInRect(&window, p)) return S_FALSE;
    ::ScreenToClient(control_->Handle(), &p);
    SetPart(at, control_->AccessiblePartAt(p));
    return at->vt == VT_EMPTY ? S_FALSE : S_OK;
}

HRESULT STDMETHODCALLTYPE Accessible::accDoDefaultAction(VARIANT child) {
    LONG part = 0;
    const HRESULT valid = PartOf(child, &part);
    if (FAILED(valid)) return valid;
    return control_->AccessibleDoDefaultAction(part) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

// Names and values cannot be set from outside.
HRESULT STDMETHODCALLTYPE Accessible::put_accName(VARIANT, BSTR) {
    return control_ ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

HRESULT STDMETHODCALLTYPE Accessible::put_accValue(VARIANT, BSTR) {
    return control_ ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

}  // namespace widgets
