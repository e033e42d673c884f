#pragma once
// The product's contact record and the About window built from it at run
// time. UI thread only.
#include <memory>

#include "platform/fmx/component.h"
#include "platform/fmx/uitypes.h"

class TCustomImageList;
class TForm;
class TObject;

// The product's fixed contact values; opens the web page and a mail link
// with the shell and reports a failure in the plain message box.
class TAuthorInfo {
public:
    explicit TAuthorInfo(TComponent *owner);

    // Returns 0 and changes nothing; users call it before destroying the record.
    int32 Release() { return 0; }

    String GetAuthorName() const { return AuthorName; }
    String GetMakerEMail() const { return MakerEMail; }
    String GetAuthorEMail() const { return AuthorEMail; }
    String GetWebPage() const { return WebPage; }
    String GetPhone() const { return Phone; }
    String GetSocialPage() const { return SocialPage; }
    String GetSocialHandle() const { return SocialHandle; }

    // Both return 0, once any failure message has been closed.
    int32 OpenWebPage();
    int32 OpenMail();

    std::unique_ptr<TAuthorInfo> Clone() const;

private:
    TComponent *OwnerComponent;
    String AuthorName;
    String MakerEMail;
    String AuthorEMail;
    String WebPage;
    String Phone;
    String SocialPage;
    String SocialHandle;
};

// The About window: the product picture, title and version, the author, the
// mail and web-page links and a close button. The window is built with the
// object, owned by it and by owner, and hidden except during ShowModal.
// Either may be freed first: once the owner has freed the window, ShowModal
// answers mrNone.
class TAboutBox {
public:
    TAboutBox(TComponent *owner, const String &title, const String &version, TCustomImageList &pictureList,
              int32 pictureIndex);
    ~TAboutBox();

    // 1 (mrOk) after "&Close", mrNone after the close box or without a window.
    TModalResult ShowModal();
    // Returns 0; destroys nothing.
    int32 Release();

    // The links' OnClick handlers.
    void MailClick(TObject *sender);
    void WebPageClick(TObject *sender);

    std::unique_ptr<TAboutBox> Clone() const;

private:
    // Lets go of the window when something else frees it.
    class TWindowWatch : public TComponent {
    public:
        explicit TWindowWatch(TAboutBox &box) : TComponent(nullptr), FBox(box) {}

    protected:
        void Notification(TComponent *component, TOperation operation) override;

    private:
        TAboutBox &FBox;
    };

    void BuildWindow();

    std::unique_ptr<TAuthorInfo> AuthorInfo;
    TComponent *OwnerComponent;
    String Title;
    String Version;
    TCustomImageList *PictureList;
    int32 PictureIndex;
    std::unique_ptr<TForm> AboutForm;
    TWindowWatch WindowWatch{*this};
};
