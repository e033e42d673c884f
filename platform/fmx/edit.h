#pragma once
// One-line text input.
#include "platform/fmx/controls.h"

class QLineEdit;

class TCustomEdit : public TStyledControl {
    FMX_CLASS(TCustomEdit)

public:
    // 100 x 22, can take the focus.
    explicit TCustomEdit(TComponent *owner);

    const String &Text() const { return FText; }
    // Raises OnChangeTracking and OnChange when the text changes, unless loading.
    void SetText(const String &text);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int length);

    // After every change of the text, typed or set.
    TNotifyEvent OnChangeTracking;
    // When the text was set, or once the user has finished typing (Enter
    // or leaving the edit) a changed text.
    TNotifyEvent OnChange;

protected:
    // The editor of the presentation; a combo edit gives its inner editor.
    virtual QLineEdit *Editor();
    void PresentationCreated() override;
    void UpdatePresentation() override;

private:
    void Typed(const String &text);
    void EditingFinished();

    String FText;
    bool FReadOnly = false;
    int FMaxLength = 0;
    bool FTypedSinceChange = false;
};

class TEdit : public TCustomEdit {
    FMX_CLASS(TEdit)

public:
    using TCustomEdit::TCustomEdit;
};
