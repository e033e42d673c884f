#pragma once
// Starting a program from a Windows-style command line.
#include "platform/rtl/types.h"

// Starts the program that commandLine names, detached from this process (its
// own session, no console, standard input and output on /dev/null), so that
// it outlives the program. The one program known is the command interpreter:
// "cmd.exe /c " followed by a batch file path (quoted or not) runs that batch
// with gantrove-cmd from the running executable's folder. Answers false when
// the command line asks for anything else or the program cannot be started.
bool CreateProcessW(const String &commandLine);
