#pragma once
// The Qt side of the controls, for the layer's own .cpp files only (public
// headers never include it). A control class registers the Qt widgets that
// can present it by name, from a static initializer in its .cpp:
//
//   static const bool registered = RegisterPresentation("Edit-style", [] { return new QLineEdit; });
//
// and TControlPresentation carries the input of a widget back to the control.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/fmx/controls.h"
#include "platform/fmx/graphics.h"

class QFont;
class QIcon;
class QKeyEvent;
class QLabel;
class TCustomImageList;

// Makes the Qt application on first need, so that a window or a message box
// can be shown before TApplication::Initialize; later calls do nothing.
void EnsureQtApplication();
// A new Qt object of class T, made once the Qt application exists.
template <class T>
std::unique_ptr<T> NewQtObject()
{
    EnsureQtApplication();
    return std::make_unique<T>();
}

using TPresentationFactory = std::function<QWidget *()>;

// Returns true so that it can initialise a static; a name is registered once.
bool RegisterPresentation(const String &name, TPresentationFactory factory);
// A new widget of the presentation of that name, or null when there is none.
QWidget *NewPresentation(const String &name);

// Runs a handler on behalf of Qt: an exception it raises goes to
// Application->HandleException and never into Qt's event loop. Every signal
// connection and event filter that reaches the layer's events goes through it.
void GuardEvent(const std::function<void()> &handler);

// The layer object a widget shows, or null.
TFmxObject *PresentedObject(const QWidget *widget);
void SetPresentedObject(QWidget *widget, TFmxObject *object);

// Key events in the layer's terms: virtual key code (0 for keys without
// one), the character typed (0 for none) and the shift state.
struct TKeyInput {
    Word Key = 0;
    WideChar KeyChar = 0;
    TShiftState Shift;
};
TKeyInput KeyInputOf(const QKeyEvent &event);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});

// Text as the controls show it.
QColor ToQColor(TAlphaColor color);
QFont ToQFont(const TFont &font);
Qt::Alignment ToQtAlignment(const TTextSettings &settings);
// Font, colour, alignment and wrapping of a label.
void MirrorTextSettings(QLabel *label, const TTextSettings &settings);
// Font and colour of a widget that draws its own text (a button).
void MirrorFont(QWidget *widget, const TTextSettings &settings);
// The text a text with accelerators shows: "&&" is "&", another "&" marks
// the next character as the accelerator and is not shown.
String TextWithoutAccelerator(const String &text);
// The size a text needs in settings' font; with word wrap the width stays
// and the height follows, else both fit the text on one line.
TSizeF AutoSizeOf(const String &text, const TTextSettings &settings, const TSizeF &current);

// Picture index of images as the 16 x 16 icon of a menu item or button;
// an empty icon without images or without that picture.
QIcon PictureIcon(TCustomImageList *images, int index);

// Owns a control's widget and feeds its input to the control's virtual
// operations. Key events go through the control's form first.
class TControlPresentation : public QObject {
public:
    TControlPresentation(TControl &control, QWidget *widget);
    ~TControlPresentation() override;

    QWidget *Widget() const { return FWidget; }
    // Input of an inner widget (the editor of a spin box) reaches the control too.
    void Track(QWidget *inner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Dispatch(QWidget *widget, QEvent *event);
    bool KeyEvent(QWidget *watched, QKeyEvent *event);
    bool MouseEvent(QWidget *watched, QEvent *event);
    void FocusEvent(QEvent *event);

    TControl &FControl;
    QPointer<QWidget> FWidget;
    bool FPressed = false;
};
