#pragma once
// Actions and action lists. An action holds a command's text, picture (an
// index into its list's Images), check mark, enabled and visible state and
// its OnExecute; the controls and menu items linked to it (TActionClient)
// show that state and execute the action when they are clicked. The form
// reader nests actions in their list.
#include <vector>

#include "platform/fmx/component.h"

class TActionList;
class TActionClient;
class TCustomImageList;

// What an action lends the controls and menu items linked to it.
struct TActionState {
    String Text;
    int ImageIndex = -1;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
};

class TAction : public TComponent {
    FMX_CLASS(TAction)

public:
    explicit TAction(TComponent *owner);
    ~TAction() override;

    TActionList *ActionList() const { return FActionList; }
    void SetActionList(TActionList *list);

    const String &Text() const { return FState.Text; }
    void SetText(const String &text) { Change(&TActionState::Text, text); }
    int ImageIndex() const { return FState.ImageIndex; }
    void SetImageIndex(int index) { Change(&TActionState::ImageIndex, index); }
    bool Checked() const { return FState.Checked; }
    void SetChecked(bool checked) { Change(&TActionState::Checked, checked); }
    bool Enabled() const { return FState.Enabled; }
    void SetEnabled(bool enabled) { Change(&TActionState::Enabled, enabled); }
    bool Visible() const { return FState.Visible; }
    void SetVisible(bool visible) { Change(&TActionState::Visible, visible); }
    const TActionState &State() const { return FState; }
    // The pictures of the action's list; null without either.
    TCustomImageList *Images() const;

    // Runs OnExecute when the action is enabled and has one; true when it ran.
    virtual bool Execute();

    void SetParentComponent(TComponent *parent) override;

    TNotifyEvent OnExecute;

private:
    friend class TActionClient;
    friend class TActionList;

    template <class T>
    void Change(T TActionState::*member, const T &value);
    // Every client shows the action anew, its values unchanged (a new list
    // or new pictures).
    void Refresh();

    TActionList *FActionList = nullptr;
    TActionState FState;
    std::vector<TActionClient *> FClients;
};

class TActionList : public TComponent {
    FMX_CLASS(TActionList)

public:
    explicit TActionList(TComponent *owner);
    ~TActionList() override;

    int ActionCount() const { return int(FActions.size()); }
    TAction *Actions(int index) const;
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *images);

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TAction;

    std::vector<TAction *> FActions;
    TCustomImageList *FImages = nullptr;
};

// The side of a control or menu item that shows an action. Linking takes
// every value of the action, except while the client is loading: then only
// the values the client still has at their defaults follow, so the
// resource's own values stay. Later each change of the action reaches the
// clients whose value still equals the action's previous one.
class TActionClient {
public:
    explicit TActionClient(TComponent &self) : FSelf(self) {}
    TActionClient(const TActionClient &) = delete;
    TActionClient &operator=(const TActionClient &) = delete;
    virtual ~TActionClient();

    TAction *Action() const { return FAction; }
    void SetAction(TAction *action);

protected:
    // previous: the action's state before the change; null when every
    // value is to be taken.
    virtual void ActionChange(const TAction &action, const TActionState *previous) = 0;

    // True when the client's value follows the action in this change.
    template <class T>
    static bool Follows(const T &shown, T TActionState::*member, const TActionState *previous)
    {
        return !previous || shown == previous->*member;
    }

private:
    friend class TAction;

    TComponent &FSelf;
    TAction *FAction = nullptr;
};
