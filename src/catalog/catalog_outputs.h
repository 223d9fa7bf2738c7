// A section's files in the outputs' folder of a catalog run, and the check
// that each one already lying there is starsift's to replace.
#ifndef STARSIFT_CATALOG_OUTPUTS_H
#define STARSIFT_CATALOG_OUTPUTS_H

#include <cstdio>
#include <filesystem>
#include <string>

struct SectionOutputs {
    std::string matrix;  // <DIR>/<section>.mat
    std::string partial; // <DIR>/<section>.mat.partial, the .mat while it is written
    std::string log;     // <DIR>/<section>.log
};

// The outputs of `section` in the folder `into`.
SectionOutputs section_outputs(const std::filesystem::path& into, const std::string& section);

// Checks what lies at each output's place: a .mat or .mat.partial may be
// replaced where it is missing, empty or a Level 4 MAT-file; a .log where
// it is missing or one starsift wrote (section_log.h), or no file at all
// (its open then tells why it cannot be written).
// @return "" where all may be replaced, else the path of the first that is
//         left as it is, after the reason on `err`.
std::string output_left_as_it_is(const SectionOutputs& outputs, const std::string& section, std::FILE* err);

// Whether the file at `path`, a section's .log, is left as it is: a link,
// a pipe, a read-only file, or a file that is no log starsift wrote (as
// output_left_as_it_is judges it), after the reason and the advice on
// `err`.
bool log_left_as_it_is(const std::string& path, const std::string& section, std::FILE* err);

// Writes on `err` the advice after a file left as it is, and flushes it:
// where the error stream is buffered (Windows' C library buffers a
// redirected one), the reason and the advice stay together, before what
// comes next.
void tell_how_to_replace(std::FILE* err);

#endif
