// The texts the program answers with: the usage, the help and the
// version, and the lines that point to the usage or the help after a
// refusal. Every form of the usage is written here.
#ifndef STARSIFT_CLI_USAGE_TEXT_H
#define STARSIFT_CLI_USAGE_TEXT_H

#include "section/run_outcome.h"

#include <cstdio>
#include <string>

// The program's name, where the platform gives none, and in its version.
constexpr char PROGRAM_NAME[] = "starsift";

// Prints the three pieces of the usage text on stdout.
void print_usage(const std::string& program_name);

// Prints the usage text, then what the help adds: the matrix's rows, the
// inputs read, the exit statuses, the catalog run (--all) with its
// options, files, outcomes and lists, where the documentation is.
void print_help(const std::string& program_name);

// Prints "starsift <version>" and, on a line of its own, "scan kernels: "
// and the name of the kernels the scan runs, on stdout.
void print_version(const char* kernels);

// Ends on `err` the report of a single run's refusal that a slip of the
// arguments gives (run_outcome.h) with the advice and the usage; writes
// nothing after any other refusal.
void tell_usage_after(Refusal refusal, std::FILE* err);

// Writes the catalog run's usage on `err`, as the line after an error in
// its options.
void tell_catalog_usage(std::FILE* err);

// Writes the line that points to the help on `err`, after an error in the
// first argument.
void tell_where_help_is(std::FILE* err);

#endif
