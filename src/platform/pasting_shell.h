// The shell a user pastes the commands the program suggests into: the
// platform's, which decides how a suggested command types a path so that
// pasted it is that one argument and runs nothing else (text/shown_text.h).
#ifndef STARSIFT_PLATFORM_PASTING_SHELL_H
#define STARSIFT_PLATFORM_PASTING_SHELL_H

#include "text/shown_text.h"

// The shell of the platform the program runs on.
extern const PastingShell PASTING_SHELL;

#endif
