// The report of a refused command line.
#include "line_refusal.h"

#include "platform/pasting_shell.h"
#include "section/section_name.h"
#include "text/shown_text.h"
#include "usage_text.h"

#include <string>

namespace {

// Where there are more section files than this, the suggested command
// names the first few and their count: a shell's psc_* over the whole
// catalog would make it a line of a hundred kilobytes.
constexpr std::size_t MOST_FILES_SUGGESTED = 8;
constexpr std::size_t FILES_NAMED = 3;

// Writes " <argument>" on `err` as the suggested command types it.
void put_argument(const char* argument, std::FILE* err)
{
    std::fprintf(err, " %s", shown_argument(argument, PASTING_SHELL).c_str());
}

// The folder part of `path`, up to and with its last separator.
std::string folder_of(const char* path)
{
    return std::string(path, static_cast<std::size_t>(last_component(path) - path));
}

// Whether a path of `files` begins with "-": the catalog run would take
// it for an option where no "--" came before it.
bool one_looks_like_option(const std::vector<const char*>& files)
{
    for (const char* file : files) {
        if (file[0] == '-') return true;
    }
    return false;
}

// The several section files given without --all (a path among them may
// begin with "-", the first too: they are told by their last component):
// the --all commands for them, with "--" before the paths where one of
// them would be read as an option.
void report_several_sections(const std::vector<const char*>& files, std::FILE* err)
{
    const char* options_end = one_looks_like_option(files) ? " --" : "";
    std::fprintf(err,
                 "Error: Several section files without --all, and a run without it converts one section.\n"
                 " To convert them all: starsift --all%s",
                 options_end);
    const bool all_named = files.size() <= MOST_FILES_SUGGESTED;
    for (std::size_t i = 0; i < files.size() && (all_named || i < FILES_NAMED); ++i) put_argument(files[i], err);
    if (!all_named) std::fprintf(err, " ... (%zu files)", files.size());
    std::fputc('\n', err);
    // A shell's psc_aa? leaves out psc_aab.gz: the folder form takes every
    // section lying beside them.
    const std::string folder = folder_of(files[0]);
    for (const char* file : files) {
        if (folder_of(file) != folder) return;
    }
    std::fprintf(err, " Or every section in their folder: starsift --all%s", options_end);
    put_argument(folder.empty() ? "." : folder.substr(0, folder.size() - 1).c_str(), err);
    std::fputc('\n', err);
}

} // namespace

bool lies_after_all(LineFault fault)
{
    return fault == LineFault::CATALOG_ONE_DASH_OPTION || fault == LineFault::CATALOG_UNKNOWN_OPTION
        || fault == LineFault::CATALOG_BAD_JOBS;
}

void report_line_refusal(const LineRefusal& refusal, std::FILE* err)
{
    switch (refusal.fault) {
    case LineFault::UNKNOWN_OPTION:
        std::fprintf(err, "Error: Unknown option: %s\n", shown_name(refusal.word).c_str());
        tell_where_help_is(err);
        break;
    case LineFault::ONE_DASH_OPTION:
        std::fprintf(err, "Error: Options take two dashes: %s\n", refusal.word);
        tell_where_help_is(err);
        break;
    case LineFault::SEVERAL_SECTIONS: report_several_sections(refusal.files, err); break;
    case LineFault::OPTION_BEFORE_ALL:
        std::fprintf(err, "Error: %s is an option of --all, which comes first: starsift --all", refusal.word);
        for (const char* word : refusal.files) put_argument(word, err);
        std::fputs(" ...\n", err);
        tell_where_help_is(err);
        break;
    case LineFault::CATALOG_ONE_DASH_OPTION:
        std::fprintf(err, "Error: Options take two dashes: %s\n", refusal.word);
        tell_catalog_usage(err);
        break;
    case LineFault::CATALOG_UNKNOWN_OPTION:
        std::fprintf(err, "Error: Unknown option or missing value: %s\n", shown_name(refusal.word).c_str());
        tell_catalog_usage(err);
        break;
    case LineFault::CATALOG_BAD_JOBS:
        std::fprintf(err, "Error: --jobs takes a number of sections from 1 to 4096, not %s\n",
                     shown_name(refusal.word).c_str());
        break;
    case LineFault::NONE: break;
    }
}
