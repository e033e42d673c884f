#pragma once
// The program's entry point and its exception guard.
#include <functional>

// Makes AppInfo, initialises the application, creates the main window and
// runs the message loop; an exception that escapes is shown. Returns 0, or
// 1 at once, with one line on stderr, when there is no display to show it.
int WinMain();

// Runs steps; an Exception that escapes is shown with the application's
// exception display, any other exception as an Exception with an empty
// message.
void RunGuarded(const std::function<void()> &steps);
