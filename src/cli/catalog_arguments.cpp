// The arguments of a catalog run.
#include "catalog_arguments.h"

#include "option_slip.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char JOBS_IS[] = "--jobs=";
// Without the terminating null, so 7: the comparison below covers the prefix alone. Index 6 then
// holds '=' in "--jobs=4" and the terminating null in "--jobs", which tells the two forms apart
// within bounds.
constexpr std::size_t JOBS_IS_SIZE = sizeof JOBS_IS - 1;

// A count of jobs: a whole number from 1 to 4096.
bool read_jobs(const char* text, unsigned* jobs)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Refuses text with no digits, "4x", and a number too large for long, which strtol clamps to a
    // value outside the range.
    if (end == text || *end != '\0' || value < 1 || value > 4096) return false;
    *jobs = static_cast<unsigned>(value);
    return true;
}

CatalogArguments refused(LineFault fault, const char* word) { return CatalogArguments{{}, {fault, word, {}}}; }

} // namespace

CatalogArguments read_catalog_arguments(int argc, char** argv, int first)
{
    // Jobs of 0 means that no count was given, since read_jobs accepts none below 1.
    CatalogArguments read{CatalogOptions{0, ".", false, {}}, {LineFault::NONE, nullptr, {}}};
    CatalogOptions& options = read.options;
    bool paths_only = false;
    for (int i = first; i < argc; ++i) {
        const char* argument = argv[i];
        // An option that needs a value but stands last fails its test below and ends as an unknown
        // option, so argv[++i] stays within argc.
        const bool has_value = i + 1 < argc;
        // "/into" where no such path is, or "-into": an option typed as
        // another program's.
        const char* meant = paths_only ? nullptr : option_meant(argument);
        if (meant != nullptr) return refused(LineFault::CATALOG_ONE_DASH_OPTION, meant);
        // A lone "-" is a path, and so is an empty argument.
        if (paths_only || argument[0] != '-' || std::strcmp(argument, "-") == 0) {
            options.paths.emplace_back(argument);
        } else if (std::strcmp(argument, "--") == 0) {
            paths_only = true;
        } else if (std::strcmp(argument, "--force") == 0) {
            options.force = true;
        } else if ((std::strcmp(argument, "--jobs") == 0 && has_value)
                   || std::strncmp(argument, JOBS_IS, JOBS_IS_SIZE) == 0) {
            // --jobs=4 as --jobs 4, as GNU programs take it.
            const char* value = argument[JOBS_IS_SIZE - 1] == '=' ? argument + JOBS_IS_SIZE : argv[++i];
            if (!read_jobs(value, &options.jobs)) return refused(LineFault::CATALOG_BAD_JOBS, value);
        } else if (std::strcmp(argument, "--into") == 0 && has_value) {
            // The next word is taken whatever it is, even "--force"; a repeated --into replaces
            // the earlier one.
            options.into = argv[++i];
        } else {
            return refused(LineFault::CATALOG_UNKNOWN_OPTION, argument);
        }
    }
    return read;
}
