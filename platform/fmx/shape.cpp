/*
 * Publishes a shape's fill and stroke, and repaints the shape when either brush changes.
 */
#include "platform/fmx/objects.h"

FMX_REGISTER_CLASS(TShape, TControl, [](TPublisher<TShape> &p) {
    p.Property("Fill", &TShape::Fill);
    p.Property("Stroke", &TShape::Stroke);
});

TShape::TShape(TComponent *owner)
    : TControl(owner), FFill(std::make_unique<TBrush>(TBrushKind::Solid, 0xFFE0E0E0)),
      FStroke(std::make_unique<TStrokeBrush>(TBrushKind::Solid, claBlack))
{
    // Both handlers capture this, so neither brush may outlive the shape.
    FFill->OnChange = [this](TObject *) { Repaint(); };
    FStroke->OnChange = [this](TObject *) { Repaint(); };
}
