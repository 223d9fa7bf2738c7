// What already lies where a run's output goes, and the words for leaving it
// as it is: a slip of the arguments, or a file of the user's at a catalog
// output's place, must not destroy it.
#ifndef STARSIFT_EXISTING_OUTPUT_H
#define STARSIFT_EXISTING_OUTPUT_H

#include <cstdint>
#include <cstdio>
#include <string>

enum class ExistingOutput {
    NOTHING,     // no file of that name
    EMPTY,       // an empty file
    LEVEL4,      // a Level 4 MAT-file, as starsift writes them
    LATER_LEVEL, // a Level 5 or 7.3 MAT-file: another program's variables
    OTHER_FILE,  // a file that holds bytes and is no MAT-file
    FOLDER,
    DEVICE,      // anything else the system has there: a device, a pipe
    UNREADABLE,  // a file whose first bytes cannot be read; errno says why
};

// Looks at what lies at `path` (following a link), reading a file's first
// bytes where it holds any.
ExistingOutput existing_output(const char* path);

// A file at `path` as starsift writes a section's output: a little-endian
// Level 4 header of a real double matrix of MAT_ROWS rows, named `section`.
struct SectionMatrix {
    bool ours;            // that header and name: the file is starsift's of that section
    std::int32_t columns; // the header's column count, where ours
    bool whole;           // and the file exactly as long as that count says
};
SectionMatrix read_section_matrix(const std::string& path, const std::string& section);

// Writes on `err` why the output at `path` is left as it is, for a
// LATER_LEVEL ("is a MAT-file of another level") and for anything else
// ("is not a MAT-file"), as one line: "Error: The output exists and ...,
// so it is left as it is: <path>".
void report_output_kept(std::FILE* err, ExistingOutput found, const char* path);

#endif
