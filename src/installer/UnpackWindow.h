// The small window that shows while a big payload unpacks, so that a
// launch shows a sign of life at once: the banner, the package's title once
// known, a bar with "n of N files", and a Close that cancels the unpack.
#pragma once

#include "installer/SetupOutcome.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"

namespace orvik::installer {

// Unpacking that ends sooner than kUnpackWindowDelay never shows the window.
// A payload of kBigPayload bytes or more shows it at once: unpacking it
// within the delay would take 64 MB a second, so waiting would only make the
// first window late.
inline constexpr uint64_t kUnpackWindowDelay = 250;
inline constexpr int64_t kBigPayload = 16 << 20;

class TFormUnpack : public TForm {
public:
    explicit TFormUnpack(TComponent* owner);

    TImage* imgUnpackBanner;
    TLabel* lblUnpackTitle;
    TLabel* lblUnpackMessage;
    TProgressBar* prgUnpack;
    TLabel* lblUnpackCount;
    TButton* butUnpackClose;

    void ShowProgress(const TUnpackProgress& progress);
    // Close or the close box was used: the unpack is to stop.
    bool Cancelled() const { return cancelled_; }

private:
    bool cancelled_ = false;
};

}  // namespace orvik::installer
