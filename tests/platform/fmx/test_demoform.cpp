// A form of every control kind, read from its resource, shown offscreen and
// checked in a picture of its window.
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fmx/edit.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/layouts.h"
#include "platform/fmx/memo.h"
#include "platform/fmx/objects.h"
#include "platform/fmx/stdctrls.h"
#include "tests/platform/fmx/fmx_test.h"

// The published pointers refer to controls that the form owns, so deleting the form frees them.
// The handlers note their calls in order in Calls.
class TDemoForm : public TForm {
    FMX_CLASS(TDemoForm)

public:
    // The fields are set to nullptr before this body runs, so the controls that reading assigns to
    // them stay in place.
    explicit TDemoForm(TComponent *owner) : TForm(owner) { ReadFormResource(); }

    TPanel *pPanelTop = nullptr;
    TLabel *pLabelPaths = nullptr;
    TEdit *pPaths = nullptr;
    TText *pText = nullptr;
    TRectangle *pRectangle = nullptr;
    TGroupBox *gbOptions = nullptr;
    TCheckBox *chkIncludeSubFolders = nullptr;
    TButton *pBtnOk = nullptr;
    TLayout *pLayoutBottom = nullptr;
    TMemo *pMemo = nullptr;
    std::vector<String> Calls;

    void FormCreate(TObject *) { Calls.push_back("create"); }
    void chkIncludeSubFoldersChange(TObject *) { Calls.push_back("change"); }
    void pBtnOkClick(TObject *) { Calls.push_back("ok"); }
};
// Reading the resource finds members by these strings. A control's name must match a Field entry
// to land in its pointer, and a handler's name must match a Method entry to be connected.
FMX_REGISTER_CLASS(TDemoForm, TForm, [](TPublisher<TDemoForm> &p) {
    p.Field("pPanelTop", &TDemoForm::pPanelTop);
    p.Field("pLabelPaths", &TDemoForm::pLabelPaths);
    p.Field("pPaths", &TDemoForm::pPaths);
    p.Field("pText", &TDemoForm::pText);
    p.Field("pRectangle", &TDemoForm::pRectangle);
    p.Field("gbOptions", &TDemoForm::gbOptions);
    p.Field("chkIncludeSubFolders", &TDemoForm::chkIncludeSubFolders);
    p.Field("pBtnOk", &TDemoForm::pBtnOk);
    p.Field("pLayoutBottom", &TDemoForm::pLayoutBottom);
    p.Field("pMemo", &TDemoForm::pMemo);
    p.Method("FormCreate", &TDemoForm::FormCreate);
    p.Method("chkIncludeSubFoldersChange", &TDemoForm::chkIncludeSubFoldersChange);
    p.Method("pBtnOkClick", &TDemoForm::pBtnOkClick);
});

namespace {
const char *const demoResource = R"(object DemoForm: TDemoForm
  Caption = 'Demo'
  ClientWidth = 400
  ClientHeight = 300
  Position = ScreenCenter
  OnCreate = FormCreate
  object pPanelTop: TPanel
    Align = Top
    Height = 60
    object pLabelPaths: TLabel
      Position.X = 8
      Position.Y = 8
      WordWrap = False
      AutoSize = True
      Text = '&Path(s):'
      FocusControl = pPaths
      TextSettings.Font.Style = [fsBold]
    end
    object pPaths: TEdit
      Position.X = 81
      Position.Y = 5
      Width = 200
      Height = 23
      Text = '/tmp'
    end
    object pText: TText
      Align = Right
      Width = 60
      Text = 'v1.0'
    end
  end
  object pRectangle: TRectangle
    Position.X = 20
    Position.Y = 80
    Width = 100
    Height = 40
    Fill.Color = claRed
    Stroke.Kind = None
  end
  object gbOptions: TGroupBox
    Position.X = 140
    Position.Y = 70
    Width = 250
    Height = 110
    Text = 'Options'
    object chkIncludeSubFolders: TCheckBox
      Position.X = 10
      Position.Y = 24
      Width = 200
      Text = 'Include su&b-folders'
      IsChecked = True
      OnChange = chkIncludeSubFoldersChange
    end
    object pBtnOk: TButton
      Position.X = 10
      Position.Y = 60
      Text = '&Ok'
      ModalResult = 6
      OnClick = pBtnOkClick
    end
  end
  object pLayoutBottom: TLayout
    Align = Bottom
    Height = 84
    Padding.Left = 4
    Padding.Right = 4
    Padding.Bottom = 4
    object pMemo: TMemo
      Align = Client
      Lines.Strings = (
        'first line'
        'second line')
    end
  end
end
)";

struct DemoFormFixture : ::testing::Test {
    TDemoForm *form = nullptr;

    void SetUp() override
    {
        // Must precede CreateForm, which runs the constructor that reads the resource.
        RegisterFormResource("demoform.fmx", demoResource);
        // Stores the new form in the fixture's pointer, which TearDown deletes.
        Application->CreateForm(form);
    }
    void TearDown() override { delete form; }

    // Maps the control's top left corner through its parent widgets into the form, so nested
    // controls can be compared with positions in the window.
    QPoint WindowPos(TControl *control) { return control->Presentation()->mapTo(form->Presentation(), QPoint(0, 0)); }
};

TEST_F(DemoFormFixture, LoadsIntoThePublishedFieldsWithoutChangeEvents)
{
    // IsChecked = True in the resource does not raise OnChange while loading; OnCreate is the one
    // handler that ran.
    EXPECT_EQ(form->Calls, std::vector<String>{"create"});
    EXPECT_EQ(form->Name(), "DemoForm");
    EXPECT_EQ(form->Caption(), "Demo");
    EXPECT_TRUE(form->chkIncludeSubFolders->IsChecked());
    // The label names pPaths before that object appears in the resource, so the reference has to
    // be resolved after both exist.
    EXPECT_EQ(form->pLabelPaths->FocusControl(), form->pPaths);
    EXPECT_EQ(form->pMemo->Lines()->Count(), 2);
    // The resource gives the button no size, so this is its default.
    EXPECT_EQ(form->pBtnOk->Size()->Size(), (TSizeF{80, 22}));
    EXPECT_EQ(form->pMemo->Parent(), form->pLayoutBottom);
    // Nesting in the resource decides the parent, but the owner is the form itself, even for
    // controls inside a layout.
    EXPECT_EQ(form->pMemo->Owner(), form);
}

TEST_F(DemoFormFixture, ShowsEveryControlWhereTheResourcePutsIt)
{
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    // Places are relative to the window. The check box lies at 140 + 10, 70 + 24 = 150, 94 through
    // its group box. The text is aligned right at 400 - 60 = 340, and the bottom layout starts at
    // 300 - 84 = 216. The memo fills that layout less its padding: 400 - 4 - 4 = 392 wide and 84 -
    // 4 = 80 high.
    const std::pair<TControl *, QRect> expected[] = {
        {form->pPanelTop, {0, 0, 400, 60}},       {form->pPaths, {81, 5, 200, 23}},
        {form->pText, {340, 0, 60, 60}},          {form->pRectangle, {20, 80, 100, 40}},
        {form->gbOptions, {140, 70, 250, 110}},   {form->chkIncludeSubFolders, {150, 94, 200, 19}},
        {form->pBtnOk, {150, 130, 80, 22}},       {form->pLayoutBottom, {0, 216, 400, 84}},
        {form->pMemo, {4, 216, 392, 80}},
    };
    for (const auto &[control, rect] : expected) {
        EXPECT_EQ(QRect(WindowPos(control), control->Presentation()->size()), rect) << control->Name().toStdString();
        EXPECT_TRUE(control->Presentation()->isVisible()) << control->Name().toStdString();
    }
}

// Counts the pixels of rect whose colour test accepts.
int countPixels(const QImage &image, const QRect &rect, const std::function<bool(QColor)> &test)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside, hence <=. For {20, 80, 100,
    // 40} the rows run from 80 to 119 and the columns from 20 to 119, which makes 4000 pixels. The
    // rectangle has to lie within the image.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

TEST_F(DemoFormFixture, DrawsTheControlsInAPictureOfTheWindow)
{
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    const QImage image = form->Presentation()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The checks below use window positions as pixel positions, which holds if the picture has one
    // pixel per unit.
    ASSERT_EQ(image.size(), QSize(400, 300));

    QSet<QRgb> colours;
    // Every second pixel in both directions gives 200 x 150 samples, enough to tell a drawn window
    // from a blank one.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the window looks blank";

    // Limits instead of exact colours, so that smoothed edges of text still count as dark.
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 50 && c.blue() < 50; };
    const auto dark = [](QColor c) { return c.lightness() < 110; };
    // With no stroke there is no outline, so all 4000 pixels must show the fill.
    EXPECT_EQ(countPixels(image, {20, 80, 100, 40}, red), 100 * 40);
    EXPECT_EQ(countPixels(image, {10, 70, 10, 60}, red), 0);  // left of the rectangle
    EXPECT_EQ(countPixels(image, {20, 121, 100, 8}, red), 0); // below it
    // The label sizes itself to its text, so its rectangle is taken from the widget rather than
    // written as numbers.
    const QRect label(WindowPos(form->pLabelPaths), form->pLabelPaths->Presentation()->size());
    EXPECT_GT(countPixels(image, label, dark), 20) << "the label's text";
    EXPECT_GT(countPixels(image, {150, 130, 80, 22}, dark), 10) << "the button's text or frame";
    EXPECT_GT(countPixels(image, {4, 216, 392, 80}, dark), 20) << "the memo's lines";
    EXPECT_GT(countPixels(image, {340, 0, 60, 60}, dark), 5) << "the version text";
}

TEST_F(DemoFormFixture, ControlsAnswerInputAndTheButtonEndsTheModalLoop)
{
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    QTest::mouseClick(form->chkIncludeSubFolders->Presentation(), Qt::LeftButton);
    EXPECT_FALSE(form->chkIncludeSubFolders->IsChecked());
    // The form is already shown without being modal, so it is hidden before ShowModal() shows it
    // again.
    form->Hide();
    // Queued before ShowModal(), because that call does not return until the form is closed; its
    // event loop runs this click. The lambda captures nothing and reaches the form through
    // ActiveModalForm().
    QTimer::singleShot(0, qApp, [] {
        auto *button = dynamic_cast<TButton *>(TCommonCustomForm::ActiveModalForm()->FindComponent("pBtnOk"));
        QTest::mouseClick(button->Presentation(), Qt::LeftButton);
    });
    // The button's ModalResult of 6 ends the loop and comes back as mrYes.
    EXPECT_EQ(form->ShowModal(), mrYes);
    // "change" comes from the click on the check box, and "ok" shows that the button's handler
    // runs as well as the loop ending.
    EXPECT_EQ(form->Calls, (std::vector<String>{"create", "change", "ok"}));
}
} // namespace
