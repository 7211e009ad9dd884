// Whether the labels of a window show their whole texts: each text measured
// with the label's font and wrapping, as the label draws it. Another process
// cannot read a label's font, so the caller names it: the window's font
// (Tahoma, height -11) for every label, the title font (Tahoma, height -13,
// bold) for the labels it lists.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace driver {

// One problem per line: a visible label whose text needs more room than the
// label has, or whose text runs into another label's text or into a button.
// Empty when every visible label of `top` shows its text whole and apart.
std::vector<std::wstring> TextFitProblems(HWND top, const std::vector<std::wstring>& titleLabels);

}  // namespace driver
