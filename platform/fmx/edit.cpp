/*
 * Keeps the text of a one-line input in step with a QLineEdit. Text set by code goes out through
 * UpdatePresentation and raises both events at once; text typed by the user comes in through
 * Typed, which raises OnChangeTracking and leaves OnChange to EditingFinished. FTypedSinceChange
 * tells EditingFinished whether a typed change is still to be reported.
 */
#include <QLineEdit>

#include <algorithm>

#include "platform/fmx/edit.h"
#include "platform/fmx/presentation.h"

static const bool registered = RegisterPresentation("Edit-style", [] { return new QLineEdit; });

FMX_REGISTER_CLASS(TCustomEdit, TStyledControl, [](TPublisher<TCustomEdit> &p) {
    p.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength);
    p.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
    p.Property("Text", &TCustomEdit::Text, &TCustomEdit::SetText);
    p.Event("OnChange", &TCustomEdit::OnChange);
    p.Event("OnChangeTracking", &TCustomEdit::OnChangeTracking);
});

FMX_REGISTER_CLASS(TEdit, TCustomEdit);

TCustomEdit::TCustomEdit(TComponent *owner)
    : TStyledControl(owner)
{
    Size()->SetSize({100, 22});
    SetCanFocus(true);
}

void TCustomEdit::SetText(const String &text)
{
    if (text == FText)
        return;
    FText = text;
    // OnChange below covers this change, so a later editingFinished must not report it again.
    FTypedSinceChange = false;
    if (HasPresentation())
        UpdatePresentation();
    if (IsLoading() || IsDestroying())
        return;
    OnChangeTracking(this);
    OnChange(this);
}

void TCustomEdit::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    if (HasPresentation())
        UpdatePresentation();
}

void TCustomEdit::SetMaxLength(int length)
{
    FMaxLength = std::max(length, 0);
    if (HasPresentation())
        UpdatePresentation();
}

QLineEdit *TCustomEdit::Editor()
{
    return qobject_cast<QLineEdit *>(Presentation());
}

void TCustomEdit::PresentationCreated()
{
    TStyledControl::PresentationCreated();
    QLineEdit *editor = Editor();
    if (!editor)
        return;
    // textEdited fires for the user's edits and not for setText, so UpdatePresentation does not
    // come back into Typed.
    QObject::connect(editor, &QLineEdit::textEdited, editor,
                     [this](const QString &text) { GuardEvent([&] { Typed(text); }); });
    QObject::connect(editor, &QLineEdit::editingFinished, editor,
                     [this] { GuardEvent([this] { EditingFinished(); }); });
}

void TCustomEdit::UpdatePresentation()
{
    TStyledControl::UpdatePresentation();
    QLineEdit *editor = Editor();
    if (!editor)
        return;
    // setText moves the cursor to the end and drops the undo history, so an equal text is left
    // alone.
    if (editor->text() != FText)
        editor->setText(FText);
    editor->setReadOnly(FReadOnly);
    editor->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
}

void TCustomEdit::Typed(const String &text)
{
    FText = text;
    FTypedSinceChange = true;
    OnChangeTracking(this);
}

void TCustomEdit::EditingFinished()
{
    if (!FTypedSinceChange)
        return;
    // Cleared before the call, as a handler that moves the focus can bring editingFinished again.
    FTypedSinceChange = false;
    OnChange(this);
}
