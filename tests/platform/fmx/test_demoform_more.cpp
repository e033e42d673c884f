// A form of the remaining control kinds (combo edit and box, number, spin,
// date and time boxes, tree view, splitter, grid, status bar, busy indicator,
// image and image list, menus and actions), read from its resource, shown
// offscreen and checked in a picture of its window.
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

#include "platform/fmx/actnlist.h"
#include "platform/fmx/aniindicator.h"
#include "platform/fmx/comboedit.h"
#include "platform/fmx/dateedit.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/graphics.h"
#include "platform/fmx/grid.h"
#include "platform/fmx/imagelist.h"
#include "platform/fmx/imgctrls.h"
#include "platform/fmx/listbox.h"
#include "platform/fmx/menus.h"
#include "platform/fmx/numberbox.h"
#include "platform/fmx/splitter.h"
#include "platform/fmx/statusbar.h"
#include "platform/fmx/treeview.h"
#include "tests/platform/fmx/fmx_test.h"

// The pointers start null and are filled while the resource is read, each by the name registered
// for it below. A component added to the resource can be reached through a member here once it has
// both the member and a matching p.Field line.
class TMoreForm : public TForm {
    FMX_CLASS(TMoreForm)

public:
    // Reading happens in the constructor body, after the member initialisers have run, so the
    // nulls can't overwrite what the reader stored. The resource must be registered before a form
    // of this class is constructed, as SetUp does.
    explicit TMoreForm(TComponent *owner) : TForm(owner) { ReadFormResource(); }

    TMainMenu *MainMenu1 = nullptr;
    TMenuItem *mnuFile = nullptr;
    TMenuItem *mnuExit = nullptr;
    TActionList *ActionList1 = nullptr;
    TAction *actionExit = nullptr;
    TImageList *ImageList1 = nullptr;
    TPopupMenu *PopupMenu1 = nullptr;
    TComboEdit *pComboEdit = nullptr;
    TComboBox *pComboBox = nullptr;
    TNumberBox *pNumberBox = nullptr;
    TSpinBox *pSpinBox = nullptr;
    TTreeView *pTreeView = nullptr;
    TSplitter *pSplitter = nullptr;
    TStringGrid *pStringGrid = nullptr;
    TStatusBar *pStatusBar = nullptr;
    TImage *pImage = nullptr;
    TDateEdit *pDateEdit = nullptr;
    TTimeEdit *pTimeEdit = nullptr;
    TAniIndicator *pAniIndicator = nullptr;
    int Executed = 0;

    // Bound by name from OnExecute in the resource, so a new name has to change here, in p.Method
    // and in the resource text together.
    void actionExitExecute(TObject *) { ++Executed; }
};
// The strings must match the object names in the resource. An object without a field, such as
// mnuPopupExit or TreeViewItem1, needs no entry here and is reached through its owner or parent.
FMX_REGISTER_CLASS(TMoreForm, TForm, [](TPublisher<TMoreForm> &p) {
    p.Field("MainMenu1", &TMoreForm::MainMenu1);
    p.Field("mnuFile", &TMoreForm::mnuFile);
    p.Field("mnuExit", &TMoreForm::mnuExit);
    p.Field("ActionList1", &TMoreForm::ActionList1);
    p.Field("actionExit", &TMoreForm::actionExit);
    p.Field("ImageList1", &TMoreForm::ImageList1);
    p.Field("PopupMenu1", &TMoreForm::PopupMenu1);
    p.Field("pComboEdit", &TMoreForm::pComboEdit);
    p.Field("pComboBox", &TMoreForm::pComboBox);
    p.Field("pNumberBox", &TMoreForm::pNumberBox);
    p.Field("pSpinBox", &TMoreForm::pSpinBox);
    p.Field("pTreeView", &TMoreForm::pTreeView);
    p.Field("pSplitter", &TMoreForm::pSplitter);
    p.Field("pStringGrid", &TMoreForm::pStringGrid);
    p.Field("pStatusBar", &TMoreForm::pStatusBar);
    p.Field("pImage", &TMoreForm::pImage);
    p.Field("pDateEdit", &TMoreForm::pDateEdit);
    p.Field("pTimeEdit", &TMoreForm::pTimeEdit);
    p.Field("pAniIndicator", &TMoreForm::pAniIndicator);
    p.Method("actionExitExecute", &TMoreForm::actionExitExecute);
});

namespace {
// Some names are used before their objects appear: MainMenu1 refers to ImageList1 and mnuExit to
// actionExit, so references can't be settled until later objects exist. The edit row starts at y 8
// and is 24 high, so it ends at 32, and the top margins of 40 keep the aligned controls clear of
// it. The splitter follows the tree because both align left and their order decides which is
// outermost. SetUp replaces %PICTURE% with a real path.
const char *const moreResource = R"(object MoreForm: TMoreForm
  Caption = 'More'
  ClientWidth = 640
  ClientHeight = 400
  object MainMenu1: TMainMenu
    Images = ImageList1
    object mnuFile: TMenuItem
      Text = '&File'
      object mnuExit: TMenuItem
        Action = actionExit
      end
    end
  end
  object ActionList1: TActionList
    Images = ImageList1
    object actionExit: TAction
      Text = 'E&xit'
      ImageIndex = 0
      OnExecute = actionExitExecute
    end
  end
  object ImageList1: TImageList
    Source = <
      item
        FileName = '%PICTURE%'
      end>
  end
  object PopupMenu1: TPopupMenu
    object mnuPopupExit: TMenuItem
      Action = actionExit
    end
  end
  object pComboEdit: TComboEdit
    Position.X = 8
    Position.Y = 8
    Width = 200
    Height = 24
    Items.Strings = (
      'a;b'
      'c')
    Text = 'a;b'
  end
  object pComboBox: TComboBox
    Position.X = 216
    Position.Y = 8
    Width = 120
    Height = 24
    Items.Strings = (
      'Byte'
      'Kilobyte (KB)')
    ItemIndex = 1
  end
  object pNumberBox: TNumberBox
    Position.X = 344
    Position.Y = 8
    Width = 80
    Height = 24
    Max = 1000
    Value = 500
  end
  object pSpinBox: TSpinBox
    Position.X = 432
    Position.Y = 8
    Width = 80
    Height = 24
    Value = 3
  end
  object pStatusBar: TStatusBar
    ShowSizeGrip = True
    object pImage: TImage
      Position.X = 2
      Position.Y = 2
      Width = 18
      Height = 18
    end
    object pDateEdit: TDateEdit
      Position.X = 30
      Position.Y = 0
      Width = 110
      Height = 22
      Date = 45000
    end
    object pTimeEdit: TTimeEdit
      Position.X = 150
      Position.Y = 0
      Width = 90
      Height = 22
      Time = 0.5
    end
    object pAniIndicator: TAniIndicator
      Align = Right
      Width = 22
    end
  end
  object pTreeView: TTreeView
    Align = Left
    Width = 150
    Margins.Top = 40
    object TreeViewItem1: TTreeViewItem
      Text = 'Root'
      IsExpanded = True
      object TreeViewItem2: TTreeViewItem
        Text = 'Child'
      end
    end
  end
  object pSplitter: TSplitter
    Align = Left
    Width = 4
    Margins.Top = 40
  end
  object pStringGrid: TStringGrid
    Align = Client
    Margins.Top = 40
    RowCount = 3
    PopupMenu = PopupMenu1
    object StringColumn1: TStringColumn
      Header = 'Name'
      Width = 120
    end
    object StringColumn2: TStringColumn
      Header = 'Size'
      Width = 80
    end
  end
end
)";

// Each test gets its own form and picture directory. TearDown deletes the form before the
// directory member is destroyed, so the picture file outlasts the form.
struct MoreFormFixture : ::testing::Test {
    QTemporaryDir pictures;
    TMoreForm *form = nullptr;

    void SetUp() override
    {
        const QString picture = pictures.path() + "/green.png";
        // A single opaque colour, so one pixel is enough to recognise the picture later. The
        // drawing test looks for exactly green 200 and red 0.
        QImage green(16, 16, QImage::Format_ARGB32);
        green.fill(QColor(0, 200, 0));
        // If saving fails, the test body is skipped but TearDown still runs. The form is then
        // still null, and deleting null does nothing.
        ASSERT_TRUE(green.save(picture));
        // This has to come before CreateForm, because the form's constructor reads the resource.
        RegisterFormResource("moreform.fmx", QString::fromUtf8(moreResource).replace("%PICTURE%", picture));
        Application->CreateForm(form);
    }
    void TearDown() override { delete form; }

    // Translates a control's widget rectangle into the form's coordinates, whatever its nesting.
    // The image at (2, 2) in the status bar, for example, comes out moved by the bar's own
    // position. Rectangles from here can be compared with each other and used to pick pixels from
    // the window picture.
    QRect WindowRect(TControl *control)
    {
        return {control->Presentation()->mapTo(form->Presentation(), QPoint(0, 0)), control->Presentation()->size()};
    }
};

// The form isn't shown here, so the values come from reading alone and not from layout or
// painting.
TEST_F(MoreFormFixture, LoadsEveryControlsStoredValues)
{
    EXPECT_EQ(form->pComboEdit->Count(), 2);
    // The first item contains a semicolon. A count of 2 together with this text shows that 'a;b'
    // stays one item and isn't split.
    EXPECT_EQ(form->pComboEdit->Text(), "a;b");
    EXPECT_EQ(form->pComboBox->Count(), 2);
    EXPECT_EQ(form->pComboBox->ItemIndex(), 1);
    EXPECT_EQ(form->pNumberBox->Value(), 500);
    EXPECT_EQ(form->pSpinBox->Value(), 3);
    // Both this value and 0.5 are exact in binary floating point, so plain equality needs no
    // tolerance.
    EXPECT_EQ(form->pDateEdit->Date(), 45000);
    EXPECT_EQ(form->pTimeEdit->Time(), 0.5);
    // Counts cover one level: the tree reports Root alone, and Child is counted by Root.
    EXPECT_EQ(form->pTreeView->Count(), 1);
    EXPECT_EQ(form->pTreeView->ItemByIndex(0)->Count(), 1);
    EXPECT_EQ(form->pStringGrid->ColumnCount(), 2);
    EXPECT_EQ(form->pStringGrid->RowCount(), 3);
    EXPECT_EQ(form->pStringGrid->PopupMenu(), form->PopupMenu1);
    // The resource gives mnuExit no Text, so this text must have come from actionExit, with its
    // accelerator mark kept.
    EXPECT_EQ(form->mnuExit->Text(), "E&xit");
    EXPECT_EQ(form->actionExit->ActionList(), form->ActionList1);
    EXPECT_EQ(form->ImageList1->Count(), 1);
}

TEST_F(MoreFormFixture, DrawsEveryControlWhereTheLayoutPutsIt)
{
    // The resource leaves pImage without a bitmap, so the test takes image 0 from the list at the
    // size it was saved in. This also shows that the file named in Source was loaded.
    TBitmap *picture = form->ImageList1->Bitmap({16, 16}, 0);
    ASSERT_NE(picture, nullptr);
    form->pImage->SetBitmap(picture);
    form->pStringGrid->SetCells(0, 1, "WWWWWWWW");
    form->Show();
    // The rectangles and the picture below depend on the layout of a shown window, so the test
    // stops here if it doesn't become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));

    const QRect client(QPoint(0, 0), form->Presentation()->size());
    const QRect bar = WindowRect(form->pStatusBar);
    // The resource sets neither Align nor a size on the bar, so the bar has to dock itself to the
    // bottom at full width.
    EXPECT_EQ(bar.bottom(), client.bottom());
    EXPECT_EQ(bar.width(), client.width());
    const QRect tree = WindowRect(form->pTreeView);
    const QRect splitter = WindowRect(form->pSplitter);
    const QRect grid = WindowRect(form->pStringGrid);
    EXPECT_EQ(tree.left(), 0);
    EXPECT_EQ(tree.width(), 150);
    // QRect's right and bottom are the last pixels inside, hence the + 1 for the neighbour. The
    // tree covers x 0 to 149, the 4 wide splitter 150 to 153, and the grid starts at 154.
    EXPECT_EQ(splitter.left(), tree.right() + 1);
    EXPECT_EQ(grid.left(), splitter.right() + 1);
    EXPECT_EQ(grid.right(), client.right());
    EXPECT_EQ(grid.bottom() + 1, bar.top());
    // Comparing the distance, here (-208, 0), instead of absolute places keeps the check
    // independent of an offset that both edits share.
    EXPECT_EQ(WindowRect(form->pComboEdit).topLeft() - WindowRect(form->pComboBox).topLeft(), QPoint(8 - 216, 0));

    // RGB32 has no varying alpha, so two pixels of the same colour can't count as different.
    // Window coordinates are used directly as pixel coordinates, which needs a device pixel ratio
    // of 1.
    const QImage image = form->Presentation()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Counts the distinct colours in a rectangle. Both loops include their end value because right
    // and bottom are inside the rectangle, which must itself lie within the picture.
    const auto colours = [&](const QRect &rect) {
        QSet<QRgb> seen;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };
    // A control painted as a flat fill with a one-colour frame would show two colours and fail the
    // limit of 3. Text with smoothed edges brings in more shades. The name is added to the message
    // because the loop would otherwise not tell which control failed.
    for (TControl *control : std::initializer_list<TControl *>{form->pComboEdit, form->pComboBox, form->pNumberBox,
                                                               form->pSpinBox, form->pTreeView, form->pStringGrid,
                                                               form->pDateEdit, form->pTimeEdit}) {
        EXPECT_TRUE(control->Presentation()->isVisible()) << control->Name().toStdString();
        EXPECT_GT(colours(WindowRect(control)), 3) << control->Name().toStdString() << " looks blank";
    }
    // The box is 18 wide and the picture 16, so the centre at offset 8 falls on the picture
    // whether it is stretched, centred or placed at the top left. Red is checked too, since a grey
    // pixel could also have green 200.
    const QRect imageRect = WindowRect(form->pImage);
    const QRgb centre = image.pixel(imageRect.center());
    EXPECT_EQ(qGreen(centre), 200);
    EXPECT_EQ(qRed(centre), 0);
}

TEST_F(MoreFormFixture, TheMenuItemRunsItsAction)
{
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    // The item has no handler in the resource. The click must pass through its Action to OnExecute
    // and so to actionExitExecute, exactly once.
    form->mnuExit->Click();
    EXPECT_EQ(form->Executed, 1);
}
} // namespace
