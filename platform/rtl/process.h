#pragma once
// Ending the process.

// Flushes standard output and error and ends the process at once with the
// given exit code, without running destructors or waiting for threads, so a
// running worker cannot crash the exit.
[[noreturn]] void ExitProcessNow(int exitCode);
