/*
 * Resizes the control beside the splitter while the user drags. MouseDown stores the grip point,
 * and MouseMove hands each position to DragTo, which finds the neighbour, limits its new size and
 * sets it; the splitter follows through the parent's layout. The neighbour and the free room are
 * looked up on each move, so changes among the siblings during a drag are taken into account.
 */
#include "platform/fmx/splitter.h"

#include <QWidget>

#include <algorithm>

#include "platform/fmx/forms.h"
#include "platform/fmx/presentation.h"

FMX_REGISTER_CLASS(TSplitter, TStyledControl, [](TPublisher<TSplitter> &p) {
    p.Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize);
});

namespace {
const bool registered = RegisterPresentation("Splitter-style", [] { return new QWidget; });

// Vertical describes the drag, along y, and not the strip, which lies horizontally.
bool isVertical(TAlignLayout align)
{
    return align == TAlignLayout::Top || align == TAlignLayout::Bottom;
}

// The extent of the parent's area inside its padding, across the strips.
Single innerExtent(const TFmxObject &parent, bool vertical)
{
    const TBounds *padding = nullptr;
    Single extent = 0;
    if (auto *control = dynamic_cast<const TControl *>(&parent)) {
        padding = control->Padding();
        extent = vertical ? control->Height() : control->Width();
    } else if (auto *form = dynamic_cast<const TCommonCustomForm *>(&parent)) {
        padding = form->Padding();
        extent = Single(vertical ? form->ClientHeight() : form->ClientWidth());
    } else
        return 0;
    const TRectF &p = padding->Rect();
    return extent - (vertical ? p.Top + p.Bottom : p.Left + p.Right);
}

Single extentOf(const TControl &control, bool vertical)
{
    return vertical ? control.Height() : control.Width();
}
} // namespace

TSplitter::TSplitter(TComponent *owner)
    : TStyledControl(owner)
{
}

void TSplitter::SetMinSize(Single size)
{
    // A negative size becomes 0; the neighbour keeps its size until the next drag.
    FMinSize = std::max<Single>(size, 0);
}

bool TSplitter::Vertical() const
{
    return isVertical(Align());
}

TControl *TSplitter::Neighbour() const
{
    if (Align() == TAlignLayout::None || Align() == TAlignLayout::Client || !Parent())
        return nullptr;
    TControl *neighbour = nullptr;
    // The last match before the splitter in child order wins: of two Left panels followed by a
    // Left splitter, the second is resized.
    for (int i = 0; i < Index(); ++i)
        if (auto *c = dynamic_cast<TControl *>(Parent()->Children(i)); c && c->Visible() && c->Align() == Align())
            neighbour = c;
    return neighbour;
}

// What the aligned strips across the drag leave of the parent's area.
Single TSplitter::RoomLeft() const
{
    const bool vertical = Vertical();
    // The splitter and its neighbour are subtracted as well: 400 inside the padding, a panel of
    // 100 and a splitter of 5 leave 295. Overfull parents give a negative result.
    Single room = innerExtent(*Parent(), vertical);
    for (int i = 0; i < Parent()->ChildrenCount(); ++i) {
        auto *c = dynamic_cast<TControl *>(Parent()->Children(i));
        if (!c || !c->Visible() || c->Align() == TAlignLayout::None || c->Align() == TAlignLayout::Client ||
            isVertical(c->Align()) != vertical)
            continue;
        const TRectF &m = c->Margins()->Rect();
        room -= extentOf(*c, vertical) + (vertical ? m.Top + m.Bottom : m.Left + m.Right);
    }
    return room;
}

void TSplitter::DragTo(Single x, Single y)
{
    TControl *neighbour = Neighbour();
    if (!neighbour)
        return;
    const bool vertical = Vertical();
    // How far the grip point moved; the splitter itself moves with the layout.
    const Single moved = vertical ? y - FGrip.Y : x - FGrip.X;
    const bool before = Align() == TAlignLayout::Top || Align() == TAlignLayout::Left;
    const Single size = extentOf(*neighbour, vertical);
    // Moving by +10 takes a neighbour of 100 to 110 for Left or Top, and to 90 for Right or
    // Bottom.
    const Single wanted = before ? size + moved : size - moved;
    // A neighbour already below the minimum is not forced up to it.
    const Single lowest = std::min(FMinSize, size);
    // Never below the present size, so the clamp bounds stay in order even without room. With a
    // minimum of 20 and size 100, room of 295 allows 375, while room of 5 allows no growth.
    const Single highest = std::max(size, size + RoomLeft() - FMinSize);
    const Single next = std::clamp(wanted, lowest, highest);
    vertical ? neighbour->SetHeight(next) : neighbour->SetWidth(next);
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, Single x, Single y)
{
    TStyledControl::MouseDown(button, shift, x, y);
    if (button == mbLeft) {
        FDragging = true;
        // Stays fixed during the drag, since later positions are measured from the splitter's new
        // place.
        FGrip = {x, y};
    }
}

void TSplitter::MouseMove(TShiftState shift, Single x, Single y)
{
    TStyledControl::MouseMove(shift, x, y);
    // Checking the button state as well stops the drag if the release never reached MouseUp.
    if (FDragging && shift.Contains(ssLeft))
        DragTo(x, y);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, Single x, Single y)
{
    TStyledControl::MouseUp(button, shift, x, y);
    if (button == mbLeft)
        FDragging = false;
}

void TSplitter::DoMouseEnter()
{
    TStyledControl::DoMouseEnter();
    Presentation()->setCursor(Vertical() ? Qt::SplitVCursor : Qt::SplitHCursor);
}
