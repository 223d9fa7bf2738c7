// Suggested commands are pasted into cmd.exe or PowerShell.
#include "platform/pasting_shell.h"

const PastingShell PASTING_SHELL = PastingShell::WINDOWS_CONSOLE;
