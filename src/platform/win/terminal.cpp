// The console's size on Windows: its window's, in its screen buffer.
#include "platform/terminal.h"

#include <io.h>
#include <windows.h>

int system_terminal_width(std::FILE* stream)
{
    // A console's standard stream may be the pipe of the program's UTF-16
    // relay (console_relay.h); its standard handle stays the console.
    const HANDLE handle = stream == stdout ? GetStdHandle(STD_OUTPUT_HANDLE)
                        : stream == stderr ? GetStdHandle(STD_ERROR_HANDLE)
                                           : reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(handle, &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}
