/*
 * Keeps FIsChecked and a QCheckBox in step in both directions. Code calls SetIsChecked, which
 * updates the widget; a user's click arrives in PresentationClicked, which reads the widget and
 * goes through the same setter.
 */
#include <QCheckBox>

#include "platform/fmx/presentation.h"
#include "platform/fmx/stdctrls.h"

static const bool registered = RegisterPresentation("CheckBox-style", [] { return new QCheckBox; });

FMX_REGISTER_CLASS(TCheckBox, TPresentedTextControl, [](TPublisher<TCheckBox> &p) {
    p.Property("IsChecked", &TCheckBox::IsChecked, &TCheckBox::SetIsChecked);
    p.Event("OnChange", &TCheckBox::OnChange);
});

TCheckBox::TCheckBox(TComponent *owner)
    : TPresentedTextControl(owner)
{
    Size()->SetSize({120, 19});
    SetCanFocus(true);
}

void TCheckBox::SetIsChecked(bool checked)
{
    if (checked == FIsChecked)
        return;
    FIsChecked = checked;
    if (HasPresentation())
        UpdatePresentation();
    // Values read from a form resource and changes during destruction raise no event.
    if (!IsLoading() && !IsDestroying())
        OnChange(this);
}

void TCheckBox::PresentationClicked()
{
    // The widget has already toggled itself, so its state is adopted here, and OnChange comes
    // before Click.
    if (auto *box = qobject_cast<QAbstractButton *>(Presentation()))
        SetIsChecked(box->isChecked());
    Click();
}

void TCheckBox::UpdatePresentation()
{
    TPresentedTextControl::UpdatePresentation();
    if (auto *box = qobject_cast<QAbstractButton *>(Presentation())) {
        box->setText(Text());
        box->setChecked(FIsChecked);
        MirrorFont(box, *TextSettings());
    }
}
