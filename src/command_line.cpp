// The command line.
#include "command_line.h"

#include "option_slip.h"
#include "platform/program_text.h"
#include "section/section_name.h"
#include "shown_text.h"

#include <cstdio>
#include <cstring>
#include <string>

#ifndef STARSIFT_VERSION
#error "the build gives the project's version as STARSIFT_VERSION"
#endif

namespace {

constexpr char PROGRAM_NAME[] = "starsift";

// The ways help is asked for: the GNU and short options, and the switches
// Windows programs answer ("/?", "/h", "/help", "-?").
bool asks_for_help(const char* argument)
{
    static constexpr const char* HELP_SWITCHES[] = {"-h", "--help", "/?", "/h", "/help", "-?"};
    for (const char* help : HELP_SWITCHES) {
        if (std::strcmp(argument, help) == 0) return true;
    }
    return false;
}

// The name of the file a path ends in.
const char* file_name_of(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') name = c + 1;
    }
    return name;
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
        if (!is_section_file_name(file_name_of(argv[i]))) return false;
    }
    const std::string first = section_of_file_name(file_name_of(argv[1]));
    for (int i = 2; i < argc; ++i) {
        if (section_of_file_name(file_name_of(argv[i])) != first) return true;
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

// Where there are more section files than this, the suggested command
// names the first few and their count: a shell's psc_* over the whole
// catalog would make it a line of a hundred kilobytes.
constexpr int MOST_FILES_SUGGESTED = 8;
constexpr int FILES_NAMED = 3;

// Writes " <argument>" on stderr, shown safely, in double quotes where it
// holds a space, as the suggested command is typed.
void put_argument(const char* argument)
{
    const std::string shown = shown_name(argument);
    std::fprintf(stderr, shown.find(' ') != std::string::npos ? " \"%s\"" : " %s", shown.c_str());
}

} // namespace

CommandLine read_command_line(int argc, char** argv)
{
    CommandLine line{Request::CONVERT, program_name_of(argc, argv), nullptr, nullptr, nullptr, argc, argv};
    if (argc < 2) {
        line.request = Request::USAGE;
        return line;
    }
    const char* first = argv[1];
    // The help describes the catalog run too: asked for after --all as well.
    const bool all = std::strcmp(first, "--all") == 0;
    if (asks_for_help(first) || (all && argc >= 3 && asks_for_help(argv[2]))) {
        line.request = Request::HELP;
        return line;
    }
    if (std::strcmp(first, "--version") == 0) {
        line.request = Request::VERSION;
        return line;
    }
    if (all) {
        line.request = Request::CATALOG;
        return line;
    }
    if (names_several_section_files(argc, argv)) {
        line.request = Request::SEVERAL_SECTIONS;
        return line;
    }
    const char* meant = option_meant(first);
    if (meant != nullptr) {
        line.request = Request::ONE_DASH_OPTION;
        line.section_name = meant;
        return line;
    }
    if (first[0] == '-') {
        line.request = Request::UNKNOWN_OPTION;
        line.section_name = first;
        return line;
    }
    line.section_name = first;
    if (argc >= 3) line.input_path = argv[2];
    if (argc >= 4) line.output_path = argv[3];
    return line;
}

void print_usage(const std::string& program_name)
{
    std::printf("STARSIFT: extracts some fields from the 2MASS star catalog, saving \n"
                "            results as a .mat file.\n"
                "Usage: %s <section_name> [src_file] [dest_file]\n",
                program_name.c_str());
    std::puts(" <section_name> = catalog section name: e.g.: psc_aaa, psc_aab, etc.\n"
              " [src_file]  = optional argument with the name of the input file.\n"
              "               If not given, considered to be equal to <section_name>\n"
              "               (eg.: psc_aaa, with no extension).");
    std::puts(" [dest_file] = optional argument with the name of the output file.\n"
              "               If not given, considered to be <section_name>.mat\n"
              "               (eg.: psc_aaa.mat).");
}

void print_help(const std::string& program_name)
{
    print_usage(program_name);
    std::printf("\n"
              "The output holds one matrix named after the section, one column per\n"
              "catalog line kept, five rows: right ascension and declination (degrees,\n"
              "J2000), then the J, H and Ks magnitudes. A line without those five numbers\n"
              "is skipped with a warning on the error stream.\n"
              "src_file may be gzip-compressed, as the catalog is distributed; without\n"
              "src_file, <section_name> is read, or else <section_name>.gz. A src_file\n"
              "of - reads the standard input.\n"
              "Exit status: 0 when the whole input was converted (skipped lines\n"
              "included), 1 on any error or early stop, %s.\n\n",
                INTERRUPTED_STATUSES);
    std::printf("Usage: %s --all [--jobs N] [--into DIR] [--force] [--] [path ...]\n", program_name.c_str());
    std::printf("converts every section among the paths: files, and folders of psc_aaa,\n"
              "psc_aaa.gz, ... files (none given: the current folder). N sections at\n"
              "once (default: one a processor), each into DIR/<section>.mat (default\n"
              "DIR: the current folder), its messages into DIR/<section>.log. The .mat\n"
              "is written as <section>.mat.partial and takes its name once converted.\n"
              "A section whose .mat and .log tell of a whole conversion since its\n"
              "input arrived (its last change, or its copy to where it lies) is up to\n"
              "date and skipped, unless --force. -- ends the options.\n"
              "Options of --all: --jobs N (or --jobs=N), 1 to 4096 sections at once;\n"
              "--into DIR, the folder of the outputs, made where missing; --force,\n"
              "convert the sections that are up to date too.\n"
              "At the end a table gives each section's lines and its outcome:\n"
              "converted, up to date, refused (and why), damaged, read failed, line\n"
              "too long, write failed, interrupted, not started, no line saved, header\n"
              "not written, log not written, rename failed or output folder, with the\n"
              "system's reason where there is one. \"Fetch again and rerun:\" lists the\n"
              "sections whose download is at fault (damaged, not a catalog section,\n"
              "another format, no line saved); \"Rerun when the cause is mended:\" the\n"
              "others, each with its reason (a full disk, a folder not writable, an\n"
              "interrupt).\n"
              "Exit status: 0 when every section converted (a line saved) or was up\n"
              "to date, 1 otherwise, as above when interrupted.\n"
              "-h or --help (also /?, /h, /help, -?, and after --all) prints this help;\n"
              "--version the version and the scan kernels.\n"
              "More: %s.\n",
                README_PLACE);
}

void tell_usage_after(Refusal refusal, std::FILE* err)
{
    if (refusal == Refusal::MAT_FILE_INPUT) {
        std::fputs(" The usage is starsift <section_name> [src_file] [dest_file].\n", err);
    } else if (refusal == Refusal::OUTPUT_KEPT) {
        std::fputs(" Delete it first to replace it; the usage is starsift <section_name> [src_file] [dest_file].\n", err);
        std::fflush(err); // with the reason before it, where the stream is buffered
    }
}

void report_unknown_option(const char* option)
{
    std::fprintf(stderr, "Error: Unknown option: %s\n See starsift --help.\n", shown_name(option).c_str());
}

void report_one_dash_option(const char* meant)
{
    std::fprintf(stderr, "Error: Options take two dashes: %s\n See starsift --help.\n", meant);
}

void report_several_sections(int argc, char** argv)
{
    std::fputs("Error: Several section files without --all, and a run without it converts one section.\n"
               " To convert them all: starsift --all",
               stderr);
    const int files = argc - 1;
    const bool all_named = files <= MOST_FILES_SUGGESTED;
    for (int i = 1; i < argc && (all_named || i <= FILES_NAMED); ++i) put_argument(argv[i]);
    if (!all_named) std::fprintf(stderr, " ... (%d files)", files);
    std::fputc('\n', stderr);
    // A shell's psc_aa? leaves out psc_aab.gz: the folder form takes every
    // section lying beside them.
    const std::string folder(argv[1], static_cast<std::size_t>(file_name_of(argv[1]) - argv[1]));
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i], static_cast<std::size_t>(file_name_of(argv[i]) - argv[i])) != folder) return;
    }
    std::fputs(" Or every section in their folder: starsift --all", stderr);
    put_argument(folder.empty() ? "." : folder.substr(0, folder.size() - 1).c_str());
    std::fputc('\n', stderr);
}

void print_version(const char* kernels)
{
    std::printf("%s %s\nscan kernels: %s\n", PROGRAM_NAME, STARSIFT_VERSION, kernels);
}
