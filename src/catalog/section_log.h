// The .log of a section in the catalog run: its two streams, in text mode
// as the single run's console streams are (CR LF on Windows). Where it
// cannot be had or written whole, the reason is told as the system gives
// it, and what is kept of it ends with a whole line.
#ifndef STARSIFT_SECTION_LOG_H
#define STARSIFT_SECTION_LOG_H

#include "catalog_report.h"

#include <cstdio>
#include <filesystem>

struct SectionLog {
    std::FILE* file;        // nullptr where it could not be made
    CatalogOutcome failure; // then why: LOG_NOT_WRITTEN, or OUTPUT_FOLDER
                            // where the folder refused a new file
    int error;              // and the errno
};

// Creates (or empties) the log at `path`. A folder in its place is told
// as EISDIR on every platform.
SectionLog open_section_log(const std::filesystem::path& path);

// Writes out what the log holds so far.
// @return 0, or the errno of the write that failed (EIO where none was left).
int flush_section_log(std::FILE* log);

// Closes the log at `path`; where it could not be written whole, cuts it
// back to its last whole line.
// @return 0, or the errno of the write or close that failed.
int close_section_log(std::FILE* log, const std::filesystem::path& path);

#endif
