#pragma once
// The string grid. The layer keeps the cells, one vector per column, the
// row count, the current cell and the look; the Qt presentation is a virtual
// grid that paints only the rows in view, so setting a cell costs the same
// at any row count. Cell selection and cell painting go through the grid's
// model, whose class the grid chooses (ChooseModelClass).
#include <memory>
#include <vector>

#include "platform/fmx/controls.h"
#include "platform/fmx/graphics.h"
#include "platform/fmx/value.h"

class TCustomImageList;
class TStringGrid;
class TStringColumn;
class TShape;

enum class TGridDrawState { Selected, Focused, RowSelected };
using TGridDrawStates = TSet<TGridDrawState>;

using TSelectCellEvent = TMethod<TObject *, int, int, bool &>;
using TDrawColumnCellEvent =
    TMethod<TObject *, TCanvas *, TStringColumn *, const TRectF &, int, const TValue &, TGridDrawStates>;

// A column of texts; a child of its grid.
class TStringColumn : public TFmxObject {
    FMX_CLASS(TStringColumn)

public:
    explicit TStringColumn(TComponent *owner);
    ~TStringColumn() override;

    const String &Header() const { return FHeader; }
    void SetHeader(const String &header);
    Single Width() const { return FWidth; }
    void SetWidth(Single width);

    // The grid the column is in, or null; its position among the grid's
    // columns, -1 outside a grid.
    TStringGrid *Grid() const;
    int ColumnIndex() const;

    // Repaints the column's cell in that row.
    void UpdateCell(int row);

    // Paints behind the cell's content: the grid's selection behind the
    // current cell.
    virtual void DrawBackground(TCanvas *canvas, const TRectF &bounds, int row, const TValue &value,
                                TGridDrawStates state);
    // The cell's content when the grid draws by default: its text in the
    // grid's text settings.
    virtual void DefaultDrawCell(TCanvas *canvas, const TRectF &bounds, int row, const TValue &value,
                                 TGridDrawStates state);

private:
    friend class TStringGrid;

    String FHeader;
    Single FWidth = 100;
    std::vector<String> FCells; // rows beyond its end are empty
};

// Selects cells and draws them for its grid, which is its owner.
class TStringGridModel : public TComponent {
    FMX_CLASS(TStringGridModel)

public:
    explicit TStringGridModel(TComponent *owner);

    TStringGrid *Grid() const;

    // Asked before the current cell moves: raises the grid's OnSelectCell,
    // which may refuse by clearing canSelect.
    virtual void SelectCell(int column, int row, bool &canSelect);
    // Paints a cell over its background (and over its default content when
    // the grid draws by default): raises the grid's OnDrawColumnCell.
    virtual void DrawColumnCell(TCanvas *canvas, TStringColumn *column, const TRectF &bounds, int row,
                                const TValue &value, TGridDrawStates state);
};

class TStringGrid : public TStyledControl {
    FMX_CLASS(TStringGrid)

public:
    // Can take the focus, no rows, no current cell, draws by default.
    explicit TStringGrid(TComponent *owner);
    ~TStringGrid() override;

    // A column outside the columns raises EArgumentException; a row
    // outside the rows reads "" and is not written.
    String Cells(int column, int row) const;
    void SetCells(int column, int row, String text);

    int RowCount() const { return FRowCount; }
    // Fewer rows drop the texts of the rows removed, and the current cell
    // when its row goes.
    void SetRowCount(int count);
    int ColumnCount() const { return int(FColumns.size()); }
    TStringColumn *Columns(int index) const;

    // The current cell, -1 and -1 when there is none. Moving it to another
    // cell asks the model first (SelectCell, then OnSelectCell), whether
    // the user or code moves it; a cell outside the grid is ignored. Moving
    // along one axis without a current cell starts the other one at 0.
    int Row() const { return FRow; }
    void SetRow(int row);
    int ColumnIndex() const { return FColumnIndex; }
    void SetColumnIndex(int column);
    int Selected() const { return FRow; }
    void SetSelected(int row) { SetRow(row); }

    Single RowHeight() const { return FRowHeight; }
    void SetRowHeight(Single height);
    // The cells are not edited in place; kept for the resource.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    // When false the grid paints no cell content of its own: the model's
    // DrawColumnCell and OnDrawColumnCell are all there is.
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool defaultDrawing);
    TTextSettings *TextSettings() const { return FTextSettings.get(); }
    // The pictures a model may paint in the cells; forgotten when freed.
    TCustomImageList *Images() const { return FImages; }
    void SetImages(TCustomImageList *images);

    // Repaints wait for the outermost EndUpdate, which repaints only the
    // cells asked for in between.
    void BeginUpdate() override;
    void EndUpdate() override;

    // Made on first use, of the class ChooseModelClass gives.
    TStringGridModel *Model();
    // The model's class: a TStringGridModel or a class derived from it.
    virtual const TMetaClass &ChooseModelClass() const;

    // The style's "selection" shape's fill lies behind the current cell,
    // the outline of its "focus" shape frames it while the grid has the
    // focus; null while no style is loaded or the style has none.
    TShape *SelectionStyle() const { return FSelectionStyle; }
    TShape *FocusStyle() const { return FFocusStyle; }

    TSelectCellEvent OnSelectCell;
    TDrawColumnCellEvent OnDrawColumnCell;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void PresentationCreated() override;
    void UpdatePresentation() override;
    // Clicks come from the presentation, on cells only.
    bool PresentationClicks() const override { return true; }
    void ChildrenChanged() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    friend class TStringColumn;
    friend class TGridPresentation;

    void CheckColumn(int column) const;
    bool MoveCurrentCell(int column, int row);
    bool HasCell(int column, int row) const;
    void MirrorCurrentCell();
    void RepaintCell(int column, int row);
    void LayoutChanged();
    class TGridPresentation *View();

    std::vector<TStringColumn *> FColumns;
    int FRowCount = 0;
    int FRow = -1;
    int FColumnIndex = -1;
    Single FRowHeight = 21;
    bool FReadOnly = false;
    bool FDefaultDrawing = true;
    std::unique_ptr<TTextSettings> FTextSettings;
    TCustomImageList *FImages = nullptr;
    std::unique_ptr<TStringGridModel> FModel;
    TShape *FSelectionStyle = nullptr;
    TShape *FFocusStyle = nullptr;
};
