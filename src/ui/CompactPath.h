// A path shortened to a width the way Windows shortens paths in its
// dialogs: the folders in the middle give way to "...", the start and the
// file name stay, and the text is never cut off at its edge.
#pragma once

#include <functional>
#include <string>

namespace orvik {

class TLabel;

// How wide a text is drawn, in pixels.
using TTextWidth = std::function<int(const std::u16string& text)>;

// The path when it fits `width`; otherwise a run of whole folders from its
// middle, growing outwards, becomes "..." ("C:\Users\...\Library\file.dll")
// until it fits, then only "...\" and the file name are left, and last the
// file name itself ends in "...".
std::u16string CompactPath(const std::u16string& path, int width, const TTextWidth& textWidth);

// The path compacted to the label's width in the label's font, on one line;
// unchanged where the backend has no text metrics.
std::u16string CompactPathFor(const TLabel& label, const std::u16string& path);

}  // namespace orvik
