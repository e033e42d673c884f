/*
 * Tests of the string grid at two levels. The first group works on a bare TStringGrid: cell
 * storage, the consent asked before the current cell moves, and loading from a form resource. The
 * second shows a grid in a form and reaches its GridView, sending mouse and key events, reading
 * pixels from a grabbed picture and counting paint events. Selection requests travel from grid or
 * view through the model to OnSelectCell, and the view must end up where the grid does. Painting
 * is deferred to the event loop, so the paint tests let events run before they count.
 */
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/grid.h"
#include "platform/fmx/objects.h"
#include "platform/fmx/qt/gridview.h"
#include "tests/platform/fmx/fmx_test.h"

// A model that records what it is asked and passes it on.
class TProbeGridModel : public TStringGridModel {
    FMX_CLASS(TProbeGridModel)

public:
    using TStringGridModel::TStringGridModel;
    std::vector<String> Log;
    void SelectCell(int column, int row, bool &canSelect) override
    {
        // The request is logged before it is passed on, so refused moves appear as well. The base
        // call hands canSelect further, which keeps the grid's own handler able to refuse.
        Log.push_back(QString("model %1,%2").arg(column).arg(row));
        TStringGridModel::SelectCell(column, row, canSelect);
    }
};
FMX_REGISTER_CLASS(TProbeGridModel, TStringGridModel);

class TProbeGrid : public TStringGrid {
    FMX_CLASS(TProbeGrid)

public:
    using TStringGrid::TStringGrid;
    // The grid asks this virtual method which model class to create, so overriding it is enough to
    // put the probe in place.
    const TMetaClass &ChooseModelClass() const override { return TProbeGridModel::Meta; }
};
FMX_REGISTER_CLASS(TProbeGrid, TStringGrid);

class TGridTestForm : public TForm {
    FMX_CLASS(TGridTestForm)

public:
    // The resource is read during construction, so its text must be registered before a form of
    // this class is created.
    explicit TGridTestForm(TComponent *owner) : TForm(owner) { ReadFormResource(); }
    TStringGrid *pGrid = nullptr;
    std::vector<String> Selections;
    void pGridSelectCell(TObject *, int column, int row, bool &) { Selections.push_back(QString("%1,%2").arg(column).arg(row)); }
};
// The reader finds members by these strings. They must match the object name and the handler name
// used in the resource text.
FMX_REGISTER_CLASS(TGridTestForm, TForm, [](TPublisher<TGridTestForm> &p) {
    p.Field("pGrid", &TGridTestForm::pGrid);
    p.Method("pGridSelectCell", &TGridTestForm::pGridSelectCell);
});

namespace {
// The grid owns the column, and the returned pointer is only for access. SetParent() makes it a
// column of the grid; the order of these calls gives the column index.
TStringColumn *addColumn(TStringGrid &grid, const String &header, Single width)
{
    auto *column = new TStringColumn(&grid);
    column->SetHeader(header);
    column->SetWidth(width);
    column->SetParent(&grid);
    return column;
}

// The handler keeps a reference to the log, so the log must live as long as the handler can be
// called. Refused requests are logged too. The default of -1 refuses nothing, since rows count
// from 0.
std::vector<String> *recordSelections(TStringGrid &grid, std::vector<String> &log, int refusedRow = -1)
{
    grid.OnSelectCell = [&log, refusedRow](TObject *, int column, int row, bool &canSelect) {
        log.push_back(QString("%1,%2").arg(column).arg(row));
        if (row == refusedRow)
            canSelect = false;
    };
    return &log;
}

TEST(TStringGrid, CellsLiveInTheRowsOfTheGrid)
{
    TStringGrid grid(nullptr);
    addColumn(grid, "A", 50);
    TStringColumn *second = addColumn(grid, "B", 60);
    EXPECT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(second->ColumnIndex(), 1);
    EXPECT_EQ(second->Grid(), &grid);

    // A row outside the range is tolerated: the grid has no rows yet and the write is simply
    // dropped. A column outside the range raises EArgumentException, as the checks below show.
    grid.SetCells(0, 0, "outside");
    EXPECT_EQ(grid.Cells(0, 0), "");
    grid.SetRowCount(3);
    grid.SetCells(1, 2, "c");
    EXPECT_EQ(grid.Cells(1, 2), "c");
    EXPECT_EQ(grid.Cells(1, -1), "");
    EXPECT_EQ(grid.Cells(1, 3), "");
    EXPECT_THROW(grid.Cells(2, 0), EArgumentException);
    EXPECT_THROW(grid.SetCells(-1, 0, "x"), EArgumentException);
    EXPECT_THROW(grid.Columns(2), EArgumentException);

    grid.SetRowCount(2); // the text of row 2 goes with the row
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Cells(1, 2), "");

    // A column can be deleted directly. It leaves the grid by itself, and the index of the next
    // one drops from 1 to 0.
    delete grid.Columns(0);
    EXPECT_EQ(grid.ColumnCount(), 1);
    EXPECT_EQ(second->ColumnIndex(), 0);
}

TEST(TStringGrid, CurrentCellMovesOnlyWithTheModelsConsent)
{
    TProbeGrid grid(nullptr);
    addColumn(grid, "A", 50);
    addColumn(grid, "B", 50);
    std::vector<String> log;
    // Row 4 is the one the handler refuses.
    recordSelections(grid, log, 4);
    EXPECT_EQ(grid.Row(), -1);
    EXPECT_EQ(grid.ColumnIndex(), -1);
    EXPECT_EQ(grid.Selected(), -1);

    grid.SetRow(0); // no rows yet
    grid.SetRowCount(5);
    grid.SetRow(2);         // the column starts at 0
    grid.SetColumnIndex(0); // no change, no event
    grid.SetColumnIndex(1);
    grid.SetRow(2);
    grid.SetRow(7);  // outside
    grid.SetRow(4);  // refused
    grid.SetSelected(3);
    // SetRow(2) asks for 0,2 and SetColumnIndex(1) for 1,2. The repeated row 2 changes nothing,
    // and row 7 of 5 is dropped without asking. Row 4 is asked for and refused, so the position
    // stays at 1,2 until SetSelected(3) asks for 1,3.
    EXPECT_EQ(log, (std::vector<String>{"0,2", "1,2", "1,4", "1,3"}));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.ColumnIndex(), 1);

    auto *model = dynamic_cast<TProbeGridModel *>(grid.Model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Owner(), &grid);
    // The model sees the same requests in the same order as the event, the refused one included.
    EXPECT_EQ(model->Log, (std::vector<String>{"model 0,2", "model 1,2", "model 1,4", "model 1,3"}));

    // Rows 0 to 2 remain, so the current row 3 no longer exists. Row and column both return to -1
    // and the log stays at four entries.
    grid.SetRowCount(3); // the current row goes, without asking
    EXPECT_EQ(grid.Row(), -1);
    EXPECT_EQ(grid.ColumnIndex(), -1);
    EXPECT_EQ(log.size(), 4u);
}

TEST(TStringGrid, ReadsFromAFormResource)
{
    RegisterFormResource("gridtestform.fmx", R"(object GridTestForm: TGridTestForm
  object pGrid: TStringGrid
    Width = 300
    Height = 200
    RowCount = 4
    RowHeight = 20
    DefaultDrawing = False
    ReadOnly = True
    TextSettings.Font.Size = 14
    OnSelectCell = pGridSelectCell
    object colName: TStringColumn
      Header = 'File'
      Width = 120
    end
    object colSize: TStringColumn
      Header = 'Size'
      Width = 80
    end
  end
end
)");
    auto *form = TForm::Create<TGridTestForm>(nullptr);
    TStringGrid &grid = *form->pGrid;
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.RowHeight(), 20);
    EXPECT_FALSE(grid.DefaultDrawing());
    EXPECT_TRUE(grid.ReadOnly());
    // The dotted name in the resource is followed through the nested objects down to the font.
    EXPECT_EQ(grid.TextSettings()->Font()->Size(), 14);
    ASSERT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.Columns(1)->Header(), "Size");
    EXPECT_EQ(grid.Columns(0)->Width(), 120);
    // This shows that the handler named in the resource was bound to the form's method: with no
    // current cell before, the column starts at 0 and the entry is "0,1".
    grid.SetRow(1);
    EXPECT_EQ(form->Selections, std::vector<String>{"0,1"});
    delete form;
}

// Counts requests to open the menu without opening one, so no real menu can take over the input.
class TRecordingPopup : public TCustomPopupMenu {
public:
    using TCustomPopupMenu::TCustomPopupMenu;
    int Shown = 0;
    void Popup(Single, Single) override { ++Shown; }
};

// Records the regions the viewport is asked to paint.
class PaintRecorder : public QObject {
public:
    QRegion Painted;
    int Paints = 0;
    QSize WhollyPaintedAt; // the widget's size at its last paint of the whole
    std::vector<qint64> Times; // of each paint, in milliseconds
    QElapsedTimer Clock;

    PaintRecorder() { Clock.start(); }

protected:
    // Works as an event filter on the viewport and notes a paint just before the widget receives
    // it. Returning false lets the event go on, so recording doesn't suppress the painting.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const QRegion &region = static_cast<QPaintEvent *>(event)->region();
            Painted += region;
            if (const auto *widget = qobject_cast<QWidget *>(watched); widget && region.contains(widget->rect()))
                WhollyPaintedAt = widget->size();
            ++Paints;
            Times.push_back(Clock.elapsed());
        }
        return false;
    }
};

// Dark pixels of a cell, less a margin: its text.
int textPixels(const QImage &image, const QRectF &cell)
{
    int count = 0;
    // The margin keeps lines and frames at the cell's edge out of the count. QRect's right and
    // bottom are the last pixels inside, so a cell of 100 by 20 at 0,0 is scanned from x 2 to 96
    // and y 2 to 16.
    const QRect inside = cell.toRect().adjusted(2, 2, -3, -3);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += QColor(image.pixel(x, y)).lightness() < 110 ? 1 : 0;
    return count;
}

// A shown form with a grid of three columns and ten rows.
struct GridFixture : ::testing::Test {
    // The form owns the grid, and the grid owns its columns, so deleting the form releases them
    // all.
    TForm *form = TForm::CreateNew(nullptr);
    TStringGrid *grid = new TStringGrid(form);
    std::vector<String> selections;
    GridView *view = nullptr;

    void SetUp() override
    {
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        grid->SetParent(form);
        grid->SetAlign(TAlignLayout::Client);
        // Three columns of 100 and ten rows of 20 fit in the 400 by 300 client area, so the tests
        // begin without a vertical scroll bar.
        for (const char *header : {"A", "B", "C"})
            addColumn(*grid, header, 100);
        grid->SetRowCount(10);
        grid->SetRowHeight(20);
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 3; ++column)
                grid->SetCells(column, row, QString("WWW %1 %2").arg(column).arg(row));
        recordSelections(*grid, selections);
        form->Show();
        // Keyboard focus needs an active window, so a test must not start before this. The view is
        // fetched after the form is shown.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
        view = dynamic_cast<GridView *>(grid->Presentation());
        ASSERT_NE(view, nullptr);
    }
    // GoogleTest also calls this when SetUp() stops at a failed assertion, so the form is released
    // in that case too.
    void TearDown() override { delete form; }

    // The point is in viewport coordinates and follows scrolling, so mouse events built from it
    // must be sent to the viewport and not to the view.
    QPoint CellCentre(int column, int row) const { return view->CellRect(column, row).center().toPoint(); }
    // grab() renders at once without waiting for a paint event. The opaque format makes pixel()
    // return full alpha, so its values compare directly with those of rgb() and qRgb().
    QImage Picture() const { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(GridFixture, MouseAndKeysMoveTheCurrentCell)
{
    int clicks = 0, doubleClicks = 0, presses = 0;
    std::vector<Word> keys;
    grid->OnClick = [&](TObject *) { ++clicks; };
    grid->OnDblClick = [&](TObject *) { ++doubleClicks; };
    grid->OnMouseDown = [&](TObject *, TMouseButton, TShiftState, Single, Single) { ++presses; };
    grid->OnKeyDown = [&](TObject *, Word &key, WideChar &, TShiftState) { keys.push_back(key); };

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(1, 3));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->ColumnIndex(), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(grid->IsFocused());
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left); // already in the first column
    // The click gives 1,3, Down 1,4 and the first Left 0,4. The second Left can't move and raises
    // no selection, yet OnKeyDown still sees the key.
    EXPECT_EQ(selections, (std::vector<String>{"1,3", "1,4", "0,4"}));
    EXPECT_EQ(keys, (std::vector<Word>{vkDown, vkLeft, vkLeft}));

    // A move made in code has to reach the view as well, or the next key would start from an old
    // cell.
    grid->SetRow(7);
    EXPECT_EQ(view->Row(), 7);
    EXPECT_EQ(view->Column(), 0);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CellCentre(2, 7));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(selections.back(), "2,7");

    // The header is no cell: no click, no move.
    const int clicksOnCells = clicks;
    // Half the header height is inside the header. The click count is compared with a copy taken
    // just before, since the double click may have added to it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, view->HeaderHeight() / 2));
    EXPECT_EQ(clicks, clicksOnCells);
    EXPECT_EQ(grid->Row(), 7);
}

TEST_F(GridFixture, AMillionRowsPaintOnlyTheRowsInView)
{
    grid->SetRowCount(1'000'000);
    // Text in the last row proves that the view has scrolled there and paints real content.
    grid->SetCells(2, 999'999, "WWWW");
    std::vector<int> paintedRows;
    grid->OnDrawColumnCell = [&](TObject *, TCanvas *, TStringColumn *, const TRectF &, int row, const TValue &,
                                 TGridDrawStates) { paintedRows.push_back(row); };
    grid->SetRow(999'999);
    EXPECT_EQ(view->Row(), 999'999);
    const QImage image = Picture();
    // A height of 300 holds about 15 rows of 20, which makes some 45 calls for three columns. The
    // bound of 100 leaves room for a row cut off at the edge or a second paint, but not for
    // painting by row count.
    EXPECT_LT(paintedRows.size(), 100u);
    EXPECT_NE(std::find(paintedRows.begin(), paintedRows.end(), 999'999), paintedRows.end());
    EXPECT_GT(textPixels(image, view->CellRect(2, 999'999)), 10);
}

TEST_F(GridFixture, RefusedCellKeepsTheViewWhereTheGridIs)
{
    // Row 2 is set before the handler is replaced, which gives a known position to fall back to.
    grid->SetRow(2);
    grid->OnSelectCell = [](TObject *, int, int row, bool &canSelect) { canSelect = row != 5; };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(0, 5));
    EXPECT_EQ(grid->Row(), 2);
    // The view must not run ahead of the grid: after the refusal both still stand on row 2.
    EXPECT_EQ(view->Row(), 2);
}

TEST_F(GridFixture, RightClickOpensThePopupMenuOnce)
{
    TRecordingPopup menu(nullptr);
    grid->SetPopupMenu(&menu);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, CellCentre(0, 1));
    // QTest's click sends only press and release, so the context menu event that a desktop adds to
    // a right click is sent by hand. The two together must open the menu once.
    QContextMenuEvent event(QContextMenuEvent::Mouse, CellCentre(0, 1), view->viewport()->mapToGlobal(CellCentre(0, 1)));
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_EQ(menu.Shown, 1);
    // The menu is a local object and goes before the form does, so the grid has to let go of it
    // here.
    grid->SetPopupMenu(nullptr);
}

TEST_F(GridFixture, DrawsTextsOnlyWhenDrawingByDefault)
{
    std::vector<TRectF> bounds;
    grid->OnDrawColumnCell = [&](TObject *, TCanvas *, TStringColumn *column, const TRectF &rect, int row,
                                 const TValue &value, TGridDrawStates) {
        if (column->ColumnIndex() == 1 && row == 3) {
            bounds.push_back(rect);
            EXPECT_EQ(value.AsString(), "WWW 1 3");
        }
    };
    EXPECT_GT(textPixels(Picture(), view->CellRect(1, 3)), 20);
    ASSERT_FALSE(bounds.empty());
    const QRectF cell = view->CellRect(1, 3);
    // The rectangle given to the handler is the view's own cell rectangle in viewport coordinates.
    // Handler and view therefore agree on where the cell is.
    EXPECT_EQ(bounds.back(), (TRectF{Single(cell.left()), Single(cell.top()), Single(cell.right()), Single(cell.bottom())}));

    // Without default drawing the text is left to OnDrawColumnCell. This handler paints nothing,
    // so no dark pixel may remain.
    grid->SetDefaultDrawing(false);
    EXPECT_EQ(textPixels(Picture(), view->CellRect(1, 3)), 0);
}

TEST_F(GridFixture, StyleMarksTheCurrentCellAndFramesItWhenFocused)
{
    const TShape *selection = grid->SelectionStyle();
    const TShape *focus = grid->FocusStyle();
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(focus, nullptr);
    // With the texts off, the centre pixel of a cell shows its background and not part of a
    // letter.
    grid->SetDefaultDrawing(false);
    grid->SetRow(4);
    grid->SetFocus();
    QApplication::processEvents();
    const QImage image = Picture();
    // The expected colours are taken from the style, so a changed style doesn't break the test.
    // rgb() gives them full alpha, as in the picture.
    const QRgb selected = QColor::fromRgba(selection->Fill()->Color()).rgb();
    const QRgb frame = QColor::fromRgba(focus->Stroke()->Color()).rgb();
    EXPECT_EQ(image.pixel(CellCentre(0, 4)), selected);
    // The mark belongs to the one current cell: neither another column of row 4 nor the row below
    // may have it.
    EXPECT_NE(image.pixel(CellCentre(2, 4)), selected);
    EXPECT_NE(image.pixel(CellCentre(0, 5)), selected);
    const QRect current = view->CellRect(0, 4).toRect();
    // Ten pixels along the top edge lies on the frame and away from the corner. The same spot in
    // the next column must be free of it.
    EXPECT_EQ(image.pixel(current.left() + 10, current.top()), frame);
    EXPECT_NE(image.pixel(view->CellRect(1, 4).toRect().left() + 10, current.top()), frame);
}

TEST_F(GridFixture, CellsMayPaintTwoUnitsBeyondTheirRectangle)
{
    bool highlight = true;
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [&](TObject *, TCanvas *canvas, TStringColumn *, const TRectF &r, int row,
                                 const TValue &, TGridDrawStates) {
        if (!highlight || row != 5)
            return;
        canvas->Fill()->SetColor(claRed);
        // The fill goes two units past each edge. For a cell from 100 to 120 it covers pixel rows
        // 98 to 121; since bottom() is 119, bottom() + 2 is the last red row and bottom() + 3 is
        // free. The top ends likewise at top() - 2.
        canvas->FillRect({r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2}, 0, 0, AllCorners, 1);
    };
    const QImage image = Picture();
    const QRect cell = view->CellRect(1, 5).toRect();
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(image.pixel(cell.left() + 5, cell.top() - 2), red);
    EXPECT_EQ(image.pixel(cell.left() + 5, cell.bottom() + 2), red);
    EXPECT_NE(image.pixel(cell.left() + 5, cell.top() - 3), red);
    EXPECT_NE(image.pixel(cell.left() + 5, cell.bottom() + 3), red);

    // Repainting a cell takes in what it may have painted around itself.
    PaintRecorder recorder;
    view->viewport()->installEventFilter(&recorder);
    // With the handler now painting nothing, a repaint of the bare cell alone would leave the old
    // red border standing around it.
    highlight = false;
    grid->Columns(1)->UpdateCell(5);
    QTRY_VERIFY(recorder.Paints > 0);
    EXPECT_TRUE(recorder.Painted.contains(QRect(cell.adjusted(-2, -2, 2, 2))));
    view->viewport()->removeEventFilter(&recorder);
}

TEST_F(GridFixture, UpdatesInsidePaintingDoNotRepaintAgain)
{
    // Ending an update while painting must not order another paint. Otherwise each paint would
    // cause the next and the count would keep rising during the wait below.
    grid->OnDrawColumnCell = [&](TObject *, TCanvas *, TStringColumn *, const TRectF &, int, const TValue &,
                                 TGridDrawStates) {
        grid->BeginUpdate();
        grid->EndUpdate();
    };
    PaintRecorder recorder;
    view->viewport()->installEventFilter(&recorder);
    grid->Columns(0)->UpdateCell(1);
    QTRY_VERIFY(recorder.Paints > 0);
    const int paints = recorder.Paints;
    QTest::qWait(100);
    EXPECT_EQ(recorder.Paints, paints);
    view->viewport()->removeEventFilter(&recorder);
}

TEST_F(GridFixture, RepaintsInsideAnUpdateWaitForItsEnd)
{
    PaintRecorder recorder;
    view->viewport()->installEventFilter(&recorder);
    grid->BeginUpdate();
    // Both changes would normally ask for a repaint. Inside the update they are held back, and
    // EndUpdate() brings them to the screen.
    grid->SetCells(0, 1, "changed");
    grid->SetDefaultDrawing(false);
    QTest::qWait(50);
    EXPECT_EQ(recorder.Paints, 0);
    grid->EndUpdate();
    QTRY_VERIFY(recorder.Paints > 0);
    view->viewport()->removeEventFilter(&recorder);
}

TEST_F(GridFixture, ARowAddedBelowTheViewOnlyChangesTheScrollBar)
{
    // Repaints go to Qt at once rather than at the next frame, so that a
    // paint still to come can be waited for; whatever the show left to
    // paint is painted now, before the recording.
    view->SetFrameInterval(0);
    // repaint() paints immediately, so what is left from showing the form is done before the
    // recorder is attached.
    view->viewport()->repaint();
    PaintRecorder recorder;
    view->viewport()->installEventFilter(&recorder);
    // Rows added in view repaint, the rows that were there do not.
    grid->SetRowCount(12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.Paints > 0; }));
    EXPECT_TRUE(recorder.Painted.contains(view->CellRect(1, 11).toRect()));
    // Row 2 was there before and hasn't changed, so growing from 10 to 12 rows must leave it
    // alone.
    EXPECT_FALSE(recorder.Painted.intersects(view->CellRect(1, 2).toRect()));

    // The scroll bar appears and the viewport narrows; the counting starts
    // once the narrowed viewport has been painted whole.
    const int wideWidth = view->viewport()->width();
    // 200 rows of 20 need far more than the height of 300, so this step is what brings up the
    // scroll bar.
    grid->SetRowCount(200);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return view->verticalScrollBar()->isVisible() && view->viewport()->width() < wideWidth &&
               recorder.WhollyPaintedAt == view->viewport()->size();
    }));
    recorder.Paints = 0;
    // This is the maximum for 200 rows. The changes below pass through 201 and 150 and end at 300,
    // so it should grow by 100: the bar counts in rows.
    const int maximum = view->verticalScrollBar()->maximum();
    grid->SetRowCount(201);
    grid->SetCells(0, 200, "below the view");
    grid->SetRowCount(150);
    grid->SetRowCount(300);
    // Once the range has followed, whatever was asked of the viewport has
    // reached it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->verticalScrollBar()->maximum() == maximum + 100; }));
    // Posted repaint requests are delivered first and then handled, so a paint that had been asked
    // for would be counted before the check.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.Paints, 0);
    view->viewport()->removeEventFilter(&recorder);
}

// The scroll range follows added rows a turn of the event loop later; a row
// made current at once is still scrolled into view, and fewer rows move the
// view at once.
TEST_F(GridFixture, RowsJustAddedCanBeScrolledToAndFewerRowsMoveTheViewAtOnce)
{
    grid->SetRowCount(300);
    // No events run between adding the rows and this call, so the scroll bar's range may still be
    // the old one. The view has to reach row 299 all the same.
    grid->SetRow(299);
    // The header covers the top of the viewport, so a row counts as visible only below it.
    const QRect body = view->viewport()->rect().adjusted(0, view->HeaderHeight(), 0, 0);
    EXPECT_TRUE(body.contains(view->CellRect(0, 299).toRect())) << view->verticalScrollBar()->value();
    grid->SetRowCount(12);
    // Twelve rows fit, so the view goes back to the top immediately. Nothing here runs the event
    // loop in between.
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(body.contains(view->CellRect(0, 11).toRect()));
}

TEST_F(GridFixture, ChangesInViewRepaintAtMostOncePerFrame)
{
    String drawn;
    grid->OnDrawColumnCell = [&](TObject *, TCanvas *, TStringColumn *column, const TRectF &, int row,
                                 const TValue &value, TGridDrawStates) {
        if (column->ColumnIndex() == 1 && row == 2)
            drawn = value.AsString();
    };
    // Lets paints left over from the show pass before the recording starts.
    QTest::qWait(50);
    PaintRecorder recorder;
    view->viewport()->installEventFilter(&recorder);
    QElapsedTimer clock;
    clock.start();
    int changes = 0;
    // Each turn changes the same visible cell and gives the loop a chance to paint, so there are
    // many more requests than frames.
    while (clock.elapsed() < 200) {
        grid->SetCells(1, 2, QString::number(++changes));
        QCoreApplication::processEvents();
    }
    // Merging repaints must not lose the last one: the value drawn in the end has to be that of
    // the final change.
    QTRY_COMPARE(drawn, QString::number(changes));
    view->viewport()->removeEventFilter(&recorder);
    // At least three paints show that updates aren't held back until the changes stop; fewer
    // paints than changes show that requests are merged.
    EXPECT_GE(recorder.Paints, 3);
    EXPECT_LT(recorder.Paints, changes);
    // Starts at 1 because each paint is compared with the one before. With gaps of at least 15 ms,
    // the 200 ms loop has room for 14 paints at most.
    for (size_t i = 1; i < recorder.Times.size(); ++i)
        EXPECT_GE(recorder.Times[i] - recorder.Times[i - 1], 15) << "paint " << i;
}
} // namespace
