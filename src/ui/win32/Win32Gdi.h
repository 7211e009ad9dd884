// Fonts and brushes made once per look and kept for the backend's life.
#pragma once

#include "ui/UiTypes.h"

#include <windows.h>

#include <map>
#include <tuple>

namespace orvik {

COLORREF ToColorRef(TColor color);

class TGdiCache {
public:
    TGdiCache() = default;
    ~TGdiCache();
    TGdiCache(const TGdiCache&) = delete;
    TGdiCache& operator=(const TGdiCache&) = delete;

    HFONT Font(const TFont& font);
    HBRUSH Brush(TColor color);

private:
    std::map<std::tuple<std::u16string, int, bool>, HFONT> fonts_;
    std::map<TColor, HBRUSH> brushes_;
};

}  // namespace orvik
