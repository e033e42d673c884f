/*
 * Draws a scrolling grid whose counts, sizes and cell contents come from a GridViewSource, and
 * turns mouse and key input into a current cell or a new column width. Partial changes pass
 * through Repaint and full ones through Invalidate; both collect while an update is open, then go
 * to RequestPaint, which spaces them by the frame interval before paintEvent draws. The vertical
 * scroll bar's value is the top row, so row positions follow from it. Its range may lag behind
 * added rows, so code that scrolls on the user's behalf calls FlushVerticalRange first.
 */
#include "platform/fmx/qt/gridview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVarLengthArray>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
// How close to a header divider a press starts resizing that column.
constexpr qreal DividerGrip = 3;
// A limit for dragging only; widths the source reports are used as they are, even below this.
constexpr qreal MinimumColumnWidth = 10;
constexpr int HorizontalStep = 20;
// A new range repaints the scroll bar, which costs more than the rows it
// adds; while rows pour in, the range follows a few times a second.
constexpr qint64 RangeInterval = 100;
const QColor GridLineColour(0xE0, 0xE0, 0xE0);
} // namespace

GridView::GridView(GridViewSource &source, QWidget *parent)
    : QAbstractScrollArea(parent), FSource(source)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the divider cursor would not
    // appear on hover.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(HorizontalStep);
    FFrameTimer.setSingleShot(true);
    FFrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&FFrameTimer, &QTimer::timeout, this, &GridView::PaintPendingFrame);
    FRangeTimer.setSingleShot(true);
    connect(&FRangeTimer, &QTimer::timeout, this, &GridView::UpdateVerticalRange);
    // The height is kept, so it has to be measured before the first layout or paint reads it.
    UpdateHeaderHeight();
}

// True means the cell is current on return, also when it already was. A missing cell, or one the
// source refuses, leaves the selection untouched.
bool GridView::SetCurrentCell(int column, int row)
{
    if (!HasCell(column, row))
        return false;
    if (column == FColumn && row == FRow)
        return true;
    // The source is asked while FColumn and FRow still hold the old cell, so a refusal needs
    // nothing undone.
    if (!FSource.SelectCell(column, row))
        return false;
    const int oldRow = FRow;
    FColumn = column;
    FRow = row;
    // Scrolling comes before the row repaints because RowTop depends on the top row. An old row of
    // -1 is dropped by UpdateRow.
    ScrollIntoView(column, row);
    UpdateRow(oldRow);
    UpdateRow(row);
    return true;
}

bool GridView::SetRow(int row)
{
    // With no current column, -1 becomes column 0, so setting just a row still selects a cell.
    return SetCurrentCell(std::max(FColumn, 0), row);
}

bool GridView::SetColumn(int column)
{
    return SetCurrentCell(column, std::max(FRow, 0));
}

void GridView::UpdateCell(int column, int row)
{
    if (HasCell(column, row))
        Repaint(CellRect(column, row).toAlignedRect());
}

void GridView::UpdateRow(int row)
{
    if (row < 0 || row >= FSource.RowCount())
        return;
    Repaint(QRectF(0, RowTop(row), viewport()->width(), RowPitch()).toAlignedRect());
}

void GridView::Invalidate()
{
    // Unlike Repaint, this covers the header too, so changes to columns or horizontal scrolling
    // must come through here.
    if (FUpdateCount > 0)
        FPendingAll = true;
    else
        RequestPaint({}, true);
}

void GridView::BeginUpdate()
{
    ++FUpdateCount;
}

void GridView::EndUpdate()
{
    // An unmatched call does nothing, and only the outermost one paints: a count of 2 drops to 1
    // and returns, a count of 1 drops to 0 and goes on.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    // The collected areas are viewport positions. They stay valid because scrolling in the
    // meantime calls Invalidate, which sets FPendingAll.
    if (FPendingAll || !FPending.isEmpty())
        RequestPaint(FPending, FPendingAll);
    FPendingAll = false;
    FPending = QRegion();
}

void GridView::LayoutChanged()
{
    // A current cell that no longer exists is dropped without asking the source.
    if (!HasCell(FColumn, FRow))
        FColumn = FRow = -1;
    UpdateScrollRanges();
    Invalidate();
}

// Call it once the source already reports the new count; oldCount is the count before the change.
void GridView::RowCountChanged(int oldCount)
{
    if (!HasCell(FColumn, FRow))
        FColumn = FRow = -1;
    // The width is unchanged; when the vertical scroll bar comes or goes,
    // the viewport's resize updates the rest. Fewer rows may move the view at
    // once; rows added join one change, which the wheel, the keys and
    // ScrollIntoView take at once.
    if (FSource.RowCount() < oldCount)
        UpdateVerticalRange();
    else if (!FRangeTimer.isActive()) {
        // The first range update waits 0 ms. After that, an update 30 ms ago gives a wait of 70
        // ms, and one 250 ms ago gives 0.
        const qint64 since = FSinceRange.isValid() ? FSinceRange.elapsed() : RangeInterval;
        FRangeTimer.start(int(std::max<qint64>(0, RangeInterval - since)));
    }
    // The strip between the two counts is repainted either way: going from 5 to 8 rows draws rows
    // 5 to 7, going from 8 to 5 clears them.
    const int first = std::min(oldCount, FSource.RowCount());
    const int rows = std::max(oldCount, FSource.RowCount()) - first;
    if (rows > 0)
        Repaint(QRectF(0, RowTop(first), viewport()->width(), rows * RowPitch()).toAlignedRect());
}

QRectF GridView::CellRect(int column, int row) const
{
    return QRectF(ColumnLeft(column) - horizontalScrollBar()->value(), RowTop(row), FSource.ColumnWidth(column),
                  RowPitch());
}

bool GridView::RowMayShow(int row) const
{
    // Allows a spare row above and a partly visible one below, plus one more. With top row 10 and
    // 5 full rows, rows 9 to 16 pass.
    const int top = TopRow();
    return row >= top - 1 && row <= top + FullyVisibleRows() + 1;
}

int GridView::HeaderHeight() const
{
    return FHeaderHeight;
}

// Asked for every cell that changes, so it is kept rather than measured.
void GridView::UpdateHeaderHeight()
{
    FHeaderHeight = fontMetrics().height() + 8;
}

void GridView::RequestPaint(const QRegion &area, bool all)
{
    // The clock is invalid until the first paint, so earlier requests go straight through.
    const bool recent = FSincePaint.isValid() && FSincePaint.elapsed() < FFrameInterval;
    // While the timer runs, later requests join its frame even if the interval has just passed. An
    // interval of 0 turns the spacing off.
    if (FFrameInterval > 0 && (recent || FFrameTimer.isActive())) {
        FFramePendingAll = FFramePendingAll || all;
        FFramePending += area;
        if (!FFrameTimer.isActive())
            FFrameTimer.start(int(std::max<qint64>(0, FFrameInterval - FSincePaint.elapsed())));
        return;
    }
    if (all)
        viewport()->update();
    else
        viewport()->update(area);
}

void GridView::PaintPendingFrame()
{
    // Copied and cleared first, because RequestPaint may store the same area again if another
    // paint happened while the timer ran.
    const bool all = FFramePendingAll;
    const QRegion area = FFramePending;
    FFramePendingAll = false;
    FFramePending = QRegion();
    RequestPaint(area, all);
}

void GridView::paintEvent(QPaintEvent *event)
{
    // Paints the window system asks for restart the clock too, so they also delay the next
    // requested frame.
    FSincePaint.restart();
    QPainter painter(viewport());
    for (const QRect &area : event->region()) {
        // The previous area's clip is still set and would cut off this area's background fill.
        painter.setClipping(false);
        painter.fillRect(area, palette().base());
        PaintBody(painter, area);
        PaintHeader(painter, area);
    }
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

void GridView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The header height must be renewed before LayoutChanged, whose scroll ranges depend on
        // the space left below the header.
        UpdateHeaderHeight();
        LayoutChanged();
    }
}

void GridView::FlushVerticalRange()
{
    if (FRangeTimer.isActive())
        UpdateVerticalRange();
}

void GridView::wheelEvent(QWheelEvent *event)
{
    // Otherwise the wheel would stop at the end of the old range although rows have been added.
    FlushVerticalRange();
    QAbstractScrollArea::wheelEvent(event);
}

void GridView::scrollContentsBy(int, int)
{
    Invalidate();
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // The source sees a key first and can take it away from navigation.
    if (FSource.KeyDown(event) || Navigate(event))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void GridView::keyReleaseEvent(QKeyEvent *event)
{
    if (FSource.KeyUp(event))
        event->accept();
    else
        QAbstractScrollArea::keyReleaseEvent(event);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        FSource.ContextMenu(event);
    } else if (event->button() == Qt::LeftButton) {
        // Set on each left press, so it is -1 unless the press hit a divider. While it is 0 or
        // more, mouse moves resize that column.
        FResizingColumn = ColumnDividerAt(event->position());
        const Cell cell = CellAt(event->position());
        if (FResizingColumn < 0 && cell.row >= 0) {
            // The result is ignored: Click follows even when the source refuses the cell or it was
            // already current.
            SetCurrentCell(cell.column, cell.row);
            FSource.Click(event);
        }
    } else {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    event->accept();
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Qt delivers the second of two quick presses as a double click, so a fast second right
        // click would otherwise open no context menu.
        mousePressEvent(event);
        return;
    }
    const Cell cell = CellAt(event->position());
    if (cell.row >= 0) {
        SetCurrentCell(cell.column, cell.row);
        FSource.DblClick(event);
    }
    event->accept();
}

void GridView::mouseMoveEvent(QMouseEvent *event)
{
    if (FResizingColumn >= 0) {
        // The width is measured from the column's left edge, not added up from moves. With the
        // edge at 100, a pointer at 250 gives 150, and one at 95 gives the minimum of 10.
        const qreal left = ColumnLeft(FResizingColumn) - horizontalScrollBar()->value();
        FSource.ColumnResized(FResizingColumn, std::max(MinimumColumnWidth, event->position().x() - left));
        LayoutChanged();
    } else if (ColumnDividerAt(event->position()) >= 0) {
        viewport()->setCursor(Qt::SplitHCursor);
    } else {
        viewport()->unsetCursor();
    }
    event->accept();
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FResizingColumn = -1;
    event->accept();
}

bool GridView::HasCell(int column, int row) const
{
    return column >= 0 && row >= 0 && column < FSource.ColumnCount() && row < FSource.RowCount();
}

GridView::Cell GridView::CellAt(const QPointF &position) const
{
    // Points on the header, below the last row or right of the last column give the default Cell;
    // callers take a negative row as no cell.
    const qreal y = position.y() - HeaderHeight();
    if (y < 0)
        return {};
    // With a header of 25, a pitch of 20 and top row 10, y = 70 gives floor(45 / 20) = 2, hence
    // row 12.
    const qreal rowOffset = std::floor(y / RowPitch());
    if (TopRow() + rowOffset >= FSource.RowCount())
        return {};
    const qreal x = position.x() + horizontalScrollBar()->value();
    qreal left = 0;
    for (int column = 0; column < FSource.ColumnCount(); ++column) {
        const qreal right = left + FSource.ColumnWidth(column);
        // The right edge is excluded, so a point on a shared edge belongs to the next column, and
        // a column of zero width is never hit.
        if (x >= left && x < right)
            return {column, TopRow() + int(rowOffset)};
        left = right;
    }
    return {};
}

// The rightmost column whose right edge lies within grip of a point on the
// header, so that a column dragged down to nothing can be widened again.
int GridView::ColumnDividerAt(const QPointF &position) const
{
    if (position.y() < 0 || position.y() >= HeaderHeight())
        return -1;
    int divider = -1;
    qreal right = -horizontalScrollBar()->value();
    for (int column = 0; column < FSource.ColumnCount(); ++column) {
        right += FSource.ColumnWidth(column);
        // The loop goes on after a match so that the last one wins: if columns 1 and 2 both end at
        // 100, a press at 101 picks column 2.
        if (std::abs(position.x() - right) <= DividerGrip)
            divider = column;
    }
    return divider;
}

qreal GridView::ColumnLeft(int column) const
{
    // Measured from the start of the content; callers subtract the scroll position themselves.
    // Passing ColumnCount() gives the total width.
    qreal left = 0;
    for (int c = 0; c < column; ++c)
        left += FSource.ColumnWidth(c);
    return left;
}

qreal GridView::RowTop(int row) const
{
    // A viewport position, which lies above the header's lower edge for rows before the top row.
    return HeaderHeight() + (row - TopRow()) * RowPitch();
}

qreal GridView::RowPitch() const
{
    // At least 1, because several methods divide by it.
    return std::max<qreal>(1, FSource.RowHeight());
}

QRect GridView::BodyRect() const
{
    return viewport()->rect().adjusted(0, HeaderHeight(), 0, 0);
}

int GridView::TopRow() const
{
    return verticalScrollBar()->value();
}

int GridView::FullyVisibleRows() const
{
    // At least 1 even when the viewport is shorter than the header, so the page keys still move.
    return std::max(1, int(BodyRect().height() / RowPitch()));
}

// Vertical scrolling counts rows, so any row count fits the scroll bar;
// horizontal scrolling counts pixels.
void GridView::UpdateScrollRanges()
{
    UpdateVerticalRange();
    const int width = viewport()->width();
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setRange(0, std::max(0, qCeil(ColumnLeft(FSource.ColumnCount())) - width));
}

void GridView::UpdateVerticalRange()
{
    // A direct call does the waiting update's work, so the timer is stopped.
    FRangeTimer.stop();
    FSinceRange.restart();
    const int page = FullyVisibleRows();
    verticalScrollBar()->setPageStep(page);
    // With 100 rows and a page of 5 the largest top row is 95, showing rows 95 to 99. A smaller
    // range can pull the scroll value back, which repaints through scrollContentsBy.
    verticalScrollBar()->setRange(0, std::max(0, FSource.RowCount() - page));
}

void GridView::ScrollIntoView(int column, int row)
{
    // The scroll bar limits a value to its range, so a newly added row could not be reached
    // without this.
    FlushVerticalRange();
    const int page = FullyVisibleRows();
    // A row above becomes the top row, one below becomes the last full row: row 20 with a page of
    // 5 sets the top to 16.
    if (row < TopRow())
        verticalScrollBar()->setValue(row);
    else if (row >= TopRow() + page)
        verticalScrollBar()->setValue(row - page + 1);

    QScrollBar &horizontal = *horizontalScrollBar();
    const qreal left = ColumnLeft(column);
    const qreal right = left + FSource.ColumnWidth(column);
    // A column wider than the viewport shows its left edge: from 400 to 900 in a width of 300,
    // min(400, 600) scrolls to 400.
    if (left < horizontal.value())
        horizontal.setValue(qFloor(left));
    else if (right > horizontal.value() + viewport()->width())
        horizontal.setValue(qFloor(std::min(left, right - viewport()->width())));
}

// Up, Down, PageUp, PageDown, Left and Right move by one step; Home and End
// go to the first and last column, with Ctrl to the first and last cell.
// Without a current cell any of them goes to the first cell.
bool GridView::Navigate(const QKeyEvent *event)
{
    const int lastRow = FSource.RowCount() - 1;
    const int lastColumn = FSource.ColumnCount() - 1;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    int column = FColumn;
    int row = FRow;
    switch (event->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_PageUp: row -= FullyVisibleRows(); break;
    case Qt::Key_PageDown: row += FullyVisibleRows(); break;
    case Qt::Key_Left: --column; break;
    case Qt::Key_Right: ++column; break;
    case Qt::Key_Home:
        column = 0;
        row = ctrl ? 0 : row;
        break;
    case Qt::Key_End:
        column = lastColumn;
        row = ctrl ? lastRow : row;
        break;
    default: return false;
    }
    // The key still counts as handled in an empty grid. Returning here also keeps std::clamp from
    // getting an upper bound below its lower one.
    if (lastRow < 0 || lastColumn < 0)
        return true;
    if (FRow < 0)
        column = row = 0;
    // Steps past an edge stop at it: PageUp from row 3 with a page of 5 gives -2, then row 0.
    SetCurrentCell(std::clamp(column, 0, lastColumn), std::clamp(row, 0, lastRow));
    return true;
}

void GridView::Repaint(const QRect &area)
{
    // Areas scrolled out of view or under the header end here, so callers need not check
    // visibility.
    const QRect visible = area & BodyRect();
    if (visible.isEmpty())
        return;
    if (FUpdateCount > 0)
        FPending += visible;
    else
        RequestPaint(visible);
}

void GridView::PaintHeader(QPainter &painter, const QRect &area)
{
    const QRect header(0, 0, viewport()->width(), HeaderHeight());
    if (!header.intersects(area))
        return;
    painter.setClipRect(header);
    painter.fillRect(header, palette().button());
    const QColor divider = palette().color(QPalette::Mid);
    painter.setPen(palette().color(QPalette::ButtonText));
    qreal left = -horizontalScrollBar()->value();
    for (int column = 0; column < FSource.ColumnCount() && left < header.right(); ++column) {
        const qreal width = FSource.ColumnWidth(column);
        if (left + width > 0) {
            const QRectF text = QRectF(left, 0, width, header.height()).adjusted(4, 0, -4, 0);
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(FSource.ColumnHeader(column), Qt::ElideRight, int(text.width())));
            painter.fillRect(QRectF(left + width - 1, 0, 1, header.height()), divider);
        }
        left += width;
    }
    // QRect::bottom() is the last pixel row inside the rectangle, so this line stays within the
    // header.
    painter.fillRect(QRect(0, header.bottom(), header.width(), 1), divider);
}

// Grid lines first, on each cell's right and bottom edge, then the cells from
// the source on top of them, each clipped to its own rectangle.
void GridView::PaintBody(QPainter &painter, const QRect &area)
{
    // Converted to QRectF because its bottom() is the true lower edge, one more than QRect
    // reports; the row arithmetic below needs that.
    const QRectF body = QRectF(BodyRect() & area);
    const int rowCount = FSource.RowCount();
    if (body.isEmpty() || rowCount == 0)
        return;
    const qreal pitch = RowPitch();
    // With a header of 25, a pitch of 20 and top row 10, an area from 45 to 85 gives first row 10
    // + 1 = 11 and last row 10 + 3 - 1 = 12.
    const int firstRow = TopRow() + int((body.top() - HeaderHeight()) / pitch);
    const int lastRow = std::min(rowCount - 1, TopRow() + int(std::ceil((body.bottom() - HeaderHeight()) / pitch)) - 1);

    struct Span {
        int column;
        qreal left, width;
    };
    // Gathers just the columns that overlap the area, with their viewport positions, so the source
    // is not asked for widths again for each row.
    QVarLengthArray<Span, 16> columns;
    qreal left = -horizontalScrollBar()->value();
    for (int column = 0; column < FSource.ColumnCount() && left < body.right(); ++column) {
        const qreal width = FSource.ColumnWidth(column);
        if (left + width > body.left())
            columns.append({column, left, width});
        left += width;
    }
    if (columns.isEmpty())
        return;

    painter.setClipRect(body);
    const qreal linesLeft = columns.first().left;
    const qreal linesRight = columns.last().left + columns.last().width;
    const qreal linesTop = RowTop(firstRow);
    const qreal linesBottom = RowTop(lastRow + 1);
    for (int row = firstRow; row <= lastRow; ++row)
        painter.fillRect(QRectF(linesLeft, RowTop(row + 1) - 1, linesRight - linesLeft, 1), GridLineColour);
    for (const Span &span : columns)
        painter.fillRect(QRectF(span.left + span.width - 1, linesTop, 1, linesBottom - linesTop), GridLineColour);

    for (int row = firstRow; row <= lastRow; ++row) {
        const qreal top = RowTop(row);
        for (const Span &span : columns) {
            const QRectF cell(span.left, top, span.width, pitch);
            // Saving and restoring keeps a cell's pen, font or clip from carrying over to the
            // next. Intersecting the clip keeps cells inside the body area being painted.
            painter.save();
            painter.setClipRect(cell, Qt::IntersectClip);
            FSource.PaintCell(painter, cell, span.column, row, span.column == FColumn && row == FRow);
            painter.restore();
        }
    }
}
