#include "platform/fmx/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <vector>

#include "platform/fmx/forms.h"
#include "platform/fmx/imagelist.h"
#include "platform/fmx/presentation.h"

FMX_REGISTER_CLASS(TMenuItem, TFmxObject, [](TPublisher<TMenuItem> &p) {
    p.Property("Action", &TMenuItem::Action, &TMenuItem::SetAction);
    p.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled);
    p.Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex);
    p.Property("IsChecked", &TMenuItem::IsChecked, &TMenuItem::SetIsChecked);
    p.Property("Text", &TMenuItem::Text, &TMenuItem::SetText);
    p.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible);
    p.Event("OnClick", &TMenuItem::OnClick);
});

FMX_REGISTER_CLASS(TMainMenu, TFmxObject, [](TPublisher<TMainMenu> &p) {
    p.Property("Images", &TMainMenu::Images, &TMainMenu::SetImages);
});

FMX_REGISTER_CLASS(TPopupMenu, TCustomPopupMenu, [](TPublisher<TPopupMenu> &p) {
    p.Property("Images", &TPopupMenu::Images, &TPopupMenu::SetImages);
    p.Event("OnPopup", &TPopupMenu::OnPopup);
});

namespace {
// Children of other classes are skipped, so an item's index can differ from its child index: among
// item, other, item, the second item is index 1 here but child 2.
std::vector<TMenuItem *> itemsOf(const TFmxObject &parent)
{
    std::vector<TMenuItem *> items;
    for (int i = 0; i < parent.ChildrenCount(); ++i)
        if (auto *item = dynamic_cast<TMenuItem *>(parent.Children(i)))
            items.push_back(item);
    return items;
}

TMenuItem *itemOf(const TFmxObject &parent, int index)
{
    const std::vector<TMenuItem *> items = itemsOf(parent);
    if (index < 0 || index >= int(items.size()))
        throw EComponentError(QString("Menu item index out of bounds (%1)").arg(index));
    return items[size_t(index)];
}

// The pictures of the menu an item sits in.
TCustomImageList *imagesOf(const TMenuItem &item)
{
    // The nearest menu above the item decides, however deep the item is nested; an item outside a
    // menu has no pictures.
    for (TFmxObject *p = item.Parent(); p; p = p->Parent()) {
        if (auto *menu = dynamic_cast<TMainMenu *>(p))
            return menu->Images();
        if (auto *menu = dynamic_cast<TPopupMenu *>(p))
            return menu->Images();
    }
    return nullptr;
}

// A menu's pictures, which its items show as soon as they change.
void setImages(TFmxObject &menu, TCustomImageList *&field, TCustomImageList *images)
{
    if (!menu.ReplaceReference(field, images))
        return;
    // Visiting the direct items is enough, as each passes the update on to its sub-items.
    for (TMenuItem *item : itemsOf(menu))
        item->UpdatePresentation();
}

// The container shows the parent's items, in their order.
void showItems(QWidget &container, const TFmxObject &parent)
{
    // actions() returns a copy of the list, so removing while looping is fine. Removal does not
    // delete an action; it stays with its item.
    for (QAction *action : container.actions())
        container.removeAction(action);
    for (TMenuItem *item : itemsOf(parent))
        container.addAction(item->Presentation());
}
} // namespace

TMenuItem::TMenuItem(TComponent *owner)
    : TFmxObject(owner), TActionClient(static_cast<TComponent &>(*this)),
      FPresentation(NewQtObject<QAction>())
{
    // Qt flips a checkable action's mark on its own; the item's state decides.
    QObject::connect(FPresentation.get(), &QAction::triggered, FPresentation.get(), [this] {
        GuardEvent([this] {
            FPresentation->setChecked(FIsChecked);
            Click();
        });
    });
    UpdatePresentation();
}

TMenuItem::~TMenuItem()
{
    Destroying();
    // The link to the action is dropped here, while the item's fields still exist.
    SetAction(nullptr);
}

void TMenuItem::SetText(const String &text)
{
    FText = text;
    UpdatePresentation();
}

void TMenuItem::SetIsChecked(bool checked)
{
    FIsChecked = checked;
    UpdatePresentation();
}

void TMenuItem::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    UpdatePresentation();
}

void TMenuItem::SetVisible(bool visible)
{
    FVisible = visible;
    UpdatePresentation();
}

void TMenuItem::SetImageIndex(int index)
{
    FImageIndex = index;
    UpdatePresentation();
}

int TMenuItem::ItemsCount() const
{
    return int(itemsOf(*this).size());
}

TMenuItem *TMenuItem::Items(int index) const
{
    return itemOf(*this, index);
}

void TMenuItem::Click()
{
    // With neither a handler nor an action, the first branch is taken too, so a null Action() is
    // never dereferenced.
    if (OnClick || !Action())
        OnClick(this);
    else
        Action()->Execute();
}

// Each field takes the action's value only where Follows agrees, judging by the field's present
// value and the action's previous state. The fields are written directly instead of through the
// setters, so that the Qt action is updated once at the end and not for each field.
void TMenuItem::ActionChange(const TAction &action, const TActionState *previous)
{
    if (Follows(FText, &TActionState::Text, previous))
        FText = action.Text();
    if (Follows(FImageIndex, &TActionState::ImageIndex, previous))
        FImageIndex = action.ImageIndex();
    if (Follows(FIsChecked, &TActionState::Checked, previous))
        FIsChecked = action.Checked();
    if (Follows(FEnabled, &TActionState::Enabled, previous))
        FEnabled = action.Enabled();
    if (Follows(FVisible, &TActionState::Visible, previous))
        FVisible = action.Visible();
    UpdatePresentation();
}

void TMenuItem::UpdatePresentation()
{
    QAction &action = *FPresentation;
    action.setSeparator(IsSeparator());
    // Qt draws a separator's text beside its line.
    action.setText(IsSeparator() ? String() : FText);
    action.setEnabled(FEnabled);
    action.setVisible(FVisible);
    // Only a checked item shows a check box.
    action.setCheckable(FIsChecked);
    action.setChecked(FIsChecked);
    action.setIcon(PictureIcon(imagesOf(*this), FImageIndex));
    for (TMenuItem *item : itemsOf(*this))
        item->UpdatePresentation();
}

void TMenuItem::ParentChanged()
{
    TFmxObject::ParentChanged();
    // A new parent can put the item under another menu, whose pictures then apply.
    UpdatePresentation();
}

void TMenuItem::ChildrenChanged()
{
    TFmxObject::ChildrenChanged();
    if (ItemsCount() == 0) {
        FPresentation->setMenu(static_cast<QMenu *>(nullptr));
        FSubMenu.reset();
        return;
    }
    if (!FSubMenu) {
        FSubMenu = NewQtObject<QMenu>();
        FPresentation->setMenu(FSubMenu.get());
    }
    showItems(*FSubMenu, *this);
}

TMainMenu::TMainMenu(TComponent *owner)
    : TFmxObject(owner), FBar(NewQtObject<QMenuBar>())
{
    FBar->setNativeMenuBar(false);
}

TMainMenu::~TMainMenu()
{
    Destroying();
    // Takes the bar back from the form before FBar deletes it.
    AttachTo(nullptr);
}

int TMainMenu::ItemsCount() const
{
    return int(itemsOf(*this).size());
}

TMenuItem *TMainMenu::Items(int index) const
{
    return itemOf(*this, index);
}

void TMainMenu::SetImages(TCustomImageList *images)
{
    setImages(*this, FImages, images);
}

void TMainMenu::Notification(TComponent *component, TOperation operation)
{
    TFmxObject::Notification(component, operation);
    // The image list is going away: drop the pointer, and let the items stop showing its pictures.
    if (operation == opRemove && component == FImages)
        SetImages(nullptr);
}

QMenuBar *TMainMenu::Presentation() const
{
    return FBar.get();
}

void TMainMenu::ParentChanged()
{
    TFmxObject::ParentChanged();
    // A parent that is not a form casts to null, which detaches the bar from its former form.
    AttachTo(dynamic_cast<TCommonCustomForm *>(Parent()));
}

void TMainMenu::ChildrenChanged()
{
    TFmxObject::ChildrenChanged();
    showItems(*FBar, *this);
    if (FForm)
        FForm->SetMenuBar(FBar.get());
}

// The bar belongs to the menu, never to the window it is shown in.
void TMainMenu::AttachTo(TCommonCustomForm *form)
{
    if (form == FForm)
        return;
    if (FForm) {
        FForm->SetMenuBar(nullptr);
        FBar->hide();
        // A Qt parent deletes its child widgets, and FBar would then delete the bar a second time.
        // It is hidden first because a widget without a parent is a window of its own.
        FBar->setParent(nullptr);
    }
    FForm = form;
    if (FForm)
        FForm->SetMenuBar(FBar.get());
}

TPopupMenu::TPopupMenu(TComponent *owner)
    : TCustomPopupMenu(owner), FMenu(NewQtObject<QMenu>())
{
}

TPopupMenu::~TPopupMenu()
{
    Destroying();
}

int TPopupMenu::ItemsCount() const
{
    return int(itemsOf(*this).size());
}

TMenuItem *TPopupMenu::Items(int index) const
{
    return itemOf(*this, index);
}

void TPopupMenu::SetImages(TCustomImageList *images)
{
    setImages(*this, FImages, images);
}

void TPopupMenu::Notification(TComponent *component, TOperation operation)
{
    TCustomPopupMenu::Notification(component, operation);
    if (operation == opRemove && component == FImages)
        SetImages(nullptr);
}

QMenu *TPopupMenu::Presentation() const
{
    return FMenu.get();
}

void TPopupMenu::Popup(Single x, Single y)
{
    // Comes before the menu is shown, so items that a handler adds, removes or changes appear in
    // this very popup.
    DoPopup();
    // Blocks until the menu closes. The returned action is not needed, since a chosen item runs
    // Click through its own triggered connection. Coordinates round to whole pixels: 10.6 becomes
    // 11.
    FMenu->exec(QPoint(qRound(x), qRound(y)));
}

void TPopupMenu::DoPopup()
{
    OnPopup(this);
}

void TPopupMenu::ChildrenChanged()
{
    TCustomPopupMenu::ChildrenChanged();
    showItems(*FMenu, *this);
}
