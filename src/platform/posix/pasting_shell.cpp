// Suggested commands are pasted into a POSIX shell.
#include "platform/pasting_shell.h"

const PastingShell PASTING_SHELL = PastingShell::POSIX_SHELL;
