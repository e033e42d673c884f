#pragma once
// Menus. A menu item keeps its state and mirrors it into one Qt action; its
// sub-items are its children. TMainMenu, a child of its form, shows its
// items in a bar above the form's client area; TPopupMenu shows its items
// where a right click on a control with that PopupMenu asks for it.
// Pictures come from the menu's Images at each item's ImageIndex.
#include <memory>

#include "platform/fmx/actnlist.h"
#include "platform/fmx/controls.h"

class QAction;
class QMenu;
class QMenuBar;
class TCommonCustomForm;
class TCustomImageList;

// An item linked to an action shows its text, picture, check mark and its
// enabled and visible state, and a click executes it unless OnClick is set.
class TMenuItem : public TFmxObject, public TActionClient {
    FMX_CLASS(TMenuItem)

public:
    explicit TMenuItem(TComponent *owner);
    ~TMenuItem() override;

    // "&" marks the accelerator ("&&" is a plain "&"); "-" makes the item a separator.
    const String &Text() const { return FText; }
    void SetText(const String &text);
    bool IsSeparator() const { return FText == "-"; }
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool checked);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);

    int ItemsCount() const;
    TMenuItem *Items(int index) const;

    // What choosing the item runs: OnClick when set, else the action.
    virtual void Click();

    // The Qt action that shows the item; for the layer and its tests.
    QAction *Presentation() const { return FPresentation.get(); }
    // Mirrors the item and its sub-items into their Qt actions.
    void UpdatePresentation();

    TNotifyEvent OnClick;

protected:
    void ActionChange(const TAction &action, const TActionState *previous) override;
    void ParentChanged() override;
    void ChildrenChanged() override;

private:
    String FText;
    bool FIsChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    int FImageIndex = -1;
    // The sub-menu outlives the action that opens it.
    std::unique_ptr<QMenu> FSubMenu;
    std::unique_ptr<QAction> FPresentation;
};

class TMainMenu : public TFmxObject {
    FMX_CLASS(TMainMenu)

public:
    explicit TMainMenu(TComponent *owner);
    ~TMainMenu() override;

    int ItemsCount() const;
    TMenuItem *Items(int index) const;
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *images);

    // The bar that shows the menu; for the layer and its tests.
    QMenuBar *Presentation() const;

protected:
    void ParentChanged() override;
    void ChildrenChanged() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    void AttachTo(TCommonCustomForm *form);

    TCommonCustomForm *FForm = nullptr;
    TCustomImageList *FImages = nullptr;
    std::unique_ptr<QMenuBar> FBar;
};

class TPopupMenu : public TCustomPopupMenu {
    FMX_CLASS(TPopupMenu)

public:
    explicit TPopupMenu(TComponent *owner);
    ~TPopupMenu() override;

    int ItemsCount() const;
    TMenuItem *Items(int index) const;
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *images);

    // Raises OnPopup, then shows the menu at a point of the screen until an
    // item is chosen or the menu is closed.
    void Popup(Single x, Single y) override;

    // The Qt menu that shows the items; for the layer and its tests.
    QMenu *Presentation() const;

    TNotifyEvent OnPopup;

protected:
    virtual void DoPopup();
    void ChildrenChanged() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    TCustomImageList *FImages = nullptr;
    std::unique_ptr<QMenu> FMenu;
};
