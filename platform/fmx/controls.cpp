#include "platform/fmx/controls.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>

#include "platform/fmx/forms.h"
#include "platform/fmx/presentation.h"
#include "platform/fmx/styles.h"

FMX_REGISTER_CLASS(TControlSize, TPersistent, [](TPublisher<TControlSize> &p) {
    p.Property("Width", &TControlSize::Width, &TControlSize::SetWidth);
    p.Property("Height", &TControlSize::Height, &TControlSize::SetHeight);
});

FMX_REGISTER_CLASS(TCustomPopupMenu, TFmxObject);

// Width and Height are published beside Size but write to the same TControlSize, so either way of
// setting them ends in BoundsChanged. Margins, Padding, Position and Size have no setter: the
// control keeps the objects it made and listens to their OnChange.
FMX_REGISTER_CLASS(TControl, TFmxObject, [](TPublisher<TControl> &p) {
    p.Property("Action", &TControl::Action, &TControl::SetAction);
    p.Property("Align", &TControl::Align, &TControl::SetAlign);
    p.Property("CanFocus", &TControl::CanFocus, &TControl::SetCanFocus);
    p.Property("ClipChildren", &TControl::ClipChildren, &TControl::SetClipChildren);
    p.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled);
    p.Property("Height", &TControl::Height, &TControl::SetHeight);
    p.Property("Hint", &TControl::Hint, &TControl::SetHint);
    p.Property("Margins", &TControl::Margins);
    p.Property("Padding", &TControl::Padding);
    p.Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    p.Property("Position", &TControl::Position);
    p.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
    p.Property("Size", &TControl::Size);
    p.Property("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder);
    p.Property("TabStop", &TControl::TabStop, &TControl::SetTabStop);
    p.Property("Visible", &TControl::Visible, &TControl::SetVisible);
    p.Property("Width", &TControl::Width, &TControl::SetWidth);
    p.Event("OnClick", &TControl::OnClick);
    p.Event("OnDblClick", &TControl::OnDblClick);
    p.Event("OnEnter", &TControl::OnEnter);
    p.Event("OnExit", &TControl::OnExit);
    p.Event("OnKeyDown", &TControl::OnKeyDown);
    p.Event("OnKeyUp", &TControl::OnKeyUp);
    p.Event("OnMouseDown", &TControl::OnMouseDown);
    p.Event("OnMouseEnter", &TControl::OnMouseEnter);
    p.Event("OnMouseLeave", &TControl::OnMouseLeave);
    p.Event("OnMouseMove", &TControl::OnMouseMove);
    p.Event("OnMouseUp", &TControl::OnMouseUp);
    p.Event("OnMouseWheel", &TControl::OnMouseWheel);
    p.Event("OnPainting", &TControl::OnPainting);
    p.Event("OnPaint", &TControl::OnPaint);
    p.Event("OnResize", &TControl::OnResize);
});

FMX_REGISTER_CLASS(TStyledControl, TControl, [](TPublisher<TStyledControl> &p) {
    p.Property("ControlType", &TStyledControl::ControlType, &TStyledControl::SetControlType);
    p.Property("StyleLookup", &TStyledControl::StyleLookup, &TStyledControl::SetStyleLookup);
});

void TControlSize::SetSize(const TSizeF &size)
{
    const TSizeF clamped{std::max<Single>(size.Width, 0), std::max<Single>(size.Height, 0)};
    // An unchanged size raises nothing, which is what lets a repeated layout settle: placing a
    // control where it already is stops here.
    if (clamped == FSize)
        return;
    FSize = clamped;
    OnChange(this);
}

void TControlSize::Assign(const TPersistent *source)
{
    if (auto *size = dynamic_cast<const TControlSize *>(source))
        SetSize(size->Size());
    else
        TPersistent::Assign(source);
}

namespace {
// Lays out the aligned children of parent inside area, in child order: the
// Top, Bottom, Left and Right groups in turn, each taking its strip of what
// is left, then every Client child in the rest.
void alignChildren(const TFmxObject &parent, TRectF area, const std::function<void(TControl &, const TRectF &)> &place)
{
    // Hidden children and those with Align None are left out, so they take no space.
    std::vector<TControl *> aligned;
    for (int i = 0; i < parent.ChildrenCount(); ++i)
        if (auto *c = dynamic_cast<TControl *>(parent.Children(i)); c && c->Visible() && c->Align() != TAlignLayout::None)
            aligned.push_back(c);
    const TAlignLayout order[] = {TAlignLayout::Top, TAlignLayout::Bottom, TAlignLayout::Left, TAlignLayout::Right,
                                  TAlignLayout::Client};
    // Worked through for an area of 200 x 100: a Top child 20 high with margins of 5 gets 5..195
    // by 5..25 and moves area.Top to 30. A Left child 50 wide without margins then gets 0..50 by
    // 30..100, and a Client child the rest, 50..200 by 30..100.
    for (TAlignLayout align : order)
        for (TControl *c : aligned) {
            if (c->Align() != align)
                continue;
            const TRectF &m = c->Margins()->Rect();
            const Single w = c->Width();
            const Single h = c->Height();
            TRectF r{area.Left + m.Left, area.Top + m.Top, area.Right - m.Right, area.Bottom - m.Bottom};
            switch (align) {
            case TAlignLayout::Top:
                r.Bottom = r.Top + h;
                area.Top = r.Bottom + m.Bottom;
                break;
            case TAlignLayout::Bottom:
                r.Top = r.Bottom - h;
                area.Bottom = r.Top - m.Top;
                break;
            case TAlignLayout::Left:
                r.Right = r.Left + w;
                area.Left = r.Right + m.Right;
                break;
            case TAlignLayout::Right:
                r.Left = r.Right - w;
                area.Right = r.Left - m.Left;
                break;
            // Client takes the whole remaining area and does not shrink it, so several Client
            // children lie on top of each other.
            default:
                break;
            }
            // Margins wider than the space would turn the rectangle inside out. With 10 units and
            // margins of 8 on both sides, Left is 8 and Right 2; Right becomes 8 and the width 0.
            r.Right = std::max(r.Right, r.Left);
            r.Bottom = std::max(r.Bottom, r.Top);
            place(*c, r);
        }
}

TRectF insideOf(Single width, Single height, const TBounds &padding)
{
    const TRectF &p = padding.Rect();
    // Padding larger than the control gives an empty area, not a negative one: width 100 with 60
    // on both sides runs from 60 to 60.
    return {p.Left, p.Top, std::max(p.Left, width - p.Right), std::max(p.Top, height - p.Bottom)};
}

// Returns the parent's widget only if it has one already; asking Presentation() directly would
// create it.
QWidget *existingContainer(TFmxObject *parent)
{
    if (auto *control = dynamic_cast<TControl *>(parent))
        return control->HasPresentation() ? control->Presentation() : nullptr;
    if (auto *form = dynamic_cast<TCommonCustomForm *>(parent))
        return form->HasPresentation() ? form->Presentation() : nullptr;
    return nullptr;
}
} // namespace

void TCommonCustomForm::AlignControls(const TRectF &area)
{
    alignChildren(*this, area, [](TControl &c, const TRectF &r) { c.PlaceFromLayout(r); });
}

TControl::TControl(TComponent *owner)
    : TFmxObject(owner), TActionClient(static_cast<TComponent &>(*this)),
      FPosition(std::make_unique<TPosition>()), FSize(std::make_unique<TControlSize>()),
      FMargins(std::make_unique<TBounds>()), FPadding(std::make_unique<TBounds>())
{
    // Set before OnChange is connected, so the default size does not run BoundsChanged on a
    // half-built control.
    FSize->SetSize({100, 100});
    FPosition->OnChange = [this](TObject *) { BoundsChanged(false); };
    FSize->OnChange = [this](TObject *) { BoundsChanged(true); };
    FMargins->OnChange = [this](TObject *) { RequestParentRealign(); };
    FPadding->OnChange = [this](TObject *) { Realign(); };
}

TControl::~TControl()
{
    Destroying();
    SetAction(nullptr);
    // Root climbs the parent chain, so the form must be told before SetParent(nullptr) cuts it.
    if (TCommonCustomForm *form = Root())
        form->ControlGone(this);
    SetParent(nullptr);
    // The children leave before the widget is deleted, because Qt deletes child widgets along with
    // their parent.
    DetachChildren();
    FPresentation.reset();
}

TRectF TControl::BoundsRect() const
{
    return {Position()->X(), Position()->Y(), Position()->X() + Width(), Position()->Y() + Height()};
}

void TControl::SetBounds(Single x, Single y, Single width, Single height)
{
    // Position and size report separately: when both change, BoundsChanged runs twice, the first
    // time with the new position and the old size.
    FPosition->SetPoint({x, y});
    FSize->SetSize({width, height});
}

void TControl::SetAlign(TAlignLayout align)
{
    if (align == FAlign)
        return;
    FAlign = align;
    RequestParentRealign();
}

void TControl::Realign()
{
    // During loading or an update the request is only remembered; Loaded or the last EndUpdate
    // carries it out.
    if (IsLoading() || IsUpdating()) {
        FRealignPending = true;
        return;
    }
    // Placing a child changes its bounds, and the child then asks this control to realign through
    // RequestParentRealign. Without the guard that would recurse; such a request is dropped, not
    // queued.
    if (FRealigning)
        return;
    FRealigning = true;
    FRealignPending = false;
    alignChildren(*this, insideOf(Width(), Height(), *FPadding), [](TControl &c, const TRectF &r) { c.PlaceFromLayout(r); });
    FRealigning = false;
}

void TControl::PlaceFromLayout(const TRectF &rect)
{
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TControl::RequestParentRealign()
{
    // A control with Align None has no part in the parent's layout, so moving it cannot shift its
    // siblings.
    if (FAlign == TAlignLayout::None)
        return;
    if (TControl *parent = ParentControl())
        parent->Realign();
    else if (auto *form = dynamic_cast<TCommonCustomForm *>(Parent()))
        form->Realign();
}

void TControl::BoundsChanged(bool resized)
{
    // The widget gets its new geometry before the children are laid out and before OnResize
    // handlers run. A mere move skips both, since children's bounds are relative to this control.
    MirrorGeometry();
    if (resized) {
        Realign();
        if (!IsLoading() && !IsDestroying())
            Resize();
    }
    RequestParentRealign();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    // Only the control's own flag is passed on; Qt itself disables the widgets inside a disabled
    // one. AbsoluteEnabled works out the same answer from the parent chain.
    if (HasPresentation())
        FPresentation->Widget()->setEnabled(FEnabled);
}

bool TControl::AbsoluteEnabled() const
{
    for (const TControl *c = this; c; c = c->ParentControl())
        if (!c->FEnabled)
            return false;
    return true;
}

void TControl::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    FVisible = visible;
    MirrorVisible();
    RequestParentRealign();
}

bool TControl::ParentedVisible() const
{
    for (const TControl *c = this; c; c = c->ParentControl())
        if (!c->FVisible)
            return false;
    return true;
}

void TControl::SetHint(const String &hint)
{
    // There is no early return for an equal hint, because SetShowHint calls this with the current
    // text just to refresh the tool tip.
    FHint = hint;
    if (HasPresentation())
        FPresentation->Widget()->setToolTip(FShowHint ? FHint : String());
}

void TControl::SetShowHint(bool show)
{
    FShowHint = show;
    SetHint(FHint);
}

void TControl::SetCanFocus(bool canFocus)
{
    FCanFocus = canFocus;
    MirrorFocusPolicy();
}

void TControl::SetTabStop(bool tabStop)
{
    FTabStop = tabStop;
    MirrorFocusPolicy();
}

void TControl::SetTabOrder(int order)
{
    if (order == FTabOrder)
        return;
    FTabOrder = order;
    if (TCommonCustomForm *form = Root())
        form->UpdateTabOrder();
}

void TControl::SetFocus()
{
    if (!FCanFocus || !AbsoluteEnabled() || !ParentedVisible())
        return;
    // The form records the focus first, so IsFocused also answers correctly for a control that has
    // no widget yet.
    if (TCommonCustomForm *form = Root())
        form->SetFocused(this);
    if (HasPresentation())
        FPresentation->Widget()->setFocus(Qt::OtherFocusReason);
}

bool TControl::IsFocused() const
{
    const TCommonCustomForm *form = Root();
    return form && form->Focused() == this;
}

void TControl::SetPopupMenu(TCustomPopupMenu *menu)
{
    // ReplaceReference also moves the free notification, so Notification can clear FPopupMenu when
    // the menu is freed first.
    ReplaceReference(FPopupMenu, menu);
}

void TControl::Notification(TComponent *component, TOperation operation)
{
    TFmxObject::Notification(component, operation);
    if (operation == opRemove && component == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::BeginUpdate()
{
    if (FUpdateCount++ == 0 && HasPresentation())
        FPresentation->Widget()->setUpdatesEnabled(false);
}

void TControl::EndUpdate()
{
    // Calls nest: after two BeginUpdate calls the first EndUpdate lowers the count to 1 and
    // returns, and the second does the work. An EndUpdate without a matching BeginUpdate is
    // ignored.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    if (HasPresentation())
        FPresentation->Widget()->setUpdatesEnabled(true);
    if (FRealignPending)
        Realign();
    Repaint();
}

void TControl::Repaint()
{
    if (HasPresentation())
        FPresentation->Widget()->update();
}

TControl *TControl::ParentControl() const
{
    return dynamic_cast<TControl *>(Parent());
}

TCommonCustomForm *TControl::Root() const
{
    for (TFmxObject *p = Parent(); p; p = p->Parent())
        if (auto *form = dynamic_cast<TCommonCustomForm *>(p))
            return form;
    return nullptr;
}

void TControl::Click()
{
    // A handler in OnClick takes precedence over the action, which is executed only when no
    // handler is set.
    if (OnClick || !Action())
        OnClick(this);
    else
        Action()->Execute();
}

void TControl::ActionChange(const TAction &action, const TActionState *previous)
{
    // The values go through the setters, so the widget and the parent's layout follow the action
    // too.
    if (Follows(FEnabled, &TActionState::Enabled, previous))
        SetEnabled(action.Enabled());
    if (Follows(FVisible, &TActionState::Visible, previous))
        SetVisible(action.Visible());
}

void TControl::DblClick()
{
    OnDblClick(this);
}

void TControl::KeyDown(Word &key, WideChar &keyChar, TShiftState shift)
{
    OnKeyDown(this, key, keyChar, shift);
}

void TControl::KeyUp(Word &key, WideChar &keyChar, TShiftState shift)
{
    OnKeyUp(this, key, keyChar, shift);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, Single x, Single y)
{
    OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, Single x, Single y)
{
    OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, Single x, Single y)
{
    OnMouseMove(this, shift, x, y);
}

void TControl::MouseWheel(TShiftState shift, int wheelDelta, bool &handled)
{
    OnMouseWheel(this, shift, wheelDelta, handled);
}

void TControl::Resize()
{
    OnResize(this);
}

void TControl::DoEnter()
{
    OnEnter(this);
}

void TControl::DoExit()
{
    OnExit(this);
}

void TControl::DoMouseEnter()
{
    OnMouseEnter(this);
}

void TControl::DoMouseLeave()
{
    OnMouseLeave(this);
}

void TControl::Loaded()
{
    // The base call must come first: while csLoading is set, Realign would only mark itself
    // pending again.
    TFmxObject::Loaded();
    if (FRealignPending)
        Realign();
}

void TControl::ParentChanged()
{
    TFmxObject::ParentChanged();
    QWidget *container = existingContainer(Parent());
    // If the new parent has no widget, this one is dropped and made again from the state when it
    // is needed.
    if (!container)
        DropPresentation();
    else if (HasPresentation()) {
        FPresentation->Widget()->setParent(container);
        // Qt hides a widget when it is given a new parent, so visibility and geometry have to be
        // pushed again.
        UpdatePresentation();
    } else
        MakePresentation(container);
}

void TControl::ChildrenChanged()
{
    TFmxObject::ChildrenChanged();
    Realign();
}

QWidget *TControl::Presentation()
{
    if (!HasPresentation()) {
        if (TFmxObject *parent = Parent()) {
            // The parent's widget has to exist first. A parent control that makes its own also
            // makes those of its child controls, this one included, hence the second check below.
            if (auto *control = dynamic_cast<TControl *>(parent))
                control->Presentation();
            else if (auto *form = dynamic_cast<TCommonCustomForm *>(parent))
                form->Presentation();
        }
        if (!HasPresentation())
            MakePresentation(existingContainer(Parent()));
    }
    return FPresentation->Widget();
}

bool TControl::HasPresentation() const
{
    // A presentation object whose Widget() is null counts as none, so callers create a new one
    // instead of using it.
    return FPresentation && FPresentation->Widget();
}

QWidget *TControl::ChildContainer()
{
    return FPresentation->Widget();
}

void TControl::MakePresentation(QWidget *container)
{
    FPresentation.reset();
    EnsureQtApplication();
    QWidget *widget = CreatePresentationWidget();
    FPresentation = std::make_unique<TControlPresentation>(*this, widget);
    if (container)
        widget->setParent(container);
    PresentationCreated();
    UpdatePresentation();
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto *child = dynamic_cast<TControl *>(Children(i)); child && !child->HasPresentation())
            child->MakePresentation(ChildContainer());
}

void TControl::DropPresentation()
{
    FPresentation.reset();
}

void TControl::RecreatePresentation()
{
    if (!HasPresentation())
        return;
    // The container has to be read before the widget is deleted. It is null for a control shown as
    // its own window.
    QWidget *container = FPresentation->Widget()->parentWidget();
    DropPresentation();
    MakePresentation(container);
}

void TControl::TrackInput(QWidget *inner)
{
    FPresentation->Track(inner);
}

QWidget *TControl::CreatePresentationWidget()
{
    return new QWidget;
}

void TControl::UpdatePresentation()
{
    QWidget *widget = FPresentation->Widget();
    widget->setEnabled(FEnabled);
    widget->setToolTip(FShowHint ? FHint : String());
    MirrorFocusPolicy();
    MirrorGeometry();
    MirrorVisible();
}

bool TControl::PresentationClicks() const
{
    // Qt buttons emit clicked for the keyboard as well as the mouse, so their own signal is used
    // to detect a click.
    return qobject_cast<QAbstractButton *>(FPresentation->Widget()) != nullptr;
}

void TControl::PresentationClicked()
{
    Click();
}

void TControl::MirrorGeometry()
{
    if (!HasPresentation())
        return;
    const TRectF r = BoundsRect();
    // The edges are rounded, not the width, so that neighbours meet. With X 10.4 and width 10.4
    // the edges are 10 and 21, giving 11 pixels; a neighbour starting at 20.8 also begins at 21.
    QRect geometry(qRound(r.Left), qRound(r.Top), qRound(r.Right) - qRound(r.Left), qRound(r.Bottom) - qRound(r.Top));
    if (auto *form = dynamic_cast<TCommonCustomForm *>(Parent()))
        geometry.translate(0, form->ClientTop());
    QWidget *widget = FPresentation->Widget();
    // A widget that is its own window takes only the size, and its place on the screen is left
    // alone.
    if (widget->isWindow())
        widget->resize(geometry.size());
    else
        widget->setGeometry(geometry);
}

void TControl::MirrorFocusPolicy()
{
    if (!HasPresentation())
        return;
    // Without TabStop the control can still be focused by a click, but the Tab key passes over it.
    const Qt::FocusPolicy policy = !FCanFocus ? Qt::NoFocus : FTabStop ? Qt::StrongFocus : Qt::ClickFocus;
    FPresentation->Widget()->setFocusPolicy(policy);
}

void TControl::MirrorVisible()
{
    if (!HasPresentation())
        return;
    QWidget *widget = FPresentation->Widget();
    // A control without a parent is shown only when its test shows it.
    if (!widget->isWindow() || !FVisible)
        widget->setVisible(FVisible);
}

TStyledControl::TStyledControl(TComponent *owner)
    : TControl(owner)
{
}

TStyledControl::~TStyledControl() = default;

void TStyledControl::SetStyleLookup(const String &name)
{
    if (name == FStyleLookup)
        return;
    FStyleLookup = name;
    // A style not yet loaded needs no work here; the first ApplyStyleLookup picks up the new name.
    if (FStyle) {
        UnloadStyle();
        ApplyStyleLookup();
    }
}

void TStyledControl::SetControlType(TControlType type)
{
    if (type == FControlType)
        return;
    FControlType = type;
    RecreatePresentation();
}

String TStyledControl::PresentationSuffix(TControlType type)
{
    return type == TControlType::Platform ? "native" : "style";
}

String TStyledControl::ChoosePresentationName() const
{
    return ClassName().mid(1) + "-" + PresentationSuffix(FControlType);
}

// Tries StyleLookup first, then the default name of each class up to but not including
// TStyledControl: for TComboEdit "comboeditstyle", then "customeditstyle" and so on. The first
// name that BuildStyle can build wins. A style already loaded stays, so recreating the widget does
// not load it again.
void TStyledControl::ApplyStyleLookup()
{
    if (FStyle)
        return;
    QStringList names;
    if (!FStyleLookup.isEmpty())
        names << FStyleLookup;
    for (const TMetaClass *c = &ClassType(); c && c != &TStyledControl::Meta; c = c->ClassParent())
        names << c->ClassName().mid(1).toLower() + "style";
    for (const String &name : names)
        if ((FStyle = BuildStyle(name)))
            break;
    // An empty object stands in when no name matches, so the style counts as loaded, the search is
    // not repeated and FindStyleResource simply returns null.
    if (!FStyle)
        FStyle = std::make_unique<TFmxObject>(nullptr);
    ApplyStyle();
}

TFmxObject *TStyledControl::FindStyleResource(const String &name) const
{
    // Searches depth first: a child is compared before its own children, and its whole subtree
    // before the next sibling. The style's root object is not compared.
    std::function<TFmxObject *(const TFmxObject &)> find = [&](const TFmxObject &node) -> TFmxObject * {
        for (int i = 0; i < node.ChildrenCount(); ++i) {
            TFmxObject *child = node.Children(i);
            if (child->StyleName().compare(name, Qt::CaseInsensitive) == 0)
                return child;
            if (TFmxObject *found = find(*child))
                return found;
        }
        return nullptr;
    };
    return FStyle ? find(*FStyle) : nullptr;
}

void TStyledControl::UnloadStyle()
{
    // FreeStyle runs while the style objects still exist, so an override can let go of them before
    // they are deleted.
    FreeStyle();
    FStyle.reset();
}

// Tries names from the most specific to the most general and takes the first that NewPresentation
// can make. A Platform TComboEdit begins with "ComboEdit-native" and "CustomEdit-native"; only
// after all native names come the same ones ending in "-style". If none fits, it raises
// EComponentError listing every name tried.
QWidget *TStyledControl::CreatePresentationWidget()
{
    QStringList names{ChoosePresentationName()};
    for (const TMetaClass *c = &ClassType(); c && c != &TStyledControl::Meta; c = c->ClassParent())
        names << c->ClassName().mid(1) + "-" + PresentationSuffix(FControlType);
    if (FControlType == TControlType::Platform)
        for (int i = 0, n = int(names.size()); i < n; ++i)
            names << names[i].section('-', 0, -2) + "-" + PresentationSuffix(TControlType::Styled);
    // The default ChoosePresentationName equals the first name from the class chain; the earlier
    // of two equal names is kept, so the order stands.
    names.removeDuplicates();
    for (const String &name : names)
        if (QWidget *widget = NewPresentation(name))
            return widget;
    throw EComponentError("No presentation for " + ClassName() + " (" + names.join(", ") + ")");
}

void TStyledControl::PresentationCreated()
{
    TControl::PresentationCreated();
    // ApplyStyle can rely on the widget being there, but UpdatePresentation has not yet filled it
    // from the state.
    ApplyStyleLookup();
}
