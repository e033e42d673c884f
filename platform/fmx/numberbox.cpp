/*
 * Keeps a number within a range and mirrors it into a spin box or a plain line edit. Code sets it
 * through SetValue; user input arrives through Commit, which calls SetValue and then writes the
 * result back to the widget. MirrorValue pushes the state with the widget's signals blocked, so it
 * never returns as input. While the component loads, range and value are stored unchecked, and
 * Loaded brings them into order.
 */
#include "platform/fmx/numberbox.h"

#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include "platform/fmx/presentation.h"

FMX_REGISTER_CLASS(TValueBox, TStyledControl, [](TPublisher<TValueBox> &p) {
    p.Property("Min", &TValueBox::Min, &TValueBox::SetMin);
    p.Property("Max", &TValueBox::Max, &TValueBox::SetMax);
    p.Property("Value", &TValueBox::Value, &TValueBox::SetValue);
    p.Event("OnChange", &TValueBox::OnChange);
});

FMX_REGISTER_CLASS(TNumberBox, TValueBox, [](TPublisher<TNumberBox> &p) {
    p.Property("DecimalDigits", &TNumberBox::DecimalDigits, &TNumberBox::SetDecimalDigits);
    p.Property("VertIncrementEnabled", &TNumberBox::VertIncrementEnabled, &TNumberBox::SetVertIncrementEnabled);
});

FMX_REGISTER_CLASS(TSpinBox, TValueBox);

namespace {
// Steps by one, and only while the control lets it.
class ValueSpinWidget : public QDoubleSpinBox {
public:
    void SetSteps(bool steps)
    {
        FSteps = steps;
        setButtonSymbols(steps ? UpDownArrows : NoButtons);
    }

protected:
    // Qt asks this before a step by key, wheel or button, so StepNone turns off all three; hiding
    // the buttons alone would leave keys and wheel working.
    StepEnabled stepEnabled() const override { return FSteps ? QDoubleSpinBox::stepEnabled() : StepNone; }

private:
    bool FSteps = true;
};

// Numbers in a box are written and read without thousands separators.
QLocale numberLocale()
{
    QLocale locale;
    // In an English locale 1234.5 is written "1234.5", and "1,234" is refused.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// The plain edit's presentation ("Edit-style") comes from the edit.
const bool registered = RegisterPresentation("NumberBox-style", [] { return new ValueSpinWidget; }) &&
                        RegisterPresentation("SpinBox-style", [] { return new ValueSpinWidget; });
} // namespace

TValueBox::TValueBox(TComponent *owner)
    : TStyledControl(owner)
{
    SetCanFocus(true);
}

void TValueBox::SetValue(double value)
{
    // NaN would pass through the clamp and, being unequal even to itself, would count as a change
    // each time.
    if (std::isnan(value))
        return;
    // A form may give Value before its range: 250 read ahead of a Max of 500 would be cut to the
    // default 100.
    if (!IsLoading())
        value = std::clamp(value, FMin, FMax);
    if (value == FValue)
        return;
    FValue = value;
    MirrorValue();
    if (!IsLoading() && !IsDestroying())
        OnChange(this);
}

void TValueBox::SetMin(double min)
{
    // With a range of 0 to 100, a Min of 150 gives 150 to 150, and ApplyRange then moves the value
    // to 150.
    if (!std::isnan(min))
        ApplyRange(min, IsLoading() ? FMax : std::max(min, FMax));
}

void TValueBox::SetMax(double max)
{
    if (!std::isnan(max))
        ApplyRange(IsLoading() ? FMin : std::min(FMin, max), max);
}

void TValueBox::SetDecimalDigits(int digits)
{
    // Only the display changes; FValue is not rounded.
    FDecimalDigits = std::max(digits, 0);
    MirrorValue();
}

// While loading the range is taken as written; Loaded puts it in order.
void TValueBox::ApplyRange(double min, double max)
{
    FMin = min;
    FMax = max;
    // Needed besides SetValue, which returns early when the value still fits and would leave the
    // widget with the old range.
    MirrorValue();
    SetValue(FValue);
}

void TValueBox::Loaded()
{
    // Ordered before the clamp, which requires Min not to exceed Max: a Min of 10 with a Max of 5
    // becomes 10 to 10. Writing the fields directly raises no OnChange.
    FMax = std::max(FMin, FMax);
    FValue = std::clamp(FValue, FMin, FMax);
    TStyledControl::Loaded();
    MirrorValue();
}

void TValueBox::Commit(double value)
{
    SetValue(value);
    // SetValue does nothing when the clamped value equals the present one: at 100 with a Max of
    // 100, a typed 250 would otherwise stay in the edit.
    MirrorValue();
}

String TValueBox::ValueText() const
{
    return numberLocale().toString(FValue, 'f', FDecimalDigits);
}

void TValueBox::PresentationCreated()
{
    TStyledControl::PresentationCreated();
    QWidget *widget = Presentation();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget)) {
        spin->setLocale(numberLocale());
        // A value typed in counts once the user is done with it, as a step does at once.
        spin->setKeyboardTracking(false);
        if (auto *editor = spin->findChild<QLineEdit *>())
            TrackInput(editor);
        QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin,
                         [this](double value) { GuardEvent([&] { Commit(value); }); });
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // The edit owns the validator, and MirrorValue finds it there to set the decimals. It gets
        // no range; Commit enforces that.
        auto *validator = new QDoubleValidator(edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(numberLocale());
        edit->setValidator(validator);
        QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, edit] {
            GuardEvent([&] {
                bool ok = false;
                const double value = numberLocale().toDouble(edit->text(), &ok);
                // Text that does not parse is replaced by the last value.
                ok ? Commit(value) : MirrorValue();
            });
        });
    }
}

void TValueBox::UpdatePresentation()
{
    TStyledControl::UpdatePresentation();
    MirrorValue();
}

void TValueBox::MirrorValue()
{
    if (!HasPresentation())
        return;
    QWidget *widget = Presentation();
    // Otherwise the spin box's rounding would come back through Commit: 1.239 shown with 2
    // decimals would turn FValue into 1.24.
    const QSignalBlocker blocker(widget);
    if (auto *spin = dynamic_cast<ValueSpinWidget *>(widget)) {
        // The order matters: the spin box rounds range and value to its decimals and cuts the
        // value to the range in force at that moment.
        spin->setDecimals(FDecimalDigits);
        spin->setRange(FMin, FMax);
        spin->setValue(FValue);
        spin->SetSteps(Steps());
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (auto *validator = edit->findChild<QDoubleValidator *>())
            validator->setDecimals(FDecimalDigits);
        edit->setText(ValueText());
    }
}

TNumberBox::TNumberBox(TComponent *owner)
    : TValueBox(owner)
{
    // Set here and not in the base, so that TSpinBox keeps 0 decimals.
    SetDecimalDigits(2);
}

void TNumberBox::SetVertIncrementEnabled(bool enabled)
{
    FVertIncrementEnabled = enabled;
    MirrorValue();
}
