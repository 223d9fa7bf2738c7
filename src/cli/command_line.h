// The command line, read once into what it asks for: the run of one
// section, the catalog run with its options, a text, or its refusal.
#ifndef STARSIFT_CLI_COMMAND_LINE_H
#define STARSIFT_CLI_COMMAND_LINE_H

#include "catalog/catalog_options.h"
#include "line_refusal.h"

#include <string>

enum class Request {
    SECTION, // a section name, and maybe the input and output paths
    CATALOG, // --all first: every section among the paths
    USAGE,   // no arguments: the usage text
    HELP,    // -h, --help, /?, /h, /help (/H, /HELP: any case) or -? first, or after --all
    VERSION, // --version first: the version and the kernels
    REFUSED, // the arguments cannot be run: LineRefusal says why
};

// The single run's arguments, pointing into the argument vector.
struct SectionArguments {
    const char* section_name;
    const char* input_path;  // nullptr: the section's own file, or <section>.gz
    const char* output_path; // nullptr: <section>.mat
};

struct CommandLine {
    Request request;
    std::string
        program_name; // as invoked, shown safely (shown_text.h); "starsift" where the platform gave none, and on Windows
    SectionArguments section; // for SECTION
    CatalogOptions catalog;   // for CATALOG
    LineRefusal refusal;      // for REFUSED
};

// Reads the argument vector as the platform hands it over (an argument
// count of 0 included). A single run's arguments after the output path
// are not looked at. Nothing is written.
CommandLine read_command_line(int argc, char** argv);

#endif
