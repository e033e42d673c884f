#pragma once
// The library's push button. ImageAlignment places the glyph of the loaded
// style when it changes; a style loaded later shows the glyph where the
// style puts it. ImageMargins are only kept, for the form resource.
#include <memory>

#include "platform/fmx/stdctrls.h"

class TbwButton : public TButton {
    FMX_CLASS(TbwButton)

public:
    // StyleLookup "buttonstyle", margins 0, ImageAlignment None.
    explicit TbwButton(TComponent *owner);

    TBounds *ImageMargins() const { return FImageMargins.get(); }
    // Copies the four margins; the object passed in stays the caller's.
    void SetImageMargins(const TBounds *margins);
    TAlignLayout ImageAlignment() const { return FImageAlignment; }
    void SetImageAlignment(TAlignLayout alignment);

private:
    std::unique_ptr<TBounds> FImageMargins;
    TAlignLayout FImageAlignment = TAlignLayout::None;
};
