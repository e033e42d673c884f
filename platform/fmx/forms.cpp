#include "platform/fmx/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <limits>

#include "platform/fmx/formreader.h"
#include "platform/fmx/presentation.h"
#include "platform/fmx/stdctrls.h"

FMX_REGISTER_CLASS(TCommonCustomForm, TFmxObject, [](TPublisher<TCommonCustomForm> &p) {
    p.Property("BorderStyle", &TCommonCustomForm::BorderStyle, &TCommonCustomForm::SetBorderStyle);
    p.Property("Caption", &TCommonCustomForm::Caption, &TCommonCustomForm::SetCaption);
    p.Property("ClientHeight", &TCommonCustomForm::ClientHeight, &TCommonCustomForm::SetClientHeight);
    p.Property("ClientWidth", &TCommonCustomForm::ClientWidth, &TCommonCustomForm::SetClientWidth);
    p.Property("Height", &TCommonCustomForm::Height, &TCommonCustomForm::SetHeight);
    p.Property("Left", &TCommonCustomForm::Left, &TCommonCustomForm::SetLeft);
    // Published without a setter: the form owns the one TBounds object, which is changed in place
    // and reports through its OnChange.
    p.Property("Padding", &TCommonCustomForm::Padding);
    p.Property("Position", &TCommonCustomForm::Position, &TCommonCustomForm::SetPosition);
    p.Property("Top", &TCommonCustomForm::Top, &TCommonCustomForm::SetTop);
    p.Property("Width", &TCommonCustomForm::Width, &TCommonCustomForm::SetWidth);
    p.Event("OnActivate", &TCommonCustomForm::OnActivate);
    p.Event("OnClose", &TCommonCustomForm::OnClose);
    p.Event("OnCreate", &TCommonCustomForm::OnCreate);
    p.Event("OnKeyDown", &TCommonCustomForm::OnKeyDown);
    p.Event("OnKeyUp", &TCommonCustomForm::OnKeyUp);
    p.Event("OnResize", &TCommonCustomForm::OnResize);
});

FMX_REGISTER_CLASS(TForm, TCommonCustomForm);
FMX_REGISTER_CLASS(TApplication, TComponent);

// Built during static initialisation, before any QApplication exists, so its constructor must not
// need one; Initialize makes it later.
TApplication *Application = new TApplication(nullptr);

namespace {
// A static inside a function is built on first use, whatever the order of static initialisation.
// The last entry is the modal form started most recently.
std::vector<TCommonCustomForm *> &modalForms()
{
    static std::vector<TCommonCustomForm *> forms;
    return forms;
}

// Set only while Run has its loop on the stack; Terminate tests it before quitting.
QEventLoop *runLoop = nullptr;
} // namespace

// The form's window and its nested modal loop; it outlives the window so
// that a released form is freed from the event loop even when never shown.
class TFormPresentation : public QObject {
public:
    explicit TFormPresentation(TCommonCustomForm &form) : FForm(form) {}
    ~TFormPresentation() override { delete FWindow.data(); }

    QWidget *Window() const { return FWindow; }
    QWidget *MenuBar() const { return FMenuBar; }
    void SetMenuBar(QWidget *bar) { FMenuBar = bar; }
    void SetWindow(QWidget *window)
    {
        FWindow = window;
        SetPresentedObject(window, &FForm);
        window->installEventFilter(this);
    }
    // The loop lives on the stack, so FLoop must be cleared before returning. ShowModal refuses
    // re-entry, so one pointer per form is enough.
    void RunModalLoop()
    {
        QEventLoop loop;
        FLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        FLoop = nullptr;
    }
    void QuitModalLoop()
    {
        if (FLoop)
            FLoop->quit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != FWindow || FForm.IsDestroying())
            return false;
        if (event->type() == QEvent::Close)
            return WindowClose(event);
        bool handled = false;
        GuardEvent([&] { handled = WindowEvent(event); });
        return handled;
    }

private:
    // The form closes or hides its window itself; Qt never closes it, not
    // even when the form's Close raises.
    bool WindowClose(QEvent *event)
    {
        event->ignore();
        GuardEvent([this] { FForm.Close(); });
        return true;
    }

    bool WindowEvent(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::Resize: {
            const QSize size = static_cast<QResizeEvent *>(event)->size() - QSize(0, FForm.ClientTop());
            if (FMenuBar)
                FMenuBar->setGeometry(0, 0, size.width(), FForm.ClientTop());
            if (size.width() != FForm.FClientWidth || size.height() != FForm.FClientHeight) {
                FForm.FClientWidth = size.width();
                FForm.FClientHeight = size.height();
                FForm.ClientResized();
            }
            return false;
        }
        case QEvent::Move:
            if (FWindow->isVisible()) {
                FForm.FLeft = FWindow->x();
                FForm.FTop = FWindow->y();
            }
            return false;
        case QEvent::WindowActivate:
            FForm.Activate();
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return WindowKey(static_cast<QKeyEvent *>(event));
        default:
            return false;
        }
    }

    // Keys typed while no control has the focus reach the form alone.
    bool WindowKey(QKeyEvent *event)
    {
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus != FWindow)
            return false;
        // The handlers get in.Key and in.KeyChar by reference and consume the key by setting both
        // to zero. Input that is already zero is left to Qt, as it would otherwise look consumed.
        TKeyInput in = KeyInputOf(*event);
        if (in.Key == 0 && in.KeyChar == 0)
            return false;
        if (event->type() == QEvent::KeyPress)
            FForm.DispatchKeyDown(nullptr, in.Key, in.KeyChar, in.Shift);
        else
            FForm.DispatchKeyUp(nullptr, in.Key, in.KeyChar, in.Shift);
        return in.Key == 0 && in.KeyChar == 0;
    }

    TCommonCustomForm &FForm;
    // A QPointer turns null when Qt deletes the widget, so HasPresentation then reports that there
    // is no window.
    QPointer<QWidget> FWindow;
    QPointer<QWidget> FMenuBar;
    QEventLoop *FLoop = nullptr;
};

TCommonCustomForm::TCommonCustomForm(TComponent *owner)
    : TFmxObject(owner), FPadding(std::make_unique<TBounds>()),
      FPresentation(std::make_unique<TFormPresentation>(*this))
{
    FPadding->OnChange = [this](TObject *) { Realign(); };
}

// Destroying comes first because the event filter relies on it while the window is deleted by the
// reset at the end.
TCommonCustomForm::~TCommonCustomForm()
{
    Destroying();
    std::erase(modalForms(), this);
    DetachChildren();
    FPresentation.reset();
}

void TCommonCustomForm::AfterConstruction()
{
    OnCreate(this);
}

void TCommonCustomForm::ReadFormResource()
{
    ReadComponentResource(*this);
}

void TCommonCustomForm::SetCaption(const String &caption)
{
    FCaption = caption;
    if (HasPresentation())
        Presentation()->setWindowTitle(caption);
}

void TCommonCustomForm::SetLeft(int left)
{
    FLeft = left;
    if (HasPresentation())
        Presentation()->move(FLeft, FTop);
}

void TCommonCustomForm::SetTop(int top)
{
    FTop = top;
    if (HasPresentation())
        Presentation()->move(FLeft, FTop);
}

// Negative sizes become 0, and an unchanged size returns early without realigning or raising
// OnResize.
void TCommonCustomForm::SetClientSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FClientWidth && height == FClientHeight)
        return;
    FClientWidth = width;
    FClientHeight = height;
    if (HasPresentation()) {
        // The border goes first: under the Single style the window is still fixed at the old size,
        // and that limit would hold back the resize.
        MirrorBorder();
        Presentation()->resize(FClientWidth, FClientHeight + ClientTop());
    }
    ClientResized();
}

// Reached from SetClientSize and from a user's resize. The layout is renewed, or put off while
// loading, but OnResize stays silent during loading and destruction.
void TCommonCustomForm::ClientResized()
{
    Realign();
    if (!IsLoading() && !IsDestroying())
        Resize();
}

void TCommonCustomForm::SetBorderStyle(TFmxFormBorderStyle style)
{
    FBorderStyle = style;
    if (HasPresentation())
        MirrorBorder();
}

void TCommonCustomForm::MirrorBorder()
{
    QWidget *window = Presentation();
    if (FBorderStyle == TFmxFormBorderStyle::Single)
        window->setFixedSize(FClientWidth, FClientHeight + ClientTop());
    else {
        // setFixedSize sets both the minimum and the maximum, so both must be lifted when the
        // style is no longer Single.
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

// Without a window the bar is only remembered, and Presentation places it later. With one, the
// client size is kept and the window grows: client height 600 and a bar of 24 make 624. The
// controls are mirrored again because the client area now starts lower or higher.
void TCommonCustomForm::SetMenuBar(QWidget *bar)
{
    FPresentation->SetMenuBar(bar);
    if (!HasPresentation())
        return;
    PlaceMenuBar();
    MirrorBorder();
    Presentation()->resize(FClientWidth, FClientHeight + ClientTop());
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto *control = dynamic_cast<TControl *>(Children(i)))
            control->MirrorGeometry();
}

// Window height is the client height plus this value wherever the two are converted; it is 0
// without a bar.
int TCommonCustomForm::ClientTop() const
{
    const QWidget *bar = FPresentation->MenuBar();
    return bar ? bar->sizeHint().height() : 0;
}

void TCommonCustomForm::PlaceMenuBar()
{
    QWidget *bar = FPresentation->MenuBar();
    if (!bar)
        return;
    // setParent hides a widget, hence the show at the end.
    if (bar->parentWidget() != FPresentation->Window())
        bar->setParent(FPresentation->Window());
    bar->setGeometry(0, 0, FClientWidth, ClientTop());
    bar->show();
}

void TCommonCustomForm::SetVisible(bool visible)
{
    FVisible = visible;
    if (!visible) {
        if (HasPresentation())
            Presentation()->hide();
        return;
    }
    QWidget *window = Presentation();
    ApplyPosition();
    QWidget *firstInTabOrder = UpdateTabOrder();
    window->show();
    window->raise();
    window->activateWindow();
    // Qt keeps the order of the chain but may start it elsewhere: the
    // activation focuses the first control in tab order unless another
    // had the focus.
    QWidget *focus = FFocused && FFocused->HasPresentation() ? FFocused->Presentation() : firstInTabOrder;
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

namespace {
// The available area of the screen at a point, or of the primary screen.
QRect availableAreaAt(int left, int top)
{
    EnsureQtApplication();
    const QScreen *screen = QGuiApplication::screenAt(QPoint(left, top));
    return (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
}

// The largest client size whose window, below a menu bar of clientTop,
// fits in the area.
QSize largestClientSize(const QRect &area, int clientTop)
{
    return {area.width(), std::max(area.height() - clientTop, 1)};
}

// A place from start on that leaves room for the extent within length.
int placeWithin(int place, int start, int length, int extent)
{
    return std::clamp(place, start, start + std::max(length - extent, 0));
}
} // namespace

int TCommonCustomForm::LargestClientWidth() const
{
    return largestClientSize(availableAreaAt(FLeft, FTop), ClientTop()).width();
}

int TCommonCustomForm::LargestClientHeight() const
{
    return largestClientSize(availableAreaAt(FLeft, FTop), ClientTop()).height();
}

// The whole window within the available area of its screen, so that it is
// mapped, can be reached, and never takes more memory than the screen.
void TCommonCustomForm::ApplyPosition()
{
    const bool centred = FPosition == TFormPosition::ScreenCenter;
    const QRect area = centred ? QGuiApplication::primaryScreen()->availableGeometry() : availableAreaAt(FLeft, FTop);
    const QSize largest = largestClientSize(area, ClientTop());
    SetClientSize(std::min(FClientWidth, largest.width()), std::min(FClientHeight, largest.height()));
    const int windowHeight = FClientHeight + ClientTop();
    if (centred) {
        FLeft = area.x() + (area.width() - FClientWidth) / 2;
        FTop = area.y() + (area.height() - windowHeight) / 2;
    }
    FLeft = placeWithin(FLeft, area.x(), area.width(), FClientWidth);
    FTop = placeWithin(FTop, area.y(), area.height(), windowHeight);
    Presentation()->move(FLeft, FTop);
}

// OnClose may change the action, which starts as caHide; caNone cancels the close before anything
// else happens.
void TCommonCustomForm::Close()
{
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (FInModalLoop) {
        // Tells ShowModal that OnClose has already been asked, so it leaves without asking again.
        // Hiding is left to EndModal.
        FModalClosed = true;
        FPresentation->QuitModalLoop();
    } else if (action == caMinimize)
        Presentation()->showMinimized();
    else
        Hide();
    if (action == caFree)
        Release();
    if (Application->MainForm() == this)
        Application->Terminate();
}

// Deletion is queued so that methods and handlers of the form still on the stack can return first.
// The presentation is the receiver, so if the form is destroyed earlier the pending call is
// dropped with it.
void TCommonCustomForm::Release()
{
    QMetaObject::invokeMethod(FPresentation.get(), [this] { delete this; }, Qt::QueuedConnection);
}

void TCommonCustomForm::DoClose(TCloseAction &action)
{
    OnClose(this, action);
}

TModalResult TCommonCustomForm::ShowModal()
{
    if (FInModalLoop)
        throw EComponentError("Cannot make a visible window modal");
    FModalResult = mrNone;
    FModalClosed = false;
    FInModalLoop = true;
    modalForms().push_back(this);
    struct EndOfLoop {
        TCommonCustomForm &Form;
        ~EndOfLoop() { Form.EndModal(); }
    } endOfLoop{*this};
    BecomeDialog();
    Show();
    for (;;) {
        FPresentation->RunModalLoop();
        if (FModalClosed)
            break;
        TCloseAction action = caHide;
        DoClose(action);
        if (action != caNone) {
            if (action == caFree)
                Release();
            break;
        }
        FModalResult = mrNone;
    }
    return FModalResult;
}

// A modal form is a dialog of the main window: under a window manager it
// has no task-bar entry of its own, and it asks for a title and a close
// button only, no minimise or maximise button.
void TCommonCustomForm::BecomeDialog()
{
    QWidget *window = Presentation();
    window->setWindowModality(Qt::ApplicationModal);
    const Qt::WindowFlags dialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (window->windowFlags() != dialog)
        window->setWindowFlags(dialog);
    TCommonCustomForm *mainForm = Application->MainForm();
    if (!mainForm || mainForm == this || !mainForm->HasPresentation())
        return;
    window->winId();
    window->windowHandle()->setTransientParent(mainForm->Presentation()->windowHandle());
}

void TCommonCustomForm::EndModal()
{
    FInModalLoop = false;
    std::erase(modalForms(), this);
    if (HasPresentation()) {
        Hide();
        Presentation()->setWindowModality(Qt::NonModal);
    }
}

// Setting mrNone only stores it. Another value ends the running loop, but ShowModal still lets
// OnClose refuse it.
void TCommonCustomForm::SetModalResult(TModalResult result)
{
    FModalResult = result;
    if (FInModalLoop && result != mrNone)
        FPresentation->QuitModalLoop();
}

TCommonCustomForm *TCommonCustomForm::ActiveModalForm()
{
    return modalForms().empty() ? nullptr : modalForms().back();
}

void TCommonCustomForm::SetFocused(TControl *control)
{
    FFocused = control;
}

// Without this, SetVisible would later use a pointer to a control that no longer exists.
void TCommonCustomForm::ControlGone(TControl *control)
{
    if (FFocused == control)
        FFocused = nullptr;
}

// While loading, requests are merged into one flag that Loaded acts on.
void TCommonCustomForm::Realign()
{
    if (IsLoading()) {
        FRealignPending = true;
        return;
    }
    FRealignPending = false;
    const TRectF &p = FPadding->Rect();
    // A client width of 931 with padding 6 on both sides gives 6 to 925. At width 10 the right
    // edge would be 4, so it is raised to 6 and the area is empty, not negative.
    AlignControls({p.Left, p.Top, std::max<Single>(p.Left, Single(FClientWidth) - p.Right),
                   std::max<Single>(p.Top, Single(FClientHeight) - p.Bottom)});
}

void TCommonCustomForm::Loaded()
{
    TFmxObject::Loaded();
    if (FRealignPending)
        Realign();
}

void TCommonCustomForm::ChildrenChanged()
{
    TFmxObject::ChildrenChanged();
    Realign();
}

void TCommonCustomForm::KeyDown(Word &key, WideChar &keyChar, TShiftState shift)
{
    OnKeyDown(this, key, keyChar, shift);
}

void TCommonCustomForm::KeyUp(Word &key, WideChar &keyChar, TShiftState shift)
{
    OnKeyUp(this, key, keyChar, shift);
}

void TCommonCustomForm::DispatchKeyDown(TControl *target, Word &key, WideChar &keyChar, TShiftState shift)
{
    KeyDown(key, keyChar, shift);
    if (target && (key != 0 || keyChar != 0))
        target->KeyDown(key, keyChar, shift);
    if ((key == vkReturn || key == vkEscape) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt))
        PressDialogButton(key, keyChar);
}

namespace {
// The first button of the form, in child order, that can be pressed and
// has the flag.
TButton *findButton(const TFmxObject &parent, bool (TButton::*flag)() const)
{
    for (int i = 0; i < parent.ChildrenCount(); ++i) {
        auto *control = dynamic_cast<TControl *>(parent.Children(i));
        if (!control || !control->Visible() || !control->Enabled())
            continue;
        if (auto *button = dynamic_cast<TButton *>(control); button && (button->*flag)())
            return button;
        if (TButton *inner = findButton(*control, flag))
            return inner;
    }
    return nullptr;
}
} // namespace

// Enter presses the default button, Esc the cancel button.
void TCommonCustomForm::PressDialogButton(Word &key, WideChar &keyChar)
{
    TButton *button = findButton(*this, key == vkReturn ? &TButton::Default : &TButton::Cancel);
    if (!button)
        return;
    key = 0;
    keyChar = 0;
    button->Click();
}

void TCommonCustomForm::DispatchKeyUp(TControl *target, Word &key, WideChar &keyChar, TShiftState shift)
{
    KeyUp(key, keyChar, shift);
    if (target && (key != 0 || keyChar != 0))
        target->KeyUp(key, keyChar, shift);
}

void TCommonCustomForm::Resize()
{
    OnResize(this);
}

void TCommonCustomForm::Activate()
{
    OnActivate(this);
}

// Asking for the handle creates the window if there is none yet.
TWindowHandle TCommonCustomForm::Handle()
{
    return TWindowHandle(Presentation());
}

bool TCommonCustomForm::HasPresentation() const
{
    return FPresentation->Window() != nullptr;
}

QWidget *TCommonCustomForm::Presentation()
{
    if (HasPresentation())
        return FPresentation->Window();
    EnsureQtApplication();
    auto *window = new QWidget;
    FPresentation->SetWindow(window);
    window->setWindowTitle(FCaption);
    window->resize(FClientWidth, FClientHeight + ClientTop());
    window->move(FLeft, FTop);
    MirrorBorder();
    PlaceMenuBar();
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto *control = dynamic_cast<TControl *>(Children(i)); control && !control->HasPresentation())
            control->MakePresentation(window);
    UpdateTabOrder();
    return window;
}

QWidget *TCommonCustomForm::UpdateTabOrder()
{
    if (!HasPresentation())
        return nullptr;
    std::vector<QWidget *> chain;
    std::function<void(const TFmxObject &)> collect = [&](const TFmxObject &parent) {
        std::vector<TControl *> controls;
        for (int i = 0; i < parent.ChildrenCount(); ++i)
            if (auto *c = dynamic_cast<TControl *>(parent.Children(i)))
                controls.push_back(c);
        const auto place = [](const TControl *c) {
            return c->TabOrder() < 0 ? std::numeric_limits<int>::max() : c->TabOrder();
        };
        std::stable_sort(controls.begin(), controls.end(),
                         [&](const TControl *a, const TControl *b) { return place(a) < place(b); });
        for (TControl *c : controls) {
            if (c->HasPresentation() && c->CanFocus() && c->TabStop())
                chain.push_back(c->Presentation());
            collect(*c);
        }
    };
    collect(*this);
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    return chain.empty() ? nullptr : chain.front();
}

TApplication::TApplication(TComponent *owner)
    : TComponent(owner)
{
}

namespace {
// The forms are laid out for a UI font about as narrow as the framework's
// default; Debian's default sans-serif is wider and cuts their texts.
const char *const defaultUiFontFamily = "Liberation Sans";

void UseDefaultUiFont()
{
    static bool done = false;
    if (done || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    done = true;
    QFont font = QApplication::font();
    font.setFamily(defaultUiFontFamily);
    QApplication::setFont(font);
}
} // namespace

namespace {
bool environmentSet(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

// A platform of QT_QPA_PLATFORM ("name:options", several separated by ";").
bool platformAvailable(const QString &platform)
{
    const QString name = platform.section(u':', 0, 0);
    if (name == u"xcb")
        return environmentSet("DISPLAY");
    if (name.startsWith(u"wayland"))
        return environmentSet("WAYLAND_DISPLAY");
    return !name.isEmpty();
}
} // namespace

bool DisplayAvailable()
{
    const QString requested = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (requested.isEmpty())
        return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
    const QStringList platforms = requested.split(u';');
    return std::any_of(platforms.begin(), platforms.end(),
                       [](const QString &platform) { return platformAvailable(platform); });
}

void EnsureQtApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "gantrove";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    UseDefaultUiFont();
}

void TApplication::Initialize()
{
    EnsureQtApplication();
}

void TApplication::Run()
{
    if (!FMainForm || FTerminated)
        return;
    FMainForm->Show();
    QEventLoop loop;
    runLoop = &loop;
    // Show may run handlers that call Terminate; quitting a loop that has not started has no
    // effect, so the flag is tested again.
    if (!FTerminated)
        loop.exec();
    runLoop = nullptr;
}

void TApplication::Terminate()
{
    FTerminated = true;
    if (runLoop)
        runLoop->quit();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TApplication::HandleException(const std::exception &error)
{
    const auto *known = dynamic_cast<const Exception *>(&error);
    const Exception converted(known ? String() : String::fromLocal8Bit(error.what()));
    // A known Exception is passed on by reference, so a handler sees the original object with its
    // own class; others are reduced to their what() text.
    const Exception &shown = known ? *known : converted;
    if (OnException)
        OnException(this, shown);
    else
        ShowException(shown);
}

void TApplication::ShowException(const Exception &error)
{
    EnsureQtApplication();
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(), error.Message());
}

// Clears the main form pointer when that form goes away, so Run and Close do not use a dead form.
void TApplication::Notification(TComponent *component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FMainForm)
        FMainForm = nullptr;
}
