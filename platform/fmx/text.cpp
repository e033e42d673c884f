/*
 * Presents a text control as a QLabel, copying the text settings and then the text on each update.
 */
#include <QLabel>

#include "platform/fmx/objects.h"
#include "platform/fmx/presentation.h"

static const bool registered = RegisterPresentation("Text-style", [] {
    auto *label = new QLabel;
    // QLabel detects rich text by default, so a text that looks like HTML would otherwise be
    // rendered instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    return label;
});

FMX_REGISTER_CLASS(TText, TPresentedTextControl, [](TPublisher<TText> &p) {
    p.Property("AutoSize", &TText::AutoSize, &TText::SetAutoSize);
});

TText::TText(TComponent *owner)
    : TPresentedTextControl(owner)
{
    Size()->SetSize({50, 50});
    TextSettings()->SetHorzAlign(TTextAlign::Center);
    TextSettings()->SetWordWrap(true);
}

void TText::UpdatePresentation()
{
    TPresentedTextControl::UpdatePresentation();
    if (auto *label = qobject_cast<QLabel *>(Presentation())) {
        MirrorTextSettings(label, *TextSettings());
        label->setText(Text());
    }
}
