/*
 * Keeps the owner tree and the free-notification links between components. A constructor inserts
 * the component into its owner and the destructor takes it out again, so deleting an owner deletes
 * what it owns. Free-notification links are stored on both sides, and whichever partner dies first
 * unlinks itself from the other and then notifies it. Names are checked against the owner's list
 * both when a component is named and when a named one changes owner.
 */
#include "platform/fmx/component.h"

#include <algorithm>

FMX_REGISTER_CLASS(TComponent, TPersistent, [](TPublisher<TComponent> &p) {
    p.Property("Tag", &TComponent::Tag, &TComponent::SetTag);
});

namespace {
void eraseOne(std::vector<TComponent *> &list, TComponent *item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

bool isIdentStart(QChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
} // namespace

bool IsValidIdent(const String &name)
{
    if (name.isEmpty() || !isIdentStart(name[0]))
        return false;
    // ASCII letters, digits and underscore only: "Edit1" passes, "1Edit" fails on its first
    // character.
    return std::all_of(name.begin(), name.end(), [](QChar c) { return isIdentStart(c) || (c >= '0' && c <= '9'); });
}

TComponent::TComponent(TComponent *owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    // Each link is cut on both sides before the partner hears of it, so the partner no longer
    // points back here whatever its Notification does.
    while (!FFreeNotifies.empty()) {
        TComponent *partner = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        eraseOne(partner->FFreeNotifies, this);
        partner->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::SetName(const String &name)
{
    if (name == FName)
        return;
    if (!name.isEmpty() && !IsValidIdent(name))
        throw EComponentError("'" + name + "' is not a valid component name");
    if (!name.isEmpty() && FOwner) {
        TComponent *other = FOwner->FindComponent(name);
        // Finding this component itself is no clash, so "edit1" can be renamed to "Edit1".
        if (other && other != this)
            throw EComponentError("A component named " + name + " already exists");
    }
    FName = name;
}

TComponent *TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EComponentError(QString("Component index out of bounds (%1)").arg(index));
    return FComponents[size_t(index)];
}

TComponent *TComponent::FindComponent(const String &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent *c : FComponents)
        if (c->FName.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent *component)
{
    if (component->FOwner == this)
        return;
    // The clash is tested before the old owner lets go; when this raises, the component still
    // belongs where it was.
    if (!component->FName.isEmpty() && FindComponent(component->FName))
        throw EComponentError("A component named " + component->FName + " already exists");
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent *component)
{
    if (component->FOwner != this)
        return;
    // The owner is told while the component is still in its list and still has its FOwner.
    Notification(component, opRemove);
    eraseOne(FComponents, component);
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    // The loop ends because each destructor calls RemoveComponent on this owner, which shortens
    // FComponents.
    while (!FComponents.empty())
        delete FComponents.back();
}

void TComponent::FreeNotification(TComponent *component)
{
    if (!component || component == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(component);
        component->FFreeNotifies.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent *component)
{
    if (!component)
        return;
    eraseOne(FFreeNotifies, component);
    eraseOne(component->FFreeNotifies, this);
}

void TComponent::SetParentComponent(TComponent *parent)
{
    // A component without a parent relation can only sit in its owner.
    if (parent == FOwner)
        return;
    throw EComponentError(ClassName() + " cannot be placed in " + (parent ? parent->ClassName() : String("nothing")));
}

void TComponent::Loaded()
{
    FState.Exclude(csLoading);
}

void TComponent::Notification(TComponent *, TOperation)
{
}

void TComponent::Destroying()
{
    if (FState.Contains(csDestroying))
        return;
    FState.Include(csDestroying);
    for (TComponent *c : FComponents)
        c->Destroying();
}

void TComponent::SetLoading()
{
    FState.Include(csLoading);
}
