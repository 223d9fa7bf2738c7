// The standard streams on POSIX systems: a terminal shows UTF-8 as it is
// written, so nothing is relayed.
#include "platform/console_relay.h"

#include <unistd.h>

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

void buffer_standard_output()
{
    if (!is_terminal(stdout)) std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
}

ConsoleState relay_console_text() { return ConsoleState{0, -1, -1, nullptr}; }

void restore_console(ConsoleState) {}
