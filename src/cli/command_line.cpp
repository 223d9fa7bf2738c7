// The command line.
#include "command_line.h"

#include "catalog_arguments.h"
#include "option_slip.h"
#include "platform/program_text.h"
#include "section/section_name.h"
#include "text/shown_text.h"
#include "usage_text.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Whether `argument` is `word`, letters in any case: the case of a Windows
// switch means nothing to the programs that take them, so /H and /Help are
// /h.
bool same_in_any_case(const char* argument, const char* word)
{
    for (; *argument != '\0' && *word != '\0'; ++argument, ++word) {
        if (std::tolower(static_cast<unsigned char>(*argument)) != *word) return false;
    }
    return *argument == *word;
}

// The ways help is asked for: the GNU and short options, exactly as typed,
// and the switches Windows programs answer ("/?", "/h", "/help" in any
// case, "-?").
bool asks_for_help(const char* argument)
{
    static constexpr const char* HELP_OPTIONS[] = {"-h", "--help", "-?"};
    static constexpr const char* HELP_SWITCHES[] = {"/?", "/h", "/help"};
    for (const char* help : HELP_OPTIONS) {
        if (std::strcmp(argument, help) == 0) return true;
    }
    for (const char* help : HELP_SWITCHES) {
        if (same_in_any_case(argument, help)) return true;
    }
    return false;
}

// The section a section file's name gives: up to its ".gz".
std::string section_of_file_name(const char* name) { return std::string(name, std::strcspn(name, ".")); }

// Arguments that are every one a section's file and name more than one
// section: a shell's expansion of psc_a*.gz or psc_aa?, or files typed one
// after another, meant for the catalog run. (A run of one section takes
// its name and two paths; taken so, psc_aaa psc_aac would write psc_aac's
// lines as psc_aaa's matrix over psc_aaa.mat.) Two names of one section,
// psc_aaa psc_aaa.gz, stay the run of that section.
bool names_several_section_files(int argc, char** argv)
{
    if (argc < 3) return false;
    for (int i = 1; i < argc; ++i) {
        if (!is_section_file_name(last_component(argv[i]))) return false;
    }
    const std::string first = section_of_file_name(last_component(argv[1]));
    for (int i = 2; i < argc; ++i) {
        if (section_of_file_name(last_component(argv[i])) != first) return true;
    }
    return argc > 4;
}

// The name the usage gives the program: as invoked, as the platform shows
// it (platform/program_text.h). Some kernels give a program started with
// no arguments at all an empty name.
std::string program_name_of(int argc, char** argv)
{
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') return PROGRAM_NAME;
    return shown_name(invoked_name(argv[0]));
}

// The option of --all that `argument` is, as --all reads them: "--jobs"
// for --jobs and --jobs=8; nullptr for a word that is none.
const char* catalog_option_of(const char* argument)
{
    static constexpr const char* CATALOG_OPTIONS[] = {"--jobs", "--into", "--force"};
    for (const char* option : CATALOG_OPTIONS) {
        const std::size_t length = std::strlen(option);
        if (std::strncmp(argument, option, length) == 0
            && (argument[length] == '\0' || (argument[length] == '=' && std::strcmp(option, "--jobs") == 0))) {
            return option;
        }
    }
    return nullptr;
}

// A first argument that is an option of --all, typed before --all or
// without it: the option and its value as the command with --all first
// gives them, the value the usage's name where the line has none.
LineRefusal option_before_all(int argc, char** argv, const char* option)
{
    const char* first = argv[1];
    LineRefusal refusal{LineFault::OPTION_BEFORE_ALL, option, {first}};
    if (std::strcmp(first, "--jobs") != 0 && std::strcmp(first, "--into") != 0) return refusal;
    const bool has_value = argc >= 3 && std::strcmp(argv[2], "--all") != 0;
    refusal.files.push_back(has_value ? argv[2] : std::strcmp(first, "--jobs") == 0 ? "N" : "DIR");
    return refusal;
}

// The first argument, when it is neither a text's request nor --all.
void read_single_run(int argc, char** argv, CommandLine* line)
{
    const char* first = argv[1];
    if (names_several_section_files(argc, argv)) {
        line->request = Request::REFUSED;
        line->refusal = LineRefusal{LineFault::SEVERAL_SECTIONS, nullptr, {argv + 1, argv + argc}};
        return;
    }
    const char* catalog_option = catalog_option_of(first);
    if (catalog_option != nullptr) {
        line->request = Request::REFUSED;
        line->refusal = option_before_all(argc, argv, catalog_option);
        return;
    }
    const char* meant = option_meant(first);
    if (meant != nullptr || first[0] == '-') {
        line->request = Request::REFUSED;
        line->refusal = meant != nullptr ? LineRefusal{LineFault::ONE_DASH_OPTION, meant, {}}
                                         : LineRefusal{LineFault::UNKNOWN_OPTION, first, {}};
        return;
    }
    line->request = Request::SECTION;
    line->section = SectionArguments{first, argc >= 3 ? argv[2] : nullptr, argc >= 4 ? argv[3] : nullptr};
}

} // namespace

CommandLine read_command_line(int argc, char** argv)
{
    CommandLine line{Request::USAGE, program_name_of(argc, argv), {}, {}, {LineFault::NONE, nullptr, {}}};
    if (argc < 2) return line;
    const char* first = argv[1];
    // The help describes the catalog run too: asked for after --all as well.
    const bool all = std::strcmp(first, "--all") == 0;
    if (asks_for_help(first) || (all && argc >= 3 && asks_for_help(argv[2]))) {
        line.request = Request::HELP;
    } else if (std::strcmp(first, "--version") == 0) {
        line.request = Request::VERSION;
    } else if (all) {
        CatalogArguments read = read_catalog_arguments(argc, argv, 2);
        line.request = read.refusal.fault == LineFault::NONE ? Request::CATALOG : Request::REFUSED;
        line.catalog = std::move(read.options);
        line.refusal = std::move(read.refusal);
    } else {
        read_single_run(argc, argv, &line);
    }
    return line;
}
