#pragma once
// A picture on a form, drawn to fit the control and keeping its proportions.
#include <memory>

#include "platform/fmx/controls.h"

class TBitmap;

class TImage : public TControl {
    FMX_CLASS(TImage)

public:
    explicit TImage(TComponent *owner);
    ~TImage() override;

    // The image's own bitmap; SetBitmap copies another one into it (Assign).
    TBitmap *Bitmap() const { return FBitmap.get(); }
    void SetBitmap(const TBitmap *bitmap);

protected:
    QWidget *CreatePresentationWidget() override;
    void UpdatePresentation() override;

private:
    std::unique_ptr<TBitmap> FBitmap;
};
