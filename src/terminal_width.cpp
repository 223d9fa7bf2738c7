// The terminal's width, from the system, COLUMNS, or the usual 80.
#include "terminal_width.h"

#include <cstdlib>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

// The system's answer for `stream`; 0 where it has none (not a terminal,
// or one of unknown size, as a pseudo-terminal no one has sized).
int system_width(std::FILE* stream)
{
#if defined(_WIN32)
    // A console's standard stream may be the pipe of the program's UTF-16
    // relay (console.h); its standard handle stays the console.
    const HANDLE handle = stream == stdout   ? GetStdHandle(STD_OUTPUT_HANDLE)
                        : stream == stderr ? GetStdHandle(STD_ERROR_HANDLE)
                                           : reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(handle, &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
#endif
}

// COLUMNS where it holds a positive number and nothing else; 0 otherwise.
int columns_variable()
{
    const char* text = std::getenv("COLUMNS");
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    const long columns = std::strtol(text, &end, 10);
    return *end == '\0' && columns > 0 && columns <= 100000 ? static_cast<int>(columns) : 0;
}

} // namespace

int terminal_width(std::FILE* stream)
{
    const int width = system_width(stream);
    if (width > 0) return width;
    const int columns = columns_variable();
    return columns > 0 ? columns : DEFAULT_TERMINAL_WIDTH;
}
