// The virtual grid widget: painting only what is in view, the current cell
// moved by mouse, keys and code through the source's SelectCell, deferred
// repaints, and header dividers.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "platform/fmx/qt/gridview.h"

namespace {
using CellPos = std::pair<int, int>; // column, row

// Both marker colours have full red while CellColour has none, so neither can be mistaken for an
// ordinary cell.
const QColor CurrentColour(Qt::red);
const QColor SpillColour(Qt::magenta);

QColor CellColour(int column, int row)
{
    // Green tells the column and blue the parity of the row: cell (1, 2) is (0, 120, 120) and cell
    // (1, 3) is (0, 120, 220). Column 4 would need green 300, beyond the limit of 255, so tests
    // that compare colours need fewer columns.
    return QColor(0, 60 + 60 * column, row % 2 ? 220 : 120);
}

// A grid source that records what the view asks of it. Tests change rows and widths directly, and
// the view learns of it through LayoutChanged.
class TestSource final : public GridViewSource {
public:
    int rows = 100;
    std::vector<qreal> widths{120, 80, 100};
    std::function<bool(int, int)> allowSelect = [](int, int) { return true; };
    // Keys for which KeyDown answers true, which keeps the view from navigating with them.
    std::set<int> swallowedKeys;

    std::vector<CellPos> painted;
    std::vector<CellPos> selects;
    // Holds selections, mouse events and keys in one sequence, so that a test can check their
    // order. The selections are also kept as positions in selects.
    std::vector<std::string> log;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keysDown;
    Qt::KeyboardModifiers lastModifiers;
    QPoint lastPosition;

    int RowCount() const override { return rows; }
    int ColumnCount() const override { return int(widths.size()); }
    qreal ColumnWidth(int column) const override { return widths.at(column); }
    QString ColumnHeader(int column) const override { return QString("C%1").arg(column); }
    qreal RowHeight() const override { return 20; }

    // Fills the cell but its right and bottom edge, after trying to paint
    // over the rows above and below.
    void PaintCell(QPainter &painter, const QRectF &cellRect, int column, int row, bool current) override
    {
        painted.emplace_back(column, row);
        // Two strips of 4 pixels outside the cell, which show up in a neighbouring row if the view
        // does not clip.
        painter.fillRect(QRectF(cellRect.left(), cellRect.top() - 4, cellRect.width(), 4), SpillColour);
        painter.fillRect(QRectF(cellRect.left(), cellRect.bottom(), cellRect.width(), 4), SpillColour);
        // The pixel left open at the right and bottom is where the view's grid line can be seen.
        painter.fillRect(cellRect.adjusted(0, 0, -1, -1), current ? CurrentColour : CellColour(column, row));
    }

    bool SelectCell(int column, int row) override
    {
        // Recorded before the answer is known, so a refused selection leaves its trace too.
        selects.emplace_back(column, row);
        log.push_back("select " + std::to_string(column) + "," + std::to_string(row));
        return allowSelect(column, row);
    }
    void Click(QMouseEvent *event) override { Mouse("click", event); }
    void DblClick(QMouseEvent *event) override { Mouse("dblclick", event); }
    void ContextMenu(QMouseEvent *event) override { Mouse("menu", event); }
    bool KeyDown(QKeyEvent *event) override
    {
        Key("keydown", event);
        keysDown.emplace_back(event->key(), event->modifiers());
        return swallowedKeys.count(event->key()) > 0;
    }
    bool KeyUp(QKeyEvent *event) override
    {
        Key("keyup", event);
        return false;
    }
    // The source owns the widths: unless the new one is stored here, ColumnWidth would go on
    // answering the old one.
    void ColumnResized(int column, qreal width) override { widths.at(column) = width; }

private:
    void Mouse(const char *what, QMouseEvent *event)
    {
        log.push_back(what);
        // Shared by mouse and key events, so it holds the modifiers of whichever came last.
        lastModifiers = event->modifiers();
        lastPosition = event->position().toPoint();
    }
    void Key(const char *what, QKeyEvent *event)
    {
        log.push_back(what);
        lastModifiers = event->modifiers();
    }
};

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(320, 240);
        view.show();
        // Painting tests need a window that is really on screen. The first paints are then flushed
        // and forgotten, so each test starts with empty records.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        Flush();
        Forget();
    }

    void SetRows(int rows)
    {
        source.rows = rows;
        // The view has to be told, as the source sends no notice of its own. Tests that also
        // change widths set them before calling SetRows, so that this one call covers both.
        view.LayoutChanged();
    }
    // Clears the recorded lists only: the last modifiers and position stay, and so does the view's
    // current cell.
    void Forget()
    {
        source.painted.clear();
        source.selects.clear();
        source.log.clear();
        source.keysDown.clear();
    }
    void Flush()
    {
        // Repaints asked for with update are posted events, so nothing is recorded as painted
        // until they are delivered here.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // In viewport coordinates. It also works for a row past the last one, which tests use to aim
    // at the empty space below the rows.
    QPoint CellCentre(int column, int row) const { return view.CellRect(column, row).center().toPoint(); }
    void ClickCell(int column, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, CellCentre(column, row));
    }
    // True only if the whole cell is visible, whereas CellsInView also takes cells that are partly
    // cut off.
    bool InView(int column, int row) const
    {
        const QRectF cell = view.CellRect(column, row);
        return cell.top() >= view.HeaderHeight() && cell.bottom() <= view.viewport()->height() && cell.left() >= 0
               && cell.right() <= view.viewport()->width();
    }
    // The division drops a partly visible last row. The 20 is the RowHeight of TestSource and has
    // to change with it.
    int PageRows() const { return (view.viewport()->height() - view.HeaderHeight()) / 20; }
    CellPos Current() const { return {view.Column(), view.Row()}; }

    // Every cell whose rectangle meets the rows area, each once.
    std::vector<CellPos> CellsInView() const
    {
        const QRectF body(0, view.HeaderHeight(), view.viewport()->width(),
                          view.viewport()->height() - view.HeaderHeight());
        std::vector<CellPos> cells;
        // The scroll bar counts rows, so its value is the first row in view. Starting there and
        // stopping at the first row below the viewport keeps the walk short even with a million
        // rows.
        for (int row = view.verticalScrollBar()->value(); row < source.rows; ++row) {
            const QRectF rowCells = view.CellRect(0, row);
            if (rowCells.top() >= body.bottom())
                break;
            for (int column = 0; column < source.ColumnCount(); ++column)
                if (view.CellRect(column, row).intersects(body))
                    cells.emplace_back(column, row);
        }
        return cells;
    }
    std::vector<CellPos> Painted() const
    {
        std::vector<CellPos> cells = source.painted;
        // Orders by row and then by column, as CellsInView does. Duplicates stay in, so a cell
        // painted twice fails the comparison.
        std::sort(cells.begin(), cells.end(), [](CellPos a, CellPos b) {
            return std::tie(a.second, a.first) < std::tie(b.second, b.first);
        });
        return cells;
    }

    // Declared before the view, which keeps a reference to it: members are built in this order and
    // destroyed in reverse, so the source outlives the view.
    TestSource source;
    GridView view{source};
};

TEST_F(GridViewTest, PaintsOnlyTheCellsInViewOfAMillionRows)
{
    // With 600 pixels of columns in a window 320 wide, column 2 starts at 400 and is out of view
    // until the grid is scrolled.
    source.widths = {200, 200, 200};
    SetRows(1'000'000);
    // grab paints at once, so no Flush is needed before looking at the records.
    view.viewport()->grab();
    EXPECT_EQ(Painted(), CellsInView());
    // Allows the full rows and one more that is partly visible, times three columns.
    EXPECT_LE(source.painted.size(), size_t(3 * (PageRows() + 1)));
    EXPECT_TRUE(std::none_of(source.painted.begin(), source.painted.end(), [](CellPos cell) { return cell.first == 2; }));

    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    // Drops whatever scrolling may have painted, so that only the next grab is counted.
    Forget();
    view.viewport()->grab();
    EXPECT_EQ(Painted(), CellsInView());
    // Looks at the raw record and not the sorted one, so it also expects the last cell to be
    // painted last.
    EXPECT_EQ(source.painted.back(), CellPos(2, 999'999));
    EXPECT_TRUE(InView(2, 999'999));
    // Scrolled fully right, the view starts at 280 or later (600 less at most 320), past the end
    // of column 0 at 200.
    EXPECT_TRUE(std::all_of(source.painted.begin(), source.painted.end(),
                            [&](CellPos cell) { return cell.second >= 999'999 - PageRows() && cell.first > 0; }));
}

TEST_F(GridViewTest, PaintsHeaderCellsCurrentCellAndGridLines)
{
    // Three rows leave empty space below them, which the last check needs.
    SetRows(3);
    ASSERT_TRUE(view.SetCurrentCell(1, 1));
    const QImage image = view.viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QColor expected = column == 1 && row == 1 ? CurrentColour : CellColour(column, row);
            EXPECT_EQ(image.pixelColor(CellCentre(column, row)), expected) << column << "," << row;
            // The spill of the next row is clipped away.
            const QRectF cell = view.CellRect(column, row);
            // Two pixels above the bottom edge is inside the 4 pixels that the cell below tries to
            // paint over, yet above the open last pixel kept for the grid line.
            EXPECT_EQ(image.pixelColor(int(cell.center().x()), int(cell.bottom()) - 2), expected);
        }
    const QRectF first = view.CellRect(0, 0);
    // The last pixel column of the first cell, which the source leaves unpainted. It has to differ
    // from both neighbours to be seen as a line.
    const QColor line = image.pixelColor(int(first.right()) - 1, int(first.center().y()));
    EXPECT_NE(line, CellColour(0, 0));
    EXPECT_NE(line, CellColour(1, 0));
    EXPECT_EQ(image.pixelColor(int(first.right()) - 10, 2), view.palette().color(QPalette::Button));
    // Row 3 does not exist, but its rectangle still gives a point below the last row, where the
    // plain background shows.
    EXPECT_EQ(image.pixelColor(10, int(view.CellRect(0, 3).center().y())), view.palette().color(QPalette::Base));
}

TEST_F(GridViewTest, KeysMoveTheCurrentCellThroughSelectCell)
{
    const int last = source.rows - 1;
    // Taken from the real viewport, since its height depends on the style and the scroll bars.
    const int page = PageRows();
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        CellPos from, to;
    };
    // Moves stop at the edges: with 100 rows, page down from row 97 ends at 99, and page up from
    // row 2 ends at 0. Home and End stay in the row, while Ctrl sends them to the corners of the
    // grid. Shift with Down moves just as Down alone does.
    const Case cases[] = {
        {"down", Qt::Key_Down, {}, {1, 5}, {1, 6}},
        {"shift+down", Qt::Key_Down, Qt::ShiftModifier, {1, 5}, {1, 6}},
        {"up", Qt::Key_Up, {}, {1, 5}, {1, 4}},
        {"up at the top", Qt::Key_Up, {}, {1, 0}, {1, 0}},
        {"down at the bottom", Qt::Key_Down, {}, {1, last}, {1, last}},
        {"page down", Qt::Key_PageDown, {}, {1, 5}, {1, 5 + page}},
        {"page down near the end", Qt::Key_PageDown, {}, {1, last - 2}, {1, last}},
        {"page up", Qt::Key_PageUp, {}, {1, 40}, {1, 40 - page}},
        {"page up near the top", Qt::Key_PageUp, {}, {1, 2}, {1, 0}},
        {"home", Qt::Key_Home, {}, {2, 50}, {0, 50}},
        {"end", Qt::Key_End, {}, {0, 50}, {2, 50}},
        {"ctrl+home", Qt::Key_Home, Qt::ControlModifier, {2, 50}, {0, 0}},
        {"ctrl+end", Qt::Key_End, Qt::ControlModifier, {0, 5}, {2, last}},
        {"left", Qt::Key_Left, {}, {1, 5}, {0, 5}},
        {"left in the first column", Qt::Key_Left, {}, {0, 5}, {0, 5}},
        {"right", Qt::Key_Right, {}, {1, 5}, {2, 5}},
        {"right in the last column", Qt::Key_Right, {}, {2, 5}, {2, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(view.SetCurrentCell(c.from.first, c.from.second));
        // The move to the starting cell asked SelectCell as well, so its record has to go before
        // the key is pressed.
        Forget();
        QTest::keyClick(&view, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(Current(), c.to);
        // A key that cannot move the cell does not ask SelectCell at all, not even for the current
        // cell.
        EXPECT_EQ(source.selects, c.from == c.to ? std::vector<CellPos>{} : std::vector<CellPos>{c.to});
        EXPECT_TRUE(InView(c.to.first, c.to.second));
    }
}

TEST_F(GridViewTest, AnyNavigationKeyWithoutACurrentCellGoesToTheFirstCell)
{
    // Column -1 and row -1 stand for no current cell.
    ASSERT_EQ(Current(), CellPos(-1, -1));
    QTest::keyClick(&view, Qt::Key_PageDown);
    // Not a page further down: without a starting point the size of the move does not count.
    EXPECT_EQ(Current(), CellPos(0, 0));
    EXPECT_EQ(source.selects, (std::vector<CellPos>{{0, 0}}));
}

TEST_F(GridViewTest, KeysReachTheSourceFirst)
{
    ASSERT_TRUE(view.SetCurrentCell(0, 5));
    Forget();
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    // QTest presses and releases Shift around the key, which makes two of each key event. The
    // selection comes after the keydown of Up, so the source sees the key before the view acts on
    // it.
    EXPECT_EQ(source.log, (std::vector<std::string>{"keydown", "keydown", "select 0,4", "keyup", "keyup"}));
    ASSERT_EQ(source.keysDown.size(), 2U);
    EXPECT_EQ(source.keysDown[0].first, Qt::Key_Shift);
    EXPECT_EQ(source.keysDown[1], std::make_pair(int(Qt::Key_Up), Qt::KeyboardModifiers(Qt::ShiftModifier)));

    source.swallowedKeys = {Qt::Key_Down};
    Forget();
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_A);
    // Down is missing a selection because the source swallowed it, A because it is no navigation
    // key. Key releases are reported in both cases.
    EXPECT_EQ(source.log, (std::vector<std::string>{"keydown", "keyup", "keydown", "keyup"}));
    EXPECT_EQ(Current(), CellPos(0, 4));
}

TEST_F(GridViewTest, LeftPressSelectsTheCellThenClicks)
{
    ClickCell(2, 3, Qt::ControlModifier);
    // Selection comes first, so a click handler already finds the clicked cell current.
    EXPECT_EQ(source.log, (std::vector<std::string>{"select 2,3", "click"}));
    EXPECT_EQ(source.lastModifiers, Qt::ControlModifier);
    EXPECT_EQ(Current(), CellPos(2, 3));

    Forget();
    ClickCell(2, 3, Qt::ShiftModifier);
    // Clicking the current cell again asks for no selection but still reports the click.
    EXPECT_EQ(source.log, std::vector<std::string>{"click"});
    EXPECT_EQ(source.lastModifiers, Qt::ShiftModifier);

    // The header, below the last row and right of the last column.
    source.widths = {60, 60, 60};
    // Three columns of 60 end at 180, which puts x = 200 to the right of them, and three rows
    // leave row 4 in the empty space.
    SetRows(3);
    ASSERT_TRUE(view.SetCurrentCell(1, 1));
    Forget();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, view.HeaderHeight() / 2));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CellCentre(0, 4));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(200, CellCentre(0, 0).y()));
    EXPECT_TRUE(source.log.empty());
    EXPECT_EQ(Current(), CellPos(1, 1));
}

TEST_F(GridViewTest, DoubleClickAndRightPress)
{
    ASSERT_TRUE(view.SetCurrentCell(0, 0));
    Forget();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
    // The double click moves the current cell before it is reported, and no separate click is
    // logged.
    EXPECT_EQ(source.log, (std::vector<std::string>{"select 1,2", "dblclick"}));

    Forget();
    const QPoint point = CellCentre(2, 4);
    QTest::mousePress(view.viewport(), Qt::RightButton, Qt::ShiftModifier, point);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, Qt::ShiftModifier, point);
    // A right press reports the menu without selecting, so the current cell is still the one from
    // the double click.
    EXPECT_EQ(source.log, std::vector<std::string>{"menu"});
    EXPECT_EQ(source.lastPosition, point);
    EXPECT_EQ(source.lastModifiers, Qt::ShiftModifier);
    EXPECT_EQ(Current(), CellPos(1, 2));
}

TEST_F(GridViewTest, RefusedSelectionKeepsTheCurrentCell)
{
    ASSERT_TRUE(view.SetCurrentCell(1, 1));
    source.allowSelect = [](int, int) { return false; };
    Forget();
    ClickCell(2, 3);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_FALSE(view.SetCurrentCell(0, 7));
    EXPECT_FALSE(view.SetRow(9));
    // Down asks for (1, 2) and SetRow for (1, 9), both counted from the unchanged cell (1, 1) and
    // not from the cell refused just before.
    EXPECT_EQ(source.selects, (std::vector<CellPos>{{2, 3}, {1, 2}, {0, 7}, {1, 9}}));
    EXPECT_EQ(Current(), CellPos(1, 1));
    EXPECT_EQ(source.log.back(), "select 1,9");
}

TEST_F(GridViewTest, CodeMovesTheCellIntoViewAndAsksOnlyForChanges)
{
    SetRows(1'000'000);
    EXPECT_TRUE(view.SetRow(500'000));
    // With no current cell, SetRow takes column 0.
    EXPECT_EQ(Current(), CellPos(0, 500'000));
    EXPECT_TRUE(InView(0, 500'000));
    EXPECT_TRUE(view.SetColumn(2));
    EXPECT_TRUE(view.SetCurrentCell(2, 500'000));
    // Two questions for three calls: the last call named the cell that was already current, which
    // answers true without asking.
    EXPECT_EQ(source.selects, (std::vector<CellPos>{{0, 500'000}, {2, 500'000}}));

    Forget();
    // One past the last column, below zero in either direction and one past the last row. These
    // are turned down before the source is asked.
    for (const CellPos &cell : {CellPos(3, 0), CellPos(-1, 0), CellPos(0, -1), CellPos(0, 1'000'000)})
        EXPECT_FALSE(view.SetCurrentCell(cell.first, cell.second));
    EXPECT_TRUE(source.selects.empty());
    EXPECT_EQ(Current(), CellPos(2, 500'000));

    EXPECT_TRUE(view.SetRow(0));
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST_F(GridViewTest, ACellThatNoLongerExistsIsDropped)
{
    ASSERT_TRUE(view.SetCurrentCell(1, 8));
    SetRows(5);
    // Row 8 is gone when only five remain, and the current cell is dropped instead of being moved
    // to the last row.
    EXPECT_EQ(Current(), CellPos(-1, -1));
    ASSERT_TRUE(view.SetCurrentCell(1, 3));
    SetRows(0);
    EXPECT_EQ(Current(), CellPos(-1, -1));
    Forget();
    // With no rows there is no first cell to go to, so neither the key nor SetRow reaches
    // SelectCell.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_FALSE(view.SetRow(0));
    EXPECT_TRUE(source.selects.empty());

    SetRows(5);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(Current(), CellPos(0, 0));
}

TEST_F(GridViewTest, UpdatesWaitForTheOutermostEndUpdate)
{
    view.UpdateCell(1, 2);
    Flush();
    // Outside BeginUpdate the repaint comes with the next events and covers that one cell only.
    EXPECT_EQ(Painted(), (std::vector<CellPos>{{1, 2}}));

    Forget();
    view.BeginUpdate();
    view.BeginUpdate();
    view.UpdateCell(1, 2);
    view.UpdateRow(4);
    Flush();
    // Closes the inner of two levels, so the repaints are still held back.
    view.EndUpdate();
    Flush();
    EXPECT_TRUE(source.painted.empty());
    view.EndUpdate();
    Flush();
    // What was asked for during the update is kept exactly: row 3 lies between the two areas and
    // is not painted.
    EXPECT_EQ(Painted(), (std::vector<CellPos>{{1, 2}, {0, 4}, {1, 4}, {2, 4}}));

    Forget();
    view.BeginUpdate();
    view.Invalidate();
    Flush();
    EXPECT_TRUE(source.painted.empty());
    view.EndUpdate();
    Flush();
    EXPECT_EQ(Painted(), CellsInView());

    Forget();
    // Row 90 is out of view and column 5 does not exist, so neither call causes painting. The
    // EndUpdate after them has no open BeginUpdate and changes nothing either.
    view.UpdateCell(1, 90);
    view.UpdateCell(5, 2);
    view.EndUpdate();
    Flush();
    EXPECT_TRUE(source.painted.empty());
}

TEST_F(GridViewTest, MovingTheCurrentCellRepaintsTheOldAndNewRows)
{
    ASSERT_TRUE(view.SetCurrentCell(0, 1));
    // Gets the repaint of the first move out of the way, which would otherwise add to the rows
    // counted below.
    Flush();
    Forget();
    ASSERT_TRUE(view.SetCurrentCell(2, 3));
    Flush();
    // Both rows are repainted whole, not just the two cells, while row 2 between them is left
    // alone.
    EXPECT_EQ(Painted(), (std::vector<CellPos>{{0, 1}, {1, 1}, {2, 1}, {0, 3}, {1, 3}, {2, 3}}));
    const QImage image = view.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(CellCentre(0, 1)), CellColour(0, 1));
    EXPECT_EQ(image.pixelColor(CellCentre(2, 3)), CurrentColour);
}

TEST_F(GridViewTest, DraggingAHeaderDividerResizesTheColumn)
{
    const int y = view.HeaderHeight() / 2;
    // One pixel past the divider at 120, so the grip is wider than the line itself.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(121, y));
    QTest::mouseMove(view.viewport(), QPoint(170, y));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(170, y));
    // The width is the pointer's distance from the column's left edge. Adding the distance dragged
    // to the old width would give 120 + 49 = 169.
    EXPECT_EQ(source.widths[0], 170);
    EXPECT_EQ(view.CellRect(1, 0).left(), 170);

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(170, y));
    QTest::mouseMove(view.viewport(), QPoint(-30, y));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(-30, y));
    // Dragging past the left edge stops at 10, so the column keeps a divider that can be grabbed
    // again.
    EXPECT_EQ(source.widths[0], 10);

    // The button is up, so this move no longer belongs to a drag.
    QTest::mouseMove(view.viewport(), QPoint(60, y));
    EXPECT_EQ(source.widths[0], 10);
    // Work on the dividers reaches the source through ColumnResized alone, with no click or
    // selection.
    EXPECT_TRUE(source.log.empty());
}
} // namespace
