/*
 * Builds a form and a memo in code, writes one line per pair and blocks in ShowModal until the
 * window closes. The unique_ptr then destroys the form; the memo has the form as its owner and is
 * not deleted here.
 */
#include "components/tkxtwostringlistviewer.h"

#include "components/tbwmemo_class.h"
#include "platform/fmx/forms.h"
#include "utility/tkxtwostringlist.h"

int32 ShowDebugViewer(const TKxTwoStringList &list)
{
    std::unique_ptr<TForm> window(TForm::CreateNew(Application));
    window->SetName("_Form1_1");
    window->SetCaption("TKxTwoStringList");
    window->SetWidth(800);
    window->SetHeight(600);
    window->SetPosition(TFormPosition::ScreenCenter);

    auto *memo = new TbwMemo(window.get());
    memo->SetParent(window.get());
    memo->SetName("MemoInfo");
    memo->Position()->SetY(10);
    memo->Position()->SetX(6);
    memo->SetWidth(Single(window->Width()) - 20);
    // Reads the memo's Y, so the position must be set first: a window height of 600 gives 600 - 20
    // - 10 = 570.
    memo->SetHeight(Single(window->Height()) - 20 - memo->Position()->Y());
    memo->SetShowScrollBars(true);
    memo->SetControlType(TControlType::Platform);

    memo->Lines()->Clear();
    for (int32 i = 0; i < list.Count(); ++i)
        memo->Lines()->Add(list.GetFirst(i) + " | " + list.GetSecond(i));

    window->ShowModal();
    return 0;
}
