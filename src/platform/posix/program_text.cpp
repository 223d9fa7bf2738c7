// The program as POSIX systems show it: its name as typed, the signals'
// statuses, the README under the install prefix.
#include "platform/program_text.h"

std::string invoked_name(const char* argv0) { return argv0; }

const char INTERRUPTED_STATUSES[] =
    "128 + the signal's number when\ninterrupted (130 for Ctrl-C, 143 for kill, 129 for a closed terminal)";

const char README_PLACE[] =
    "README.md in share/doc/starsift under the install prefix\n(from the .deb: /usr/share/doc/starsift/README.md)";
