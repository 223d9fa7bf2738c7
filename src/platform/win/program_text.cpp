// The program as Windows shows it: its file's name, Ctrl-C's and
// Ctrl-Break's statuses, the README beside the program.
#include "platform/program_text.h"

#include <cctype>
#include <cstring>

namespace {

// The name of the file a path ends in.
const char* file_name_of(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') name = c + 1;
    }
    return name;
}

} // namespace

std::string invoked_name(const char* argv0)
{
    std::string name = file_name_of(argv0);
    std::string suffix = name.size() > 4 ? name.substr(name.size() - 4) : "";
    for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (suffix == ".exe") name.resize(name.size() - 4);
    return name;
}

const char INTERRUPTED_STATUSES[] = "130 after Ctrl-C, 149 after\nCtrl-Break";

const char README_PLACE[] = "README.txt beside starsift.exe";
