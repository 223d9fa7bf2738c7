// Names that come from outside the program (paths, arguments, the name it
// was invoked by) as its messages show them: a name holding terminal
// controls, a newline or bytes that are no UTF-8 would otherwise reach the
// terminal raw, clear the screen, set its title or forge a message line.
#ifndef STARSIFT_SHOWN_TEXT_H
#define STARSIFT_SHOWN_TEXT_H

#include <string>
#include <string_view>

// `name` as it is where every character of it is printable (printable
// ASCII, and UTF-8 sequences of printable characters: "Données 日本"
// stays). Otherwise quoted as GNU tools quote a file name: between single
// quotes, a newline as \n, a tab as \t, a quote or backslash as \' or \\,
// and each byte of any other non-printable character as \xHH (C0 controls,
// DEL, the C1 controls U+0080 to U+009F, the bidirectional overrides and
// isolates and the line and paragraph separators, which reorder or break
// what a terminal shows) and of each byte that is no UTF-8. The result is
// always printable, so showing it again leaves it as it is.
std::string shown_name(std::string_view name);

// The shells a command the program suggests may be pasted into; the
// platform's is PASTING_SHELL (platform/pasting_shell.h).
enum class PastingShell {
    POSIX_SHELL,     // sh, bash, zsh and the like
    WINDOWS_CONSOLE, // cmd.exe and PowerShell
};

// `name` as a command the program suggests types it, so that the command
// pasted into `shell` takes it as one argument and expands and runs
// nothing in it. A name shown_name has to escape stays as it shows it:
// printable and inert, but not the name. For a POSIX shell, as Python's
// shlex.quote types it: as it is where made only of letters, digits,
// @%+=:,./-_ and printable UTF-8 outside ASCII, else between single quotes,
// each quote in it written '\''. For cmd and PowerShell, between double
// quotes where it holds a space or a character special to either, with
// PowerShell's expansions in double quotes ($name, `) escaped (see the
// definition for why).
std::string shown_argument(std::string_view name, PastingShell shell);

#endif
