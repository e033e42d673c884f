#pragma once
// Small modal windows for the program's errors, notices and questions, built
// at run time: each Show method builds its window, shows it modally, destroys
// it and turns the modal result into a small integer. UI thread only.
#include <memory>

#include "platform/rtl/types.h"

class TCustomImageList;
class TObject;

class TMessageDialogHelper {
public:
    // Returns 0 and changes nothing; users call it before destroying the object.
    int32 Release() { return 0; }
    // Returns 0 and changes nothing.
    int32 TextNoOp(const String &) { return 0; }

    // 1 when closed with "&Ok", 0 otherwise (the close box).
    int32 ShowOkMessage(const String &caption, const String &message);
    // 0 when the user chose "&Yes", 1 otherwise; "&Yes" stands left of "&No".
    int32 ShowYesNoQuestion(const String &caption, const String &question);
    // 1 when the user chose "&Yes", 0 otherwise; "&No" stands left of "&Yes".
    int32 ShowNoYesQuestion(const String &caption, const String &question);
    // 0 when the user chose "&Yes", 1 otherwise; shows picture imageIndex of images.
    int32 ShowPictureQuestion(const String &caption, const String &question, TCustomImageList &images,
                              int32 imageIndex);
    // The picture question whether to remove productName: 0 when the user chose "&Yes".
    int32 AskUninstall(const String &productName, TCustomImageList &images, int32 imageIndex);

    // The error messages, shown with ShowOkMessage; they answer its result.
    int32 ShowShellExecuteError(const String &caption, const String &operation, const String &fileName);
    int32 ShowFileNotFound(const String &caption, const String &name);
    int32 ShowDirectoryNotFound(const String &caption, const String &name);
    int32 ShowDirectoryNotCreated(const String &caption, const String &name);
    int32 ShowDirectoryOpenError(const String &caption, const String &name);

    // OnActivate handlers: focus the window's default button ("pBtnOk" or
    // "pBtnNo") once, at the first activation of the first window this
    // object shows; later activations leave the focus where the user put it.
    void FocusOkButton(TObject *sender);
    void FocusNoButton(TObject *sender);
    bool DefaultButtonFocused() const { return FDefaultButtonFocused; }

private:
    void FocusDefaultButton(TObject *sender, const String &name);

    bool FDefaultButtonFocused = false;
};

std::unique_ptr<TMessageDialogHelper> NewMessageDialogHelper();
