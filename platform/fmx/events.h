#pragma once
// Events are method pointers: a TMethod holds an object with one of its
// member functions, or a closure. It is "set" when it holds either, copies
// freely, and an old handler can be saved and called from a new one.
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/fmx/uitypes.h"

class TObject;
class TCanvas;
struct TRectF;

template <typename... Args>
class TMethod {
public:
    TMethod() = default;
    TMethod(std::nullptr_t) {}

    // The member function may belong to a base class of the object.
    template <class C, class Owner>
        requires std::is_base_of_v<Owner, C>
    TMethod(C *object, void (Owner::*method)(Args...))
        : FObject(object)
    {
        if (object && method)
            FCall = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
    }

    template <class F>
        requires(std::is_invocable_r_v<void, F &, Args...> && !std::is_same_v<std::decay_t<F>, TMethod>)
    TMethod(F closure)
        : FCall(std::move(closure))
    {
    }

    // A closure that reports object as its Data.
    static TMethod Bind(const void *object, std::function<void(Args...)> call)
    {
        TMethod m;
        m.FObject = object;
        m.FCall = std::move(call);
        return m;
    }

    bool Assigned() const { return bool(FCall); }
    explicit operator bool() const { return Assigned(); }
    // The object the handler was bound to; null for a closure.
    const void *Data() const { return FObject; }

    // Calls the handler when one is set; does nothing otherwise.
    void operator()(Args... args) const
    {
        if (FCall)
            FCall(std::forward<Args>(args)...);
    }

private:
    const void *FObject = nullptr;
    std::function<void(Args...)> FCall;
};

using TNotifyEvent = TMethod<TObject *>;
using TKeyEvent = TMethod<TObject *, Word &, WideChar &, TShiftState>;
using TMouseEvent = TMethod<TObject *, TMouseButton, TShiftState, Single, Single>;
using TMouseMoveEvent = TMethod<TObject *, TShiftState, Single, Single>;
using TMouseWheelEvent = TMethod<TObject *, TShiftState, int, bool &>;
using TCloseEvent = TMethod<TObject *, TCloseAction &>;
using TOnPaintEvent = TMethod<TObject *, TCanvas *, const TRectF &>;
