/*
 * Publishes the glyph's alignment and margins and carries a changed alignment into the loaded
 * style.
 */
#include "components/tbwbutton_class.h"

FMX_REGISTER_CLASS(TbwButton, TButton, [](TPublisher<TbwButton> &p) {
    p.Property("ImageAlignment", &TbwButton::ImageAlignment, &TbwButton::SetImageAlignment);
    p.Property("ImageMargins", &TbwButton::ImageMargins);
});

TbwButton::TbwButton(TComponent *owner)
    : TButton(owner)
{
    SetStyleLookup("buttonstyle");
    FImageMargins = std::make_unique<TBounds>(TRectF{});
}

void TbwButton::SetImageMargins(const TBounds *margins)
{
    FImageMargins->Assign(margins);
    ApplyStyle();
}

void TbwButton::SetImageAlignment(TAlignLayout alignment)
{
    // An equal value returns here, so the style isn't applied again for nothing.
    if (alignment == FImageAlignment)
        return;
    FImageAlignment = alignment;
    // The cast gives null when the style has no such resource or it is no control; the alignment
    // is then only stored.
    if (auto *glyph = dynamic_cast<TControl *>(FindStyleResource("glyphstyle")))
        glyph->SetAlign(alignment);
    ApplyStyle();
}
