#pragma once
// Boxes that edit a number. The control keeps Value between Min and Max and
// shows it with DecimalDigits decimals; what the user enters comes back as
// a new Value. OnChange follows every change of Value, by code or by the
// user, but not while the component is loading or being destroyed; values
// read from a form resource are brought into range once it is loaded.
#include "platform/fmx/controls.h"

class TValueBox : public TStyledControl {
    FMX_CLASS(TValueBox)

public:
    explicit TValueBox(TComponent *owner);

    double Value() const { return FValue; }
    // Clamped to Min..Max; NaN is ignored.
    void SetValue(double value);
    double Min() const { return FMin; }
    // Raises Max to Min when it was below.
    void SetMin(double min);
    double Max() const { return FMax; }
    // Lowers Min to Max when it was above.
    void SetMax(double max);
    int DecimalDigits() const { return FDecimalDigits; }
    // Negative counts become 0.
    void SetDecimalDigits(int digits);

    TNotifyEvent OnChange;

protected:
    void Loaded() override;
    void PresentationCreated() override;
    void UpdatePresentation() override;

    // Whether the widget's own steps (keys, wheel, arrow buttons) change the value.
    virtual bool Steps() const = 0;
    void MirrorValue();

private:
    void ApplyRange(double min, double max);
    void Commit(double value);
    String ValueText() const;

    double FValue = 0;
    double FMin = 0;
    double FMax = 100;
    int FDecimalDigits = 0;
};

// Shown as "NumberBox-style"; a subclass may choose the plain edit's
// presentation ("Edit-style") through ChoosePresentationName, which shows
// the number as text.
class TNumberBox : public TValueBox {
    FMX_CLASS(TNumberBox)

public:
    explicit TNumberBox(TComponent *owner);

    // Whether the Up and Down keys, the wheel and the arrows step the value.
    bool VertIncrementEnabled() const { return FVertIncrementEnabled; }
    void SetVertIncrementEnabled(bool enabled);

protected:
    bool Steps() const override { return FVertIncrementEnabled; }

private:
    bool FVertIncrementEnabled = true;
};

class TSpinBox : public TValueBox {
    FMX_CLASS(TSpinBox)

public:
    using TValueBox::TValueBox;

protected:
    bool Steps() const override { return true; }
};
