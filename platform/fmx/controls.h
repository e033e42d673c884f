#pragma once
// TControl keeps its state (bounds, alignment, enabled, visible, focus,
// hints) and mirrors it into one Qt widget, its presentation; input on the
// widget comes back through the virtual Click, DblClick, KeyDown, KeyUp and
// mouse operations. TStyledControl adds the style lookup and chooses its
// presentation among the registered ones by name (presentation.h).
#include <memory>

#include "platform/fmx/actnlist.h"
#include "platform/fmx/events.h"
#include "platform/fmx/types.h"

class QWidget;
class TCommonCustomForm;
class TControlPresentation;

class TControlSize : public TPersistent {
    FMX_CLASS(TControlSize)

public:
    Single Width() const { return FSize.Width; }
    Single Height() const { return FSize.Height; }
    void SetWidth(Single value) { SetSize({value, FSize.Height}); }
    void SetHeight(Single value) { SetSize({FSize.Width, value}); }
    const TSizeF &Size() const { return FSize; }
    // Negative sizes become 0.
    void SetSize(const TSizeF &size);
    void Assign(const TPersistent *source) override;

    TNotifyEvent OnChange;

private:
    TSizeF FSize;
};

// The pop-up menu a control shows on a right click; the menus implement it.
class TCustomPopupMenu : public TFmxObject {
    FMX_CLASS(TCustomPopupMenu)

public:
    using TFmxObject::TFmxObject;
    // Shows the menu at a point of the screen.
    virtual void Popup(Single x, Single y) = 0;
};

// A control linked to an action (Action) follows its Enabled and Visible,
// and a click executes the action unless OnClick is set.
class TControl : public TFmxObject, public TActionClient {
    FMX_CLASS(TControl)

public:
    explicit TControl(TComponent *owner);
    ~TControl() override;

    // Bounds, relative to the parent.
    TPosition *Position() const { return FPosition.get(); }
    TControlSize *Size() const { return FSize.get(); }
    Single Width() const { return FSize->Width(); }
    Single Height() const { return FSize->Height(); }
    void SetWidth(Single value) { FSize->SetWidth(value); }
    void SetHeight(Single value) { FSize->SetHeight(value); }
    TRectF BoundsRect() const;
    void SetBounds(Single x, Single y, Single width, Single height);

    // Aligned children are laid out in child order, each group of Top,
    // Bottom, Left and Right in turn, then Client, inside the padding and
    // with each child's margins.
    TAlignLayout Align() const { return FAlign; }
    void SetAlign(TAlignLayout align);
    TBounds *Margins() const { return FMargins.get(); }
    TBounds *Padding() const { return FPadding.get(); }
    void Realign();

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // False when this control or any control it sits in is disabled.
    bool AbsoluteEnabled() const;
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    // False when this control or any control it sits in is hidden.
    bool ParentedVisible() const;
    const String &Hint() const { return FHint; }
    void SetHint(const String &hint);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show);
    bool ClipChildren() const { return FClipChildren; }
    void SetClipChildren(bool clip) { FClipChildren = clip; }

    bool CanFocus() const { return FCanFocus; }
    void SetCanFocus(bool canFocus);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop);
    // Among its siblings the lower TabOrder comes first in the tab chain;
    // controls without one (-1) follow, in the order they were added.
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int order);
    void SetFocus();
    bool IsFocused() const;

    TCustomPopupMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TCustomPopupMenu *menu);

    // While updating, layout waits; EndUpdate lays out and repaints. A
    // control that batches its own repaints overrides both.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    void Repaint();

    TControl *ParentControl() const;
    // The form this control sits in, or null.
    TCommonCustomForm *Root() const;

    // What user input reaches; each raises its event.
    virtual void Click();
    virtual void DblClick();
    virtual void KeyDown(Word &key, WideChar &keyChar, TShiftState shift);
    virtual void KeyUp(Word &key, WideChar &keyChar, TShiftState shift);
    virtual void MouseDown(TMouseButton button, TShiftState shift, Single x, Single y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, Single x, Single y);
    virtual void MouseMove(TShiftState shift, Single x, Single y);
    virtual void MouseWheel(TShiftState shift, int wheelDelta, bool &handled);

    // The Qt widget that shows this control, made on first use together
    // with the presentations of its parents and children. For the layer and
    // its tests; code above the layer works on the control.
    QWidget *Presentation();
    bool HasPresentation() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    // Raised by the canvas when the control is drawn.
    TOnPaintEvent OnPainting;
    TOnPaintEvent OnPaint;

protected:
    void Loaded() override;
    void ParentChanged() override;
    void ChildrenChanged() override;
    void Notification(TComponent *component, TOperation operation) override;
    void ActionChange(const TAction &action, const TActionState *previous) override;

    // The widget of this class; TControl makes a plain one.
    virtual QWidget *CreatePresentationWidget();
    // Right after the widget is made: connect its signals here.
    virtual void PresentationCreated() {}
    // Pushes the whole state into the widget; overrides call the base first.
    virtual void UpdatePresentation();
    // Deletes the widget; the next Presentation() makes a new one from the state.
    void RecreatePresentation();
    // Input of an inner widget of the presentation (the editor of a spin
    // box) reaches this control as the widget's own does.
    void TrackInput(QWidget *inner);
    // A click that the widget itself reports (a push button's clicked
    // signal) instead of a press and release.
    virtual bool PresentationClicks() const;
    // The widget reported a click; the default runs Click.
    virtual void PresentationClicked();

    virtual void Resize();
    virtual void DoEnter();
    virtual void DoExit();
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();

private:
    friend class TControlPresentation;
    friend class TCommonCustomForm;

    void BoundsChanged(bool resized);
    void PlaceFromLayout(const TRectF &rect);
    void RequestParentRealign();
    void MirrorGeometry();
    void MirrorFocusPolicy();
    void MirrorVisible();
    void MakePresentation(QWidget *container);
    void DropPresentation();
    QWidget *ChildContainer();

    std::unique_ptr<TPosition> FPosition;
    std::unique_ptr<TControlSize> FSize;
    std::unique_ptr<TBounds> FMargins;
    std::unique_ptr<TBounds> FPadding;
    TAlignLayout FAlign = TAlignLayout::None;
    bool FEnabled = true;
    bool FVisible = true;
    String FHint;
    bool FShowHint = false;
    bool FClipChildren = false;
    bool FCanFocus = false;
    bool FTabStop = true;
    int FTabOrder = -1;
    TCustomPopupMenu *FPopupMenu = nullptr;
    int FUpdateCount = 0;
    bool FRealigning = false;
    bool FRealignPending = false;
    TSizeF FLastSize;
    std::unique_ptr<TControlPresentation> FPresentation;
};

enum class TControlType { Styled, Platform };
inline const TEnumInfo &EnumNames(TControlType)
{
    static const TEnumInfo names =
        EnumTable<TControlType>("TControlType", {{TControlType::Styled, "Styled"}, {TControlType::Platform, "Platform"}});
    return names;
}

class TStyledControl : public TControl {
    FMX_CLASS(TStyledControl)

public:
    explicit TStyledControl(TComponent *owner);
    ~TStyledControl() override;

    // The name of the style to use; empty means the class's default
    // ("buttonstyle" for TButton, found along the parent classes).
    const String &StyleLookup() const { return FStyleLookup; }
    void SetStyleLookup(const String &name);
    TControlType ControlType() const { return FControlType; }
    void SetControlType(TControlType type);

    // Loads the style now when it is not loaded; ApplyStyle follows.
    void ApplyStyleLookup();
    bool IsStyleLoaded() const { return FStyle != nullptr; }
    // The style's own object of that StyleName (names ignore case), or null
    // while no style is loaded or when the style has none.
    TFmxObject *FindStyleResource(const String &name) const;

    // The name of the Qt presentation to show this control with; the default
    // is the class name without its first letter, "-" and "style" or
    // "native". When no presentation has that name, the names made from the
    // parent classes are tried.
    virtual String ChoosePresentationName() const;
    static String PresentationSuffix(TControlType type);

protected:
    // After the style is loaded: take what the control needs from it.
    virtual void ApplyStyle() {}
    // Before the style is unloaded.
    virtual void FreeStyle() {}

    QWidget *CreatePresentationWidget() override;
    void PresentationCreated() override;

private:
    void UnloadStyle();

    String FStyleLookup;
    TControlType FControlType = TControlType::Styled;
    std::unique_ptr<TFmxObject> FStyle;
};
