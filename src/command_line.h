// The command line: what it asks for, the texts it answers with, and the
// checks of the section name, which is also the matrix name.
#ifndef STARSIFT_COMMAND_LINE_H
#define STARSIFT_COMMAND_LINE_H

#include <cstddef>
#include <cstdio>

enum class Request {
    CONVERT, // a section name, and maybe the input and output paths
    USAGE,   // no arguments: the usage text, exit status 1
    HELP,    // -h, --help or /? first, or after --all: the help, exit status 0
    VERSION, // --version first: "starsift <version>", exit status 0
    UNKNOWN_OPTION, // another first argument beginning with "-": exit status 1
    CATALOG, // --all first: every section among the paths (catalog/catalog_options.h)
};

struct CommandLine {
    Request request;
    const char* program_name; // as invoked; "starsift" where the platform gave none
    const char* section_name; // for UNKNOWN_OPTION, the option
    const char* input_path;   // nullptr: the section's own file, or <section>.gz
    const char* output_path;  // nullptr: <section>.mat
    int argc;                 // the whole argument vector, for CATALOG
    char** argv;
};

// Reads the argument vector as the platform hands it over (an argument
// count of 0 included). Arguments after the output path are not looked at.
CommandLine read_command_line(int argc, char** argv);

// Prints the three pieces of the usage text on stdout.
void print_usage(const char* program_name);

// Prints the usage text, then what the help adds: the matrix's rows, the
// inputs read, the exit statuses, the catalog run (--all) with its
// options, files, outcomes and lists, where the documentation is.
void print_help(const char* program_name);

// Prints "starsift <version>" on stdout.
void print_version();

// Writes the refusal of an unknown option on stderr.
void report_unknown_option(const char* option);

// The name of standard input as src_file.
constexpr char STANDARD_STREAM_NAME[] = "-";

// Checks the section name: at most SECTION_NAME_MAX bytes, then a name that
// MATLAB and Octave load (an ASCII letter, then ASCII letters, digits or
// underscores); a name that looks like a path ("/", "\\" or ".") also gets
// a line on how to give a file. @return true, or false after the error on
// `err`.
bool section_name_acceptable(const char* section_name, std::FILE* err);

// Whether `name` is one MATLAB and Octave load as a variable: an ASCII
// letter, then ASCII letters, digits or underscores.
bool is_matrix_name(const char* name);

// Whether `name` passes as a section name: at most SECTION_NAME_MAX bytes,
// and a matrix name.
bool is_section_name(const char* name);

// The output name of a run without dest_file: the section name and ".mat".
constexpr char DEFAULT_OUTPUT_SUFFIX[] = ".mat";
// The catalog's sections are distributed as <section>.gz.
constexpr char DOWNLOAD_SUFFIX[] = ".gz";

#endif
