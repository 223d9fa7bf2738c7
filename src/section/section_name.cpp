// The section name's rule, and its refusals.
#include "section_name.h"

#include "platform/pasting_shell.h"
#include "platform/paths.h"
#include "section/quote_slip.h"
#include "text/shown_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The section a path names, as the distributed files are named: its last
// component up to the first ".", where that is a matrix name.
std::string section_of_path(const char* path)
{
    const char* name = last_component(path);
    std::string section(name, std::strcspn(name, "."));
    if (!is_section_name(section.c_str())) return "psc_aaa";
    return section;
}

// Whether `path` names a folder: ".", "..", one ending in a separator, or
// a folder that is there. A run of one section cannot read it.
bool names_folder(const char* path)
{
    const char* name = last_component(path);
    if ((name[0] == '\0' && name != path) || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return true;
    return path_target(path) == PathTarget::FOLDER;
}

// Whether `path` ends in ".mat" (in any case), as a MAT-file's name does.
bool names_mat_file(const char* path)
{
    const std::size_t length = std::strlen(path);
    if (length < 4) return false;
    std::string suffix(path + length - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return suffix == ".mat";
}

// A path given where the section name goes: how to give it instead. A
// wildcard there is one cmd left as it was typed (a shell that expands it
// gives the files' names), for the files it matches: the catalog run
// expands it itself, as it reads a folder's sections. A file is given
// after its section's name; a MAT-file's name that followed it, typed as
// if it were src_file, stays the destination. That command is given only
// for a regular file that is there: for any other word holding a "/" or
// "." (a switch such as /X, a slip of the keys) it would fail on a missing
// input, and a device or a FIFO (/dev/null) is no section file. The paths
// are typed as a shell takes them whole.
void suggest_how_to_give_files(const char* path, const char* next_argument, std::FILE* err)
{
    const std::string shown = shown_argument(path, PASTING_SHELL);
    if (std::strpbrk(path, "*?") != nullptr) {
        std::fprintf(err, " To convert the files it matches, give --all first: starsift --all %s\n", shown.c_str());
    } else if (names_folder(path)) {
        std::fprintf(err, " To convert the sections in a folder, give --all first: starsift --all %s\n", shown.c_str());
    } else if (std::strpbrk(path, "/\\.") != nullptr && path_target(path) == PathTarget::REGULAR_FILE) {
        const bool destination = next_argument != nullptr && names_mat_file(next_argument);
        std::fprintf(err, " To convert a file, give the section name first: starsift %s %s%s%s\n",
                     section_of_path(path).c_str(), shown.c_str(), destination ? " " : "",
                     destination ? shown_argument(next_argument, PASTING_SHELL).c_str() : "");
    }
    hint_at_quote_slip(path, err);
}

} // namespace

bool is_matrix_name(const char* name)
{
    if (!is_ascii_letter(name[0])) return false;
    for (const char* c = name + 1; *c != '\0'; ++c) {
        if (!is_ascii_letter(*c) && !is_ascii_digit(*c) && *c != '_') return false;
    }
    return true;
}

bool is_section_name(const char* name) { return std::strlen(name) <= SECTION_NAME_MAX && is_matrix_name(name); }

bool section_name_acceptable(const char* section_name, const char* next_argument, std::FILE* err)
{
    if (std::strlen(section_name) > SECTION_NAME_MAX) {
        std::fprintf(err, "Error: Provided %s is too long.\n Cannot handle %s larger than %d bytes.\n", "section_name",
                     "section_name", static_cast<int>(SECTION_NAME_MAX));
    } else if (!is_matrix_name(section_name)) {
        std::fputs("Error: Provided section_name is not a valid matrix name.\n"
                   " A matrix name starts with a letter and holds only letters, digits and underscores.\n",
                   err);
    } else {
        return true;
    }
    suggest_how_to_give_files(section_name, next_argument, err);
    return false;
}

const char* last_component(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') name = c + 1;
    }
    return name;
}

bool is_section_file_name(const std::string& name)
{
    const bool stem = name.size() >= 7 && name.compare(0, 4, "psc_") == 0
                   && std::all_of(name.begin() + 4, name.begin() + 7, [](char c) { return c >= 'a' && c <= 'z'; });
    return stem && (name.size() == 7 || name.compare(7, std::string::npos, ".gz") == 0);
}
