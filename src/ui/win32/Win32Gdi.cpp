/*
 * Converts model colours to COLORREF and caches GDI fonts and brushes, so each distinct font or
 * colour is created once and reused. Fonts are keyed by name, height and boldness, brushes by
 * TColor. Handles returned stay valid until the cache is destroyed, when it deletes every font and
 * every brush it created itself.
 */
#include "ui/win32/Win32Gdi.h"

#include "ui/win32/WideText.h"

namespace orvik {

// A system colour carries its GetSysColor index in the low byte; any other colour is passed
// through unchanged.
COLORREF ToColorRef(TColor color) {
    return IsSystemColor(color) ? GetSysColor(static_cast<int>(color & 0xFF)) : static_cast<COLORREF>(color);
}

// Brushes from GetSysColorBrush are skipped because the system owns them.
TGdiCache::~TGdiCache() {
    for (auto& [key, font] : fonts_)
        DeleteObject(font);
    for (auto& [color, brush] : brushes_)
        if (!IsSystemColor(color))
            DeleteObject(brush);
}

// Font colour is not in the key, so fonts differing only in colour share one HFONT; ColorChild
// applies the colour with SetTextColor. Height goes straight into CreateFontW's height argument.
HFONT TGdiCache::Font(const TFont& font) {
    auto key = std::make_tuple(font.Name, font.Height, font.Bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second;
    HFONT made = CreateFontW(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, Wide(font.Name));
    fonts_[key] = made;
    return made;
}

// Each colour gets one brush, created on its first request.
HBRUSH TGdiCache::Brush(TColor color) {
    auto found = brushes_.find(color);
    if (found != brushes_.end())
        return found->second;
    // System colour brushes belong to the system and are never deleted.
    HBRUSH made = IsSystemColor(color) ? GetSysColorBrush(static_cast<int>(color & 0xFF)) : CreateSolidBrush(color);
    brushes_[color] = made;
    return made;
}

}  // namespace orvik
