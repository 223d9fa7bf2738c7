// What already lies where a run's output goes, and the words for leaving it
// as it is: a slip of the arguments, or a file of the user's at a catalog
// output's place, must not destroy it.
#ifndef STARSIFT_EXISTING_OUTPUT_H
#define STARSIFT_EXISTING_OUTPUT_H

#include <cstdint>
#include <cstdio>
#include <string>

// What lies at an output's place, the place itself (a link there is not
// followed), and whether starsift may replace it: only an empty file or
// its own matrix of that section, and neither where it is read-only.
enum class OutputKind {
    NOTHING,        // no file of that name
    EMPTY,          // a regular file of 0 bytes
    SECTION_MATRIX, // a Level 4 MAT-file as starsift writes it for the section, whole or cut short
    OTHER_MATRIX,   // any other Level 4 MAT-file: another program's matrices
    LATER_LEVEL,    // a Level 5 or 7.3 MAT-file: another program's variables
    OTHER_FILE,     // a file that holds bytes and is no MAT-file
    FOLDER,
    DEVICE,     // a character or block device, such as /dev/null
    PIPE,       // a FIFO or a socket: never opened, as opening a FIFO blocks
    LINK,       // a symbolic link, dangling or not
    UNREADABLE, // what lies there cannot be told; `error` says why
};

struct OutputFound {
    OutputKind kind;
    bool read_only;       // a file without write permission, whatever it holds
    bool socket;          // a PIPE that is a socket rather than a FIFO
    bool whole;           // a SECTION_MATRIX exactly as long as its column count says
    std::int32_t columns; // a SECTION_MATRIX's column count; 0 where the file
                          // ends inside its header or name
    std::string holds;    // an OTHER_MATRIX's contents: "holds the matrix my_results, 2 x 3"
    int error;            // an UNREADABLE one's errno
};

// Looks at what lies at `path_utf8` for the output of `section`, without
// following a link at its end and without opening anything but a regular
// file. A file is SECTION_MATRIX where it begins with the little-endian
// header starsift writes (type 0, 5 rows, imagf 0, the section's name and
// its zero byte), any column count, and is no longer than that count's
// columns make it; or, its count 0 (a run stopped before writing it), where
// no further Level 4 matrix follows the name; or where it ends inside that
// header and name. Any other Level 4 file, with more bytes or matrices than
// that, is OTHER_MATRIX.
OutputFound look_at_output(const std::string& path_utf8, const std::string& section);

// Whether an output found so may be replaced by a file written there:
// nothing there, or an empty file or the section's own matrix that is not
// read-only. (A device is the caller's to judge.)
bool file_replaceable(const OutputFound& found);

// Writes on `err` why the output at `path` is left as it is, as one line
// "Error: The output exists and ..., so it is left as it is: <path>", with
// "is read-only" for an empty file or the section's matrix that is, "holds
// the matrix ..." for another program's Level 4 file, "is a MAT-file of
// another level", "is a pipe" or "is a socket", "is a symbolic link", and
// "is not a MAT-file" for anything else.
void report_output_kept(std::FILE* err, const OutputFound& found, const char* path);

#endif
