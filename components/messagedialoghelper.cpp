#include "components/messagedialoghelper.h"

#include "components/tbwbutton_class.h"
#include "components/tbwimage_class.h"
#include "components/tbwlabel_class.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/graphics.h"
#include "platform/fmx/imagelist.h"

namespace {
// The second button of a question stands this far right of the first one.
constexpr Single ButtonGap = 7;
constexpr Single ButtonY = 60;
constexpr Single FirstButtonX = 92;

// The focus handlers look buttons up by these names, so a button given no name, or another one,
// would not get the focus.
const String OkButtonName = "pBtnOk";
const String NoButtonName = "pBtnNo";

// An empty window owned by the application; the caller destroys it.
std::unique_ptr<TForm> NewWindow(const String &caption, int width, int height)
{
    std::unique_ptr<TForm> window(TForm::CreateNew(Application));
    window->SetHeight(height);
    window->SetWidth(width);
    window->SetCaption(caption);
    window->SetPosition(TFormPosition::ScreenCenter);
    return window;
}

// Messages are shown as they stand: an "&" in a file name marks no accelerator.
String LiteralLabelText(const String &text)
{
    // Doubling turns "a&b.txt" into "a&&b.txt", which the label shows with a single "&". It works
    // on a copy because replace changes its string in place.
    return String(text).replace(String("&"), String("&&"));
}

// The fixed-size window of a message or question: its text wraps within
// the label, the window does not grow.
std::unique_ptr<TForm> NewTextWindow(const String &caption, int width, const String &text, TNotifyEvent onActivate)
{
    std::unique_ptr<TForm> window = NewWindow(caption, width, 132);
    window->SetBorderStyle(TFmxFormBorderStyle::Single);
    window->OnActivate = std::move(onActivate);
    auto *label = new TbwLabel(window.get());
    label->SetParent(window.get());
    label->TextSettings()->SetWordWrap(true);
    label->TextSettings()->SetVertAlign(TTextAlign::Leading);
    label->TextSettings()->SetHorzAlign(TTextAlign::Leading);
    // Keeps the label at the bounds set next, so that long text wraps at 332 units instead of
    // widening the label.
    label->SetAutoSize(false);
    label->SetBounds(8, 16, 332, 70);
    label->SetText(LiteralLabelText(text));
    return window;
}

// Pressing the button ends ShowModal with the given result. Tab order 0 marks the button that
// comes first, which is the default one in these windows.
TbwButton *AddButton(TForm &window, const String &text, TModalResult result, TPointF at, int tabOrder)
{
    auto *button = new TbwButton(&window);
    button->SetParent(&window);
    button->SetModalResult(result);
    button->Position()->SetPoint(at);
    button->SetText(text);
    button->SetTabOrder(tabOrder);
    return button;
}

// Enter and Esc press the button, as the window's default and its way out.
TbwButton *MakeDefaultAndCancel(TbwButton *button)
{
    button->SetDefault(true);
    button->SetCancel(true);
    return button;
}

TPointF NextTo(const TControl &button)
{
    // Uses the button's actual width, so the first button must exist already. At x = 92 and a
    // width of 80 the next one would start at 92 + 80 + 7 = 179.
    return {button.Position()->X() + button.Width() + ButtonGap, button.Position()->Y()};
}
} // namespace

int32 TMessageDialogHelper::ShowOkMessage(const String &caption, const String &message)
{
    std::unique_ptr<TForm> window = NewTextWindow(caption, 366, message, {this, &TMessageDialogHelper::FocusOkButton});
    // The Ok button closes with the Yes result.
    TbwButton *ok = MakeDefaultAndCancel(AddButton(*window, "&Ok", mrYes, {132, ButtonY}, 0));
    ok->SetName(OkButtonName);
    ok->SetTabStop(true);
    return window->ShowModal() == mrYes ? 1 : 0;
}

int32 TMessageDialogHelper::ShowYesNoQuestion(const String &caption, const String &question)
{
    std::unique_ptr<TForm> window = NewTextWindow(caption, 360, question, {this, &TMessageDialogHelper::FocusNoButton});
    TbwButton *yes = AddButton(*window, "&Yes", mrYes, {FirstButtonX, ButtonY}, 1);
    MakeDefaultAndCancel(AddButton(*window, "&No", mrNo, NextTo(*yes), 0))->SetName(NoButtonName);
    return window->ShowModal() == mrYes ? 0 : 1;
}

int32 TMessageDialogHelper::ShowNoYesQuestion(const String &caption, const String &question)
{
    std::unique_ptr<TForm> window = NewTextWindow(caption, 360, question, {this, &TMessageDialogHelper::FocusNoButton});
    TbwButton *no = MakeDefaultAndCancel(AddButton(*window, "&No", mrNo, {FirstButtonX, ButtonY}, 0));
    no->SetName(NoButtonName);
    AddButton(*window, "&Yes", mrYes, NextTo(*no), 1);
    return window->ShowModal() == mrYes ? 1 : 0;
}

int32 TMessageDialogHelper::ShowPictureQuestion(const String &caption, const String &question,
                                                TCustomImageList &images, int32 imageIndex)
{
    std::unique_ptr<TForm> window = NewWindow(caption, 450, 172);
    window->SetLeft(0);
    window->SetTop(0);

    auto *picture = new TbwImage(window.get());
    picture->SetParent(window.get());
    picture->SetBounds(18, 16, 89, 81);
    picture->Bitmap()->Assign(images.Bitmap(picture->Size()->Size(), imageIndex));

    auto *label = new TbwLabel(window.get());
    label->SetParent(window.get());
    label->SetBounds(136, 16, 281, 49);
    label->SetText(LiteralLabelText(question));
    label->TextSettings()->SetWordWrap(true);

    // The "&No" button covers most of "&Yes" at the default button size.
    AddButton(*window, "&Yes", mrYes, {200, 94}, 1);
    MakeDefaultAndCancel(AddButton(*window, "&No", mrNo, {229, 94}, 0));
    return window->ShowModal() == mrYes ? 0 : 1;
}

// Returns 0 when the user confirms and 1 otherwise, so a caller must not treat a nonzero answer as
// consent.
int32 TMessageDialogHelper::AskUninstall(const String &productName, TCustomImageList &images, int32 imageIndex)
{
    return ShowPictureQuestion(productName + " uninstaller",
                               "Are you sure you want to completely remove the " + productName +
                                   " software and all its components from this operating system?",
                               images, imageIndex);
}

// Like the four messages below, returns ShowOkMessage's answer: 1 after "&Ok", 0 otherwise. Names
// are passed in unescaped, since the text window doubles each "&" itself.
int32 TMessageDialogHelper::ShowShellExecuteError(const String &caption, const String &operation,
                                                  const String &fileName)
{
    return ShowOkMessage(caption, "Shellexecute error " + operation + " " + fileName);
}

int32 TMessageDialogHelper::ShowFileNotFound(const String &caption, const String &name)
{
    return ShowOkMessage(caption, "The file " + name + " not exists");
}

int32 TMessageDialogHelper::ShowDirectoryNotFound(const String &caption, const String &name)
{
    return ShowOkMessage(caption, "The directory " + name + " not exists");
}

int32 TMessageDialogHelper::ShowDirectoryNotCreated(const String &caption, const String &name)
{
    return ShowOkMessage(caption, "The directory " + name + " could not be created");
}

int32 TMessageDialogHelper::ShowDirectoryOpenError(const String &caption, const String &name)
{
    return ShowOkMessage(caption, "Error opening directory: " + name);
}

void TMessageDialogHelper::FocusOkButton(TObject *sender)
{
    FocusDefaultButton(sender, OkButtonName);
}

void TMessageDialogHelper::FocusNoButton(TObject *sender)
{
    FocusDefaultButton(sender, NoButtonName);
}

void TMessageDialogHelper::FocusDefaultButton(TObject *sender, const String &name)
{
    auto *window = dynamic_cast<TComponent *>(sender);
    // Once the focus has been set, later activations, such as a switch back from another program,
    // leave it where the user put it.
    if (!window || FDefaultButtonFocused)
        return;
    auto *button = dynamic_cast<TControl *>(window->FindComponent(name));
    // Leaves the flag unset, so the next activation tries again.
    if (!button)
        return;
    button->SetFocus();
    FDefaultButtonFocused = true;
}

std::unique_ptr<TMessageDialogHelper> NewMessageDialogHelper()
{
    return std::make_unique<TMessageDialogHelper>();
}
