/*
 * Registers TRectangle and gives it a widget that reads the shape's Fill and Stroke at each paint,
 * so a changed brush needs only a repaint.
 */
#include <QPainter>
#include <QWidget>

#include "platform/fmx/objects.h"
#include "platform/fmx/presentation.h"

FMX_REGISTER_CLASS(TRectangle, TShape);

namespace {
// Paints the rectangle from the control's fill and outline, the outline
// centred on the edge inset by half its thickness.
class TRectangleWidget : public QWidget {
public:
    // Keeps a reference, so the shape has to outlive its widget.
    explicit TRectangleWidget(const TShape &shape) : FShape(shape) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const TStrokeBrush &stroke = *FShape.Stroke();
        const bool outlined = stroke.Kind() == TBrushKind::Solid && stroke.Thickness() > 0;
        // A pen straddles its path: thickness 4 on a 50 by 50 widget draws a path from 2 to 48,
        // whose outline reaches exactly to the edges.
        const qreal inset = outlined ? stroke.Thickness() / 2.0 : 0;
        painter.setPen(outlined ? QPen(ToQColor(stroke.Color()), stroke.Thickness()) : QPen(Qt::NoPen));
        painter.setBrush(FShape.Fill()->Kind() == TBrushKind::Solid ? QBrush(ToQColor(FShape.Fill()->Color()))
                                                                     : QBrush(Qt::NoBrush));
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    const TShape &FShape;
};
} // namespace

TRectangle::TRectangle(TComponent *owner)
    : TShape(owner)
{
    Size()->SetSize({50, 50});
}

QWidget *TRectangle::CreatePresentationWidget()
{
    return new TRectangleWidget(*this);
}
