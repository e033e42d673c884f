/*
 * Shows a bitmap in a widget that paints it centred and scaled to fit. The bitmap's OnChange
 * drives the refresh: once a presentation exists it calls UpdatePresentation, which hands the
 * current image to the widget and so schedules a repaint.
 */
#include "platform/fmx/imgctrls.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/fmx/graphics.h"
#include "platform/fmx/presentation.h"

FMX_REGISTER_CLASS(TImage, TControl);

namespace {
// Draws its picture as large as fits, in the middle.
class PictureWidget : public QWidget {
public:
    void SetPicture(const QImage &picture)
    {
        FPicture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (FPicture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A 200 x 100 picture in a 100 x 100 widget becomes 100 x 50, and moveCenter leaves about
        // 25 pixels free above and below it.
        QRect target(QPoint(), FPicture.size().scaled(size(), Qt::KeepAspectRatio));
        target.moveCenter(rect().center());
        painter.drawImage(target, FPicture);
    }

private:
    QImage FPicture;
};
} // namespace

TImage::TImage(TComponent *owner)
    : TControl(owner), FBitmap(std::make_unique<TBitmap>())
{
    FBitmap->OnChange = [this](TObject *) {
        if (HasPresentation())
            UpdatePresentation();
    };
}

TImage::~TImage() = default;

void TImage::SetBitmap(const TBitmap *bitmap)
{
    FBitmap->Assign(bitmap);
}

QWidget *TImage::CreatePresentationWidget()
{
    return new PictureWidget;
}

void TImage::UpdatePresentation()
{
    TControl::UpdatePresentation();
    if (auto *widget = dynamic_cast<PictureWidget *>(Presentation()))
        widget->SetPicture(FBitmap->Image());
}
