#pragma once
// A bar between aligned controls. Dragging it with the left button resizes
// its neighbour: the control laid out just before it on the same side (the
// last visible sibling of the same alignment that comes before it among the
// parent's children). The neighbour keeps at least MinSize, and so does the
// room left after the aligned strips, where the client controls live.
#include "platform/fmx/controls.h"

class TSplitter : public TStyledControl {
    FMX_CLASS(TSplitter)

public:
    explicit TSplitter(TComponent *owner);

    Single MinSize() const { return FMinSize; }
    void SetMinSize(Single size);

    void MouseDown(TMouseButton button, TShiftState shift, Single x, Single y) override;
    void MouseMove(TShiftState shift, Single x, Single y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Single x, Single y) override;

protected:
    void DoMouseEnter() override;

private:
    bool Vertical() const;
    TControl *Neighbour() const;
    Single RoomLeft() const;
    void DragTo(Single x, Single y);

    Single FMinSize = 20;
    bool FDragging = false;
    TPointF FGrip;
};
