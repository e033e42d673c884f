#pragma once
// Geometry, alignment, bounds and positions, and TFmxObject: the Parent
// relation along which objects are displayed and laid out.
#include <vector>

#include "platform/fmx/component.h"

struct TPointF {
    Single X = 0;
    Single Y = 0;
    bool operator==(const TPointF &) const = default;
};

struct TSizeF {
    Single Width = 0;
    Single Height = 0;
    bool operator==(const TSizeF &) const = default;
};

struct TRectF {
    Single Left = 0;
    Single Top = 0;
    Single Right = 0;
    Single Bottom = 0;

    Single Width() const { return Right - Left; }
    Single Height() const { return Bottom - Top; }
    bool operator==(const TRectF &) const = default;
};

enum class TAlignLayout { None, Top, Left, Right, Bottom, Client };
inline const TEnumInfo &EnumNames(TAlignLayout)
{
    static const TEnumInfo names = EnumTable<TAlignLayout>(
        "TAlignLayout", {{TAlignLayout::None, "None"},
                         {TAlignLayout::Top, "Top"},
                         {TAlignLayout::Left, "Left"},
                         {TAlignLayout::Right, "Right"},
                         {TAlignLayout::Bottom, "Bottom"},
                         {TAlignLayout::Client, "Client"}});
    return names;
}

enum class TTextAlign { Center, Leading, Trailing };
inline const TEnumInfo &EnumNames(TTextAlign)
{
    static const TEnumInfo names = EnumTable<TTextAlign>(
        "TTextAlign", {{TTextAlign::Center, "Center"}, {TTextAlign::Leading, "Leading"}, {TTextAlign::Trailing, "Trailing"}});
    return names;
}

// Four distances, as margins and paddings use them.
class TBounds : public TPersistent {
    FMX_CLASS(TBounds)

public:
    TBounds() = default;
    explicit TBounds(const TRectF &rect) : FRect(rect) {}

    Single Left() const { return FRect.Left; }
    Single Top() const { return FRect.Top; }
    Single Right() const { return FRect.Right; }
    Single Bottom() const { return FRect.Bottom; }
    void SetLeft(Single value) { Change(FRect.Left, value); }
    void SetTop(Single value) { Change(FRect.Top, value); }
    void SetRight(Single value) { Change(FRect.Right, value); }
    void SetBottom(Single value) { Change(FRect.Bottom, value); }
    const TRectF &Rect() const { return FRect; }
    void SetRect(const TRectF &rect);
    void Assign(const TPersistent *source) override;

    TNotifyEvent OnChange;

private:
    void Change(Single &field, Single value);
    TRectF FRect;
};

class TPosition : public TPersistent {
    FMX_CLASS(TPosition)

public:
    Single X() const { return FPoint.X; }
    Single Y() const { return FPoint.Y; }
    void SetX(Single value) { SetPoint({value, FPoint.Y}); }
    void SetY(Single value) { SetPoint({FPoint.X, value}); }
    const TPointF &Point() const { return FPoint; }
    void SetPoint(const TPointF &point);
    void Assign(const TPersistent *source) override;

    TNotifyEvent OnChange;

private:
    TPointF FPoint;
};

class TFmxObject : public TComponent {
    FMX_CLASS(TFmxObject)

public:
    explicit TFmxObject(TComponent *owner);
    ~TFmxObject() override;

    TFmxObject *Parent() const { return FParent; }
    // Moves this object to the end of parent's children; null detaches it.
    void SetParent(TFmxObject *parent);
    int ChildrenCount() const { return int(FChildren.size()); }
    TFmxObject *Children(int index) const;
    // The position among the parent's children, -1 without a parent.
    int Index() const;

    void AddObject(TFmxObject *child) { InsertObject(ChildrenCount(), child); }
    void InsertObject(int index, TFmxObject *child);
    void RemoveObject(TFmxObject *child);

    TObject *TagObject() const { return FTagObject; }
    void SetTagObject(TObject *object) { FTagObject = object; }
    // The name by which a style finds this object (FindStyleResource).
    const String &StyleName() const { return FStyleName; }
    void SetStyleName(const String &name) { FStyleName = name; }

    void SetParentComponent(TComponent *parent) override;

protected:
    // After the parent changed (this object) and after a child came or went
    // (the parent); the controls lay out and mirror themselves here.
    virtual void ParentChanged() {}
    virtual void ChildrenChanged() {}
    // Detaches every child; destructors that free what children rely on
    // call it first.
    void DetachChildren();

private:
    TFmxObject *FParent = nullptr;
    std::vector<TFmxObject *> FChildren;
    TObject *FTagObject = nullptr;
    String FStyleName;
};
