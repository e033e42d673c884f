#pragma once
// A virtual grid widget: it holds no cell data, asks its source for sizes and
// painting, and paints only the rows and columns in view, so its cost does
// not depend on the row count. The source also decides every move of the
// current cell and receives the user's input first.
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QRegion>
#include <QTimer>

class QKeyEvent;
class QMouseEvent;
class QPainter;

class GridViewSource {
public:
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual qreal ColumnWidth(int column) const = 0;
    virtual QString ColumnHeader(int column) const = 0;
    virtual qreal RowHeight() const = 0;
    // Paints one cell over the grid lines; the painter is clipped to the cell.
    virtual void PaintCell(QPainter &painter, const QRectF &cellRect, int column, int row, bool current) = 0;

    // Asked before the current cell moves to (column, row); false keeps it.
    virtual bool SelectCell(int column, int row) = 0;
    // A left press on a cell, after its selection.
    virtual void Click(QMouseEvent *event) = 0;
    virtual void DblClick(QMouseEvent *event) = 0;
    // A right press; the event carries the position for a pop-up menu.
    virtual void ContextMenu(QMouseEvent *event) = 0;
    // Keys reach the source before the view's navigation; true swallows them.
    virtual bool KeyDown(QKeyEvent *event) = 0;
    virtual bool KeyUp(QKeyEvent *event) = 0;
    // The user dragged a header divider; the source keeps the new width.
    virtual void ColumnResized(int column, qreal width) = 0;

protected:
    ~GridViewSource() = default;
};

class GridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The source outlives the view; the constructor asks it nothing, so a
    // source still being built can pass itself.
    explicit GridView(GridViewSource &source, QWidget *parent = nullptr);

    // The current cell; both -1 when there is none.
    int Row() const { return FRow; }
    int Column() const { return FColumn; }
    // Moves the current cell when the source agrees; true when the cell is
    // current afterwards. Cells outside the grid are refused without asking.
    bool SetCurrentCell(int column, int row);
    // Moves along one axis; with no current cell the other axis starts at 0.
    bool SetRow(int row);
    bool SetColumn(int column);

    // Repaint requests; inside BeginUpdate/EndUpdate they wait for the
    // outermost EndUpdate. With a frame interval (milliseconds, 0 by
    // default) a repaint follows the previous paint no sooner than that.
    void SetFrameInterval(int milliseconds) { FFrameInterval = milliseconds; }
    void UpdateCell(int column, int row);
    void UpdateRow(int row);
    void Invalidate();
    void BeginUpdate();
    void EndUpdate();

    // The source's row count, column widths or row height changed: the
    // scroll ranges follow, and a current cell that no longer exists is
    // dropped without asking the source.
    void LayoutChanged();
    // The source's row count changed from oldCount: the scroll ranges follow
    // and only the rows added or removed are repainted.
    void RowCountChanged(int oldCount);

    // Where a cell of one of the source's columns lies on the viewport, in
    // view or not.
    QRectF CellRect(int column, int row) const;
    // False for a row that lies wholly outside the view, with a row's margin.
    bool RowMayShow(int row) const;
    int HeaderHeight() const;

protected:
    // The viewport below the header.
    QRect BodyRect() const;
    // Hands a repaint of the area (of the whole viewport when all) to Qt,
    // or keeps it for the next frame.
    void RequestPaint(const QRegion &area, bool all = false);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Cell {
        int column = -1;
        int row = -1;
    };

    bool HasCell(int column, int row) const;
    Cell CellAt(const QPointF &position) const;
    int ColumnDividerAt(const QPointF &position) const;
    qreal ColumnLeft(int column) const;
    qreal RowTop(int row) const;
    qreal RowPitch() const;
    int TopRow() const;
    int FullyVisibleRows() const;
    void UpdateScrollRanges();
    void UpdateHeaderHeight();
    void UpdateVerticalRange();
    // Applies a range change still waiting for its turn.
    void FlushVerticalRange();
    void ScrollIntoView(int column, int row);
    bool Navigate(const QKeyEvent *event);
    void Repaint(const QRect &area);
    void PaintPendingFrame();
    void PaintHeader(QPainter &painter, const QRect &area);
    void PaintBody(QPainter &painter, const QRect &area);

    GridViewSource &FSource;
    int FRow = -1;
    int FHeaderHeight = 0;
    int FColumn = -1;
    int FUpdateCount = 0;
    bool FPendingAll = false;
    QRegion FPending;
    int FResizingColumn = -1;
    int FFrameInterval = 0;
    QElapsedTimer FSincePaint;
    QTimer FFrameTimer;
    QTimer FRangeTimer;
    QElapsedTimer FSinceRange;
    bool FFramePendingAll = false;
    QRegion FFramePending;
};
