/*
 * Shows a group box as a QGroupBox, registered under its style name, and copies the control's text
 * and font into it on each presentation update.
 */
#include <QGroupBox>

#include "platform/fmx/presentation.h"
#include "platform/fmx/stdctrls.h"

static const bool registered = RegisterPresentation("GroupBox-style", [] { return new QGroupBox; });

FMX_REGISTER_CLASS(TGroupBox, TPresentedTextControl);

TGroupBox::TGroupBox(TComponent *owner)
    : TPresentedTextControl(owner)
{
    Size()->SetSize({120, 100});
}

void TGroupBox::UpdatePresentation()
{
    TPresentedTextControl::UpdatePresentation();
    if (auto *box = qobject_cast<QGroupBox *>(Presentation())) {
        box->setTitle(Text());
        MirrorFont(box, *TextSettings());
    }
}
