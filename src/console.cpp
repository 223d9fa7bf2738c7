// Reports in perror's form, on any stream.
#include "console.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

void report_errno(std::FILE* err, const char* prefix, int error)
{
    const char* text = std::strerror(error);
    // A null prefix counts as an empty one, and is tested before its first character is read.
    if (prefix != nullptr && prefix[0] != '\0') {
        std::fprintf(err, "%s: %s\n", prefix, text);
    } else {
        std::fprintf(err, "%s\n", text);
    }
}

ConsoleState use_utf8_console()
{
#if defined(_WIN32)
    const UINT previous = GetConsoleOutputCP(); // 0 without a console
    // The old page is kept only if the switch succeeds: 437 gives back 437, but a console already
    // on UTF-8, or refusing the change, yields 0.
    if (previous != 0 && previous != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) return ConsoleState{previous};
#endif
    return ConsoleState{0};
}

void restore_console(ConsoleState state)
{
#if defined(_WIN32)
    if (state.code_page != 0) SetConsoleOutputCP(state.code_page);
#else
    (void)state;
#endif
}
