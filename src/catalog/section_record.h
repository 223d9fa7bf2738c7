// The record of a section's conversion, kept in its .log: what a later
// catalog run judges the log by, whether it is starsift's own (and so may
// be replaced) and whether it tells of a clean conversion (and so, with
// its .mat, may make the section up to date).
//
// The log opens with the record's first line, "starsift log, record 2,
// section <section>", written before anything else, and ends with the
// summary's three lines and the closing line "<section>: <outcome>, <N>
// lines saved", written last, once the .mat has its name. A log is
// starsift's when it is empty or begins with that first line or any part
// of it (a full disk, a kill or a power cut can take all that follows, or
// cut the line itself), whatever record version it names; a log of an
// earlier version, which had no first line, when its last line is one
// those logs end with. It is the record of a clean conversion only with
// this version's first line for this section and, at its end, the summary
// and the closing line "<section>: converted, ...", whole.
#ifndef STARSIFT_SECTION_RECORD_H
#define STARSIFT_SECTION_RECORD_H

#include "catalog_report.h"
#include "scan/convert.h"

#include <cstdio>
#include <string>

// The version of the record's layout; a log of another version is still
// starsift's, never the record of a clean conversion.
constexpr int SECTION_RECORD_VERSION = 2;

// The record's first line of `section`, without its line end.
std::string record_first_line(const std::string& section);

// Writes the record's first line on `log`, which nothing was written to.
void write_record_first_line(std::FILE* log, const std::string& section);

// Ends the record with its closing line: the section's line as the
// catalog run prints it.
void write_record_closing_line(std::FILE* log, const SectionRow& row);

enum class LogFound {
    NOTHING,    // no file there
    STARSIFT,   // starsift's, by the rules above
    OTHER_FILE, // a file of someone else's
    NOT_A_FILE, // a folder or a device: the open tells what is wrong
    UNREADABLE, // errno says why
};

struct LogRecord {
    LogFound found;
    bool clean;            // the record of a clean conversion
    ConversionTally tally; // the summary's counts, where clean
};

// Reads the record in the .log at `path` (UTF-8) for section `section`.
LogRecord read_section_record(const std::string& path, const std::string& section);

// Whether the file at `path` (UTF-8) opens with the record's first line of
// `section`, whole (its line end there). False where it cannot be read.
bool opens_with_record_line(const std::string& path, const std::string& section);

// Judges a log by its first bytes `head` and its last bytes `tail` (each
// the whole text where that is short), for section `section`.
LogRecord judge_section_record(const std::string& head, const std::string& tail, const std::string& section);

#endif
