#pragma once
// The handle of a form's native window, as the shell and the dialogs take it
// for their owner window. It hides the native widget behind an opaque pointer
// so that code above the layer never sees a toolkit type.

class TWindowHandle {
public:
    TWindowHandle() = default;
    explicit TWindowHandle(void *native) : FNative(native) {}

    void *Native() const { return FNative; }
    bool IsNull() const { return FNative == nullptr; }

    friend bool operator==(const TWindowHandle &, const TWindowHandle &) = default;

private:
    void *FNative = nullptr;
};
