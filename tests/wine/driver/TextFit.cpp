/*
 * Checks a window's labels for clipped or colliding text. TextFitProblems reads the control tree
 * until two walks agree, then collects each visible button's client area and each visible,
 * nonempty STATIC label's measured text area, both in the top window's client coordinates. It
 * reports every label whose text needs more room than the label has. It then tests every pair of
 * text areas, and each text area against every button, for overlap.
 */
#include "TextFit.h"

#include "Text.h"
#include "Windows.h"

#include <algorithm>

namespace driver {
namespace {

struct Shown {
  std::wstring name;
  // Two areas can be compared with IntersectRect only because they share this one coordinate
  // space.
  RECT area{};  // in the top window's client coordinates
};

bool IsClass(const Control& control, const wchar_t* name) { return _wcsicmp(control.className.c_str(), name) == 0; }

std::wstring NameOf(const Control& control) {
  // A control with no installer name is identified by its escaped text in quotes.
  return control.name.empty() ? L"\"" + Escape(control.text) + L"\"" : control.name;
}

RECT InTop(HWND hwnd, HWND top, RECT area) {
  // The RECT is mapped as two POINTs, its top-left and bottom-right corners.
  MapWindowPoints(hwnd, top, reinterpret_cast<POINT*>(&area), 2);
  return area;
}

bool IsTitle(const Control& label, const std::vector<std::wstring>& titleLabels) {
  return std::find(titleLabels.begin(), titleLabels.end(), label.name) != titleLabels.end();
}

// The room the label's text takes, measured with the flags a STATIC control
// draws with.
RECT MeasureLabel(const Control& label, bool title, int width) {
  // A negative height requests the character height rather than the cell height. The font is
  // created and deleted on each call.
  HFONT font =
      CreateFontW(title ? -13 : -11, 0, 0, 0, title ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  // Only plain left-aligned labels wrap, so any other label is measured on one line and may come
  // out wider than `width`.
  const bool wraps = (GetWindowLongW(label.hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_LEFT;
  // DT_CALCRECT returns the needed size without drawing; with DT_WORDBREAK the text wraps at
  // `width` and only the height grows.
  RECT needed{0, 0, width, 0};
  DrawTextW(dc, label.text.c_str(), -1, &needed,
            DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : 0));
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return needed;
}

bool SameShown(const std::vector<Control>& a, const std::vector<Control>& b) {
  // Readings of different lengths compare unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Control& x, const Control& y) { return x.hwnd == y.hwnd && x.visible == y.visible; });
}

// The panels lie over one another and the program may switch them while the
// tree is read (an install ends during the check), which would show two
// panels' labels at once: judge a reading whose shown controls stay the same
// over two walks.
std::vector<Control> SteadyTree(HWND top) {
  std::vector<Control> tree = ControlTree(top);
  // After 20 further walks without two matching readings, the last reading is used anyway.
  for (int walk = 0; walk < 20; ++walk) {
    std::vector<Control> again = ControlTree(top);
    if (SameShown(tree, again)) return again;
    tree = std::move(again);
  }
  return tree;
}

}  // namespace

std::vector<std::wstring> TextFitProblems(HWND top, const std::vector<std::wstring>& titleLabels) {
  std::vector<std::wstring> problems;
  std::vector<Shown> texts, buttons;
  for (const Control& control : SteadyTree(top)) {
    // The top window itself and hidden controls are skipped.
    if (control.depth == 0 || !control.visible) continue;
    RECT client;
    GetClientRect(control.hwnd, &client);
    // Buttons are collected whatever their text; their whole client area counts as occupied.
    if (IsClass(control, L"Button")) buttons.push_back({NameOf(control), InTop(control.hwnd, top, client)});
    if (!IsClass(control, L"Static") || control.text.empty()) continue;
    // A client rectangle starts at 0,0, so `client.right` is the label's width.
    RECT needed = MeasureLabel(control, IsTitle(control, titleLabels), client.right);
    if (needed.right > client.right || needed.bottom > client.bottom)
      problems.push_back(NameOf(control) + L": the text needs " + std::to_wstring(needed.right) + L"x" +
                         std::to_wstring(needed.bottom) + L", the label is " + std::to_wstring(client.right) + L"x" +
                         std::to_wstring(client.bottom));
    // The area is clipped to the label: a 120x13 text in a 100x13 label is reported once as too
    // large, and only its 100x13 part is tested for overlap.
    needed.right = std::min(needed.right, client.right);
    needed.bottom = std::min(needed.bottom, client.bottom);
    texts.push_back({NameOf(control), InTop(control.hwnd, top, needed)});
  }
  RECT common;
  for (size_t i = 0; i < texts.size(); ++i) {
    // Starting at `j = i + 1` tests each pair of labels once.
    for (size_t j = i + 1; j < texts.size(); ++j)
      if (IntersectRect(&common, &texts[i].area, &texts[j].area))
        problems.push_back(texts[i].name + L": the text runs into the text of " + texts[j].name);
    for (const Shown& button : buttons)
      if (IntersectRect(&common, &texts[i].area, &button.area))
        problems.push_back(texts[i].name + L": the text runs into " + button.name);
  }
  return problems;
}

}  // namespace driver
