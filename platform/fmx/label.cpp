/*
 * Shows text in a QLabel and can tie the label to another control, whose widget becomes the
 * QLabel's buddy. Setting or losing that control leads to UpdatePresentation, which chooses
 * between the raw text and the text without its accelerator.
 */
#include <QLabel>

#include "platform/fmx/presentation.h"
#include "platform/fmx/stdctrls.h"

static const bool registered = RegisterPresentation("Label-style", [] {
    auto *label = new QLabel;
    // Left to itself, QLabel guesses the format and would render text that looks like HTML as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
});

FMX_REGISTER_CLASS(TLabel, TPresentedTextControl, [](TPublisher<TLabel> &p) {
    p.Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize);
    p.Property("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
    p.Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap);
});

TLabel::TLabel(TComponent *owner)
    : TPresentedTextControl(owner)
{
    Size()->SetSize({120, 17});
    TextSettings()->SetWordWrap(true);
}

void TLabel::SetFocusControl(TControl *control)
{
    if (!ReplaceReference(FFocusControl, control))
        return;
    if (HasPresentation())
        UpdatePresentation();
}

String TLabel::ShownText() const
{
    return TextWithoutAccelerator(Text());
}

void TLabel::UpdatePresentation()
{
    TPresentedTextControl::UpdatePresentation();
    auto *label = qobject_cast<QLabel *>(Presentation());
    if (!label)
        return;
    MirrorTextSettings(label, *TextSettings());
    // QLabel handles the accelerator itself once it has a buddy.
    label->setText(FFocusControl ? Text() : ShownText());
    label->setBuddy(FFocusControl ? FFocusControl->Presentation() : nullptr);
}

void TLabel::Notification(TComponent *component, TOperation operation)
{
    TPresentedTextControl::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl) {
        // Cleared before the update, because UpdatePresentation would otherwise ask the departing
        // control for its widget.
        FFocusControl = nullptr;
        if (HasPresentation())
            UpdatePresentation();
    }
}
