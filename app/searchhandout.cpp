/*
 * Loops over the entries as they become ready, examines a file on this thread when Next asks for
 * it, and gives an entry's room back only after the window has received what it shows.
 */
#include "app/searchhandout.h"

#include <utility>

int32 TSearchHandOut::HandOutFolder()
{
    for (;;) {
        bool examine = false;
        TSearchEntry *entry = FEntries.Next(examine);
        if (!entry)
            return -1;
        if (examine) {
            FEntries.Examined(*entry, FReaders.Examine(*entry));
            // Next answers the same entry again, now examined, and it is shown then.
            continue;
        }
        if (entry->Kind == TSearchEntry::ekFolderEnd) {
            FEntries.Release(*entry);
            return 0;
        }
        if (!FWindow.PassCheckpoint())
            return -1;
        if (!entry->ShowsPath)
            FWindow.ShowCurrentText(entry->Listed.Name);
        else if (entry->Text.isEmpty())
            FWindow.ShowCurrentText(JoinPath(entry->FolderPath, entry->Listed.Name));
        else
            FWindow.ShowCurrentText(std::move(entry->Text));
        if (entry->Row)
            FWindow.ShowRow(std::make_unique<TFileRow>(std::move(*entry->Row)));
        FEntries.Release(*entry);
    }
}
