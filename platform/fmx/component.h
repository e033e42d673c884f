#pragma once
// TComponent: the owner relation. An owner frees the components it owns
// when it is freed, and finds them by name. Display and layout are the
// separate Parent relation of TFmxObject (types.h).
#include <vector>

#include "platform/fmx/published.h"

class EComponentError : public Exception {
public:
    using Exception::Exception;
};

enum TComponentStateItem { csLoading, csDestroying };
using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
    FMX_CLASS(TComponent)

public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;

    TComponent *Owner() const { return FOwner; }
    const String &Name() const { return FName; }
    // Raises EComponentError for a name that is not an identifier or that
    // another component of the same owner already has (names ignore case).
    void SetName(const String &name);
    NativeInt Tag() const { return FTag; }
    void SetTag(NativeInt tag) { FTag = tag; }

    int ComponentCount() const { return int(FComponents.size()); }
    TComponent *Components(int index) const;
    TComponent *FindComponent(const String &name) const;
    // Takes over ownership, from a previous owner if there is one.
    void InsertComponent(TComponent *component);
    void RemoveComponent(TComponent *component);
    // Frees the owned components, the last one first.
    void DestroyComponents();

    TComponentState ComponentState() const { return FState; }
    bool IsLoading() const { return FState.Contains(csLoading); }
    bool IsDestroying() const { return FState.Contains(csDestroying); }

    // Notification(this, opRemove) reaches component when this is freed,
    // and the other way round.
    void FreeNotification(TComponent *component);
    void RemoveFreeNotification(TComponent *component);
    // Points field at component and moves the free notification along with
    // it; false when field pointed there already.
    template <class T>
    bool ReplaceReference(T *&field, T *component)
    {
        if (field == component)
            return false;
        RemoveFreeNotification(field);
        field = component;
        FreeNotification(component);
        return true;
    }

    // The form reader nests a component in the one it is written in; a
    // class that can be nested says how (a control takes it as its parent).
    // A plain component sits only in its owner; anywhere else it raises
    // EComponentError.
    virtual void SetParentComponent(TComponent *parent);

protected:
    // Called once a form resource has set every property; clears csLoading.
    virtual void Loaded();
    // component is being freed (opRemove) or was inserted (opInsert); an
    // owner hears of its components, a free-notification partner of the other.
    virtual void Notification(TComponent *component, TOperation operation);
    // Marks this and every owned component csDestroying; destructors of
    // classes that raise events call it first so that nothing fires later.
    void Destroying();

private:
    friend class TFormReader;
    void SetLoading();

    TComponent *FOwner = nullptr;
    String FName;
    NativeInt FTag = 0;
    TComponentState FState;
    std::vector<TComponent *> FComponents;
    std::vector<TComponent *> FFreeNotifies;
};

bool IsValidIdent(const String &name);
