// Static text. With AutoSize the label takes the size of its text (keeping
// its width when it wraps words); the backend measures the text, and a
// backend without text metrics leaves the designed size.
#pragma once

#include "ui/Control.h"

namespace orvik {

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // Drawn without background: what lies below shows through.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

protected:
    void AdjustSize() override;

private:
    bool wordWrap_ = false;
    bool autoSize_ = true;
    bool transparent_ = false;
};

}  // namespace orvik
