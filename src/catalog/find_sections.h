// The sections among the paths of a catalog run: a file is one section
// (named by its file's name up to the first "."), a folder stands for the
// sections in it (files named psc_ and three lower-case letters, with or
// without .gz; where both lie there, the text), a path with "*" or "?"
// that names no file is expanded here, as a shell would (cmd does not). A
// dangling link counts as a file, whose run tells that it cannot be read.
#ifndef STARSIFT_FIND_SECTIONS_H
#define STARSIFT_FIND_SECTIONS_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct SectionInput {
    std::string name;                      // the section, also the matrix name
    std::filesystem::path path;            // its input file
    std::uintmax_t size;                   // the input's bytes
    std::filesystem::file_time_type time;  // the input's last change
};

// Finds the sections among `paths` (none: the current folder).
// @return true with *sections in the order found, or false after naming on
//         `err` every path that is no section: neither a file nor a
//         folder, a folder that cannot be read, a name that is no section
//         name, two inputs for one name.
bool find_sections(const std::vector<std::string>& paths, std::vector<SectionInput>* sections, std::FILE* err);

// Whether `name` is a folder's section file: psc_ and three lower-case
// letters, maybe followed by ".gz".
bool is_section_file_name(const std::string& name);

// Whether `name` matches `pattern`, whose "*" stands for any run of
// characters and "?" for any one (on Windows, in either case).
bool matches_wildcards(const char* pattern, const char* name);

// Largest inputs first: the longest conversions start first, so that the
// last to end are short ones. Equal sizes in the order of their names.
void order_for_conversion(std::vector<SectionInput>* sections);

#endif
