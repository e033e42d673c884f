/*
 * Shows a status bar as a Qt panel with a size grip in its corner. The presentation registry makes
 * the widget, and UpdatePresentation copies ShowSizeGrip into it. The setter stores the value
 * first and updates the widget only when there is one.
 */
#include "platform/fmx/statusbar.h"

#include <QPainter>
#include <QSizeGrip>
#include <QStyleOption>
#include <QWidget>

#include "platform/fmx/presentation.h"

FMX_REGISTER_CLASS(TStatusBar, TStyledControl, [](TPublisher<TStatusBar> &p) {
    p.Property("ShowSizeGrip", &TStatusBar::ShowSizeGrip, &TStatusBar::SetShowSizeGrip);
});

namespace {
// A status bar panel of any height, the size grip in its bottom right corner.
class StatusStrip : public QWidget {
public:
    StatusStrip() : FGrip(new QSizeGrip(this)) {}

    void ShowGrip(bool show) { FGrip->setVisible(show); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Bounding the grip by the strip keeps its corner position from going negative: with a
        // hint 13 high in a strip 10 high, the grip becomes 10 high at y 0.
        const QSize grip = FGrip->sizeHint().boundedTo(size());
        FGrip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    }

private:
    QSizeGrip *FGrip;
};

const bool registered = RegisterPresentation("StatusBar-style", [] { return new StatusStrip; });
} // namespace

TStatusBar::TStatusBar(TComponent *owner)
    : TStyledControl(owner)
{
    SetHeight(22);
    SetAlign(TAlignLayout::Bottom);
}

void TStatusBar::SetShowSizeGrip(bool show)
{
    FShowSizeGrip = show;
    if (HasPresentation())
        UpdatePresentation();
}

void TStatusBar::UpdatePresentation()
{
    TStyledControl::UpdatePresentation();
    // The cast gives null for a presentation of another class, which is then left as it is.
    if (auto *strip = dynamic_cast<StatusStrip *>(Presentation()))
        strip->ShowGrip(FShowSizeGrip);
}
