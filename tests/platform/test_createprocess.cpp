/*
 * Lists command lines for which CreateProcessW must return false: empty text, other programs, a
 * missing batch file name, another switch, and a whole command inside one pair of quotes.
 */
#include <gtest/gtest.h>

#include "platform/os/createprocess.h"

namespace {
TEST(CreateProcessW, RefusesWhatItCannotStart)
{
    const char *refused[] = {
        "",
        "notepad.exe \"/tmp/x.txt\"",
        "cmd.exe",
        "cmd.exe /c",
        "cmd.exe /c \"\"",
        "cmd.exe /k \"/tmp/x.bat\"",
        "\"cmd.exe /c /tmp/x.bat\"",
        "cmdx.exe /c \"/tmp/x.bat\"",
        // The test program has no interpreter beside it.
        "cmd.exe /c \"/tmp/gantrove-no-such.bat\"",
    };
    for (const char *commandLine : refused)
        EXPECT_FALSE(CreateProcessW(commandLine)) << commandLine;
}
} // namespace
