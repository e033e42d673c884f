#pragma once
// The batch runner of gantrove-cmd: runs the few commands of a removal batch
// (echo off, labels and goto, the ping wait, del, if exist, cd, rmdir), never
// through a shell. A line it does not know stops the batch with a message on
// standard error.
#include <filesystem>

// Runs the Windows-1252, CR LF batch file; answers the exit code: 0 when the
// batch ran to its end, 1 when it could not be read or was stopped.
int RunBatch(const std::filesystem::path &batchFile);
