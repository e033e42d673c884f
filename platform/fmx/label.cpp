#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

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

namespace {
// A displayed frame: a label's widget follows its text at most once in this
// many milliseconds.
constexpr int FrameInterval = 16;
} // namespace

// When the widget was last brought up to date, and the pending update.
struct TLabel::TFrameMirror {
    QElapsedTimer SinceMirror;
    QTimer Pending;
};

TLabel::TLabel(TComponent *owner)
    : TPresentedTextControl(owner)
{
    Size()->SetSize({120, 17});
    TextSettings()->SetWordWrap(true);
}

TLabel::~TLabel() = default;

// A label that changes often (a search's progress) would spend the UI thread
// in the widget; a change within a frame of the last mirroring waits for the
// frame's end, and later changes join it.
void TLabel::TextChanged()
{
    AdjustSize();
    if (!HasPresentation())
        return;
    if (!FFrameMirror) {
        FFrameMirror = std::make_unique<TFrameMirror>();
        FFrameMirror->Pending.setSingleShot(true);
        QObject::connect(&FFrameMirror->Pending, &QTimer::timeout, [this] {
            if (HasPresentation())
                UpdatePresentation();
        });
    }
    TFrameMirror &mirror = *FFrameMirror;
    if (mirror.Pending.isActive())
        return;
    const qint64 since = mirror.SinceMirror.isValid() ? mirror.SinceMirror.elapsed() : FrameInterval;
    if (since < FrameInterval)
        mirror.Pending.start(int(FrameInterval - since));
    else
        UpdatePresentation();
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
    if (FFrameMirror) {
        FFrameMirror->Pending.stop();
        FFrameMirror->SinceMirror.restart();
    }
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
