#pragma once
// A bar along the bottom of its parent, with a grip for resizing the window.
#include "platform/fmx/controls.h"

class TStatusBar : public TStyledControl {
    FMX_CLASS(TStatusBar)

public:
    // Bottom-aligned, 22 high.
    explicit TStatusBar(TComponent *owner);

    bool ShowSizeGrip() const { return FShowSizeGrip; }
    void SetShowSizeGrip(bool show);

protected:
    void UpdatePresentation() override;

private:
    bool FShowSizeGrip = false;
};
