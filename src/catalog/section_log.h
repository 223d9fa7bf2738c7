// A section's .log in a catalog run: its writing, beside its name.
//
// The log holds the record's first line (section_record.h), then the
// section's two streams, in text mode as the single run's console streams
// are (CR LF on Windows). It is written as <section>.log.partial, a file
// made new (never one opened through an existing name, a link there or a
// second name of another file), and takes the name <section>.log by a
// rename once it is closed. Where it cannot be had or written whole, the
// reason is told as the system gives it, and what is kept of it ends with
// a whole line.
#ifndef STARSIFT_SECTION_LOG_H
#define STARSIFT_SECTION_LOG_H

#include "catalog_report.h"
#include "text/console.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct SectionLog {
    std::FILE* file; // nullptr where it could not be made
    // The warnings on `file` go out in blocks, in this buffer, unless the
    // C library refused it (warning_stream.h).
    std::unique_ptr<char[]> buffer;
    WarningPace pace;
    std::string section;    // whose log it is
    std::string path;       // <section>.log, the name it takes
    std::string partial;    // <section>.log.partial, where it is written
    CatalogOutcome failure; // where not made, why: LOG_NOT_WRITTEN, or
                            // OUTPUT_FOLDER where the folder refused a new file
    int error;              // and the errno
    std::string failed;     // and the file it names
    // The file's length on disk when the log was first found to have
    // failed a write (the stream's error flag set) at its own flush; where
    // that was not so, SIZE_NOT_NOTED. What the run wrote after the failure
    // lands past it once the disk has room again, behind the gap.
    std::uintmax_t failed_at;
    // The errno of the warnings' first failed write on `file` (0: none),
    // kept there through log_console: the cause told for the log.
    int write_error;
};

constexpr std::uintmax_t SIZE_NOT_NOTED = UINTMAX_MAX;

// Makes the log of `section` that takes the name `path` (UTF-8): a
// <path>.partial of starsift's left by an earlier run is removed first,
// anything else there refuses it (EEXIST; a folder at either name EISDIR).
// It takes the warnings in blocks; its first line is written.
SectionLog open_section_log(const std::string& path, const std::string& section);

// The console of the section's run: both its streams on the log, its
// warnings at the log's pace.
Console log_console(SectionLog* log);

// Writes out what the log holds so far; where a write to it had already
// failed, notes first where the file stood (failed_at), the length it is
// cut back to at its close.
// @return 0, or the errno of the write that failed: the warnings' first
// failed write's where that came first (the flush itself may then succeed,
// once the disk has room again), EIO where none was left.
int flush_section_log(SectionLog* log);

// Closes the log; where it could not be written whole, cuts it back to its
// last whole line (within failed_at, where a write had failed before its
// flush: the run's own lines written straight onto it since, the summary
// and its errors, are not kept behind the gap), and to nothing where what
// is left does not open with its record's first line whole (the failure
// took that line, or a block of warnings before what landed): an empty
// log, which a rerun replaces, rather than one it must leave as someone
// else's or one whose start is lost. It keeps the name it was written
// under.
// @return 0, or the errno of the write or close that failed.
int close_section_log(SectionLog* log);

// Gives the closed log its name. @return 0, or the errno of the rename.
int name_section_log(const SectionLog& log);

// Writes on `err` why the log at `path` is left as it is.
void report_log_kept(std::FILE* err, const char* path);

#endif
