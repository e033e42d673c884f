/*
 * Registers the indicator and the widget that draws it. Show, hide and enable events all end in
 * UpdateTimer, which starts or stops the timer; each tick advances FStep and requests a repaint,
 * and paintEvent works out the whole ring from FStep.
 */
#include "platform/fmx/aniindicator.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <numbers>

#include "platform/fmx/presentation.h"

FMX_REGISTER_CLASS(TAniIndicator, TStyledControl);

namespace {
constexpr int DotCount = 12;
constexpr int StepMilliseconds = 80;

// Draws the dots with the brightest one moving round a step at a time; the
// timer runs only while the widget is enabled and visible.
class SpinnerWidget : public QWidget {
public:
    SpinnerWidget()
    {
        FTimer.setInterval(StepMilliseconds);
        // The timer is both a member and a child. As a member it is destroyed before the QWidget
        // base deletes its children, so it has left the child list by then.
        FTimer.setParent(this);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] {
            // Wraps from 11 to 0; twelve steps of 80 ms make a full turn in 960 ms.
            FStep = (FStep + 1) % DotCount;
            update();
        });
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        UpdateTimer();
    }
    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        UpdateTimer();
    }
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            UpdateTimer();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal side = std::min(width(), height());
        const qreal dot = side / 8;
        // dot serves as the ellipse's radius, so the ring is drawn in by that much to stay inside
        // the widget: a side of 50 gives 6.25 and 18.75, together 25.
        const qreal radius = side / 2 - dot;
        painter.translate(width() / 2.0, height() / 2.0);
        QColor colour = palette().color(isEnabled() ? QPalette::WindowText : QPalette::Mid);
        for (int i = 0; i < DotCount; ++i) {
            // The dot of the current step is solid; the ones behind it fade.
            const int behind = (FStep - i + DotCount) % DotCount;
            // Alpha runs from 1.0 at the current dot to 0.2 at the last. With FStep 2, dot 3 is (2
            // - 3 + 12) % 12 = 11 behind and gets 0.2.
            colour.setAlphaF(float(1.0 - 0.8 * behind / (DotCount - 1)));
            painter.setBrush(colour);
            const qreal angle = 2 * std::numbers::pi * i / DotCount;
            // Negating the cosine puts dot 0 at the top, and the dots run clockwise: dot 3 lies at
            // the right.
            painter.drawEllipse(QPointF(radius * std::sin(angle), -radius * std::cos(angle)), dot, dot);
        }
    }

private:
    void UpdateTimer()
    {
        if (isEnabled() && isVisible())
            FTimer.start();
        else
            FTimer.stop();
    }

    QTimer FTimer;
    int FStep = 0;
};

const bool registered = RegisterPresentation("AniIndicator-style", [] { return new SpinnerWidget; });
} // namespace

TAniIndicator::TAniIndicator(TComponent *owner)
    : TStyledControl(owner)
{
    SetBounds(0, 0, 50, 50);
}
