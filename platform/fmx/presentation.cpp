/*
 * Joins Qt widgets to the controls they present. A factory registered by name makes the widget;
 * TControlPresentation then records the control on it, filters its events and turns them into
 * calls on the control. An event passes through eventFilter and Dispatch to the key, mouse or
 * focus handler, all inside GuardEvent, and the result tells Qt whether the widget still gets it.
 * The free functions convert fonts, colours, text, shift states and pictures between the layer's
 * terms and Qt's.
 */
#include "platform/fmx/presentation.h"

#include <QApplication>
#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "platform/fmx/forms.h"
#include "platform/fmx/imagelist.h"

namespace {
// Static initializers of other .cpp files register here, in no fixed order between files; a static
// inside the function is built by whichever call comes first.
QHash<String, TPresentationFactory> &presentations()
{
    static QHash<String, TPresentationFactory> registry;
    return registry;
}

const char *const objectProperty = "gantrove.object";

struct KeyCode {
    int Qt;
    Word Vk;
};

// Qt reports Shift+Tab as a key of its own, Key_Backtab. It shares vkTab with Key_Tab, and the
// shift state tells the two apart.
constexpr KeyCode keyCodes[] = {
    {Qt::Key_Backspace, vkBack}, {Qt::Key_Tab, vkTab},       {Qt::Key_Backtab, vkTab},    {Qt::Key_Return, vkReturn},
    {Qt::Key_Enter, vkReturn},   {Qt::Key_Shift, vkShift},   {Qt::Key_Control, vkControl}, {Qt::Key_Alt, vkMenu},
    {Qt::Key_Pause, vkPause},    {Qt::Key_CapsLock, vkCapital}, {Qt::Key_Escape, vkEscape}, {Qt::Key_Space, vkSpace},
    {Qt::Key_PageUp, vkPrior},   {Qt::Key_PageDown, vkNext}, {Qt::Key_End, vkEnd},        {Qt::Key_Home, vkHome},
    {Qt::Key_Left, vkLeft},      {Qt::Key_Up, vkUp},         {Qt::Key_Right, vkRight},    {Qt::Key_Down, vkDown},
    {Qt::Key_Insert, vkInsert},  {Qt::Key_Delete, vkDelete},
};

Word virtualKey(int key)
{
    // Letters, digits and F1 to F12 are consecutive on both sides, so an offset is enough: Key_C
    // is Key_A + 2 and gives vkA + 2. Other keys go through the table, and 0 means no virtual key.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return Word(vkA + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return Word(vk0 + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return Word(vkF1 + (key - Qt::Key_F1));
    for (const KeyCode &k : keyCodes)
        if (k.Qt == key)
            return k.Vk;
    return 0;
}

TMouseButton mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

bool isWindowFocusChange(Qt::FocusReason reason)
{
    // An open popup, such as a menu, borrows the focus and gives it back, so it counts like a
    // change of window.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}
} // namespace

bool RegisterPresentation(const String &name, TPresentationFactory factory)
{
    // Names are stored and looked up in lower case, which makes them match without regard to case.
    presentations().insert(name.toLower(), std::move(factory));
    return true;
}

QWidget *NewPresentation(const String &name)
{
    const auto it = presentations().constFind(name.toLower());
    return it == presentations().constEnd() ? nullptr : (*it)();
}

QColor ToQColor(TAlphaColor color)
{
    // fromRgba keeps the alpha byte, which the QColor constructor for a QRgb ignores: 0x80FF0000
    // becomes a half-transparent red.
    return QColor::fromRgba(color);
}

QFont ToQFont(const TFont &font)
{
    QFont result = QApplication::font();
    if (!font.Family().isEmpty())
        result.setFamily(font.Family());
    // Qt takes only pixel sizes above 0, so a size that rounds to 0, such as 0.4, becomes 1.
    result.setPixelSize(std::max(1, qRound(font.Size())));
    result.setBold(font.Style().Contains(fsBold));
    result.setItalic(font.Style().Contains(fsItalic));
    result.setUnderline(font.Style().Contains(fsUnderline));
    result.setStrikeOut(font.Style().Contains(fsStrikeOut));
    return result;
}

Qt::Alignment ToQtAlignment(const TTextSettings &settings)
{
    const auto horizontal = [](TTextAlign a) -> Qt::Alignment {
        return a == TTextAlign::Leading ? Qt::AlignLeft : a == TTextAlign::Trailing ? Qt::AlignRight : Qt::AlignHCenter;
    };
    const auto vertical = [](TTextAlign a) -> Qt::Alignment {
        return a == TTextAlign::Leading ? Qt::AlignTop : a == TTextAlign::Trailing ? Qt::AlignBottom : Qt::AlignVCenter;
    };
    return horizontal(settings.HorzAlign()) | vertical(settings.VertAlign());
}

void MirrorFont(QWidget *widget, const TTextSettings &settings)
{
    widget->setFont(ToQFont(*settings.Font()));
    QPalette palette = widget->palette();
    // Labels, buttons and editors draw their text with different roles, hence all three. The
    // Disabled group keeps its colours, so that a disabled widget still looks disabled.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Active, role, ToQColor(settings.FontColor()));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Inactive, role, ToQColor(settings.FontColor()));
    widget->setPalette(palette);
}

void MirrorTextSettings(QLabel *label, const TTextSettings &settings)
{
    MirrorFont(label, settings);
    label->setAlignment(ToQtAlignment(settings));
    label->setWordWrap(settings.WordWrap());
}

String TextWithoutAccelerator(const String &text)
{
    String shown;
    for (int i = 0; i < text.size(); ++i) {
        // An '&' is skipped and the character after it copied unseen, so "&Save && exit" gives
        // "Save & exit". An '&' at the very end has nothing to mark and is kept.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

TSizeF AutoSizeOf(const String &text, const TTextSettings &settings, const TSizeF &current)
{
    const QFontMetricsF metrics(ToQFont(*settings.Font()));
    if (settings.WordWrap()) {
        // The width limits the lines while the height of 1e6 leaves room for as many as the text
        // needs. An empty text still gets the height of one line, and rounding up keeps the last
        // pixel row: 33.2 becomes 34.
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, current.Width, 1e6), Qt::TextWordWrap, text);
        return {current.Width, Single(std::ceil(std::max(bounds.height(), metrics.height())))};
    }
    return {Single(std::ceil(metrics.horizontalAdvance(text))), Single(std::ceil(metrics.height()))};
}

void GuardEvent(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        Application->HandleException(error);
    }
}

TFmxObject *PresentedObject(const QWidget *widget)
{
    // The cast is right only because SetPresentedObject stores a TFmxObject *. A pointer to a
    // derived class put straight into the property could come back as a wrong address.
    return widget ? static_cast<TFmxObject *>(widget->property(objectProperty).value<void *>()) : nullptr;
}

void SetPresentedObject(QWidget *widget, TFmxObject *object)
{
    widget->setProperty(objectProperty, QVariant::fromValue<void *>(object));
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier)
        shift.Include(ssShift);
    if (modifiers & Qt::AltModifier)
        shift.Include(ssAlt);
    if (modifiers & Qt::ControlModifier)
        shift.Include(ssCtrl);
    if (buttons & Qt::LeftButton)
        shift.Include(ssLeft);
    if (buttons & Qt::RightButton)
        shift.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        shift.Include(ssMiddle);
    return shift;
}

TKeyInput KeyInputOf(const QKeyEvent &event)
{
    TKeyInput input;
    input.Key = virtualKey(event.key());
    input.Shift = ShiftStateOf(event.modifiers());
    // The press of a modifier key holds it and its release lets it go, as
    // the framework reports them; X11 gives the state from before the key.
    const std::pair<int, TShiftStateItem> modifierKeys[] = {
        {Qt::Key_Shift, ssShift}, {Qt::Key_Control, ssCtrl}, {Qt::Key_Alt, ssAlt}};
    for (const auto &[key, item] : modifierKeys)
        if (event.key() == key)
            event.type() == QEvent::KeyPress ? input.Shift.Include(item) : input.Shift.Exclude(item);
    const String text = event.text();
    // Control characters are not typed text: Return brings 13 and Ctrl+C brings 3, and both leave
    // KeyChar at 0. Where Alt with a letter brings no printable text, the letter is made from the
    // key, so Alt+Shift+B gives 'A' + 1, which is 'B'.
    if (!text.isEmpty() && text[0].unicode() >= 32 && text[0].unicode() != 127)
        input.KeyChar = text[0].unicode();
    else if (input.Shift.Contains(ssAlt) && !input.Shift.Contains(ssCtrl) && event.key() >= Qt::Key_A &&
             event.key() <= Qt::Key_Z)
        input.KeyChar = WideChar((input.Shift.Contains(ssShift) ? 'A' : 'a') + (event.key() - Qt::Key_A));
    return input;
}

TControlPresentation::TControlPresentation(TControl &control, QWidget *widget)
    : FControl(control), FWidget(widget)
{
    SetPresentedObject(widget, &control);
    Track(widget);
    // The clicked signal also covers clicks made with the keyboard, which MouseEvent does not see.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        connect(button, &QAbstractButton::clicked, this,
                [this] { GuardEvent([this] { FControl.PresentationClicked(); }); });
}

TControlPresentation::~TControlPresentation()
{
    // The QPointer is null if Qt has already deleted the widget, for instance along with its
    // parent; the delete then does nothing.
    delete FWidget.data();
}

void TControlPresentation::Track(QWidget *inner)
{
    // Otherwise a mouse event that this widget ignores would travel to its parent widget, and the
    // control presented there would receive it too.
    inner->setAttribute(Qt::WA_NoMousePropagation);
    inner->installEventFilter(this);
}

bool TControlPresentation::eventFilter(QObject *watched, QEvent *event)
{
    // A control that is being destroyed gets no more calls. The widget check is what makes the
    // cast below valid.
    if (FControl.IsDestroying() || !watched->isWidgetType())
        return false;
    bool handled = false;
    // If a handler raises an exception, handled stays false and the widget processes the event as
    // usual.
    GuardEvent([&] { handled = Dispatch(static_cast<QWidget *>(watched), event); });
    return handled;
}

bool TControlPresentation::Dispatch(QWidget *widget, QEvent *event)
{
    // Qt hands the input of a disabled widget to its filters too.
    if (dynamic_cast<QInputEvent *>(event) && !FControl.AbsoluteEnabled())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(widget, static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        FocusEvent(event);
        return false;
    case QEvent::Enter:
        FControl.DoMouseEnter();
        return false;
    case QEvent::Leave:
        FControl.DoMouseLeave();
        return false;
    case QEvent::ContextMenu:
        if (TCustomPopupMenu *menu = FControl.PopupMenu()) {
            const QPoint at = static_cast<QContextMenuEvent *>(event)->globalPos();
            menu->Popup(Single(at.x()), Single(at.y()));
            // True keeps the widget from opening a menu of its own, as a line edit would.
            return true;
        }
        return false;
    default:
        return MouseEvent(widget, event);
    }
}

bool TControlPresentation::KeyEvent(QWidget *watched, QKeyEvent *event)
{
    // A key reaches the focused widget first and may travel on to its
    // parents; the control under the focus handles it once.
    if (watched != QApplication::focusWidget())
        return false;
    TKeyInput in = KeyInputOf(*event);
    // A key with neither code nor character has nothing to tell the control and is left to Qt.
    if (in.Key == 0 && in.KeyChar == 0)
        return false;
    const bool press = event->type() == QEvent::KeyPress;
    if (TCommonCustomForm *form = FControl.Root())
        press ? form->DispatchKeyDown(&FControl, in.Key, in.KeyChar, in.Shift)
              : form->DispatchKeyUp(&FControl, in.Key, in.KeyChar, in.Shift);
    else
        press ? FControl.KeyDown(in.Key, in.KeyChar, in.Shift) : FControl.KeyUp(in.Key, in.KeyChar, in.Shift);
    // One of the two was nonzero before the call, so both being 0 now means that a handler has
    // used up the key by clearing them; the widget must not act on it as well.
    return in.Key == 0 && in.KeyChar == 0;
}

bool TControlPresentation::MouseEvent(QWidget *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        bool handled = false;
        // angleDelta counts eighths of a degree, so the usual wheel notch of 15 degrees arrives as
        // 120.
        FControl.MouseWheel(ShiftStateOf(wheel->modifiers(), wheel->buttons()), wheel->angleDelta().y(), handled);
        return handled;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // An inner widget reports positions from its own corner, while the control expects those of
    // FWidget: with an editor placed at (4, 2), a press at (10, 5) becomes (14, 7). mapTo requires
    // FWidget to be the watched widget or one of its ancestors, so Track may only be given such
    // widgets.
    const QPointF at = watched->mapTo(FWidget, mouse->position().toPoint());
    const Single x = Single(at.x());
    const Single y = Single(at.y());
    // On a release buttons() no longer contains the button that went up. Adding button() lets the
    // release of the left button still carry ssLeft.
    TShiftState shift = ShiftStateOf(mouse->modifiers(), mouse->buttons() | mouse->button());
    switch (type) {
    case QEvent::MouseMove:
        FControl.MouseMove(ShiftStateOf(mouse->modifiers(), mouse->buttons()), x, y);
        break;
    case QEvent::MouseButtonPress:
        // Remembers a left press for the release to turn into a click; pressing another button
        // meanwhile cancels it.
        FPressed = mouse->button() == Qt::LeftButton;
        FControl.MouseDown(mouseButton(mouse->button()), shift, x, y);
        break;
    case QEvent::MouseButtonDblClick:
        // Qt sends press, release, double click, release: the double click takes the place of the
        // second press. FPressed is still false from the first release, so the last release makes
        // no second Click.
        FControl.MouseDown(mouseButton(mouse->button()), shift.Include(ssDouble), x, y);
        if (mouse->button() == Qt::LeftButton)
            FControl.DblClick();
        break;
    default: {
        // Dragging out of the widget before letting go gives MouseUp without a click. FPressed is
        // read and cleared before MouseUp, so events that a handler lets in find no old press.
        const bool click = FPressed && mouse->button() == Qt::LeftButton && FWidget->rect().contains(at.toPoint());
        FPressed = false;
        FControl.MouseUp(mouseButton(mouse->button()), shift, x, y);
        // Where PresentationClicks() is true the click is left to the presentation; calling Click
        // here too would report it twice.
        if (click && !FControl.PresentationClicks())
            FControl.Click();
        break;
    }
    }
    // The widget still needs the event for its own work, such as showing a button pressed or
    // placing the text cursor.
    return false;
}

// The window coming back or going away moves no focus between controls;
// Qt's first focus in a newly active window does.
void TControlPresentation::FocusEvent(QEvent *event)
{
    const bool windowChange = isWindowFocusChange(static_cast<QFocusEvent *>(event)->reason());
    TCommonCustomForm *form = FControl.Root();
    if (event->type() == QEvent::FocusOut) {
        if (!windowChange)
            FControl.DoExit();
        return;
    }
    // This control never got DoExit when the window went away, so a DoEnter now would have no
    // counterpart.
    if (windowChange && form && form->Focused() == &FControl)
        return;
    if (form)
        form->SetFocused(&FControl);
    FControl.DoEnter();
}

QIcon PictureIcon(TCustomImageList *images, int index)
{
    // A list being destroyed is no image list any more: its users hear of it
    // from inside its destructor and may still ask it for pictures.
    const bool usable = images && !images->IsDestroying();
    const TBitmap *picture = usable ? images->Bitmap({16, 16}, index) : nullptr;
    return picture ? QIcon(QPixmap::fromImage(picture->Image())) : QIcon();
}
