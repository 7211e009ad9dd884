// Value types and event signatures shared by every control of the desktop
// framework. Geometry is in pixels at 96 dpi, relative to the parent's client
// area; a form's size is its client size (the frame is the backend's).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvik {

// Root of everything an event can name as its sender.
class TObject {
public:
    virtual ~TObject() = default;
};

// Colours are Windows COLORREF values (0x00BBGGRR); a system colour has the
// high byte 0xFF and the system colour index in the low byte.
using TColor = uint32_t;
constexpr TColor RGBColor(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 | static_cast<TColor>(blue) << 16;
}
constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr bool IsSystemColor(TColor color) { return (color >> 24) == 0xFF; }

// Font height is negative for a character height in pixels (Windows' rule):
// -11 is 8 points at 96 dpi.
struct TFont {
    std::u16string Name = u"Tahoma";
    int Height = -11;
    bool Bold = false;
    TColor Color = clWindowText;
    bool operator==(const TFont&) const = default;
};

struct TSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TSize&) const = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

// Edges of the parent that a control keeps its distance to when the parent
// is resized.
enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;
constexpr TAnchors kDefaultAnchors = akLeft | akTop;

// alLeft: the control fills its parent's height along the left edge.
enum TAlign { alNone, alLeft };

enum TFormBorderStyle { bsSizeable, bsDialog };
enum TPosition { poDesigned, poScreenCenter };
// What closing a form does: caHide hides it (ends the program for the main
// form); caNone keeps it open.
enum TCloseAction { caNone, caHide };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

}  // namespace orvik
