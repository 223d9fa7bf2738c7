// The terminal's size on POSIX systems: its window size.
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

int system_terminal_width(std::FILE* stream)
{
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}
