/*
 * GoogleTest cases drive forms and the global Application through their public calls, then compare
 * the results with the QWidget that Presentation() returns. ShowModal() and Run() block in an
 * event loop, so a test queues the action that ends the loop with later() before it makes the
 * call. The fixture supplies a fresh form and a log that event handlers write to. Application
 * outlives the single test, so tests that give it a main form or an OnException handler take that
 * away again, and other tests rely on finding none.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/fmx/forms.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
// Runs action from the event loop of whichever modal form is running then.
void later(std::function<void()> action)
{
    // A zero timer fires once control is back in an event loop, so the action must be queued
    // before the call that blocks. With qApp as context it runs in the application's thread.
    QTimer::singleShot(0, qApp, std::move(action));
}

// GoogleTest builds a new fixture for each test. The form has no owner, so the unique_ptr alone
// frees it.
struct FormFixture : ::testing::Test {
    std::unique_ptr<TForm> form{TForm::CreateNew(nullptr)};
    std::vector<String> log;
};

TEST_F(FormFixture, EmptyFormMirrorsCaptionAndBounds)
{
    form->SetCaption("Demo uninstaller");
    form->SetClientWidth(366);
    form->SetClientHeight(132);
    form->SetLeft(30);
    form->SetTop(40);
    EXPECT_EQ(form->ComponentCount(), 0);
    EXPECT_EQ(form->Width(), 366);
    EXPECT_EQ(form->Height(), 132);
    QWidget *window = form->Presentation();
    EXPECT_EQ(window->windowTitle(), "Demo uninstaller");
    EXPECT_EQ(window->size(), QSize(366, 132));
    // Width and ClientWidth are the same measure here: no frame is added, so 400 set through one
    // reads as 400 through the other and in the widget.
    form->SetWidth(400);
    EXPECT_EQ(window->width(), 400);
    EXPECT_EQ(form->ClientWidth(), 400);
    form->Show();
    EXPECT_EQ(window->pos(), QPoint(30, 40));
    EXPECT_EQ(form->Handle().Native(), window);
}

TEST_F(FormFixture, ScreenCenterCentresOnEveryShow)
{
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    form->SetPosition(TFormPosition::ScreenCenter);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The division drops a remainder. On an area 800 wide starting at x 0, a form 200 wide goes to
    // (800 - 200) / 2 = 300.
    const QPoint centred(screen.x() + (screen.width() - 200) / 2, screen.y() + (screen.height() - 100) / 2);
    form->Show();
    EXPECT_EQ(QPoint(form->Left(), form->Top()), centred);
    EXPECT_EQ(form->Presentation()->pos(), centred);
    form->Hide();
    // Moving the hidden form away shows that the second Show() computes the centre anew instead of
    // keeping the last position.
    form->SetLeft(0);
    form->Show();
    EXPECT_EQ(form->Left(), centred.x());
}

TEST_F(FormFixture, SingleBorderFixesTheSizeAndSizeableFollowsTheWindow)
{
    // The form owns the control, so the test doesn't delete it. Its Client alignment must carry
    // the new form width on to it.
    auto *client = new TControl(form.get());
    client->SetParent(form.get());
    client->SetAlign(TAlignLayout::Client);
    // The log has to hold exactly two entries at the end. Changing the border style or showing the
    // form adds none, and the drag that changes width and height together counts as one resize.
    form->OnResize = [&](TObject *) { log.push_back(QString("resize %1").arg(form->ClientWidth())); };
    form->SetBorderStyle(TFmxFormBorderStyle::Single);
    form->SetClientWidth(300);
    QWidget *window = form->Presentation();
    // Equal minimum and maximum sizes are how a Qt window is kept from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    form->SetBorderStyle(TFmxFormBorderStyle::Sizeable);
    form->Show();
    window->resize(500, 250); // as the user drags the frame
    QApplication::processEvents();
    EXPECT_EQ(form->ClientWidth(), 500);
    EXPECT_EQ(form->ClientHeight(), 250);
    EXPECT_EQ(client->Width(), 500);
    EXPECT_EQ(log, (std::vector<String>{"resize 300", "resize 500"}));
}

TEST_F(FormFixture, ShowModalReturnsTheModalResultSet)
{
    form->OnClose = [&](TObject *, TCloseAction &action) {
        // The handler gets the action already set to its default for this close, and the log
        // records that as a number.
        log.push_back(QString("close %1").arg(int(action)));
    };
    // This runs inside ShowModal(), the one time when ActiveModalForm() is this form. Setting the
    // modal result is what lets the blocked call return.
    later([&] {
        EXPECT_EQ(TCommonCustomForm::ActiveModalForm(), form.get());
        EXPECT_TRUE(form->Presentation()->isVisible());
        form->SetModalResult(mrYes);
    });
    EXPECT_EQ(form->ShowModal(), mrYes);
    EXPECT_FALSE(form->Presentation()->isVisible());
    EXPECT_EQ(TCommonCustomForm::ActiveModalForm(), nullptr);
    EXPECT_EQ(log, std::vector<String>{"close 1"});
}

TEST_F(FormFixture, CloseBoxEndsShowModalWithNone)
{
    form->OnClose = [&](TObject *, TCloseAction &) { log.push_back("close"); };
    // Closing the widget takes the path of the window's close box. No modal result has been chosen
    // by then, so ShowModal() reports mrNone.
    later([&] { form->Presentation()->close(); });
    EXPECT_EQ(form->ShowModal(), mrNone);
    EXPECT_EQ(log, std::vector<String>{"close"});
    // The same form shows modally again.
    later([&] { form->SetModalResult(mrOk); });
    // A new result here shows that nothing of the first run, neither its mrNone nor its closed
    // window, ends the second loop early.
    EXPECT_EQ(form->ShowModal(), mrOk);
}

TEST_F(FormFixture, CloseActionNoneKeepsTheModalFormOpen)
{
    // The post-decrement refuses one close: the first call sees 1 and sets caNone, the second sees
    // 0 and lets the form close.
    int refusals = 1;
    form->OnClose = [&](TObject *, TCloseAction &action) {
        if (refusals-- > 0)
            action = caNone;
    };
    later([&] {
        form->SetModalResult(mrOk); // refused: the loop goes on with mrNone
        // Queued from within the first action, this one runs on a later turn of the loop, after
        // the refused close has put the result back to mrNone.
        later([&] {
            EXPECT_EQ(form->ModalResult(), mrNone);
            form->SetModalResult(mrCancel);
        });
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST_F(FormFixture, ModalFormsNest)
{
    std::unique_ptr<TForm> inner(TForm::CreateNew(nullptr));
    TModalResult innerResult = -1;
    // The outer action runs in the loop of the outer form and blocks there in inner->ShowModal().
    // The inner action must therefore be queued first, or nothing would end the inner loop.
    later([&] {
        later([&] {
            EXPECT_EQ(TCommonCustomForm::ActiveModalForm(), inner.get());
            inner->SetModalResult(mrNo);
        });
        innerResult = inner->ShowModal();
        // When the inner loop ends, the outer form becomes the active modal form again, so the
        // active forms behave like a stack.
        EXPECT_EQ(TCommonCustomForm::ActiveModalForm(), form.get());
        form->SetModalResult(mrYes);
    });
    EXPECT_EQ(form->ShowModal(), mrYes);
    EXPECT_EQ(innerResult, mrNo);
}

TEST_F(FormFixture, ActivationRaisesOnActivate)
{
    form->OnActivate = [&](TObject *sender) { log.push_back(sender == form.get() ? "activate" : "?"); };
    form->Show();
    // Activation comes from the window system through events, so the log can be read only after
    // this wait has processed them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    EXPECT_EQ(log, std::vector<String>{"activate"});
}

TEST(TForm, CloseWithFreeReleasesTheFormLater)
{
    TComponent owner(nullptr);
    TForm *form = TForm::CreateNew(&owner);
    // caFree asks for the form to be released, but the release waits for the event loop. Until
    // then the form stays usable, which is why its Presentation() can be read after Close() and
    // the owner still counts 1.
    form->OnClose = [](TObject *, TCloseAction &action) { action = caFree; };
    form->Show();
    form->Close();
    EXPECT_FALSE(form->Presentation()->isVisible());
    EXPECT_EQ(owner.ComponentCount(), 1);
    // After this call the form pointer dangles; from here on the test asks the owner alone.
    QApplication::processEvents();
    EXPECT_EQ(owner.ComponentCount(), 0);
}

// Captures the value of Global at the moment OnCreate runs. The handler is attached in the
// constructor, so it is in place before CreateForm() raises the event.
class TCreatedForm : public TForm {
    FMX_CLASS(TCreatedForm)

public:
    explicit TCreatedForm(TComponent *owner) : TForm(owner)
    {
        OnCreate = [this](TObject *) { SeenByOnCreate = Global; };
    }
    static inline TCreatedForm *Global = nullptr;
    TCreatedForm *SeenByOnCreate = nullptr;
};
FMX_REGISTER_CLASS(TCreatedForm, TForm);

TEST(TApplication, CreateFormStoresTheReferenceBeforeOnCreateAndMakesTheMainForm)
{
    // CreateForm() takes the pointer by reference and derives the class from its type. It must
    // fill the pointer before OnCreate runs, otherwise SeenByOnCreate would still be null.
    Application->CreateForm(TCreatedForm::Global);
    TCreatedForm *form = TCreatedForm::Global;
    EXPECT_EQ(form->SeenByOnCreate, form);
    EXPECT_EQ(form->Owner(), Application);
    EXPECT_EQ(Application->MainForm(), form);
    // Deleting the main form by hand also makes Application forget it, and the following tests
    // depend on that.
    delete form;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(TApplication, OnCreateErrorFreesTheFormAndClearsTheReference)
{
    struct TFailing : TForm {
        explicit TFailing(TComponent *owner) : TForm(owner)
        {
            OnCreate = [](TObject *) { throw EConvertError("no start"); };
        }
    };
    TFailing *reference = nullptr;
    EXPECT_THROW(Application->CreateForm(reference), EConvertError);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    // A count of 0 also requires that earlier tests have left no component with Application.
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST(TApplication, RunEndsWhenTheMainFormCloses)
{
    TCreatedForm *form = nullptr;
    Application->CreateForm(form);
    // Run() returns when the main form closes. The close only hides the form, so it can still be
    // queried afterwards and is deleted by the test.
    later([&] { form->Presentation()->close(); });
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(form->Presentation()->isVisible());
    delete form;
}

TEST(TApplication, HandleExceptionGoesToOnException)
{
    std::vector<String> seen;
    Application->OnException = [&](TObject *, const Exception &e) { seen.push_back(e.Message()); };
    Application->HandleException(EConvertError("known"));
    // An exception from outside the Exception family reaches the same handler, with its what()
    // text as the message.
    Application->HandleException(std::runtime_error("foreign"));
    // The handler refers to the local vector, so it must be detached before that goes out of
    // scope.
    Application->OnException = nullptr;
    EXPECT_EQ(seen, (std::vector<String>{"known", "foreign"}));
}
} // namespace

namespace {
TEST_F(FormFixture, ACloseBoxWhoseCloseRaisesLeavesTheWindowOpen)
{
    std::vector<String> seen;
    Application->OnException = [&](TObject *, const Exception &e) { seen.push_back(e.Message()); };
    form->OnClose = [](TObject *, TCloseAction &) { throw EInOutError("Unable to write to x.ini"); };
    form->Show();
    // QWidget::close() returns false when the window stays open. The error raised in OnClose goes
    // to Application->OnException and doesn't leave this call.
    EXPECT_FALSE(form->Presentation()->close());
    Application->OnException = nullptr;
    EXPECT_TRUE(form->Presentation()->isVisible());
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(seen, std::vector<String>{"Unable to write to x.ini"});
}
} // namespace

namespace {
// However large or far away its bounds, a form shows within the available
// area of the screen.
TEST_F(FormFixture, AShownFormLiesWithinTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        int Left, Top, Width, Height;
        TFormPosition Position;
    };
    // The second case has a top and a height of 2147483647 each, whose sum doesn't fit an int, so
    // the limits must be applied without adding them naively. The last one checks that centring,
    // too, respects the area when the form is wider than the screen.
    const Case cases[] = {
        {0, 0, 30000, 30000, TFormPosition::DefaultPosOnly},
        {10, 2147483647, 200, 2147483647, TFormPosition::DefaultPosOnly},
        {-2147483647, -40, 200, 100, TFormPosition::DefaultPosOnly},
        {0, 0, 30000, 100, TFormPosition::ScreenCenter},
    };
    for (const Case &c : cases) {
        // The form is reused, so it is hidden first: the new bounds are set while hidden, and
        // Show() is what fits them to the screen.
        form->Hide();
        form->SetLeft(c.Left);
        form->SetTop(c.Top);
        form->SetClientWidth(c.Width);
        form->SetClientHeight(c.Height);
        form->SetPosition(c.Position);
        EXPECT_EQ(form->LargestClientWidth(), area.width());
        form->Show();
        const QRect shown(form->Left(), form->Top(), form->ClientWidth(), form->ClientHeight());
        EXPECT_TRUE(area.contains(shown)) << c.Left << "," << c.Top;
        EXPECT_EQ(form->Presentation()->size(), shown.size()) << c.Left << "," << c.Top;
        EXPECT_EQ(form->Presentation()->pos(), shown.topLeft()) << c.Left << "," << c.Top;
    }
    // A window that fits keeps its place and size.
    form->Hide();
    form->SetPosition(TFormPosition::DefaultPosOnly);
    form->SetLeft(30);
    form->SetTop(40);
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    form->Show();
    // The area must reach at least to x 229 and y 139 for these bounds to count as fitting.
    EXPECT_EQ(QRect(form->Left(), form->Top(), form->ClientWidth(), form->ClientHeight()), QRect(30, 40, 200, 100));
}
} // namespace

namespace {
// Under a window manager a modal form has no task-bar entry and no
// maximise button of its own: it is a dialog of the main window.
TEST(TForm, AModalFormIsADialogOfTheMainForm)
{
    TForm *mainForm = nullptr;
    Application->CreateForm(mainForm);
    ASSERT_EQ(Application->MainForm(), mainForm);
    mainForm->Show();
    // The dialog has no owner, so its tie to the main window comes from Application's main form
    // and not from ownership.
    std::unique_ptr<TForm> dialog(TForm::CreateNew(nullptr));
    // The flags and the transient parent are read while the dialog runs modally. The main form is
    // shown beforehand so that it has a window handle to compare with.
    later([&] {
        QWidget *window = dialog->Presentation();
        EXPECT_EQ(window->windowType(), Qt::Dialog);
        EXPECT_FALSE(window->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->transientParent(), mainForm->Presentation()->windowHandle());
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    delete mainForm;
}
} // namespace

namespace {
// The environment variables that choose Qt's platform, set for one test
// and restored after it.
struct ScopedDisplayEnvironment {
    static constexpr const char *Names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    // Entry i belongs to Names[i]. An empty optional stands for a variable that was not set, which
    // differs from one set to an empty value.
    std::vector<std::optional<QByteArray>> Saved;
    ScopedDisplayEnvironment()
    {
        for (const char *name : Names)
            Saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    ~ScopedDisplayEnvironment()
    {
        for (size_t i = 0; i < Saved.size(); ++i)
            Saved[i] ? qputenv(Names[i], *Saved[i]) : qunsetenv(Names[i]);
    }
    // The arguments follow the order of Names. An argument without characters removes its variable
    // instead of setting it empty.
    void Set(const char *platform, const char *display, const char *wayland)
    {
        const char *values[] = {platform, display, wayland};
        for (size_t i = 0; i < Saved.size(); ++i)
            *values[i] ? qputenv(Names[i], values[i]) : qunsetenv(Names[i]);
    }
};

TEST(DisplayAvailable, FollowsThePlatformAndItsDisplayServer)
{
    // Text after a colon is a parameter of the platform plugin, so "xcb:nograb" is judged like
    // "xcb". A semicolon separates alternatives, and one usable entry is enough: "wayland;xcb"
    // passes with display ":0".
    const struct {
        const char *Platform, *Display, *Wayland;
        bool Available;
    } cases[] = {
        {"", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        {"offscreen", "", "", true},
        {"offscreen:configfile=/tmp/screens.json", "", "", true},
        {"minimal", "", "", true},
        {"xcb", "", "", false},
        {"xcb", ":0", "", true},
        {"xcb:nograb", ":0", "", true},
        {"wayland", ":0", "", false},
        {"wayland-egl", "", "wayland-0", true},
        {"wayland;xcb", ":0", "", true},
        {"wayland;xcb", "", "", false},
    };
    ScopedDisplayEnvironment environment;
    for (const auto &c : cases) {
        environment.Set(c.Platform, c.Display, c.Wayland);
        EXPECT_EQ(DisplayAvailable(), c.Available)
            << "'" << c.Platform << "' '" << c.Display << "' '" << c.Wayland << "'";
    }
}
} // namespace
