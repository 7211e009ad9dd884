/*
 * Sizes the label to its caption using the backend's text measurement. The label is re-measured
 * whenever wrapping or AutoSize changes.
 */
#include "ui/Label.h"

#include "ui/Backend.h"

namespace orvik {

TLabel::TLabel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 65, 13); }

void TLabel::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    Changed(chStyle);
    AdjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Changed(chStyle);
}

void TLabel::AdjustSize() {
    TBackend* backend = CurrentBackendOrNull();
    if (!autoSize_ || !backend || OwnerLoading())
        return;
    // An empty label keeps the height of one line.
    const std::u16string& text = Caption().empty() ? u" " : Caption();
    std::optional<TSize> size = backend->MeasureText(text, Font(), wordWrap_, Width());
    if (!size)
        return;
    // With WordWrap, the text was measured against the current width, so only the height follows
    // the measurement. Without it, a caption measured as 60x13 makes the label 60 wide and 13
    // high.
    SetBounds(Left(), Top(), wordWrap_ ? Width() : size->Width, size->Height);
}

}  // namespace orvik
