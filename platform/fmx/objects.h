#pragma once
// Shapes and plain text.
#include <memory>

#include "platform/fmx/graphics.h"
#include "platform/fmx/stdctrls.h"

// A figure with a fill and an outline; changes to either repaint it.
class TShape : public TControl {
    FMX_CLASS(TShape)

public:
    explicit TShape(TComponent *owner);

    TBrush *Fill() const { return FFill.get(); }
    TStrokeBrush *Stroke() const { return FStroke.get(); }

private:
    std::unique_ptr<TBrush> FFill;
    std::unique_ptr<TStrokeBrush> FStroke;
};

class TRectangle : public TShape {
    FMX_CLASS(TRectangle)

public:
    // 50 x 50, filled light grey, outlined black.
    explicit TRectangle(TComponent *owner);

protected:
    QWidget *CreatePresentationWidget() override;
};

// A text drawn as it is, "&" included; centred and wrapped by default.
class TText : public TPresentedTextControl {
    FMX_CLASS(TText)

public:
    // 50 x 50.
    explicit TText(TComponent *owner);

protected:
    void UpdatePresentation() override;
};
