/*
 * Links actions, their lists and their clients in both directions and passes state from action to
 * client. A setter goes through Change, which hands every client the state before the change, so
 * that the client can tell whether its own value still followed the action. Whichever side is
 * destroyed first takes itself out of the other's records.
 */
#include "platform/fmx/actnlist.h"

#include <algorithm>

#include "platform/fmx/imagelist.h"

FMX_REGISTER_CLASS(TAction, TComponent, [](TPublisher<TAction> &p) {
    p.Property("Checked", &TAction::Checked, &TAction::SetChecked);
    p.Property("Enabled", &TAction::Enabled, &TAction::SetEnabled);
    p.Property("ImageIndex", &TAction::ImageIndex, &TAction::SetImageIndex);
    p.Property("Text", &TAction::Text, &TAction::SetText);
    p.Property("Visible", &TAction::Visible, &TAction::SetVisible);
    p.Event("OnExecute", &TAction::OnExecute);
});

FMX_REGISTER_CLASS(TActionList, TComponent, [](TPublisher<TActionList> &p) {
    p.Property("Images", &TActionList::Images, &TActionList::SetImages);
});

TAction::TAction(TComponent *owner)
    : TComponent(owner)
{
}

TAction::~TAction()
{
    // The pointers are cleared directly, because SetAction would erase from FClients while this
    // loop walks it. With FClients empty, the Refresh inside SetActionList then reaches no client.
    for (TActionClient *client : FClients)
        client->FAction = nullptr;
    FClients.clear();
    SetActionList(nullptr);
}

void TAction::SetActionList(TActionList *list)
{
    if (list == FActionList)
        return;
    if (FActionList)
        std::erase(FActionList->FActions, this);
    FActionList = list;
    if (FActionList)
        FActionList->FActions.push_back(this);
    // The pictures come from the list, so clients must look again even though no value changed.
    Refresh();
}

void TAction::SetParentComponent(TComponent *parent)
{
    if (auto *list = dynamic_cast<TActionList *>(parent))
        SetActionList(list);
    else
        TComponent::SetParentComponent(parent);
}

template <class T>
void TAction::Change(T TActionState::*member, const T &value)
{
    if (FState.*member == value)
        return;
    // Copied before the write: when the text goes from "Open" to "Load", a client still showing
    // "Open" can follow while one showing "Mine" keeps its text.
    const TActionState previous = FState;
    FState.*member = value;
    // Walks a copy, since a client that links or unlinks during the call changes FClients.
    for (TActionClient *client : std::vector(FClients))
        client->ActionChange(*this, &previous);
}

void TAction::Refresh()
{
    for (TActionClient *client : std::vector(FClients))
        client->ActionChange(*this, &FState);
}

TCustomImageList *TAction::Images() const
{
    return FActionList ? FActionList->Images() : nullptr;
}

bool TAction::Execute()
{
    if (!Enabled() || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}

TActionList::TActionList(TComponent *owner)
    : TComponent(owner)
{
}

TActionList::~TActionList()
{
    // SetActionList removes the action from FActions, which is what ends the loop.
    while (!FActions.empty())
        FActions.back()->SetActionList(nullptr);
}

void TActionList::SetImages(TCustomImageList *images)
{
    if (!ReplaceReference(FImages, images))
        return;
    for (TAction *action : FActions)
        action->Refresh();
}

void TActionList::Notification(TComponent *component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FImages)
        SetImages(nullptr);
}

TAction *TActionList::Actions(int index) const
{
    if (index < 0 || index >= ActionCount())
        throw EComponentError(QString("Action index out of bounds (%1)").arg(index));
    return FActions[size_t(index)];
}

TActionClient::~TActionClient()
{
    SetAction(nullptr);
}

void TActionClient::SetAction(TAction *action)
{
    if (action == FAction)
        return;
    if (FAction)
        std::erase(FAction->FClients, this);
    FAction = action;
    if (!FAction)
        return;
    FAction->FClients.push_back(this);
    // Comparing with the defaults protects loaded values: a client whose image index is still -1
    // takes the action's, one that loaded 5 keeps 5.
    static const TActionState defaults;
    ActionChange(*FAction, FSelf.IsLoading() ? &defaults : nullptr);
}
