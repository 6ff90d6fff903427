/*
 * Creates fonts on demand and caches them by face, height, bold, underline and the current DPI, so
 * each combination is made once and reused. A second map from each handle back to its spec lets
 * RescaledFont give the same font at the present DPI.
 */
#include "widgets/Fonts.h"

#include <map>
#include <tuple>

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"

namespace widgets {

namespace {

std::map<HFONT, FontSpec>& Descriptions() {
    static std::map<HFONT, FontSpec> descriptions;
    return descriptions;
}

}  // namespace

HFONT GetFont(const FontSpec& font) {
    using Key = std::tuple<std::wstring, int, bool, bool, int>;
    static std::map<Key, HFONT> fonts;
    // Dpi() is part of the key, so after SetDpi the same spec gives a new, rescaled handle while
    // the old one stays cached.
    const Key key{font.face, font.height, font.bold, font.underline, Dpi()};
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    LOGFONTW lf{};
    lf.lfHeight = Scale(font.height);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = font.underline;
    // DEFAULT_CHARSET lets the font mapper link in CJK glyphs the Latin face lacks.
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    // lstrcpynW truncates the face to LF_FACESIZE, terminator included.
    lstrcpynW(lf.lfFaceName, font.face.c_str(), LF_FACESIZE);
    HFONT created = ::CreateFontIndirectW(&lf);
    fonts.emplace(key, created);
    Descriptions().emplace(created, font);
    return created;
}

HFONT RescaledFont(HFONT font) {
    const auto it = Descriptions().find(font);
    // A handle not made by GetFont is returned unchanged.
    return it == Descriptions().end() ? font : GetFont(it->second);
}

SIZE MeasureText(const FontSpec& font, const std::wstring& text, UINT format) {
    const platform::WindowDc screen(nullptr);
    const platform::SelectedObject selected(screen.Get(), GetFont(font));
    // DT_CALCRECT makes DrawTextW fill r with the text's extent instead of drawing.
    RECT r{0, 0, 0, 0};
    ::DrawTextW(screen.Get(), text.c_str(), static_cast<int>(text.size()), &r,
                format | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace widgets
