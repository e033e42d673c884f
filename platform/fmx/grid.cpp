/*
 * Keeps the grid's cells and current cell, and shows them through a Qt view that owns no data. The
 * view asks the grid for counts, widths, headers and texts whenever it lays out or paints, so each
 * change stores the new value first and then tells the view what to redo. A move of the current
 * cell, by user or by code, passes through MoveCurrentCell, which asks the model and then mirrors
 * the result to the view. Painting goes from the view to the column and then to the model. The
 * view may be absent, so the grid looks it up for each call.
 */
#include "platform/fmx/grid.h"

#include <QPainter>

#include "platform/fmx/imagelist.h"
#include "platform/fmx/objects.h"
#include "platform/fmx/presentation.h"
#include "platform/fmx/qt/gridview.h"
#include "platform/fmx/styles.h"

FMX_REGISTER_CLASS(TStringColumn, TFmxObject, [](TPublisher<TStringColumn> &p) {
    p.Property("Header", &TStringColumn::Header, &TStringColumn::SetHeader);
    p.Property("Width", &TStringColumn::Width, &TStringColumn::SetWidth);
});

FMX_REGISTER_CLASS(TStringGridModel, TComponent);

FMX_REGISTER_CLASS(TStringGrid, TStyledControl, [](TPublisher<TStringGrid> &p) {
    p.Property("DefaultDrawing", &TStringGrid::DefaultDrawing, &TStringGrid::SetDefaultDrawing);
    p.Property("Images", &TStringGrid::Images, &TStringGrid::SetImages);
    p.Property("ReadOnly", &TStringGrid::ReadOnly, &TStringGrid::SetReadOnly);
    p.Property("RowCount", &TStringGrid::RowCount, &TStringGrid::SetRowCount);
    p.Property("RowHeight", &TStringGrid::RowHeight, &TStringGrid::SetRowHeight);
    p.Property("TextSettings", &TStringGrid::TextSettings);
    p.Event("OnDrawColumnCell", &TStringGrid::OnDrawColumnCell);
    p.Event("OnSelectCell", &TStringGrid::OnSelectCell);
});

namespace {
// How far a cell's painting may reach beyond its rectangle (a row's
// highlight covers the grid lines around it): cells are clipped and
// repainted with this margin.
constexpr qreal CellOverhang = 2;
// A displayed frame: the grid paints at most once in this many milliseconds.
constexpr int FrameInterval = 16;

TRectF fromQt(const QRectF &r)
{
    return {Single(r.left()), Single(r.top()), Single(r.right()), Single(r.bottom())};
}

Qt::PenStyle penStyle(TStrokeDash dash)
{
    switch (dash) {
    case TStrokeDash::Dash:
        return Qt::DashLine;
    case TStrokeDash::Dot:
        return Qt::DotLine;
    case TStrokeDash::DashDot:
        return Qt::DashDotLine;
    case TStrokeDash::DashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// The new shape gets root as both owner and parent. A fill of claNull also sets the fill's kind to
// None, so "focus" is an outline without a fill, while "selection" is a fill without an outline.
void addStyleShape(TFmxObject &root, const char *name, TAlphaColor fill, TBrushKind strokeKind, TAlphaColor stroke)
{
    auto *shape = new TShape(&root);
    shape->SetStyleName(name);
    shape->Fill()->SetColor(fill);
    shape->Fill()->SetKind(fill == claNull ? TBrushKind::None : TBrushKind::Solid);
    shape->Stroke()->SetKind(strokeKind);
    shape->Stroke()->SetColor(stroke);
    shape->SetParent(&root);
}

const bool styleRegistered = RegisterStyle("stringgridstyle", [](TFmxObject &root) {
    addStyleShape(root, "selection", 0xFFCCE8FF, TBrushKind::None, claNull);
    addStyleShape(root, "focus", claNull, TBrushKind::Solid, 0xFF3399FF);
});
} // namespace

// The grid's widget: a virtual grid view whose source is the grid itself.
// It reads everything from the layer object it is bound to and does
// nothing while it is bound to none.
class TGridPresentation final : private GridViewSource, public GridView {
public:
    // GridViewSource stands first among the bases, so it is already constructed when GridView
    // receives the reference to it. Swapping the bases would hand over a source whose construction
    // has not begun.
    TGridPresentation() : GridView(static_cast<GridViewSource &>(*this)) { SetFrameInterval(FrameInterval); }

    void Bind(TStringGrid *grid) { FGrid = grid; }

    // Moves the view's current cell to the grid's without asking again.
    void ShowCurrentCell(int column, int row)
    {
        // While the flag is set, SelectCell agrees at once instead of calling MoveCurrentCell,
        // which would lead back here.
        FMirroring = true;
        SetCurrentCell(column, row);
        FMirroring = false;
    }

    // The view's own repaints wait for the end of a batch, and so do the
    // cells' with their margin.
    void BeginBatch()
    {
        // Batches nest: after two BeginBatch calls the first EndBatch leaves FBatch at 1 and keeps
        // FPending, and the second one paints it.
        ++FBatch;
        BeginUpdate();
    }
    void EndBatch()
    {
        // The grid's BeginUpdate does nothing without a view, so a view created in the middle of a
        // batch can receive an EndBatch with no matching begin. It is ignored, and FBatch cannot
        // fall below 0.
        if (FBatch == 0)
            return;
        EndUpdate();
        if (--FBatch > 0 || FPending.isEmpty())
            return;
        RequestPaint(FPending);
        FPending = QRegion();
    }
    void UpdateCellArea(int column, int row)
    {
        if (!RowMayShow(row)) // most cells that a search sets lie below the view
            return;
        // A cell from (100, 21) to (200, 42) gives an area from (98, 19) to (202, 44).
        // toAlignedRect rounds fractions outwards so that no partly covered pixel is missed, and
        // the intersection with BodyRect drops what lies outside the body.
        const QRectF cell = CellRect(column, row).adjusted(-CellOverhang, -CellOverhang, CellOverhang, CellOverhang);
        const QRect area = cell.toAlignedRect() & BodyRect();
        if (area.isEmpty())
            return;
        if (FBatch > 0)
            FPending += area;
        else
            RequestPaint(area);
    }

private:
    int RowCount() const override { return FGrid ? FGrid->RowCount() : 0; }
    int ColumnCount() const override { return FGrid ? FGrid->ColumnCount() : 0; }
    // FGrid is used here without a check: an unbound view reports 0 columns, so no column index is
    // valid then. The same holds for ColumnHeader.
    qreal ColumnWidth(int column) const override { return FGrid->FColumns[size_t(column)]->Width(); }
    QString ColumnHeader(int column) const override { return FGrid->FColumns[size_t(column)]->Header(); }
    qreal RowHeight() const override { return FGrid ? FGrid->RowHeight() : 1; }

    void PaintCell(QPainter &painter, const QRectF &cellRect, int column, int row, bool current) override
    {
        GuardEvent([&] { PaintCellOfGrid(painter, cellRect, column, row, current); });
    }

    void PaintCellOfGrid(QPainter &painter, const QRectF &cellRect, int column, int row, bool current)
    {
        // The clip is set before the canvas exists, so it is still in force for the focus frame
        // after the canvas has restored the painter.
        painter.setClipRect(cellRect.adjusted(-CellOverhang, -CellOverhang, CellOverhang, CellOverhang) & QRectF(BodyRect()));
        TGridDrawStates state;
        // With the current cell at column 2, row 5, the cell at column 0 of that row gets
        // RowSelected alone; the cell at column 2 gets RowSelected and Selected, and Focused too
        // while the view has the focus.
        if (row == FGrid->Row())
            state.Include(TGridDrawState::RowSelected);
        if (current)
            state.Include(TGridDrawState::Selected);
        if (current && hasFocus())
            state.Include(TGridDrawState::Focused);
        TStringColumn *col = FGrid->FColumns[size_t(column)];
        const TRectF bounds = fromQt(cellRect);
        const TValue value = TValue::From(FGrid->Cells(column, row));
        {
            // The inner block ends the canvas before the focus frame is drawn, so pen, brush or
            // font changes made by a column or a handler do not carry over into the frame. The
            // calls paint from back to front: background, default content, then the model's
            // drawing.
            TCanvas canvas(painter);
            canvas.Font()->Assign(FGrid->TextSettings()->Font());
            col->DrawBackground(&canvas, bounds, row, value, state);
            if (FGrid->DefaultDrawing())
                col->DefaultDrawCell(&canvas, bounds, row, value, state);
            FGrid->Model()->DrawColumnCell(&canvas, col, bounds, row, value, state);
        }
        if (state.Contains(TGridDrawState::Focused))
            PaintFocusFrame(painter, cellRect);
    }

    void PaintFocusFrame(QPainter &painter, const QRectF &cellRect) const
    {
        const TShape *focus = FGrid->FocusStyle();
        // The thickness is tested because Qt draws a pen of width 0 as a one-pixel line rather
        // than as nothing.
        if (!focus || focus->Stroke()->Kind() == TBrushKind::None || focus->Stroke()->Thickness() <= 0)
            return;
        const TStrokeBrush &stroke = *focus->Stroke();
        const qreal inset = stroke.Thickness() / 2;
        painter.setPen(QPen(ToQColor(stroke.Color()), stroke.Thickness(), penStyle(stroke.Dash())));
        painter.setBrush(Qt::NoBrush);
        // Qt centres the pen on the rectangle's edge, so half the thickness is taken off to keep
        // the frame inside the cell. With thickness 1 and a cell from 0 to 100, the edges lie at
        // 0.5 and 98.5; the stroke covers 0 to 1 and 98 to 99, and the last pixel stays free.
        painter.drawRect(cellRect.adjusted(inset, inset, -inset - 1, -inset - 1));
    }

    // The answer tells the view whether its current cell may move. An accepted move calls
    // ShowCurrentCell on this same view before MoveCurrentCell returns, and FMirroring ends that
    // inner round. An unbound view refuses.
    bool SelectCell(int column, int row) override
    {
        if (FMirroring)
            return true;
        bool moved = false;
        if (FGrid)
            GuardEvent([&] { moved = FGrid->MoveCurrentCell(column, row); });
        return moved;
    }

    // Presses, double clicks and the context menu reach the grid through
    // its tracked viewport; a click is a press on a cell.
    void Click(QMouseEvent *) override
    {
        if (FGrid)
            GuardEvent([this] { FGrid->PresentationClicked(); });
    }
    void DblClick(QMouseEvent *) override {}
    void ContextMenu(QMouseEvent *) override {}
    // Keys reach the grid through its presentation's filter before the view.
    bool KeyDown(QKeyEvent *) override { return false; }
    bool KeyUp(QKeyEvent *) override { return false; }
    // SetWidth stores the dragged width and calls LayoutChanged, which comes back to this view.
    void ColumnResized(int column, qreal width) override
    {
        if (FGrid)
            FGrid->FColumns[size_t(column)]->SetWidth(Single(width));
    }

    // Not owned. Set when the presentation is created and cleared by the grid's destructor.
    TStringGrid *FGrid = nullptr;
    bool FMirroring = false;
    int FBatch = 0;
    // Areas gathered by UpdateCellArea while FBatch is above 0, already cut to the body; emptied
    // once the outermost batch has requested their painting.
    QRegion FPending;
};

namespace {
const bool presentationRegistered =
    RegisterPresentation("Grid-style", [] { return new TGridPresentation; }) &&
    RegisterPresentation("StringGrid-style", [] { return new TGridPresentation; });
} // namespace

TStringColumn::TStringColumn(TComponent *owner)
    : TFmxObject(owner)
{
}

TStringColumn::~TStringColumn() = default;

void TStringColumn::SetHeader(const String &header)
{
    if (header == FHeader)
        return;
    FHeader = header;
    if (TStringGrid *grid = Grid())
        grid->LayoutChanged();
}

void TStringColumn::SetWidth(Single width)
{
    // Limited before the comparison, so setting -5 on a column of width 0 counts as no change and
    // causes no new layout.
    width = std::max<Single>(width, 0);
    if (width == FWidth)
        return;
    FWidth = width;
    if (TStringGrid *grid = Grid())
        grid->LayoutChanged();
}

TStringGrid *TStringColumn::Grid() const
{
    return dynamic_cast<TStringGrid *>(Parent());
}

// Searches the grid's list, so the cost grows with the number of columns. The result is also -1
// when the parent is a grid whose list does not hold this column.
int TStringColumn::ColumnIndex() const
{
    const TStringGrid *grid = Grid();
    if (!grid)
        return -1;
    const auto &columns = grid->FColumns;
    const auto it = std::find(columns.begin(), columns.end(), this);
    return it == columns.end() ? -1 : int(it - columns.begin());
}

// Outside the grid's list ColumnIndex gives -1, which RepaintCell rejects through HasCell.
void TStringColumn::UpdateCell(int row)
{
    if (TStringGrid *grid = Grid())
        grid->RepaintCell(ColumnIndex(), row);
}

// Only the Selected state paints here; the other cells of the current row, which carry
// RowSelected, get no background. The style's fill is copied into the canvas's own brush, so the
// style shape itself is not touched.
void TStringColumn::DrawBackground(TCanvas *canvas, const TRectF &bounds, int, const TValue &, TGridDrawStates state)
{
    const TStringGrid *grid = Grid();
    if (!grid || !grid->SelectionStyle() || !state.Contains(TGridDrawState::Selected))
        return;
    canvas->Fill()->Assign(grid->SelectionStyle()->Fill());
    canvas->FillRect(bounds, 0, 0, AllCorners, 1);
}

void TStringColumn::DefaultDrawCell(TCanvas *canvas, const TRectF &bounds, int, const TValue &value, TGridDrawStates)
{
    const TStringGrid *grid = Grid();
    if (!grid)
        return;
    const TTextSettings &settings = *grid->TextSettings();
    // DrawBackground may have left the selection's fill in this brush, so both kind and colour are
    // set again before the text is written.
    canvas->Fill()->SetKind(TBrushKind::Solid);
    canvas->Fill()->SetColor(settings.FontColor());
    const TRectF text{bounds.Left + 2, bounds.Top, bounds.Right - 2, bounds.Bottom};
    canvas->FillText(text, value.AsString(), settings.WordWrap(), 1, {}, settings.HorzAlign(), settings.VertAlign());
}

TStringGridModel::TStringGridModel(TComponent *owner)
    : TComponent(owner)
{
}

TStringGrid *TStringGridModel::Grid() const
{
    return dynamic_cast<TStringGrid *>(Owner());
}

// canSelect is passed on by reference, so what the handler leaves in it is what MoveCurrentCell
// reads. An override that does not call this one keeps OnSelectCell from being raised.
void TStringGridModel::SelectCell(int column, int row, bool &canSelect)
{
    if (TStringGrid *grid = Grid())
        grid->OnSelectCell(grid, column, row, canSelect);
}

void TStringGridModel::DrawColumnCell(TCanvas *canvas, TStringColumn *column, const TRectF &bounds, int row,
                                      const TValue &value, TGridDrawStates state)
{
    if (TStringGrid *grid = Grid())
        grid->OnDrawColumnCell(grid, canvas, column, bounds, row, value, state);
}

TStringGrid::TStringGrid(TComponent *owner)
    : TStyledControl(owner), FTextSettings(std::make_unique<TTextSettings>())
{
    SetCanFocus(true);
    // The settings belong to the grid, so capturing this is enough. The view is looked up at each
    // change because it may not exist yet when the handler is set.
    FTextSettings->OnChange = [this](TObject *) {
        if (TGridPresentation *view = View())
            view->Invalidate();
    };
}

TStringGrid::~TStringGrid()
{
    Destroying();
    // From here on the view reports 0 rows and 0 columns and reads nothing from the members that
    // are about to be destroyed.
    if (TGridPresentation *view = View())
        view->Bind(nullptr);
}

void TStringGrid::CheckColumn(int column) const
{
    if (column < 0 || column >= ColumnCount())
        throw EArgumentException(QString("Column index out of range (%1)").arg(column));
}

String TStringGrid::Cells(int column, int row) const
{
    CheckColumn(column);
    const std::vector<String> &cells = FColumns[size_t(column)]->FCells;
    // FCells may be shorter than the row count: with 10 rows and 3 stored texts, row 7 passes the
    // range check and reads as empty.
    return row >= 0 && row < FRowCount && size_t(row) < cells.size() ? cells[size_t(row)] : String();
}

void TStringGrid::SetCells(int column, int row, String text)
{
    CheckColumn(column);
    if (row < 0 || row >= FRowCount)
        return;
    std::vector<String> &cells = FColumns[size_t(column)]->FCells;
    // Storage grows only for a text that is not empty. Writing row 7 into 3 stored texts makes 8
    // entries, of which 3 to 6 are empty; writing "" there stores nothing, since the cell already
    // reads as empty.
    if (size_t(row) >= cells.size()) {
        if (text.isEmpty())
            return;
        cells.resize(size_t(row) + 1);
    }
    if (cells[size_t(row)] == text)
        return;
    cells[size_t(row)] = std::move(text);
    RepaintCell(column, row);
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 0);
    if (count == FRowCount)
        return;
    const int oldCount = FRowCount;
    FRowCount = count;
    // Texts beyond the new end are dropped, so rows added again later start empty. At 0 rows the
    // vectors are also asked to give back their memory, which resize alone does not do.
    for (TStringColumn *column : FColumns)
        if (column->FCells.size() > size_t(count)) {
            column->FCells.resize(size_t(count));
            if (count == 0)
                column->FCells.shrink_to_fit();
        }
    // Row and column are cleared together, since one without the other names no cell. The model is
    // not asked and OnSelectCell is not raised.
    if (FRow >= count)
        FRow = FColumnIndex = -1;
    // Comes after FRowCount is stored, because the view reads the new count from the grid and
    // receives only the old one here.
    if (TGridPresentation *view = View())
        view->RowCountChanged(oldCount);
}

TStringColumn *TStringGrid::Columns(int index) const
{
    CheckColumn(index);
    return FColumns[size_t(index)];
}

void TStringGrid::SetRow(int row)
{
    // Without a current cell, SetRow(3) moves to column 0, row 3. SetRow(-1) does not clear the
    // current cell: MoveCurrentCell turns the row down.
    MoveCurrentCell(std::max(FColumnIndex, 0), row);
}

void TStringGrid::SetColumnIndex(int column)
{
    MoveCurrentCell(column, std::max(FRow, 0));
}

void TStringGrid::SetRowHeight(Single height)
{
    height = std::max<Single>(height, 1);
    if (height == FRowHeight)
        return;
    FRowHeight = height;
    LayoutChanged();
}

void TStringGrid::SetDefaultDrawing(bool defaultDrawing)
{
    if (defaultDrawing == FDefaultDrawing)
        return;
    FDefaultDrawing = defaultDrawing;
    if (TGridPresentation *view = View())
        view->Invalidate();
}

void TStringGrid::SetImages(TCustomImageList *images)
{
    if (!ReplaceReference(FImages, images))
        return;
    if (TGridPresentation *view = View())
        view->Invalidate();
}

void TStringGrid::BeginUpdate()
{
    if (TGridPresentation *view = View())
        view->BeginBatch();
}

void TStringGrid::EndUpdate()
{
    if (TGridPresentation *view = View())
        view->EndBatch();
}

// The class comes from a virtual method, which a call from the constructor could not dispatch to a
// derived grid's override; creating the model on first use avoids that. Until its type is checked
// the new object is held by a local pointer, which frees it if the exception is raised. release
// comes before reset so that two smart pointers never hold the same model.
TStringGridModel *TStringGrid::Model()
{
    if (!FModel) {
        std::unique_ptr<TComponent> model(ChooseModelClass().Create(this));
        auto *typed = dynamic_cast<TStringGridModel *>(model.get());
        if (!typed)
            throw EComponentError(ChooseModelClass().ClassName() + " is not a grid model");
        model.release();
        FModel.reset(typed);
    }
    return FModel.get();
}

const TMetaClass &TStringGrid::ChooseModelClass() const
{
    return TStringGridModel::Meta;
}

void TStringGrid::ApplyStyle()
{
    TStyledControl::ApplyStyle();
    // A resource that is missing or is not a TShape gives null, and the painting code then leaves
    // out that part.
    FSelectionStyle = dynamic_cast<TShape *>(FindStyleResource("selection"));
    FFocusStyle = dynamic_cast<TShape *>(FindStyleResource("focus"));
    if (TGridPresentation *view = View())
        view->Invalidate();
}

void TStringGrid::FreeStyle()
{
    // Cleared before the base class frees the style, so that neither pointer outlasts its shape.
    FSelectionStyle = FFocusStyle = nullptr;
    TStyledControl::FreeStyle();
}

void TStringGrid::PresentationCreated()
{
    TGridPresentation *view = View();
    // Bound first, because an unbound view reports an empty grid. The viewport is tracked as it is
    // the widget that receives the mouse in a Qt scroll area.
    view->Bind(this);
    TrackInput(view->viewport());
    TStyledControl::PresentationCreated();
}

void TStringGrid::UpdatePresentation()
{
    TStyledControl::UpdatePresentation();
    // The layout goes first, so that the view has the rows and columns before it is given a
    // current cell among them.
    LayoutChanged();
    MirrorCurrentCell();
}

void TStringGrid::ChildrenChanged()
{
    TStyledControl::ChildrenChanged();
    // Rebuilt from the children in their order, skipping those that are not columns; a column's
    // index is thus its place among the column children. The current cell is kept by index and
    // cleared when that index no longer exists: with column 2 of 3 current, removing one column
    // leaves indexes 0 and 1.
    FColumns.clear();
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto *column = dynamic_cast<TStringColumn *>(Children(i)))
            FColumns.push_back(column);
    if (FColumnIndex >= ColumnCount())
        FRow = FColumnIndex = -1;
    LayoutChanged();
}

void TStringGrid::Notification(TComponent *component, TOperation operation)
{
    TStyledControl::Notification(component, operation);
    // The image list is not owned, so the pointer is dropped when the list announces its removal;
    // SetImages also has the view repaint.
    if (operation == opRemove && component == FImages)
        SetImages(nullptr);
}

// Returns whether the requested cell is the current one afterwards. Asking for the cell that is
// already current succeeds without raising OnSelectCell again.
bool TStringGrid::MoveCurrentCell(int column, int row)
{
    if (!HasCell(column, row))
        return false;
    if (column == FColumnIndex && row == FRow)
        return true;
    bool canSelect = true;
    // While the grid is loading or being destroyed the move is made without asking, so no handler
    // runs against a half-built or half-destroyed form.
    if (!IsLoading() && !IsDestroying())
        Model()->SelectCell(column, row, canSelect);
    if (!canSelect)
        return false;
    // Stored after the question, so a handler of OnSelectCell still reads the old cell from Row
    // and ColumnIndex and gets the new one as arguments.
    FColumnIndex = column;
    FRow = row;
    MirrorCurrentCell();
    return true;
}

bool TStringGrid::HasCell(int column, int row) const
{
    return column >= 0 && column < ColumnCount() && row >= 0 && row < FRowCount;
}

void TStringGrid::MirrorCurrentCell()
{
    if (TGridPresentation *view = View(); view && HasCell(FColumnIndex, FRow))
        view->ShowCurrentCell(FColumnIndex, FRow);
}

void TStringGrid::RepaintCell(int column, int row)
{
    if (IsDestroying())
        return;
    if (TGridPresentation *view = View(); view && HasCell(column, row))
        view->UpdateCellArea(column, row);
}

void TStringGrid::LayoutChanged()
{
    if (TGridPresentation *view = View())
        view->LayoutChanged();
}

// Null when there is no presentation or when it is of another class, which is why callers test the
// result. PresentationCreated relies on it being there.
TGridPresentation *TStringGrid::View()
{
    return HasPresentation() ? dynamic_cast<TGridPresentation *>(Presentation()) : nullptr;
}
