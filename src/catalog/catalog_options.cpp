// The options of a catalog run.
#include "catalog_options.h"

#include "option_slip.h"
#include "shown_text.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char USAGE_LINE[] = " The usage is starsift --all [--jobs N] [--into DIR] [--force] [--] [path ...].\n";

constexpr char JOBS_IS[] = "--jobs=";
// Without the terminating null this is 7: the length strncmp compares, and the offset of the value
// in --jobs=4. The character at index 6 is '=' there but the null in a bare --jobs, which tells
// the two forms apart.
constexpr std::size_t JOBS_IS_SIZE = sizeof JOBS_IS - 1;

// A count of jobs: a whole number from 1 to 4096.
bool read_jobs(const char* text, unsigned* jobs)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // No digits leave end at text, and "4x" leaves it at the x. An overflowing number comes back
    // as LONG_MAX or LONG_MIN, so the range check refuses it without errno.
    if (end == text || *end != '\0' || value < 1 || value > 4096) return false;
    *jobs = static_cast<unsigned>(value);
    return true;
}

} // namespace

// Parsing starts at argv[2]. On false the reason is already on err, and options may be partly
// filled.
bool read_catalog_options(int argc, char** argv, CatalogOptions* options, std::FILE* err)
{
    *options = CatalogOptions{0, ".", false, {}};
    bool paths_only = false;
    for (int i = 2; i < argc; ++i) {
        const char* argument = argv[i];
        // A --jobs or --into that comes last fails this and ends in the unknown-option branch.
        const bool has_value = i + 1 < argc;
        // "/into" where no such path is, or "-into": an option typed as
        // another program's.
        const char* meant = paths_only ? nullptr : option_meant(argument);
        if (meant != nullptr) {
            std::fprintf(err, "Error: Options take two dashes: %s\n%s", meant, USAGE_LINE);
            return false;
        }
        // After "--" even "--force" is a path; a lone "-" is one anywhere.
        if (paths_only || argument[0] != '-' || std::strcmp(argument, "-") == 0) {
            options->paths.emplace_back(argument);
        } else if (std::strcmp(argument, "--") == 0) {
            paths_only = true;
        } else if (std::strcmp(argument, "--force") == 0) {
            options->force = true;
        } else if ((std::strcmp(argument, "--jobs") == 0 && has_value)
                   || std::strncmp(argument, JOBS_IS, JOBS_IS_SIZE) == 0) {
            // --jobs=4 as --jobs 4, as GNU programs take it.
            const char* value = argument[JOBS_IS_SIZE - 1] == '=' ? argument + JOBS_IS_SIZE : argv[++i];
            if (!read_jobs(value, &options->jobs)) {
                std::fprintf(err, "Error: --jobs takes a number of sections from 1 to 4096, not %s\n",
                             shown_name(value).c_str());
                return false;
            }
        } else if (std::strcmp(argument, "--into") == 0 && has_value) {
            // The next argument is taken whatever it looks like, even "--force".
            options->into = argv[++i];
        } else {
            std::fprintf(err, "Error: Unknown option or missing value: %s\n%s", shown_name(argument).c_str(), USAGE_LINE);
            return false;
        }
    }
    return true;
}
