// A section's .log in a catalog run: its writing, and what a .log found at
// its place tells.
//
// The log holds the section's two streams, in text mode as the single
// run's console streams are (CR LF on Windows). Where it cannot be had or
// written whole, the reason is told as the system gives it, and what is
// kept of it ends with a whole line.
//
// A .log is taken for one starsift wrote, and so may be replaced, when it
// is empty or its last line is one that starsift's logs end with: the
// closing line "<section>: <outcome>, ..." of this version, or the last
// line of a run's own streams in logs of earlier versions, "<N> lines
// saved." or "There were some errors!". It is the record of a clean
// conversion when it ends in the summary's three lines and the closing
// line "<section>: converted, ...", written only once the .mat had its name.
#ifndef STARSIFT_SECTION_LOG_H
#define STARSIFT_SECTION_LOG_H

#include "catalog_report.h"
#include "scan/convert.h"

#include <cstdio>
#include <filesystem>
#include <string>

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

enum class LogFound {
    NOTHING,    // no file there
    STARSIFT,   // empty, or ending as starsift's logs end
    OTHER_FILE, // a file of someone else's
    NOT_A_FILE, // a folder or a device: the open tells what is wrong
    UNREADABLE, // errno says why
};

struct LogRecord {
    LogFound found;
    bool clean;            // the record of a clean conversion
    ConversionTally tally; // the summary's counts, where clean
};

// Reads the end of the .log at `path` for section `section`.
LogRecord read_log_record(const std::string& path, const std::string& section);

// Ends a section's log with its closing line: the section's line as the
// catalog run prints it.
void write_closing_line(std::FILE* log, const SectionRow& row);

// Writes on `err` why the log at `path` is left as it is.
void report_log_kept(std::FILE* err, const char* path);

#endif
