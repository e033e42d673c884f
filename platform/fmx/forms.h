#pragma once
// Forms and the application object. A form is made empty (CreateNew) or
// from its form resource: the form class's constructor calls
// ReadFormResource, which finds the resource by the class name (TForm1) and
// builds every component; OnCreate follows once the object is complete,
// raised by TApplication::CreateForm or TForm::Create.
//
// Width and Height are the size of the client area, as ClientWidth and
// ClientHeight; Left and Top place the window's frame on the screen.
#include <memory>

#include "platform/fmx/controls.h"
#include "platform/fmx/windowhandle.h"

class QWidget;
class TFormPresentation;

enum class TFormPosition { Designed, DefaultPosOnly, ScreenCenter };
inline const TEnumInfo &EnumNames(TFormPosition)
{
    static const TEnumInfo names = EnumTable<TFormPosition>("TFormPosition", {{TFormPosition::Designed, "Designed"},
                                                                              {TFormPosition::DefaultPosOnly, "DefaultPosOnly"},
                                                                              {TFormPosition::ScreenCenter, "ScreenCenter"}});
    return names;
}

enum class TFmxFormBorderStyle { Sizeable, Single };
inline const TEnumInfo &EnumNames(TFmxFormBorderStyle)
{
    static const TEnumInfo names = EnumTable<TFmxFormBorderStyle>(
        "TFmxFormBorderStyle", {{TFmxFormBorderStyle::Sizeable, "Sizeable"}, {TFmxFormBorderStyle::Single, "Single"}});
    return names;
}

class TCommonCustomForm : public TFmxObject {
    FMX_CLASS(TCommonCustomForm)

public:
    // An empty form; a form class with a resource reads it in its constructor.
    explicit TCommonCustomForm(TComponent *owner);
    ~TCommonCustomForm() override;

    // Makes a form of class T and raises its OnCreate; T's constructor takes the owner.
    template <class T>
    static T *Create(TComponent *owner);
    // Raises OnCreate; for code that made the form with new.
    virtual void AfterConstruction();

    const String &Caption() const { return FCaption; }
    void SetCaption(const String &caption);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    void SetLeft(int left);
    void SetTop(int top);
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    void SetClientWidth(int width) { SetClientSize(width, FClientHeight); }
    void SetClientHeight(int height) { SetClientSize(FClientWidth, height); }
    int Width() const { return FClientWidth; }
    int Height() const { return FClientHeight; }
    void SetWidth(int width) { SetClientWidth(width); }
    void SetHeight(int height) { SetClientHeight(height); }
    // The largest client size that shows the whole window within the
    // available area of the screen at Left and Top (the primary screen when
    // none is there). Whenever the form is shown, a larger size is cut to it.
    int LargestClientWidth() const;
    int LargestClientHeight() const;
    // Applied whenever the form is shown: ScreenCenter centres it on the
    // primary screen; Designed and DefaultPosOnly keep Left and Top as far
    // as the window stays within the available area of its screen.
    TFormPosition Position() const { return FPosition; }
    void SetPosition(TFormPosition position) { FPosition = position; }
    // Single: the user cannot resize the window.
    TFmxFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFmxFormBorderStyle style);
    TBounds *Padding() const { return FPadding.get(); }

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Raises OnClose with caHide; caNone keeps the form open, caFree also
    // releases it. Closing the main form ends Application->Run.
    void Close();
    // Frees the form once the current event is handled.
    void Release();

    // Shows the form and runs a nested event loop until ModalResult is set
    // to a value other than mrNone or the form is closed (the close box
    // leaves ModalResult as it is: mrNone); returns ModalResult.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result);
    // The form whose ShowModal runs innermost, or null.
    static TCommonCustomForm *ActiveModalForm();

    // The control that has or will get the focus in this form.
    TControl *Focused() const { return FFocused; }
    void SetFocused(TControl *control);

    void Realign();
    // A key reaches the form first (OnKeyDown), then the control it was
    // typed in, unless the form cleared Key and KeyChar.
    virtual void KeyDown(Word &key, WideChar &keyChar, TShiftState shift);
    virtual void KeyUp(Word &key, WideChar &keyChar, TShiftState shift);
    void DispatchKeyDown(TControl *target, Word &key, WideChar &keyChar, TShiftState shift);
    void DispatchKeyUp(TControl *target, Word &key, WideChar &keyChar, TShiftState shift);

    // Shows bar, the main menu's, above the client area; null takes it
    // away. The client area keeps its size: the window grows by the bar.
    void SetMenuBar(QWidget *bar);

    // The native window, for the shell and the dialogs; made on first use.
    TWindowHandle Handle();
    // The Qt window, for the layer and its tests; made on first use with
    // the presentations of every control in it.
    QWidget *Presentation();
    bool HasPresentation() const;

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnResize;
    TNotifyEvent OnActivate;

protected:
    // Builds the components of this class's form resource; raises
    // EResourceError when there is none or it does not read.
    void ReadFormResource();

    void Loaded() override;
    void ChildrenChanged() override;
    virtual void DoClose(TCloseAction &action);
    virtual void Resize();
    virtual void Activate();

private:
    friend class TFormPresentation;
    friend class TControl;

    void SetClientSize(int width, int height);
    void ClientResized();
    void AlignControls(const TRectF &area);
    void ApplyPosition();
    void MirrorBorder();
    // Where the client area starts in the window: below the menu bar.
    int ClientTop() const;
    void PlaceMenuBar();
    void BecomeDialog();
    void EndModal();
    void PressDialogButton(Word &key, WideChar &keyChar);
    void ControlGone(TControl *control);
    // Puts the widgets of the focusable controls in tab order; the first of
    // them, or null.
    QWidget *UpdateTabOrder();

    String FCaption;
    int FLeft = 0;
    int FTop = 0;
    int FClientWidth = 640;
    int FClientHeight = 480;
    TFormPosition FPosition = TFormPosition::DefaultPosOnly;
    TFmxFormBorderStyle FBorderStyle = TFmxFormBorderStyle::Sizeable;
    std::unique_ptr<TBounds> FPadding;
    bool FVisible = false;
    TModalResult FModalResult = mrNone;
    bool FInModalLoop = false;
    bool FModalClosed = false;
    bool FRealignPending = false;
    TControl *FFocused = nullptr;
    std::unique_ptr<TFormPresentation> FPresentation;
};

class TForm : public TCommonCustomForm {
    FMX_CLASS(TForm)

public:
    using TCommonCustomForm::TCommonCustomForm;
    // An empty form owned by owner, without a form resource.
    static TForm *CreateNew(TComponent *owner) { return Create<TForm>(owner); }
};

using TExceptionEvent = TMethod<TObject *, const Exception &>;

class TApplication : public TComponent {
    FMX_CLASS(TApplication)

public:
    explicit TApplication(TComponent *owner);

    // Makes the Qt application when none exists.
    void Initialize();
    // Makes a form of class T owned by the application, stores it in
    // reference, makes the first one the main form and raises its OnCreate.
    template <class T>
    void CreateForm(T *&reference);
    TCommonCustomForm *MainForm() const { return FMainForm; }
    // Shows the main form and runs the event loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    void ProcessMessages();

    // What an exception escaping an event handler comes to: OnException
    // when set, else ShowException.
    void HandleException(const std::exception &error);
    // Shows the message in an error box.
    void ShowException(const Exception &error);

    TExceptionEvent OnException;

protected:
    void Notification(TComponent *component, TOperation operation) override;

private:
    TCommonCustomForm *FMainForm = nullptr;
    bool FTerminated = false;
};

extern TApplication *Application;

// Whether the Qt platform that the application object would load can show
// windows: one named in QT_QPA_PLATFORM that needs no display server
// (offscreen, ...), the X server of DISPLAY, or the Wayland compositor of
// WAYLAND_DISPLAY. Without one Qt aborts when the application is made.
bool DisplayAvailable();

template <class T>
T *TCommonCustomForm::Create(TComponent *owner)
{
    T *form = new T(owner);
    try {
        form->AfterConstruction();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

template <class T>
void TApplication::CreateForm(T *&reference)
{
    T *form = new T(this);
    reference = form;
    if (!FMainForm)
        FMainForm = form;
    try {
        form->AfterConstruction();
    } catch (...) {
        reference = nullptr;
        delete form;
        throw;
    }
}
