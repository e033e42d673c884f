#include "components/tbwstringgrid_class.h"

#include <algorithm>

#include "platform/fmx/imagelist.h"
#include "platform/fmx/objects.h"
#include "utility/platformwrappers.h"

FMX_REGISTER_CLASS(TbwStringGrid, TStringGrid, [](TPublisher<TbwStringGrid> &p) {
    p.Event("OnSelectRow", &TbwStringGrid::OnSelectRow);
    p.Property("ShowFileIcons", &TbwStringGrid::ShowFileIcons, &TbwStringGrid::SetShowFileIcons);
});

FMX_REGISTER_CLASS(_TMyStringGridModel, TStringGridModel);

FMX_REGISTER_CLASS(_TMyStringColumn, TStringColumn);

namespace {
constexpr Word keyA = 65;
constexpr Word keySpace = 32;
constexpr Word keyLeft = 37;
constexpr Word keyRight = 39;
constexpr Word keyShift = 16;
constexpr Word keyControl = 17;
// The top byte is alpha, so FF makes the fill opaque.
constexpr TAlphaColor selectedRowColour = 0xFF87CEFA;
} // namespace

TbwStringGrid::TbwStringGrid(TComponent *owner)
    : TStringGrid(owner), FSelectedRows(std::make_unique<TKxIntList>()), FImageIndexes(std::make_unique<TKxIntList>()),
      FRowData(std::make_unique<TKxPointerList>())
{
}

TbwStringGrid::~TbwStringGrid()
{
    // ClearGrid still needs the member lists, which live until this body has ended.
    Destroying();
    ClearGrid();
}

int32 TbwStringGrid::ClearGrid()
{
    BeginUpdate();
    for (int32 column = 0; column < GetColumnCount(); ++column)
        for (int32 row = 0; row < GetRowCount(); ++row)
            SetCells(column, row, "");
    EndUpdate();
    UnlistAll();
    FImageIndexes->Clear();
    return 0;
}

int32 TbwStringGrid::AddColumn(const String &header, int32 width)
{
    // The grid owns the column and so frees it.
    auto *column = new TStringColumn(this);
    column->SetHeader(header);
    column->SetWidth(Single(width));
    AddObject(column);
    return 0;
}

int32 TbwStringGrid::SetCell(int32 column, int32 row, String text)
{
    if (row >= GetRowCount())
        SetRowCount(row + 1);
    SetCells(column, row, std::move(text));
    return 0;
}

// Unlike SetCell this adds no rows, so the row should already exist.
int32 TbwStringGrid::SetCellText(int32 column, int32 row, const String &text)
{
    SetCells(column, row, text);
    return 0;
}

String TbwStringGrid::GetCell(int32 column, int32 row) const
{
    return Cells(column, row);
}

// Sizes the lists of row data and image indexes with the grid, so that a row number fits all
// three. Calling the inherited method alone would leave the lists at their old length.
int32 TbwStringGrid::SetRowCount(int32 count)
{
    TStringGrid::SetRowCount(count);
    FRowData->SetCount(count);
    FImageIndexes->SetCount(count);
    return 0;
}

int32 TbwStringGrid::GetRowCount() const
{
    return RowCount();
}

int32 TbwStringGrid::GetSelected() const
{
    return Selected();
}

int32 TbwStringGrid::SetRow(int32 row)
{
    TStringGrid::SetRow(row);
    return 0;
}

int32 TbwStringGrid::GetColumnIndex() const
{
    return ColumnIndex();
}

int32 TbwStringGrid::SetColumnIndex(int32 column)
{
    TStringGrid::SetColumnIndex(column);
    return 0;
}

int32 TbwStringGrid::GetColumnCount() const
{
    return ColumnCount();
}

int32 TbwStringGrid::SetRowHeight(int32 height)
{
    TStringGrid::SetRowHeight(Single(height));
    return 0;
}

// All rows share one height: the row number is ignored and the whole grid changes.
int32 TbwStringGrid::SetRowHeightAt(int32, int32 height)
{
    return SetRowHeight(height);
}

int32 TbwStringGrid::GetRowHeight() const
{
    // The fraction is cut off, so 21.9 gives 21.
    return int32(RowHeight());
}

int32 TbwStringGrid::SetColumnWidth(int32 column, int32 width)
{
    // The index must name an existing column, because the result is used at once.
    Columns(column)->SetWidth(Single(width));
    return 0;
}

int32 TbwStringGrid::GetColumnWidth(int32 column) const
{
    return int32(Columns(column)->Width());
}

int32 TbwStringGrid::SetGridTop(int32 top)
{
    Position()->SetY(Single(top));
    return 0;
}

int32 TbwStringGrid::SetGridLeft(int32 left)
{
    Position()->SetX(Single(left));
    return 0;
}

int32 TbwStringGrid::SetGridHeight(int32 height)
{
    SetHeight(Single(height));
    return 0;
}

int32 TbwStringGrid::SetGridWidth(int32 width)
{
    SetWidth(Single(width));
    return 0;
}

int32 TbwStringGrid::SetRowData(int32 row, Pointer data)
{
    return FRowData->SetItemByPos(row, data);
}

Pointer TbwStringGrid::GetRowData(int32 row) const
{
    return FRowData->ItemByPos(row);
}

int32 TbwStringGrid::SetRowImageIndex(int32 row, int32 index)
{
    // Only stores the index; no repaint is asked for here, so the picture shows when the row is
    // next drawn.
    FImageIndexes->SetValue(row, index);
    return 0;
}

int32 TbwStringGrid::ClearRowsFrom(int32 firstRow)
{
    // A start outside the grid changes nothing. Otherwise only texts are blanked: the rows stay,
    // with their data, image indexes and selection.
    if (firstRow < 0 || firstRow >= GetRowCount())
        return 0;
    for (int32 column = 0; column < GetColumnCount(); ++column)
        for (int32 row = firstRow; row < GetRowCount(); ++row)
            SetCells(column, row, "");
    return 0;
}

int32 TbwStringGrid::ClearSelection()
{
    const bool held = FSelectedRows->Count() > 0;
    UnlistAll();
    if (held)
        RaiseSelectRow();
    return 0;
}

int32 TbwStringGrid::SelectAllRows()
{
    for (int32 row = 0; row < GetRowCount(); ++row)
        if (!IsListed(row)) {
            AppendListed(row);
            RaiseSelectRow();
        }
    return 0;
}

// Updates the row's cell in each column, since the selection fill is drawn cell by cell.
int32 TbwStringGrid::RepaintRow(int32 row)
{
    for (int32 column = 0; column < GetColumnCount(); ++column)
        Columns(column)->UpdateCell(row);
    return 0;
}

int32 TbwStringGrid::FillDemoCells(int32 n)
{
    // Columns are added only to a grid that has none; existing ones are filled as they are.
    if (GetColumnCount() == 0) {
        AddColumn("Column 1", 200);
        AddColumn("Column 2", 200);
    }
    if (GetRowCount() < n)
        SetRowCount(n);
    for (int32 row = 0; row < n; ++row)
        for (int32 column = 0; column < GetColumnCount(); ++column)
            SetCells(column, row, QString("Ppblqoy(%1,%2)").arg(column).arg(row));
    return 0;
}

int32 TbwStringGrid::FillDemoRange(int32 first, int32 last)
{
    if (GetColumnCount() == 0)
        AddColumn("Column 1", 200);
    if (GetRowCount() < last)
        SetRowCount(first + last);
    // The last row is exclusive: 2 and 5 fill rows 2, 3 and 4.
    for (int32 row = first; row < last; ++row)
        for (int32 column = 0; column < GetColumnCount(); ++column)
            SetCells(column, row, QString("CellData(%1,%2)").arg(column).arg(row));
    return 0;
}

void TbwStringGrid::DoGridNotify(TObject *sender, int32 column, int32 row)
{
    if (OnGridNotify.Assigned())
        OnGridNotify(sender, column, row);
}

// Ctrl wins over Shift. The anchor is the row current before the click.
void TbwStringGrid::Click()
{
    if (FPreviousRow == -1)
        FPreviousRow = GetSelected();
    const int32 anchor = FPreviousRow;
    const int32 selected = GetSelected();
    if (FCtrlHeld == 1) {
        const bool first = FSelectedRows->Count() == 0;
        BeginUpdate();
        // The first Ctrl-click keeps the row the user came from.
        if (first && anchor != selected) {
            ListRow(anchor);
            RepaintRow(anchor);
        }
        ToggleRow(selected);
        RepaintRow(selected);
        EndUpdate();
        RaiseSelectRow();
    } else if (FShiftHeld == 1) {
        BeginUpdate();
        ToggleRow(anchor);
        RepaintRow(anchor);
        for (int32 row = std::min(anchor, selected); row <= std::max(anchor, selected); ++row)
            if (!IsListed(row)) {
                ListRow(row);
                RepaintRow(row);
            }
        RaiseSelectRow();
        EndUpdate();
    } else {
        const bool held = FSelectedRows->Count() > 0;
        RepaintListedRows();
        UnlistAll();
        if (held)
            RaiseSelectRow();
    }
    FPreviousRow = selected;
    TStringGrid::Click();
}

void TbwStringGrid::KeyDown(Word &key, WideChar &keyChar, TShiftState shift)
{
    // Click receives no shift state, so these flags carry it over. At most one of them is set
    // here.
    if (shift.Contains(ssCtrl)) {
        FCtrlHeld = 1;
        FShiftHeld = 0;
        if (key == keyA) {
            SelectAllRows();
            // SelectAllRows changes the list without repainting, so the rows are refreshed here.
            RepaintListedRows();
        }
    } else if (shift.Contains(ssShift)) {
        FShiftHeld = 1;
        FCtrlHeld = 0;
    } else if (key == keySpace || keyChar == u' ') {
        const int32 row = GetSelected();
        // A negative row means that no row is current, so there is nothing to toggle.
        if (row >= 0) {
            ToggleRow(row);
            BeginUpdate();
            RepaintRow(row);
            EndUpdate();
            RaiseSelectRow();
            // Moving on lets repeated presses of the space bar go down the grid row by row; the
            // last row stays current.
            if (row < GetRowCount() - 1)
                SetRow(row + 1);
        }
    } else if ((key == keyLeft && GetColumnIndex() == 0) ||
               (key == keyRight && GetColumnIndex() == GetColumnCount() - 1)) {
        // Left in the first column and Right in the last are swallowed: the inherited handler
        // receives key 0 and has nothing to move.
        key = 0;
        keyChar = 0;
    }
    TStringGrid::KeyDown(key, keyChar, shift);
}

void TbwStringGrid::KeyUp(Word &key, WideChar &keyChar, TShiftState shift)
{
    // Releasing a key ends only its own mode; the other flag keeps its value.
    if (key == keyShift)
        FShiftHeld = 0;
    else if (key == keyControl)
        FCtrlHeld = 0;
    TStringGrid::KeyUp(key, keyChar, shift);
}

String TbwStringGrid::ChoosePresentationName() const
{
    // The fixed prefix keeps the name independent of this class's own name.
    return "Grid-" + PresentationSuffix(ControlType());
}

const TMetaClass &TbwStringGrid::ChooseModelClass() const
{
    // This model does the row tracking and the drawing of selected rows; with the plain model
    // neither would happen.
    return _TMyStringGridModel::Meta;
}

void TbwStringGrid::ApplyStyle()
{
    // A resource that is missing or is no TShape gives null and is passed over, so a style without
    // these parts still loads.
    if (auto *focus = dynamic_cast<TShape *>(FindStyleResource("focus"))) {
        focus->Fill()->SetColor(0xFFFFFF00);
        focus->Stroke()->SetColor(0xFF000000);
        focus->Stroke()->SetDash(TStrokeDash::Dash);
        focus->Stroke()->SetKind(TBrushKind::Solid);
        focus->Stroke()->SetThickness(1);
    }
    if (auto *selection = dynamic_cast<TShape *>(FindStyleResource("selection")))
        selection->Fill()->SetColor(0xFFFF0000);
    TStringGrid::ApplyStyle();
}

bool TbwStringGrid::IsListed(int32 row) const
{
    return row >= 0 && size_t(row) < FListed.size() && FListed[size_t(row)];
}

// Only rows of the grid are ever listed.
void TbwStringGrid::ToggleRow(int32 row)
{
    if (IsListed(row)) {
        FSelectedRows->Delete(FSelectedRows->IndexOf(row));
        FListed[size_t(row)] = false;
    } else
        ListRow(row);
}

void TbwStringGrid::ListRow(int32 row)
{
    if (row >= 0 && row < GetRowCount() && !IsListed(row))
        AppendListed(row);
}

void TbwStringGrid::AppendListed(int32 row)
{
    FSelectedRows->Add(row);
    if (FListed.size() <= size_t(row))
        FListed.resize(size_t(row) + 1);
    FListed[size_t(row)] = true;
}

void TbwStringGrid::UnlistAll()
{
    FSelectedRows->Clear();
    FListed.clear();
}

// Works from the list as it stands, so it has to run after rows are added and before they are
// cleared.
void TbwStringGrid::RepaintListedRows()
{
    BeginUpdate();
    for (int32 i = 0; i < FSelectedRows->Count(); ++i)
        RepaintRow(FSelectedRows->GetValue(i));
    EndUpdate();
}

void TbwStringGrid::RaiseSelectRow()
{
    if (OnSelectRow.Assigned())
        OnSelectRow(this);
}

_TMyStringGridModel::_TMyStringGridModel(TComponent *owner)
    : TStringGridModel(owner)
{
}

TbwStringGrid *_TMyStringGridModel::BwGrid() const
{
    // Null when the owner is no TbwStringGrid; the callers then do only what the inherited model
    // does.
    return dynamic_cast<TbwStringGrid *>(Owner());
}

// The two rows move even when OnSelectCell refuses the cell.
void _TMyStringGridModel::SelectCell(int column, int row, bool &canSelect)
{
    if (TbwStringGrid *grid = BwGrid()) {
        // The order matters: when row 7 is chosen after row 4, the previous row becomes 4 before
        // the latest becomes 7. The other way round both would be 7 and the anchor would be lost.
        grid->FPreviousRow = grid->FLatestRow;
        grid->FLatestRow = row;
    }
    TStringGridModel::SelectCell(column, row, canSelect);
}

// A selected row's cells are filled 2 units beyond their rectangle, over
// the grid lines; the current row's first cell exactly within it.
void _TMyStringGridModel::DrawColumnCell(TCanvas *canvas, TStringColumn *column, const TRectF &bounds, int row,
                                         const TValue &value, TGridDrawStates state)
{
    TbwStringGrid *grid = BwGrid();
    if (!grid)
        return TStringGridModel::DrawColumnCell(canvas, column, bounds, row, value, state);
    const String text = value.AsString();
    const bool firstColumn = column->ColumnIndex() == 0;
    grid->BeginUpdate();
    if (grid->IsListed(row)) {
        canvas->Fill()->SetColor(selectedRowColour);
        canvas->Fill()->SetKind(TBrushKind::Solid);
        const bool exact = row == grid->GetSelected() && firstColumn;
        const Single grow = exact ? 0 : 2;
        canvas->FillRect({bounds.Left - grow, bounds.Top - grow, bounds.Right + grow, bounds.Bottom + grow}, 0, 0,
                         AllCorners, 1);
    }
    // The text gets the whole cell unless a picture is drawn, which moves its left edge.
    TRectF textRect = bounds;
    if (firstColumn && grid->ShowFileIcons() && grid->Images()) {
        // The index list can be shorter than the grid, as after ClearGrid; rows beyond its end are
        // drawn without a picture.
        const TBitmap *picture = row < grid->FImageIndexes->Count()
                                     ? grid->Images()->Bitmap({128, 128}, grid->FImageIndexes->GetValue(row))
                                     : nullptr;
        if (picture) {
            const TRectF whole{0, 0, Single(picture->Width()), Single(picture->Height())};
            // The whole picture is scaled into a 15 by 15 square, 4 units in from the left. The
            // text then starts at 25, which leaves a gap of 6.
            canvas->DrawBitmap(*picture, whole, {bounds.Left + 4, bounds.Top, bounds.Left + 19, bounds.Top + 15}, 1, false);
            textRect = {bounds.Left + 25, bounds.Top - 2, bounds.Right, bounds.Bottom};
        }
    }
    // The text uses the same fill as the selection background, so the colour must be set back to
    // black before it is drawn.
    canvas->Fill()->SetColor(0xFF000000);
    canvas->FillText(textRect, text, false, 1, {}, TTextAlign::Leading, TTextAlign::Center);
    grid->EndUpdate();
    // The inherited method runs last, after the background, picture and text have been drawn.
    TStringGridModel::DrawColumnCell(canvas, column, bounds, row, value, state);
}

_TMyStringColumn::_TMyStringColumn(TComponent *owner)
    : TStringColumn(owner)
{
    ShowInfoMessage("MyColumn");
}
