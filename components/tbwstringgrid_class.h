#pragma once
// The results grid: a string grid that keeps a selection of several rows
// (Ctrl-click, Shift-click, Ctrl+A, Space) in the order they were chosen,
// one untyped data pointer and one image index per row, and paints its own
// cells: a light-blue background behind the selected rows, the text
// left-aligned and vertically centred, and with ShowFileIcons the row's
// picture from the image list in the first column.
//
// The selection is separate from the grid's current row (Selected): a row
// may be current without being selected. The data pointers are never owned.
#include <memory>
#include <vector>

#include "platform/fmx/grid.h"
#include "utility/tkxintlist.h"
#include "utility/tkxpointerlist.h"

// The grid's second event: Sender and two integers, passed on unchanged.
using TbwGridNotifyEvent = TMethod<TObject *, int32, int32>;

class TbwStringGrid : public TStringGrid {
    FMX_CLASS(TbwStringGrid)

public:
    explicit TbwStringGrid(TComponent *owner);
    ~TbwStringGrid() override;

    // Every cell := "", no row selected, no image indexes; the row count,
    // the row data and the columns stay.
    int32 ClearGrid();
    // A new column owned by the grid.
    int32 AddColumn(const String &header, int32 width);
    // Grows the grid to the row first when it has no such row.
    int32 SetCell(int32 column, int32 row, String text);
    int32 SetCellText(int32 column, int32 row, const String &text);
    String GetCell(int32 column, int32 row) const;
    // The row count, and one row-data and image-index entry per row (null
    // and 0 for new rows; the data of removed rows is dropped, not freed).
    int32 SetRowCount(int32 count);
    int32 GetRowCount() const;
    // The current row, -1 when none.
    int32 GetSelected() const;
    int32 SetRow(int32 row);
    int32 GetColumnIndex() const;
    int32 SetColumnIndex(int32 column);
    int32 GetColumnCount() const;
    int32 SetRowHeight(int32 height);
    // Every row has the same height; the row is ignored.
    int32 SetRowHeightAt(int32 row, int32 height);
    int32 GetRowHeight() const;
    int32 SetColumnWidth(int32 column, int32 width);
    int32 GetColumnWidth(int32 column) const;
    int32 SetGridTop(int32 top);
    int32 SetGridLeft(int32 left);
    int32 SetGridHeight(int32 height);
    int32 SetGridWidth(int32 width);

    // The selected rows in the order they were chosen; the caller reads it
    // and neither changes nor frees it.
    TKxIntList *GetSelectedRows() const { return FSelectedRows.get(); }
    // -1 for a row without an entry.
    int32 SetRowData(int32 row, Pointer data);
    // Null for a row without an entry.
    Pointer GetRowData(int32 row) const;
    // The row must have an entry.
    int32 SetRowImageIndex(int32 row, int32 index);
    // Empties the cells of the rows from firstRow on, when it is a row.
    int32 ClearRowsFrom(int32 firstRow);
    // Empties the selection without repainting; OnSelectRow when it held a row.
    int32 ClearSelection();
    // Appends every row that is not selected, raising OnSelectRow for each.
    int32 SelectAllRows();
    int32 RepaintRow(int32 row);
    // Debugging fillers.
    int32 FillDemoCells(int32 n);
    int32 FillDemoRange(int32 first, int32 last);

    bool ShowFileIcons() const { return FShowFileIcons; }
    void SetShowFileIcons(bool show) { FShowFileIcons = show; }

    // The selection changes by the user.
    TNotifyEvent OnSelectRow;
    // Called by DoGridNotify only; nothing raises it.
    TbwGridNotifyEvent OnGridNotify;
    void DoGridNotify(TObject *sender, int32 column, int32 row);

    void Click() override;
    void KeyDown(Word &key, WideChar &keyChar, TShiftState shift) override;
    void KeyUp(Word &key, WideChar &keyChar, TShiftState shift) override;
    // "Grid-style" or "Grid-native", the framework grid's presentation.
    String ChoosePresentationName() const override;
    const TMetaClass &ChooseModelClass() const override;

protected:
    void ApplyStyle() override;

private:
    friend class _TMyStringGridModel;

    bool IsListed(int32 row) const;
    void ToggleRow(int32 row);
    void ListRow(int32 row);
    void AppendListed(int32 row);
    void UnlistAll();
    void RepaintListedRows();
    void RaiseSelectRow();

    std::unique_ptr<TKxIntList> FSelectedRows;
    int32 FPreviousRow = -1;
    int32 FLatestRow = -1;
    Byte FCtrlHeld = 0;
    Byte FShiftHeld = 0;
    std::unique_ptr<TKxIntList> FImageIndexes;
    std::unique_ptr<TKxPointerList> FRowData;
    bool FShowFileIcons = false;
    // Whether each row is in the selected-rows list, so that membership needs
    // no search of the list.
    std::vector<bool> FListed;
};

// Keeps the grid's previous and latest selected row and paints its cells.
class _TMyStringGridModel : public TStringGridModel {
    FMX_CLASS(_TMyStringGridModel)

public:
    explicit _TMyStringGridModel(TComponent *owner);

    void SelectCell(int column, int row, bool &canSelect) override;
    void DrawColumnCell(TCanvas *canvas, TStringColumn *column, const TRectF &bounds, int row, const TValue &value,
                        TGridDrawStates state) override;

private:
    TbwStringGrid *BwGrid() const;
};

// A debugging column that announces itself with a message box.
class _TMyStringColumn : public TStringColumn {
    FMX_CLASS(_TMyStringColumn)

public:
    explicit _TMyStringColumn(TComponent *owner);
};
