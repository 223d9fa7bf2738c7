// The sections among the paths of a catalog run: a file is one section
// (named by its file's name up to the first "."), a folder stands for the
// sections in it (files named psc_ and three lower-case letters, with or
// without .gz; where both lie there, the text, the other passed over), a
// path with "*" or "?" that names no file is expanded here, as a shell
// would (cmd does not). The run's own files (<section>.mat, .mat.partial,
// .log, and a .partial of either) are never taken, however they are met.
// A dangling link counts as a file, whose run tells that it cannot be read.
#ifndef STARSIFT_FIND_SECTIONS_H
#define STARSIFT_FIND_SECTIONS_H

#include "input_kind.h"
#include "platform/change_time.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct SectionInput {
    std::string name;                       // the section, also the matrix name
    std::filesystem::path path;             // its input file
    std::uintmax_t size;                    // the input's bytes
    ChangeTime time;                        // the input's last change
    std::filesystem::path passed_over = {}; // the section's other file in its folder, not read
    InputKind kind = InputKind::TEXT;       // by the input's name: GZIP for <section>.gz
};

// Finds the sections among `paths` (none: the current folder). The files
// met in a folder or through a wildcard whose names are no section's are
// skipped, with one line on `err` that counts them and names the first
// three.
// @return true with *sections in the order found, or false after naming on
//         `err` every path given that is no section: neither a file nor a
//         folder, a folder that cannot be read, a name that is no section
//         name, two inputs for one name.
bool find_sections(const std::vector<std::string>& paths, std::vector<SectionInput>* sections, std::FILE* err);

// Whether `name` is one of the files a catalog run writes: a section name
// followed by ".mat", ".mat.partial", ".log" or ".log.partial", or the
// outputs' folder's lock file (on Windows, in either case).
bool is_own_file_name(const std::string& name);

// Whether `name` matches `pattern`, whose "*" stands for any run of
// characters and "?" for any one (on Windows, in either case).
bool matches_wildcards(const char* pattern, const char* name);

// Largest inputs first: the longest conversions start first, so that the
// last to end are short ones. Equal sizes in the order of their names.
void order_for_conversion(std::vector<SectionInput>* sections);

#endif
