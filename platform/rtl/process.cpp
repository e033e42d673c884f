/*
 * Flushes all stdio output streams first, because _exit would discard buffered text.
 */
#include "platform/rtl/process.h"

#include <cstdio>
#include <unistd.h>

void ExitProcessNow(int exitCode)
{
    std::fflush(nullptr);
    _exit(exitCode);
}
