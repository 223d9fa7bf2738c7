// The terminal's width, from the system, COLUMNS, or the usual 80.
#include "catalog/terminal_width.h"

#include "platform/terminal.h"

#include <cstdlib>

namespace {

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
    const int width = system_terminal_width(stream);
    if (width > 0) return width;
    const int columns = columns_variable();
    return columns > 0 ? columns : DEFAULT_TERMINAL_WIDTH;
}
