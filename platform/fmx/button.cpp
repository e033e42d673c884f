#include <QPushButton>
#include <QShortcutEvent>

#include "platform/fmx/forms.h"
#include "platform/fmx/imagelist.h"
#include "platform/fmx/presentation.h"
#include "platform/fmx/stdctrls.h"
#include "platform/fmx/styles.h"

namespace {
// Qt's accelerator runs an animated click, which ends 100 ms later; the
// button's accelerator clicks at once, as the mouse does.
class TButtonWidget : public QPushButton {
protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent *>(event)->isAmbiguous())
            return QPushButton::event(event);
        setFocus(Qt::ShortcutFocusReason);
        click();
        return true;
    }
};

const bool registered = RegisterPresentation("Button-style", [] { return new TButtonWidget; });
} // namespace

// The glyph of the style holds the button's picture, at the left.
static const bool styled = RegisterStyle("buttonstyle", [](TFmxObject &root) {
    auto *glyph = new TControl(&root);
    glyph->SetStyleName("glyphstyle");
    glyph->SetAlign(TAlignLayout::Left);
    glyph->SetParent(&root);
});

FMX_REGISTER_CLASS(TButton, TPresentedTextControl, [](TPublisher<TButton> &p) {
    p.Property("ImageIndex", &TButton::ImageIndex, &TButton::SetImageIndex);
    p.Property("Images", &TButton::Images, &TButton::SetImages);
    p.Property("Cancel", &TButton::Cancel, &TButton::SetCancel);
    p.Property("Default", &TButton::Default, &TButton::SetDefault);
    p.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult);
});

TButton::TButton(TComponent *owner)
    : TPresentedTextControl(owner)
{
    Size()->SetSize({80, 22});
    SetCanFocus(true);
}

void TButton::SetImages(TCustomImageList *images)
{
    if (!ReplaceReference(FImages, images))
        return;
    if (HasPresentation())
        UpdatePresentation();
}

void TButton::SetImageIndex(int index)
{
    if (index == FImageIndex)
        return;
    FImageIndex = index;
    if (HasPresentation())
        UpdatePresentation();
}

void TButton::Notification(TComponent *component, TOperation operation)
{
    TPresentedTextControl::Notification(component, operation);
    // Drops the pointer when the image list goes away, so that no later update reads a destroyed
    // list.
    if (operation == opRemove && component == FImages)
        SetImages(nullptr);
}

void TButton::Click()
{
    TPresentedTextControl::Click();
    // Read after the inherited click, so a ModalResult changed during that click is the one that
    // counts; with mrNone the form is left alone.
    if (FModalResult == mrNone)
        return;
    if (TCommonCustomForm *form = Root())
        form->SetModalResult(FModalResult);
}

void TButton::KeyDown(Word &key, WideChar &keyChar, TShiftState shift)
{
    TPresentedTextControl::KeyDown(key, keyChar, shift);
    if (key != vkReturn || shift.Contains(ssCtrl) || shift.Contains(ssAlt))
        return;
    key = 0;
    keyChar = 0;
    Click();
}

void TButton::UpdatePresentation()
{
    TPresentedTextControl::UpdatePresentation();
    // The cast gives null for a presentation that is not a Qt button, and the mirroring is then
    // skipped.
    if (auto *button = qobject_cast<QAbstractButton *>(Presentation())) {
        button->setText(Text());
        MirrorFont(button, *TextSettings());
        // The button's own list wins. Only without one does a linked action's list supply the
        // pictures, and with neither the pointer is null.
        TCustomImageList *images = FImages || !Action() ? FImages : Action()->Images();
        button->setIcon(PictureIcon(images, FImageIndex));
    }
}

void TButton::ActionChange(const TAction &action, const TActionState *previous)
{
    TPresentedTextControl::ActionChange(action, previous);
    if (Follows(Text(), &TActionState::Text, previous))
        SetText(action.Text());
    // Set directly rather than through SetImageIndex, as the update below runs in any case and
    // would otherwise be done twice.
    if (Follows(FImageIndex, &TActionState::ImageIndex, previous))
        FImageIndex = action.ImageIndex();
    // The action's list may have brought other pictures.
    if (HasPresentation())
        UpdatePresentation();
}
