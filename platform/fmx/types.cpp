/*
 * Implements bounds and positions that report changes, and the parent relation between objects.
 * Setting an equal value raises no OnChange. Every change of parent passes through InsertObject or
 * RemoveObject, which bring FParent and FChildren into agreement before this object's
 * ChildrenChanged runs.
 */
#include "platform/fmx/types.h"

#include <algorithm>

FMX_REGISTER_CLASS(TBounds, TPersistent, [](TPublisher<TBounds> &p) {
    p.Property("Left", &TBounds::Left, &TBounds::SetLeft);
    p.Property("Top", &TBounds::Top, &TBounds::SetTop);
    p.Property("Right", &TBounds::Right, &TBounds::SetRight);
    p.Property("Bottom", &TBounds::Bottom, &TBounds::SetBottom);
});

FMX_REGISTER_CLASS(TPosition, TPersistent, [](TPublisher<TPosition> &p) {
    p.Property("X", &TPosition::X, &TPosition::SetX);
    p.Property("Y", &TPosition::Y, &TPosition::SetY);
});

FMX_REGISTER_CLASS(TFmxObject, TComponent);

void TBounds::SetRect(const TRectF &rect)
{
    if (rect == FRect)
        return;
    FRect = rect;
    OnChange(this);
}

void TBounds::Assign(const TPersistent *source)
{
    if (auto *bounds = dynamic_cast<const TBounds *>(source))
        SetRect(bounds->Rect());
    else
        TPersistent::Assign(source);
}

void TBounds::Change(Single &field, Single value)
{
    if (field == value)
        return;
    field = value;
    OnChange(this);
}

void TPosition::SetPoint(const TPointF &point)
{
    if (point == FPoint)
        return;
    FPoint = point;
    OnChange(this);
}

void TPosition::Assign(const TPersistent *source)
{
    if (auto *position = dynamic_cast<const TPosition *>(source))
        SetPoint(position->Point());
    else
        TPersistent::Assign(source);
}

TFmxObject::TFmxObject(TComponent *owner)
    : TComponent(owner)
{
}

TFmxObject::~TFmxObject()
{
    Destroying();
    // Children are detached, not deleted. Virtual calls on this object reach only TFmxObject's
    // empty hooks by now, so a derived class that needs ChildrenChanged must detach in its own
    // destructor.
    DetachChildren();
    SetParent(nullptr);
}

void TFmxObject::DetachChildren()
{
    // Each call removes the last child through RemoveObject, so the list shrinks until the loop
    // ends.
    while (!FChildren.empty())
        FChildren.back()->SetParent(nullptr);
}

void TFmxObject::SetParent(TFmxObject *parent)
{
    if (parent == FParent)
        return;
    // Past the check above, a null parent means FParent is set, so the else branch can use it.
    if (parent)
        parent->AddObject(this);
    else
        FParent->RemoveObject(this);
}

TFmxObject *TFmxObject::Children(int index) const
{
    if (index < 0 || index >= ChildrenCount())
        throw EComponentError(QString("Child index out of bounds (%1)").arg(index));
    return FChildren[size_t(index)];
}

int TFmxObject::Index() const
{
    if (!FParent)
        return -1;
    const auto &siblings = FParent->FChildren;
    return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TFmxObject::InsertObject(int index, TFmxObject *child)
{
    if (!child)
        return;
    // Walking up from this object finds a child that is this object itself or one of its
    // ancestors, either of which would close a cycle.
    for (const TFmxObject *p = this; p; p = p->FParent)
        if (p == child)
            throw EComponentError("Cannot make " + child->Name() + " a child of itself");
    TFmxObject *oldParent = child->FParent;
    if (oldParent && oldParent != this) {
        auto &old = oldParent->FChildren;
        old.erase(std::find(old.begin(), old.end(), child));
        // The old parent hears of the loss while the child has no parent, so a tree view drops its
        // node before the new parent builds one.
        child->FParent = nullptr;
        oldParent->ChildrenChanged();
    } else if (oldParent == this) {
        FChildren.erase(std::find(FChildren.begin(), FChildren.end(), child));
    }
    // Clamped after the removal, when the list may be one shorter. Adding A again to A B C asks
    // for index 3, which becomes 2 and gives B C A.
    index = std::clamp(index, 0, ChildrenCount());
    FChildren.insert(FChildren.begin() + index, child);
    child->FParent = this;
    // A move within the same parent only reorders, so the child is not told.
    if (oldParent != this)
        child->ParentChanged();
    ChildrenChanged();
}

void TFmxObject::RemoveObject(TFmxObject *child)
{
    if (!child || child->FParent != this)
        return;
    FChildren.erase(std::find(FChildren.begin(), FChildren.end(), child));
    child->FParent = nullptr;
    child->ParentChanged();
    ChildrenChanged();
}

void TFmxObject::SetParentComponent(TComponent *parent)
{
    auto *object = dynamic_cast<TFmxObject *>(parent);
    if (parent && !object)
        TComponent::SetParentComponent(parent);
    SetParent(object);
}
