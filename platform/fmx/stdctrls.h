#pragma once
// The standard controls: labels, buttons, check boxes, panels and group
// boxes. Text may carry an accelerator: "&Ok" shows "Ok" and Alt+O acts.
#include <memory>
#include <utility>

#include "platform/fmx/controls.h"
#include "platform/fmx/graphics.h"

class TCustomImageList;

// A styled control that shows a text in its text settings.
class TPresentedTextControl : public TStyledControl {
    FMX_CLASS(TPresentedTextControl)

public:
    explicit TPresentedTextControl(TComponent *owner);

    const String &Text() const { return FText; }
    void SetText(String text) { ExchangeText(std::move(text)); }
    // Sets the text and answers the one it replaced (the one given, when it
    // is the same), for the caller to free.
    String ExchangeText(String text);
    TTextSettings *TextSettings() const { return FTextSettings.get(); }
    // With AutoSize the control takes the size its shown text needs (see
    // AutoSizeOf); the classes that offer it publish it.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);

protected:
    // After the text or its settings changed; the default sizes and
    // mirrors the control.
    virtual void TextChanged();
    // The text as it shows; the default is Text.
    virtual String ShownText() const { return FText; }
    void Resize() override;
    // Gives the control the size its shown text needs, with AutoSize.
    void AdjustSize();

private:
    String FText;
    std::unique_ptr<TTextSettings> FTextSettings;
    bool FAutoSize = false;
};

class TLabel : public TPresentedTextControl {
    FMX_CLASS(TLabel)

public:
    // 120 x 17, word wrap on, no auto size.
    explicit TLabel(TComponent *owner);
    ~TLabel() override;

    bool WordWrap() const { return TextSettings()->WordWrap(); }
    void SetWordWrap(bool wrap) { TextSettings()->SetWordWrap(wrap); }
    // The control the label's accelerator focuses.
    TControl *FocusControl() const { return FFocusControl; }
    void SetFocusControl(TControl *control);

protected:
    String ShownText() const override;
    // The size follows at once; the widget at most once per frame.
    void TextChanged() override;
    void UpdatePresentation() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    struct TFrameMirror;

    TControl *FFocusControl = nullptr;
    std::unique_ptr<TFrameMirror> FFrameMirror;
};

// A button shows picture ImageIndex of its Images, or of its action's list
// when it has no Images of its own. Linked to an action it also shows the
// action's text and picture.
class TButton : public TPresentedTextControl {
    FMX_CLASS(TButton)

public:
    // 80 x 22, can take the focus.
    explicit TButton(TComponent *owner);

    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *images);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);

    // Set: a click closes the button's modal form with this result.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    // Enter in its form presses the default button unless the focus is on
    // another button; Esc presses the cancel button.
    bool Default() const { return FDefault; }
    void SetDefault(bool value) { FDefault = value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    // Raises OnClick (or executes the action), then hands ModalResult to the form.
    void Click() override;
    // Enter presses a focused button.
    void KeyDown(Word &key, WideChar &keyChar, TShiftState shift) override;

protected:
    void UpdatePresentation() override;
    void ActionChange(const TAction &action, const TActionState *previous) override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    TModalResult FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
    TCustomImageList *FImages = nullptr;
    int FImageIndex = -1;
};

class TCheckBox : public TPresentedTextControl {
    FMX_CLASS(TCheckBox)

public:
    // 120 x 19, can take the focus.
    explicit TCheckBox(TComponent *owner);

    bool IsChecked() const { return FIsChecked; }
    // Raises OnChange on every change, unless loading.
    void SetIsChecked(bool checked);

    TNotifyEvent OnChange;

protected:
    void UpdatePresentation() override;
    // A click of the user: the new IsChecked (OnChange), then OnClick.
    void PresentationClicked() override;

private:
    bool FIsChecked = false;
};

class TPanel : public TStyledControl {
    FMX_CLASS(TPanel)

public:
    // 120 x 100.
    explicit TPanel(TComponent *owner);
};

// A frame with its Text as the title.
class TGroupBox : public TPresentedTextControl {
    FMX_CLASS(TGroupBox)

public:
    // 120 x 100.
    explicit TGroupBox(TComponent *owner);

protected:
    void UpdatePresentation() override;
};
