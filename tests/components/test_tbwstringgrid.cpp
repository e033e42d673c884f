/*
 * Drives a results grid with real mouse and key events and checks its list of selected rows, its
 * events and its painted pixels. The fixture shows a form with a filled grid; clicks go to the
 * viewport of the grid's GridView and keys to the view itself, so the window must be active first.
 * The list keeps the order in which rows were added, and the tests compare that order. The current
 * row is a separate thing from the list, and a plain click changes the first while emptying the
 * second. Tests of cells, sizes and row data use a bare grid without a form.
 */
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "components/tbwstringgrid_class.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/imagelist.h"
#include "platform/fmx/objects.h"
#include "platform/fmx/qt/gridview.h"
#include "tests/platform/fmx/fmx_test.h"
#include "tests/support/modal_closer.h"

namespace {
// Copies the rows in list order without sorting, so a comparison also checks the order of
// selection.
std::vector<int> listOf(const TbwStringGrid &grid)
{
    std::vector<int> rows;
    const TKxIntList &list = *grid.GetSelectedRows();
    for (int i = 0; i < list.Count(); ++i)
        rows.push_back(list.GetValue(i));
    return rows;
}

// A shown form with a results grid of three columns and ten rows.
struct ResultsGridFixture : ::testing::Test {
    // Has no owner, so TearDown deletes it, and the grid goes with it. TearDown also runs when an
    // assertion in SetUp fails.
    TForm *form = TForm::CreateNew(nullptr);
    TbwStringGrid *grid = new TbwStringGrid(form);
    // Belongs to the grid; it is fetched only after the form is shown and is invalid once the form
    // is deleted.
    GridView *view = nullptr;
    int selectRowEvents = 0;

    void SetUp() override
    {
        form->SetClientWidth(500);
        form->SetClientHeight(320);
        grid->SetParent(form);
        grid->SetAlign(TAlignLayout::Client);
        // The three columns take 420 of the 500 units and ten rows of 20 take 200 of the 320,
        // which leaves room to click and grab the cells without scrolling.
        grid->AddColumn("File", 120);
        grid->AddColumn("File size (KB)", 100);
        grid->AddColumn("Path file", 200);
        grid->SetRowHeight(20);
        grid->SetDefaultDrawing(false);
        // No row count is set before this: SetCell adds the rows it needs, so the loop ends with
        // ten. The text names the place, such as c2r8 for column 2, row 8.
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 3; ++column)
                grid->SetCell(column, row, QString("c%1r%2").arg(column).arg(row));
        grid->OnSelectRow = [this](TObject *sender) {
            EXPECT_EQ(sender, grid);
            ++selectRowEvents;
        };
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
        view = dynamic_cast<GridView *>(grid->Presentation());
        ASSERT_NE(view, nullptr);
        grid->SetFocus();
        // Lets pending events be handled before a test sends its own.
        QApplication::processEvents();
    }
    void TearDown() override { delete form; }

    QPoint Centre(int column, int row) const { return view->CellRect(column, row).center().toPoint(); }
    void Click(int row) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Centre(1, row)); }
    // Holds the modifier's key at the grid while clicking, as a user does.
    void ClickHolding(Qt::Key key, Qt::KeyboardModifier modifier, int row)
    {
        // The key goes to the view and the click to its viewport. The release at the end lets the
        // next plain click count as plain.
        QTest::keyPress(view, key, modifier);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifier, Centre(1, row));
        QTest::keyRelease(view, key, modifier);
    }
    void CtrlClick(int row) { ClickHolding(Qt::Key_Control, Qt::ControlModifier, row); }
    void ShiftClick(int row) { ClickHolding(Qt::Key_Shift, Qt::ShiftModifier, row); }
    // The format without transparency gives opaque pixels, which can be compared directly with
    // qRgb values.
    QImage Picture() const { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST(TbwStringGrid, StartsWithoutSelectionAndShowsAsTheFrameworkGrid)
{
    TbwStringGrid grid(nullptr);
    EXPECT_EQ(grid.GetSelectedRows()->Count(), 0);
    EXPECT_FALSE(grid.ShowFileIcons());
    EXPECT_EQ(grid.GetSelected(), -1);
    EXPECT_EQ(grid.ChoosePresentationName(), "Grid-style");
    // The name changes from styled to native with the control type, so it must be set before the
    // presentation is asked for. No form is needed for that.
    grid.SetControlType(TControlType::Platform);
    EXPECT_EQ(grid.ChoosePresentationName(), "Grid-native");
    EXPECT_NE(dynamic_cast<GridView *>(grid.Presentation()), nullptr);
    EXPECT_EQ(&grid.ChooseModelClass(), &_TMyStringGridModel::Meta);
    EXPECT_EQ(&grid.Model()->ClassType(), &_TMyStringGridModel::Meta);
    EXPECT_EQ(grid.Model()->Owner(), &grid);
}

TEST_F(ResultsGridFixture, CtrlClicksAddAndRemoveRows)
{
    // A plain click only makes row 2 current. The Ctrl click then lists that row along with 5, and
    // both additions together raise one event.
    Click(2);
    CtrlClick(5);
    EXPECT_EQ(listOf(*grid), (std::vector<int>{2, 5}));
    EXPECT_EQ(selectRowEvents, 1);
    CtrlClick(2);
    EXPECT_EQ(listOf(*grid), std::vector<int>{5});
    EXPECT_EQ(selectRowEvents, 2);
    // A plain click empties the list, which raises an event because row 5 was in it. The next one
    // finds the list empty and raises none, but still moves the current row.
    Click(7);
    EXPECT_TRUE(listOf(*grid).empty());
    EXPECT_EQ(selectRowEvents, 3);
    Click(8);
    EXPECT_EQ(selectRowEvents, 3);
    EXPECT_EQ(grid->GetSelected(), 8);
}

TEST_F(ResultsGridFixture, ShiftClicksAddTheRangeFromTheAnchor)
{
    Click(3);
    ShiftClick(6);
    EXPECT_EQ(listOf(*grid), (std::vector<int>{3, 4, 5, 6}));
    ShiftClick(1); // anchor 6: its toggle takes it out, the pass puts it back
    // With 6 taken out the list is 3, 4, 5. The pass over 1 to 6 skips those and appends 1, 2 and
    // 6, so the rows already there keep their places.
    EXPECT_EQ(listOf(*grid), (std::vector<int>{3, 4, 5, 1, 2, 6}));
    EXPECT_EQ(selectRowEvents, 2);
}

TEST_F(ResultsGridFixture, CtrlASelectsEveryRowNotYetSelected)
{
    Click(2);
    CtrlClick(5);
    // Reset so that the count below is Ctrl+A's alone: ten rows less the two already listed give 8
    // events, one for each row added.
    selectRowEvents = 0;
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(listOf(*grid), (std::vector<int>{2, 5, 0, 1, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(selectRowEvents, 8);
    // A second Ctrl+A finds nothing to add; it does not toggle the rows off.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectRowEvents, 8);
    EXPECT_EQ(grid->GetSelectedRows()->Count(), 10);
}

TEST_F(ResultsGridFixture, SpaceTogglesTheCurrentRowAndMovesDown)
{
    QTest::keyClick(view, Qt::Key_Space); // no current row: nothing
    EXPECT_TRUE(listOf(*grid).empty());
    EXPECT_EQ(selectRowEvents, 0);

    // Row 9 is the last, so Space lists it but has no row below to move to.
    grid->SetRow(9);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(listOf(*grid), std::vector<int>{9});
    EXPECT_EQ(selectRowEvents, 1);
    EXPECT_EQ(grid->GetSelected(), 9);

    std::vector<int> selectedCells;
    // Set after the first Space so that it records only what follows: SetRow(4) reports 4, and the
    // move down after Space reports 5.
    grid->OnSelectCell = [&](TObject *, int, int row, bool &) { selectedCells.push_back(row); };
    grid->SetRow(4);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(listOf(*grid), (std::vector<int>{9, 4}));
    EXPECT_EQ(grid->GetSelected(), 5);
    EXPECT_EQ(selectedCells, (std::vector<int>{4, 5}));

    // Space with Ctrl or Shift changes neither the list nor the event count.
    QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(listOf(*grid), (std::vector<int>{9, 4}));
    EXPECT_EQ(selectRowEvents, 2);
    // The modifiers' releases were seen: a click is plain again.
    Click(1);
    EXPECT_TRUE(listOf(*grid).empty());
}

TEST_F(ResultsGridFixture, ArrowsStopAtTheFirstAndLastColumn)
{
    std::vector<Word> keys;
    // The handler sees the key after the grid has dealt with it, so a swallowed arrow arrives as
    // 0. From column 0, Left is swallowed, two Rights reach column 2, the third is swallowed and
    // Left goes back to 1.
    grid->OnKeyDown = [&](TObject *, Word &key, WideChar &, TShiftState) { keys.push_back(key); };
    grid->SetRow(3);
    grid->SetColumnIndex(0);
    QTest::keyClick(view, Qt::Key_Left); // swallowed
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(grid->GetColumnIndex(), 1);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right); // swallowed
    EXPECT_EQ(grid->GetColumnIndex(), 2);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(grid->GetColumnIndex(), 1);
    EXPECT_EQ(keys, (std::vector<Word>{0, vkRight, vkRight, 0, vkLeft}));
    EXPECT_EQ(grid->GetSelected(), 3);
}

TEST(TbwStringGrid, RowsCellsAndRowData)
{
    TbwStringGrid grid(nullptr);
    grid.AddColumn("A", 50);
    grid.AddColumn("B", 60);
    grid.SetRowCount(2);
    int a = 1, b = 2;
    // Writing to row 4 of a grid of two rows extends it to five rows.
    EXPECT_EQ(grid.SetCell(1, 4, "x"), 0);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetCell(1, 4), "x");
    EXPECT_EQ(grid.GetRowData(2), nullptr);
    EXPECT_EQ(grid.GetRowData(3), nullptr);
    EXPECT_EQ(grid.SetRowData(4, &a), 0);
    // Row data does not extend the grid: with five rows the last valid index is 4, so 5 is refused
    // with -1 and nothing is stored.
    EXPECT_EQ(grid.SetRowData(5, &b), -1);
    EXPECT_EQ(grid.SetRowImageIndex(4, 3), 0);

    // Shrinking to three rows makes index 4 invalid for row data too. Reading beyond the end gives
    // null, not an error.
    grid.SetRowCount(3);
    EXPECT_EQ(grid.SetRowData(4, &a), -1);
    EXPECT_EQ(grid.GetRowData(7), nullptr);
    grid.SetRowData(1, &b);

    // Gives ClearGrid a text, a current row and a full selection to work on. It empties the cells
    // and the selection but keeps the three rows and the pointer at row 1.
    grid.SetCellText(0, 2, "kept?");
    grid.SetRow(2);
    grid.SelectAllRows();
    EXPECT_EQ(grid.ClearGrid(), 0);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetRowData(1), &b);
    EXPECT_EQ(grid.GetCell(0, 2), "");
    EXPECT_EQ(grid.GetSelectedRows()->Count(), 0);
    // SetCellText ignores a row that does not exist, whereas SetCell above adds it.
    grid.SetCellText(0, 5, "no such row");
    EXPECT_EQ(grid.GetRowCount(), 3);
    grid.SetRowCount(0);
    EXPECT_EQ(grid.GetRowData(1), nullptr);
}

TEST(TbwStringGrid, ClearRowsFromEmptiesTheRowsFromThere)
{
    TbwStringGrid grid(nullptr);
    grid.FillDemoCells(4);
    ASSERT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetCell(1, 3), "Ppblqoy(1,3)");
    // With four rows, -1 and 4 lie just outside the range, and such a start clears nothing.
    for (int first : {-1, 4}) {
        grid.ClearRowsFrom(first);
        EXPECT_EQ(grid.GetCell(0, 0), "Ppblqoy(0,0)");
        EXPECT_EQ(grid.GetCell(1, 3), "Ppblqoy(1,3)");
    }
    // Rows 2 and 3 lose their texts but stay in the grid, so the row count is still 4.
    grid.ClearRowsFrom(2);
    EXPECT_EQ(grid.GetCell(1, 1), "Ppblqoy(1,1)");
    EXPECT_EQ(grid.GetCell(0, 2), "");
    EXPECT_EQ(grid.GetCell(1, 3), "");
    EXPECT_EQ(grid.GetRowCount(), 4);
}

TEST(TbwStringGrid, DemoFillersAndSizes)
{
    TbwStringGrid grid(nullptr);
    // The row count becomes 2 + 5 = 7, while the texts stop before row 5: row 4 has one, rows 1
    // and 5 are empty.
    grid.FillDemoRange(2, 5);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.Columns(0)->Header(), "Column 1");
    EXPECT_EQ(grid.GetColumnWidth(0), 200);
    EXPECT_EQ(grid.GetRowCount(), 7);
    EXPECT_EQ(grid.GetCell(0, 4), "CellData(0,4)");
    EXPECT_EQ(grid.GetCell(0, 5), "");
    EXPECT_EQ(grid.GetCell(0, 1), "");

    // The getters cut off the fraction and do not round: 99.9 reads as 99 and the row height 20.7
    // below as 20.
    grid.Columns(0)->SetWidth(99.9f);
    EXPECT_EQ(grid.GetColumnWidth(0), 99);
    grid.SetColumnWidth(0, 150);
    EXPECT_EQ(grid.Columns(0)->Width(), 150);
    // The row index does not limit the change: the height read back for the grid is 25.
    grid.SetRowHeightAt(3, 25);
    EXPECT_EQ(grid.GetRowHeight(), 25);
    grid.TStringGrid::SetRowHeight(20.7f);
    EXPECT_EQ(grid.GetRowHeight(), 20);
    grid.SetGridLeft(5);
    grid.SetGridTop(6);
    grid.SetGridWidth(300);
    grid.SetGridHeight(200);
    // The rectangle holds edges, not sizes: 5 + 300 = 305 and 6 + 200 = 206.
    EXPECT_EQ(grid.BoundsRect(), (TRectF{5, 6, 305, 206}));
}

TEST(TbwStringGrid, ClearSelectionRaisesOnlyWhenRowsWereSelected)
{
    TbwStringGrid grid(nullptr);
    grid.SetRowCount(3);
    int events = 0;
    grid.OnSelectRow = [&](TObject *) { ++events; };
    grid.ClearSelection();
    EXPECT_EQ(events, 0);
    // Selecting raises one event for each of the three rows, clearing them raises one for all
    // together, hence 3 and then 4.
    grid.SelectAllRows();
    EXPECT_EQ(events, 3);
    grid.ClearSelection();
    EXPECT_EQ(events, 4);
    EXPECT_EQ(grid.GetSelectedRows()->Count(), 0);
}

TEST(TbwStringGrid, StyleTakesTheGridsColours)
{
    TbwStringGrid grid(nullptr);
    // Called for its effect, not its result: the style shapes are fetched after the presentation
    // has been made.
    grid.Presentation();
    const TShape *focus = grid.FocusStyle();
    const TShape *selection = grid.SelectionStyle();
    ASSERT_TRUE(focus && selection);
    EXPECT_EQ(focus->Fill()->Color(), 0xFFFFFF00);
    EXPECT_EQ(focus->Stroke()->Color(), 0xFF000000);
    EXPECT_EQ(focus->Stroke()->Dash(), TStrokeDash::Dash);
    EXPECT_EQ(focus->Stroke()->Kind(), TBrushKind::Solid);
    EXPECT_EQ(focus->Stroke()->Thickness(), 1);
    EXPECT_EQ(selection->Fill()->Color(), 0xFFFF0000);
}

TEST_F(ResultsGridFixture, SelectedRowsAreLightBlueTwoUnitsBeyondTheirCells)
{
    const QRgb lightBlue = qRgb(0x87, 0xCE, 0xFA);
    grid->SetRow(3);     // current, listed
    grid->SetColumnIndex(1);
    CtrlClick(6);        // lists 3 and 6; row 6 is current now
    // SetRow moves the current row without emptying the list, unlike a plain click, so both rows
    // stay listed with row 3 current.
    grid->SetRow(3);
    ASSERT_EQ(listOf(*grid), (std::vector<int>{3, 6}));
    const QImage image = Picture();

    // Row 6: every cell 2 units beyond its rectangle, above and below.
    for (int column = 0; column < 3; ++column) {
        // The bottom of a QRect is its last pixel row, so bottom() + 2 is the second row below the
        // cell. The pixels 3 away must already have another colour, which fixes the overhang at
        // exactly two.
        const QRect cell = view->CellRect(column, 6).toRect();
        SCOPED_TRACE(column);
        EXPECT_EQ(image.pixel(cell.left() + 8, cell.top() - 2), lightBlue);
        EXPECT_EQ(image.pixel(cell.left() + 8, cell.bottom() + 2), lightBlue);
        EXPECT_NE(image.pixel(cell.left() + 8, cell.top() - 3), lightBlue);
        EXPECT_NE(image.pixel(cell.left() + 8, cell.bottom() + 3), lightBlue);
        EXPECT_EQ(image.pixel(cell.right() - 2, cell.center().y()), lightBlue);
    }
    // Row 3 is current: its first cell exactly within its rectangle, the
    // others beyond it.
    const QRect first = view->CellRect(0, 3).toRect();
    const QRect second = view->CellRect(1, 3).toRect();
    EXPECT_EQ(image.pixel(first.left() + 8, first.top()), lightBlue);
    EXPECT_EQ(image.pixel(first.left() + 8, first.bottom()), lightBlue);
    EXPECT_NE(image.pixel(first.left() + 8, first.top() - 1), lightBlue);
    EXPECT_NE(image.pixel(first.left() + 8, first.bottom() + 1), lightBlue);
    EXPECT_EQ(image.pixel(second.left() + 8, second.top() - 1), lightBlue);

    // Rows that are not listed and not next to a listed one have none.
    for (int row : {0, 1, 8, 9})
        for (int column = 0; column < 3; ++column) {
            // Rows 2, 4, 5 and 7 are left out of this scan because they touch row 3 or 6 and
            // receive part of its overhang.
            const QRect cell = view->CellRect(column, row).toRect();
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    ASSERT_NE(image.pixel(x, y), lightBlue) << column << "," << row << " at " << x << "," << y;
        }
}

TEST_F(ResultsGridFixture, CellTextIsLeftAlignedAndCentred)
{
    const QImage image = Picture();
    const QRect cell = view->CellRect(2, 8).toRect();
    QRect ink;
    // The last pixel row and the last two columns are left out so that lines at the cell's edge do
    // not count as text. The dark pixels are joined into one rectangle, which stays null if there
    // are none.
    for (int y = cell.top(); y < cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.right() - 1; ++x)
            if (QColor(image.pixel(x, y)).lightness() < 100)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    // Starting within 4 pixels and ending before 80 in a column 200 wide rules out centred and
    // right-aligned text.
    EXPECT_LT(ink.left() - cell.left(), 4);
    EXPECT_LT(ink.right(), cell.left() + 80);
    EXPECT_NEAR(ink.center().y(), cell.center().y(), 3);
}

TEST_F(ResultsGridFixture, FileIconsShowInTheFirstColumnBeforeItsText)
{
    QTemporaryDir dir;
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("red.png")));
    // Owned by the form, but the test deletes it early to see the grid drop its reference.
    auto *pictures = new TImageList(form);
    static_cast<TImageSourceItem *>(pictures->Source()->Add())->SetFileName(dir.filePath("red.png"));
    // The same text in both columns lets their starting points be compared: only column 0 may move
    // for an icon.
    grid->SetCell(0, 4, "WWWWWW");
    grid->SetCell(1, 4, "WWWWWW");

    // Anti-aliased strokes of a thin font may hold no pixel of the exact colour.
    auto nearColour = [](QRgb pixel, QRgb colour) {
        return qAbs(qRed(pixel) - qRed(colour)) + qAbs(qGreen(pixel) - qGreen(colour)) +
                   qAbs(qBlue(pixel) - qBlue(colour)) < 120;
    };
    // Takes a new picture at each call and so sees the latest settings. The rectangle is relative
    // to the cell, and null when no pixel has the colour.
    auto inkColumns = [&](int column, QRgb colour) {
        const QImage image = Picture();
        const QRect cell = view->CellRect(column, 4).toRect();
        QRect ink;
        for (int y = cell.top(); y < cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.right() - 1; ++x)
                if (nearColour(image.pixel(x, y), colour))
                    ink |= QRect(x - cell.left(), y - cell.top(), 1, 1);
        return ink;
    };
    const QRect textBefore = inkColumns(0, qRgb(0, 0, 0));
    grid->SetShowFileIcons(true);
    EXPECT_TRUE(inkColumns(0, qRgb(255, 0, 0)).isNull()); // no image list yet

    grid->SetImages(pictures);
    grid->SetRowImageIndex(4, 0);
    // The picture of 20 by 20 is drawn 15 by 15, starting 4 pixels into the cell. It covers
    // columns 4 to 18, and the text follows from 25 on.
    EXPECT_EQ(inkColumns(0, qRgb(255, 0, 0)), QRect(4, 0, 15, 15));
    EXPECT_GE(inkColumns(0, qRgb(0, 0, 0)).left(), 25);
    EXPECT_LT(textBefore.left(), 4);
    EXPECT_TRUE(inkColumns(1, qRgb(255, 0, 0)).isNull());
    EXPECT_EQ(inkColumns(1, qRgb(0, 0, 0)).left(), textBefore.left());

    // The list holds one picture, so index 5 finds none; the text then returns to its old place
    // instead of leaving a gap.
    grid->SetRowImageIndex(4, 5); // no such picture: text as before
    EXPECT_TRUE(inkColumns(0, qRgb(255, 0, 0)).isNull());
    EXPECT_EQ(inkColumns(0, qRgb(0, 0, 0)).left(), textBefore.left());
    delete pictures;
    EXPECT_EQ(grid->Images(), nullptr);
}

TEST(TbwStringGrid, ReadsFromAFormResource)
{
    TForm form(nullptr);
    ReadComponentText(form, R"(object Form1: TForm
  object pStringGrid: TbwStringGrid
    Align = Client
    CanFocus = True
    RowCount = 0
    DefaultDrawing = False
    ShowFileIcons = True
  end
end
)",
                      "results.fmx");
    // The cast also checks that the reader made the class named in the text, not a plain grid.
    auto *grid = dynamic_cast<TbwStringGrid *>(form.FindComponent("pStringGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->ShowFileIcons());
    EXPECT_FALSE(grid->DefaultDrawing());
    EXPECT_EQ(grid->GetRowCount(), 0);
    // The value can be read back as text through the property system, in the same form as the
    // resource has it.
    EXPECT_EQ(GetPropText(*grid, "ShowFileIcons"), "True");
}

TEST(TbwStringGrid, DebuggingColumnAnnouncesItself)
{
    String shown;
    // Must exist before the column is made, because a modal box would otherwise wait for an
    // answer. It closes other modal windows too, but takes the text only from a message box.
    TModalCloser closer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            shown = box->text();
        modal->close();
    });
    TbwStringGrid grid(nullptr);
    auto *column = new _TMyStringColumn(&grid);
    column->SetParent(&grid);
    EXPECT_EQ(shown, "MyColumn");
    EXPECT_EQ(grid.GetColumnCount(), 1);
}
} // namespace
