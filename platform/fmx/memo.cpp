/*
 * Keeps a memo's text as a vector of lines and mirrors it with a QPlainTextEdit in both
 * directions. Edits by code go through TMemoLines into FLines and on to LinesChanged, which writes
 * the editor and raises the events; typing comes back through Typed, which rebuilds FLines from
 * the editor. FMirroring marks writes made by code so that they are not taken for typing, and
 * FTypedSinceChange holds back the OnChange for typed text until DoExit.
 */
#include <QPlainTextEdit>

#include "platform/fmx/memo.h"
#include "platform/fmx/presentation.h"

static const bool registered = RegisterPresentation("Memo-style", [] { return new QPlainTextEdit; });

FMX_REGISTER_CLASS(TMemo, TStyledControl, [](TPublisher<TMemo> &p) {
    p.Property("Lines", &TMemo::Lines);
    p.Property("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly);
    p.Property("ShowScrollBars", &TMemo::ShowScrollBars, &TMemo::SetShowScrollBars);
    p.Property("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap);
    p.Event("OnChange", &TMemo::OnChange);
    p.Event("OnChangeTracking", &TMemo::OnChangeTracking);
});

int32 TMemoLines::Count() const
{
    return int32(FMemo.FLines.size());
}

// The limit is inclusive: access to a line passes Count() - 1, insertion passes Count(). With no
// lines the former is -1, so every index raises.
void TMemoLines::CheckIndex(int32 index, int32 limit) const
{
    if (index < 0 || index > limit)
        throw EStringListError(QString("List index out of bounds (%1)").arg(index));
}

String TMemoLines::Strings(int32 index) const
{
    CheckIndex(index, Count() - 1);
    return FMemo.FLines[size_t(index)];
}

void TMemoLines::SetStrings(int32 index, const String &text)
{
    CheckIndex(index, Count() - 1);
    FMemo.FLines[size_t(index)] = text;
    FMemo.LinesChanged(false);
}

void TMemoLines::Insert(int32 index, const String &text)
{
    CheckIndex(index, Count());
    // Taken before the insertion, which raises Count(): with 3 lines, index 3 is the end now but
    // would not equal the new count of 4.
    const bool atEnd = index == Count();
    FMemo.FLines.insert(FMemo.FLines.begin() + index, text);
    FMemo.LinesChanged(atEnd);
}

void TMemoLines::Delete(int32 index)
{
    CheckIndex(index, Count() - 1);
    FMemo.FLines.erase(FMemo.FLines.begin() + index);
    FMemo.LinesChanged(false);
}

void TMemoLines::Clear()
{
    if (FMemo.FLines.empty())
        return;
    FMemo.FLines.clear();
    FMemo.LinesChanged(false);
}

TMemo::TMemo(TComponent *owner)
    : TStyledControl(owner), FLinesObject(std::make_unique<TMemoLines>(*this))
{
    Size()->SetSize({100, 100});
    SetCanFocus(true);
}

TMemo::~TMemo() = default;

void TMemo::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    if (HasPresentation())
        UpdatePresentation();
}

void TMemo::SetWordWrap(bool wrap)
{
    FWordWrap = wrap;
    if (HasPresentation())
        UpdatePresentation();
}

void TMemo::SetShowScrollBars(bool show)
{
    FShowScrollBars = show;
    if (HasPresentation())
        UpdatePresentation();
}

void TMemo::LinesChanged(bool appended)
{
    // This change raises OnChange itself, so typing from before it must not raise another on exit.
    FTypedSinceChange = false;
    if (auto *editor = HasPresentation() ? qobject_cast<QPlainTextEdit *>(Presentation()) : nullptr) {
        // Writing the editor emits textChanged at once; without the flag Typed would rebuild
        // FLines and count the change as typing.
        FMirroring = true;
        if (appended && FLines.size() > 1)
            editor->appendPlainText(FLines.back());
        else
            editor->setPlainText(QStringList(FLines.begin(), FLines.end()).join('\n'));
        FMirroring = false;
    }
    if (IsLoading() || IsDestroying())
        return;
    OnChangeTracking(this);
    OnChange(this);
}

void TMemo::PresentationCreated()
{
    TStyledControl::PresentationCreated();
    if (auto *editor = qobject_cast<QPlainTextEdit *>(Presentation()))
        QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [this] { GuardEvent([this] { Typed(); }); });
}

void TMemo::UpdatePresentation()
{
    TStyledControl::UpdatePresentation();
    auto *editor = qobject_cast<QPlainTextEdit *>(Presentation());
    if (!editor)
        return;
    FMirroring = true;
    const String text = QStringList(FLines.begin(), FLines.end()).join('\n');
    // Setting the text resets the cursor and the undo history, so a mere change of ReadOnly or
    // WordWrap leaves equal text alone.
    if (editor->toPlainText() != text)
        editor->setPlainText(text);
    FMirroring = false;
    editor->setReadOnly(FReadOnly);
    editor->setLineWrapMode(FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const Qt::ScrollBarPolicy scrollBars = FShowScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    editor->setHorizontalScrollBarPolicy(scrollBars);
    editor->setVerticalScrollBarPolicy(scrollBars);
}

void TMemo::Typed()
{
    if (FMirroring)
        return;
    const String text = static_cast<QPlainTextEdit *>(Presentation())->toPlainText();
    FLines.clear();
    // Splitting an empty string would give one empty line; an empty editor means no lines. "a"
    // followed by a line break gives two, the second empty.
    if (!text.isEmpty())
        for (const String &line : text.split('\n'))
            FLines.push_back(line);
    FTypedSinceChange = true;
    OnChangeTracking(this);
}

void TMemo::DoExit()
{
    if (FTypedSinceChange) {
        // Cleared before the event, so that leaving the memo again from within the handler does
        // not repeat it.
        FTypedSinceChange = false;
        OnChange(this);
    }
    TStyledControl::DoExit();
}
