// The program as its platform shows it, for the usage and the help: the
// name it was invoked by, the exit statuses of an interrupted run, and
// where the README is installed.
#ifndef STARSIFT_PLATFORM_PROGRAM_TEXT_H
#define STARSIFT_PLATFORM_PROGRAM_TEXT_H

#include <string>

// The name `argv0` (not empty) gives the program: as invoked on POSIX;
// Windows hands over the program's full path whatever was typed, so there
// its file's name, without ".exe".
std::string invoked_name(const char* argv0);

// The exit statuses of an interrupted run, as the help tells them (the
// signals the platform has), a line break in the text where the help
// breaks it.
extern const char INTERRUPTED_STATUSES[];

// Where the installed README lies, as the help's last line tells it.
extern const char README_PLACE[];

#endif
