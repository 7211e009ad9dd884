// A plain container without bevel; a click on the panel itself runs OnClick.
#pragma once

#include "ui/Control.h"

namespace orvik {

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
};

}  // namespace orvik
