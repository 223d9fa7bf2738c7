// The width of the terminal a stream is shown on, for a status line that
// must not wrap. The one place that asks the system (platform/terminal.h)
// about a terminal's size.
#ifndef STARSIFT_TERMINAL_WIDTH_H
#define STARSIFT_TERMINAL_WIDTH_H

#include <cstdio>

constexpr int DEFAULT_TERMINAL_WIDTH = 80;

// The columns of the terminal or console `stream` is shown on, as the
// system tells them (the terminal's window size on POSIX, the console
// window's on Windows); where it tells none, the COLUMNS variable's
// positive number; else DEFAULT_TERMINAL_WIDTH.
int terminal_width(std::FILE* stream);

#endif
