/*
 * Registers a styled, background-filled QFrame as the presentation "Panel-style" and gives each
 * new TPanel a starting size of 120 by 100.
 */
#include <QFrame>

#include "platform/fmx/presentation.h"
#include "platform/fmx/stdctrls.h"

static const bool registered = RegisterPresentation("Panel-style", [] {
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    return frame;
});

FMX_REGISTER_CLASS(TPanel, TStyledControl);

TPanel::TPanel(TComponent *owner)
    : TStyledControl(owner)
{
    Size()->SetSize({120, 100});
}
