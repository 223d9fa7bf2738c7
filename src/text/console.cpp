// Reports in perror's form, on any stream.
#include "text/console.h"

#include "text/shown_text.h"

#include <cstring>

void report_errno(std::FILE* err, const char* prefix, int error)
{
    const char* text = std::strerror(error);
    if (prefix != nullptr && prefix[0] != '\0') {
        std::fprintf(err, "%s: %s\n", shown_name(prefix).c_str(), text);
    } else {
        std::fprintf(err, "%s\n", text);
    }
}
