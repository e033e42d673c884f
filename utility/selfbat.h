#pragma once
// Removing files and folders after the program has ended. A batch file
// "selfbat.bat" beside the executable retries deleting the files until all
// of them are gone (the running executable among them), then removes the
// folders with their contents and finally itself. It runs hidden in the
// command interpreter, and the program ends at once.
#include "platform/rtl/classes.h"
#include "platform/rtl/types.h"

// Writes the batch, starts it and ends the program with exit code 0. Answers
// -1 when the batch could not be started (the batch file stays and the
// program goes on), and 0 when a path cannot stand in a batch line (a double
// quote, a line break, a NUL or a character outside the ANSI code page):
// then nothing is written or started. Empty folder entries are skipped.
// Neither list is changed. The batch goes into a new file, never through a
// link: an old regular file of the name is replaced, anything else of the
// name (a link, a folder, a FIFO) is left alone. Saving the batch raises
// then, and when the folder is not writable.
int32 RemoveFilesAndSelf(const TStrings &files, const TStrings &folders);
// The one file fileName, no folders.
int32 RemoveFilesAndSelf(const String &fileName);
// The files, no folders.
int32 RemoveFilesAndSelf(const TStrings &files);
