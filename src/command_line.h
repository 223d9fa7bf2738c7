// The command line: what it asks for, and the texts it answers with.
#ifndef STARSIFT_COMMAND_LINE_H
#define STARSIFT_COMMAND_LINE_H

#include "section/run_outcome.h"

#include <cstddef>
#include <cstdio>
#include <string>

enum class Request {
    CONVERT, // a section name, and maybe the input and output paths
    USAGE,   // no arguments: the usage text, exit status 1
    HELP,    // -h, --help, /?, /h, /help or -? first, or after --all: the help, exit status 0
    VERSION, // --version first: "starsift <version>" and the kernels, exit status 0
    UNKNOWN_OPTION, // another first argument beginning with "-": exit status 1
    ONE_DASH_OPTION, // an option with one dash or a slash first (-all, /into; option_slip.h): exit status 1
    CATALOG, // --all first: every section among the paths (catalog/catalog_options.h)
    SEVERAL_SECTIONS, // more than three arguments, all section files, no --all: exit status 1
};

struct CommandLine {
    Request request;
    std::string program_name; // as invoked, shown safely (shown_text.h); "starsift" where the platform gave none, and on Windows
    const char* section_name; // for UNKNOWN_OPTION, the option; for ONE_DASH_OPTION, the one meant
    const char* input_path;   // nullptr: the section's own file, or <section>.gz
    const char* output_path;  // nullptr: <section>.mat
    int argc;                 // the whole argument vector, for CATALOG
    char** argv;
};

// Reads the argument vector as the platform hands it over (an argument
// count of 0 included). Arguments after the output path are not looked at.
CommandLine read_command_line(int argc, char** argv);

// Prints the three pieces of the usage text on stdout.
void print_usage(const std::string& program_name);

// Prints the usage text, then what the help adds: the matrix's rows, the
// inputs read, the exit statuses, the catalog run (--all) with its
// options, files, outcomes and lists, where the documentation is.
void print_help(const std::string& program_name);

// Writes the refusal of several section files given without --all on
// stderr, with the catalog run's command that converts them (the first
// few and their count, where they are many) and the folder form.
void report_several_sections(int argc, char** argv);

// Prints "starsift <version>" and, on a line of its own, "scan kernels: "
// and the name of the kernels the scan runs, on stdout.
void print_version(const char* kernels);

// Ends on `err` the report of a single run's refusal that a slip of the
// arguments gives (run_outcome.h) with the advice and the usage; writes
// nothing after any other refusal.
void tell_usage_after(Refusal refusal, std::FILE* err);

// Writes the refusal of an unknown option on stderr.
void report_unknown_option(const char* option);

// Writes on stderr that options take two dashes, naming `meant`.
void report_one_dash_option(const char* meant);

#endif
