#pragma once
// The hand-out: gives the window each entry of a walk strictly in walk order,
// its label and, for a file that is listed, its row, once the readers have
// examined it. Every entry is a checkpoint, where a paused search holds and a
// stopped one ends.
#include <memory>

#include "app/searchentries.h"
#include "app/searchreaders.h"

class TSearchHandOut {
public:
    // What the hand-out gives each entry to.
    class TWindow {
    public:
        // False when the search ends here.
        virtual bool PassCheckpoint() = 0;
        virtual void ShowCurrentText(String text) = 0;
        virtual void ShowRow(std::unique_ptr<TFileRow> row) = 0;

    protected:
        ~TWindow() = default;
    };

    // A file that no reader has taken when its turn comes is examined by the
    // hand-out itself, as readers examine files.
    TSearchHandOut(TSearchEntries &entries, const TSearchReaders &readers, TWindow &window)
        : FEntries(entries), FReaders(readers), FWindow(window)
    {
    }

    // Hands out the entries of one folder's walk: 0 at its end, -1 when the
    // search ended before.
    int32 HandOutFolder();

private:
    TSearchEntries &FEntries;
    const TSearchReaders &FReaders;
    TWindow &FWindow;
};
