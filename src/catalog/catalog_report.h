// What a catalog run tells: a line per section as it ends (or, on a
// terminal, one status line kept current), and at the end the table of
// every section, the totals, the sections to fetch again and those to
// rerun once the cause is mended.
#ifndef STARSIFT_CATALOG_REPORT_H
#define STARSIFT_CATALOG_REPORT_H

#include "section/run_section.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// How a section of the catalog run ended: as its run ended (run_outcome.h),
// under the run's own names and values, or as only the catalog knows.
enum class CatalogOutcome {
    CONVERTED = static_cast<int>(SectionOutcome::CONVERTED), // with a line saved
    REFUSED = static_cast<int>(SectionOutcome::REFUSED),
    DAMAGED = static_cast<int>(SectionOutcome::DAMAGED),
    READ_FAILED = static_cast<int>(SectionOutcome::READ_FAILED),
    LINE_TOO_LONG = static_cast<int>(SectionOutcome::LINE_TOO_LONG),
    WRITE_FAILED = static_cast<int>(SectionOutcome::WRITE_FAILED),
    TOO_MANY_COLUMNS = static_cast<int>(SectionOutcome::TOO_MANY_COLUMNS),
    INTERRUPTED = static_cast<int>(SectionOutcome::INTERRUPTED),
    OUTPUT_FAILED =
        static_cast<int>(SectionOutcome::OUTPUT_FAILED), // the output's header or count could not be written
    RENAME_FAILED = static_cast<int>(SectionOutcome::RENAME_FAILED), // the .mat.partial could not take the .mat's name
    // The catalog's own, after the run's last.
    NO_LINE_SAVED,   // converted, and no line saved
    UP_TO_DATE,      // passed over: its .mat and .log tell of a conversion since its input came
    NOT_STARTED,     // an interrupt came first
    LOG_NOT_WRITTEN, // the section's .log could not be made or written
    OUTPUT_FOLDER,   // the folder of the outputs could not be used
    ANOTHER_RUN,     // another run of starsift was converting it
};

struct SectionRow {
    std::string name;
    CatalogOutcome outcome;
    Refusal refusal;
    ConversionTally tally;
    // Why, in the system's words where it gave them ("No space left on
    // device"), or the path a refusal names; empty where there is nothing
    // to add to the outcome's words.
    std::string cause;
    // Which of the section's two files was read and which passed over;
    // empty where it had one.
    std::string input_note = {};
    int error = 0; // the errno of the failure, where one ended it
    // The section's own file the failure names ("out/psc_aaa.mat.partial,
    // removed"), shown after the cause in the table and the section's
    // line; the lists group the sections by the cause alone.
    std::string file = {};
};

// The words of an outcome in the table: "converted", "up to date", ...
const char* outcome_words(CatalogOutcome outcome);

// The catalog outcome of a section's run: the run's own, but for a
// conversion that saved no line.
CatalogOutcome catalog_outcome(const SectionReport& report);

// The row of section `name` whose run ended with `report`: its outcome,
// its counts (as lines saved, the columns its output holds), and the
// system's reason where the run had one.
SectionRow row_of_run(const std::string& name, const SectionReport& report);

// The system's words for errno `error` ("No space left on device"), as
// perror gives them; safe on any thread.
std::string system_reason(int error);

// Whether a section ended well: converted with a line saved, or up to date.
bool ended_well(CatalogOutcome outcome);

// Whether a section that did not end well was stopped by an interrupt
// (INTERRUPTED, NOT_STARTED) rather than by a fault of its own, or was
// left to another run (ANOTHER_RUN).
bool stopped_by_interrupt(CatalogOutcome outcome);

// What a section that did not end well asks of its user.
enum class Advice {
    NONE,            // it ended well
    FETCH_AGAIN,     // its download is at fault: damaged, not a catalog
                     // section, another format, no line saved
    AFTER_OTHER_RUN, // another run was converting it: rerun once that run has ended
    RERUN,           // the fault lies elsewhere (a full disk, a folder not
                     // writable, the output held open, an interrupt): the
                     // download is sound, and a rerun converts it once the
                     // cause is mended
};
Advice advice_for(const SectionRow& row);

// The row's outcome as the table shows it: its words, the refusal's reason
// and the cause ("write failed: No space left on device", "refused (output
// not writable: Permission denied)").
std::string outcome_text(const SectionRow& row);

// One line for a section that ended: "psc_aaa: converted, 2971 lines saved".
void print_section_line(std::FILE* out, const SectionRow& row);

// The status line of a terminal, written over itself: sections done of
// all, bytes of the inputs read of all, failures so far, the sections an
// interrupt stopped and those left to another run (where there are any),
// time left; fitted to the
// terminal's width (status_line.h).
struct Progress {
    std::size_t done;
    std::size_t sections;
    std::uintmax_t bytes_read;
    std::uintmax_t bytes;
    std::size_t failures;    // sections that ended on a fault of their own
    std::size_t interrupted; // sections an interrupt stopped
    std::size_t elsewhere;   // sections another run was converting
    double seconds_left;     // time_left.h; not shown unless positive
    int width;               // the terminal's columns
};
void print_status_line(std::FILE* err, const Progress& progress);

// The table; the total line, with the sections ended well and those an
// interrupt stopped or kept from starting; then, where there are any, the
// sections to fetch again ("Fetch again and rerun: ...") and those to
// rerun once the cause is mended, each group with its reason ("Rerun when
// the cause is mended: psc_aaa psc_aab (write failed: No space left on
// device); psc_aac (interrupted)").
void print_catalog_report(std::FILE* out, const std::vector<SectionRow>& rows);

#endif
