// What a section's name is and which files a run of it names by default:
// the name rule (a matrix name MATLAB and Octave load, at most
// SECTION_NAME_MAX bytes), the suffixes of its default output and of its
// download, and the name of the standard stream.
#ifndef STARSIFT_SECTION_NAME_H
#define STARSIFT_SECTION_NAME_H

#include "output/section_name_limit.h"

#include <cstdio>
#include <string>

// The name of standard input as src_file (and of standard output as
// dest_file, which is refused).
constexpr char STANDARD_STREAM_NAME[] = "-";

// The output name of a run without dest_file: the section name and ".mat".
constexpr char DEFAULT_OUTPUT_SUFFIX[] = ".mat";
// The catalog's sections are distributed as <section>.gz.
constexpr char DOWNLOAD_SUFFIX[] = ".gz";
// A file while it is written beside the name it takes: <output>.partial.
constexpr char PARTIAL_SUFFIX[] = ".partial";

// Checks the section name: at most SECTION_NAME_MAX bytes, then a name that
// MATLAB and Octave load (an ASCII letter, then ASCII letters, digits or
// underscores). A name that looks like a path ("/", "\\" or ".") and names
// a file that is there also gets a line on how to give a file (keeping
// `next_argument`, the argument after it or nullptr, as the destination
// where it names a .mat); one that names a folder, or holds a wildcard
// ("*" or "?"), the catalog run's command for the sections it names; one
// holding a quote, the hint at cmd's slip (quote_slip.h).
// @return true, or false after the error on `err`.
bool section_name_acceptable(const char* section_name, const char* next_argument, std::FILE* err);

// Whether `name` is one MATLAB and Octave load as a variable: an ASCII
// letter, then ASCII letters, digits or underscores.
bool is_matrix_name(const char* name);

// Whether `name` passes as a section name: at most SECTION_NAME_MAX bytes,
// and a matrix name.
bool is_section_name(const char* name);

// Whether `name` is the name of a catalog section's file, as the catalog
// is distributed: psc_ and three lower-case letters, maybe followed by
// ".gz".
bool is_section_file_name(const std::string& name);

// The last component of `path`, after its last "/" or "\\" (either, on
// every platform: a name typed for Windows is read the same everywhere).
const char* last_component(const char* path);

#endif
