/*
 * Builds a small modal window in code that shows a title, version, picture and contact details,
 * with two links that open the mail program and the web page. The box's constructor creates the
 * contact data first and then the whole window, so ShowModal only has to run it. A link click goes
 * through the box to the contact object, which hands the address to the shell and shows a message
 * on failure. The window has both an owner component and a smart pointer in the box; a watcher
 * keeps the two from deleting it twice.
 */
#include "components/aboutbox.h"

#include "components/tbwbutton_class.h"
#include "components/tbwimage_class.h"
#include "components/tbwlabel_class.h"
#include "components/tbwtext_class.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/graphics.h"
#include "platform/fmx/imagelist.h"
#include "platform/os/shell.h"
#include "utility/platformwrappers.h"

namespace {
// The product's contact values; placeholders of the project, no person's.
const String ProductAuthorName = "The Gantrove developers";
const String ProductMakerEMail = "contact@gantrove.example.org";
const String ProductAuthorEMail = "developers@gantrove.example.org";
const String ProductWebPage = "https://gantrove.example.org";
const String ProductPhone = "+1 555 0100";
const String ProductSocialPage = "https://social.example.org/@gantrove";
const String ProductSocialHandle = "@gantrove";

// Any nonzero result of the launch counts as failure and is reported to the user here. The return
// value is 0 either way, so callers cannot learn of a failure from it.
int32 OpenWithShell(const String &target, const String &failureMessage)
{
    if (RunShellExecute(TWindowHandle(), "open", target, std::nullopt, std::nullopt, SW_SHOWNORMAL) != 0)
        ShowInfoMessage(failureMessage);
    return 0;
}

// Sets the parent and the position; the owner was already given to the control's constructor.
// Returning the same pointer with its own type lets callers go on setting it up.
template <class T>
T *AddControl(TForm &window, T *control, TPointF at)
{
    control->SetParent(&window);
    control->Position()->SetPoint(at);
    return control;
}

void AddPlainLabel(TForm &window, TPointF at, const String &text)
{
    auto *label = AddControl(window, new TbwLabel(&window), at);
    label->SetAutoSize(true);
    label->TextSettings()->SetWordWrap(false);
    label->SetText(text);
}

// Blue, underlined, one line, starting at the left; clicking runs onClick.
void MakeLink(TbwText &link, const String &text, TNotifyEvent onClick)
{
    link.SetAutoSize(true);
    link.SetText(text);
    TTextSettings &settings = *link.TextSettings();
    settings.SetFontColor(claBlue);
    settings.SetHorzAlign(TTextAlign::Leading);
    settings.SetWordWrap(false);
    // Adds the underline to the styles already set instead of replacing them.
    settings.Font()->SetStyle(settings.Font()->Style() + TFontStyles{TFontStyle::fsUnderline});
    link.OnClick = std::move(onClick);
}
} // namespace

TAuthorInfo::TAuthorInfo(TComponent *owner)
    : OwnerComponent(owner), AuthorName(ProductAuthorName), MakerEMail(ProductMakerEMail),
      AuthorEMail(ProductAuthorEMail), WebPage(ProductWebPage), Phone(ProductPhone), SocialPage(ProductSocialPage),
      SocialHandle(ProductSocialHandle)
{
}

int32 TAuthorInfo::OpenWebPage()
{
    return OpenWithShell(WebPage, "Error to execute open web page: " + WebPage);
}

int32 TAuthorInfo::OpenMail()
{
    return OpenWithShell("mailto:" + MakerEMail, "Error to execute open E-Mail: " + MakerEMail);
}

// Passing the owner is enough, because the constructor fills the other fields from the constants
// above.
std::unique_ptr<TAuthorInfo> TAuthorInfo::Clone() const
{
    return std::make_unique<TAuthorInfo>(OwnerComponent);
}

// Keeps a pointer to pictureList, not a copy, and Clone() reads it again, so the list must outlive
// the box and its use for cloning.
TAboutBox::TAboutBox(TComponent *owner, const String &title, const String &version, TCustomImageList &pictureList,
                     int32 pictureIndex)
    : AuthorInfo(std::make_unique<TAuthorInfo>(owner)), OwnerComponent(owner), Title(title), Version(version),
      PictureList(&pictureList), PictureIndex(pictureIndex)
{
    BuildWindow();
}

TAboutBox::~TAboutBox()
{
    AuthorInfo->Release();
}

void TAboutBox::BuildWindow()
{
    AboutForm.reset(TForm::CreateNew(OwnerComponent));
    TForm &window = *AboutForm;
    // Asks for a notice when the window is destroyed, which TWindowWatch::Notification relies on.
    WindowWatch.FreeNotification(&window);
    window.SetCaption("About me");
    window.SetPosition(TFormPosition::ScreenCenter);
    window.SetTop(0);
    window.SetLeft(0);
    window.SetHeight(250);
    window.SetWidth(400);

    auto *picture = AddControl(window, new TbwImage(&window), {7, 31});
    picture->SetWidth(105);
    picture->SetHeight(105);
    // The size picks the bitmap, so width and height must be set before this line.
    picture->Bitmap()->Assign(PictureList->Bitmap(picture->Size()->Size(), PictureIndex));

    auto *title = new TbwLabel(&window);
    title->SetAutoSize(false);
    AddControl(window, title, {122, 28});
    // With the left edge at 122 the title ends at 362, inside the window's width of 400; a longer
    // title wraps.
    title->SetWidth(240);
    title->SetText(Title);
    title->TextSettings()->SetWordWrap(true);

    AddPlainLabel(window, {122, 46}, "version " + Version);
    AddPlainLabel(window, {122, 92}, "Programmed by:");
    AddPlainLabel(window, {220, 92}, AuthorInfo->GetAuthorName());
    AddPlainLabel(window, {122, 110}, "E-Mail:");

    auto *mail = AddControl(window, new TbwText(&window), {220, 110});
    mail->SetWidth(100);
    // The handler is bound to this box, so the box must exist for as long as the link can be
    // clicked.
    MakeLink(*mail, AuthorInfo->GetMakerEMail(), {this, &TAboutBox::MailClick});

    auto *webPageLabel = AddControl(window, new TbwLabel(&window), {122, 128});
    webPageLabel->SetWidth(62);
    webPageLabel->SetText("Web Page:");

    auto *webPage = AddControl(window, new TbwText(&window), {220, 128});
    webPage->SetWidth(138);
    webPage->SetHeight(19);
    MakeLink(*webPage, AuthorInfo->GetWebPage(), {this, &TAboutBox::WebPageClick});

    auto *close = AddControl(window, new TbwButton(&window), {154, 175});
    close->SetWidth(75);
    // A modal result on the button closes the window and becomes what ShowModal() returns.
    close->SetModalResult(mrOk);
    close->SetText("&Close");
    // The only button: Enter and Esc close the window as it does.
    close->SetDefault(true);
    close->SetCancel(true);
}

// Gives mrNone once the window has been destroyed by its owner, since the pointer is empty by
// then.
TModalResult TAboutBox::ShowModal()
{
    return AboutForm ? AboutForm->ShowModal() : mrNone;
}

// The component is already being destroyed when this arrives, so the pointer is let go without a
// delete; keeping it would make the box delete the window a second time.
void TAboutBox::TWindowWatch::Notification(TComponent *component, TOperation operation)
{
    if (operation == opRemove && component == FBox.AboutForm.get())
        (void)FBox.AboutForm.release();
}

int32 TAboutBox::Release()
{
    AuthorInfo->Release();
    return 0;
}

void TAboutBox::MailClick(TObject *)
{
    AuthorInfo->OpenMail();
}

void TAboutBox::WebPageClick(TObject *)
{
    AuthorInfo->OpenWebPage();
}

// The copy builds a window of its own and shares the owner and the picture list with this box.
std::unique_ptr<TAboutBox> TAboutBox::Clone() const
{
    return std::make_unique<TAboutBox>(OwnerComponent, Title, Version, *PictureList, PictureIndex);
}
