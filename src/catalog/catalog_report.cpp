// The catalog run's report.
#include "catalog_report.h"

#include "status_line.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

// Turns the outcome of each section into the text a user reads: a line as a section ends, a status
// line while the run goes on, and the closing table with its lists of what to do next. A
// SectionReport becomes a SectionRow through row_of_run, and the printers work from rows alone,
// whether they came from a run or were built by the catalog itself. outcome_text words a row for
// the table and the section's line, while advice_for sorts rows into the lists that
// sections_asking writes out. Nothing is kept between calls, so a row must be complete before it
// is printed.
const char* outcome_words(CatalogOutcome outcome)
{
    switch (outcome) {
    case CatalogOutcome::CONVERTED: return "converted";
    case CatalogOutcome::UP_TO_DATE: return "up to date";
    case CatalogOutcome::REFUSED: return "refused";
    case CatalogOutcome::DAMAGED: return "damaged";
    case CatalogOutcome::READ_FAILED: return "read failed";
    case CatalogOutcome::LINE_TOO_LONG: return "line too long";
    case CatalogOutcome::WRITE_FAILED:
    case CatalogOutcome::TOO_MANY_COLUMNS: return "write failed"; // the cause tells which
    case CatalogOutcome::INTERRUPTED: return "interrupted";
    case CatalogOutcome::NO_LINE_SAVED: return "no line saved";
    case CatalogOutcome::NOT_STARTED: return "not started";
    case CatalogOutcome::OUTPUT_FAILED: return "header not written";
    case CatalogOutcome::LOG_NOT_WRITTEN: return "log not written";
    case CatalogOutcome::RENAME_FAILED: return "rename failed";
    case CatalogOutcome::OUTPUT_FOLDER: return "output folder";
    case CatalogOutcome::ANOTHER_RUN: return "another run is converting it";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler that checks enum switches can point out an outcome added without words.
    return "";
}

CatalogOutcome catalog_outcome(const SectionReport& report)
{
    // This looks at the conversion's own count, not at report.columns, which row_of_run puts in
    // the row afterwards.
    const bool none_saved = report.outcome == SectionOutcome::CONVERTED && report.tally.lines_saved == 0;
    // The cast holds because CatalogOutcome repeats the run's values. An outcome added to
    // SectionOutcome needs its twin there, and one numbered after RENAME_FAILED would otherwise be
    // taken for NO_LINE_SAVED or a later one.
    return none_saved ? CatalogOutcome::NO_LINE_SAVED : static_cast<CatalogOutcome>(report.outcome);
}

SectionRow row_of_run(const std::string& name, const SectionReport& report)
{
    SectionRow row{name, catalog_outcome(report), report.refusal, report.tally, {}};
    // The number is kept beside its words because run_catalog tests it, to count the sections that
    // failed on a full disk.
    row.error = report.error;
    // The columns the output holds: fewer than the conversion saved where
    // a full disk dropped some at the last flush.
    row.tally.lines_saved = report.columns;
    // An errno takes precedence; the column limit is named only where the system gave no reason.
    // With neither, the cause stays empty and the outcome's words stand alone.
    if (report.error != 0) {
        row.cause = system_reason(report.error);
    } else if (report.outcome == SectionOutcome::TOO_MANY_COLUMNS) {
        row.cause = "more columns than a MAT-file holds";
    }
    return row;
}

// The generic category reads the number as an errno on every platform; the system category would
// take it for a Windows error code there.
std::string system_reason(int error) { return std::generic_category().message(error); }

bool ended_well(CatalogOutcome outcome)
{
    return outcome == CatalogOutcome::CONVERTED || outcome == CatalogOutcome::UP_TO_DATE;
}

bool stopped_by_interrupt(CatalogOutcome outcome)
{
    return outcome == CatalogOutcome::INTERRUPTED || outcome == CatalogOutcome::NOT_STARTED;
}

Advice advice_for(const SectionRow& row)
{
    switch (row.outcome) {
    case CatalogOutcome::CONVERTED:
    case CatalogOutcome::UP_TO_DATE: return Advice::NONE;
    case CatalogOutcome::ANOTHER_RUN: return Advice::AFTER_OTHER_RUN;
    case CatalogOutcome::DAMAGED:
    case CatalogOutcome::NO_LINE_SAVED: // the text passed for a section's, and held no good line
        return Advice::FETCH_AGAIN;
    case CatalogOutcome::REFUSED:
        // These three refusals concern what the input holds, so the same file would be refused
        // again. Any other, such as OUTPUT_REFUSED, leaves the download usable and falls to RERUN.
        return row.refusal == Refusal::NOT_CATALOG || row.refusal == Refusal::MAT_FILE_INPUT
                    || row.refusal == Refusal::OTHER_FORMAT
                 ? Advice::FETCH_AGAIN
                 : Advice::RERUN;
    // A line too long here is in the text as it was sent: where a gzip
    // download is damaged behind it, the outcome is DAMAGED.
    case CatalogOutcome::LINE_TOO_LONG:
    case CatalogOutcome::READ_FAILED:
    case CatalogOutcome::WRITE_FAILED:
    case CatalogOutcome::TOO_MANY_COLUMNS:
    case CatalogOutcome::INTERRUPTED:
    case CatalogOutcome::NOT_STARTED:
    case CatalogOutcome::OUTPUT_FAILED:
    case CatalogOutcome::LOG_NOT_WRITTEN:
    case CatalogOutcome::RENAME_FAILED:
    case CatalogOutcome::OUTPUT_FOLDER: break;
    }
    return Advice::RERUN;
}

namespace {

// Why the row did not end well: the refusal's reason or the outcome's
// words, the cause ("output not writable: Permission denied") and, where
// `with_file`, the file it names.
std::string reason_text(const SectionRow& row, bool with_file)
{
    const char* words =
        row.outcome == CatalogOutcome::REFUSED ? refusal_reason(row.refusal) : outcome_words(row.outcome);
    // The parentheses make a std::string first; without them two character pointers would be
    // added, which does not compile. A NOT_STARTED row with the cause "the disk is full" gives
    // "not started: the disk is full".
    std::string text = row.cause.empty() ? words : words + (": " + row.cause);
    return with_file && !row.file.empty() ? text + ": " + row.file : text;
}

} // namespace

std::string outcome_text(const SectionRow& row)
{
    if (row.outcome == CatalogOutcome::REFUSED) return std::string("refused (") + reason_text(row, true) + ")";
    return reason_text(row, true);
}

namespace {

// The sections of `rows` that ask for `advice`, each as " psc_aaa"; for
// RERUN those of one reason together, followed by it, the groups in the
// order their first sections come and split by ";".
std::string sections_asking(const std::vector<SectionRow>& rows, Advice advice)
{
    std::vector<std::pair<std::string, std::string>> groups; // reason, sections
    for (const SectionRow& row : rows) {
        if (advice_for(row) != advice) continue;
        // For other advice the reason is empty, so all rows fall into one group and no parentheses
        // follow it. For RERUN the cause is part of the key: two sections with the same outcome
        // but different causes form two groups.
        const std::string reason = advice == Advice::RERUN ? reason_text(row, false) : "";
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& known) { return known.first == reason; });
        // insert may move the vector's elements, so the iterator is taken anew from its result
        // before it is used below.
        if (group == groups.end()) group = groups.insert(groups.end(), {reason, ""});
        group->second += " " + row.name;
    }
    std::string text;
    for (const auto& [reason, sections] : groups) {
        // Each name brings its own leading space, so ";" alone gives "; " between groups, and the
        // callers' formats put no space after their colon.
        if (!text.empty()) text += ";";
        text += sections;
        if (!reason.empty()) text += " (" + reason + ")";
    }
    return text;
}

} // namespace

void print_section_line(std::FILE* out, const SectionRow& row)
{
    std::fprintf(out, "%s: %s, %d lines saved", row.name.c_str(), outcome_text(row).c_str(), row.tally.lines_saved);
    if (!row.input_note.empty()) std::fprintf(out, " (%s)", row.input_note.c_str());
    std::fputs("\n", out);
    // Flushed so that the line shows as the section ends, even where the stream is a buffered file
    // or pipe.
    std::fflush(out);
}

void print_status_line(std::FILE* err, const Progress& progress)
{
    constexpr double MB = 1e6;
    // Room for two 20-digit counts: 20 + 4 + 20 + 9 characters is 53, and the terminator. snprintf
    // would cut a longer text, not overrun.
    char sections[64];
    char megabytes[64];
    char failed[32];
    // An empty text marks a part as absent; it is filled only when there is something to tell, and
    // tested again when the parts are gathered.
    char interrupted[40] = "";
    char elsewhere[48] = "";
    char left[48] = "";
    std::snprintf(sections, sizeof sections, "%zu of %zu sections", progress.done, progress.sections);
    std::snprintf(megabytes, sizeof megabytes, "%.0f of %.0f MB", static_cast<double>(progress.bytes_read) / MB,
                  static_cast<double>(progress.bytes) / MB);
    std::snprintf(failed, sizeof failed, "%zu failed", progress.failures);
    if (progress.interrupted > 0)
        std::snprintf(interrupted, sizeof interrupted, "%zu interrupted", progress.interrupted);
    if (progress.elsewhere > 0)
        std::snprintf(elsewhere, sizeof elsewhere, "%zu left to another run", progress.elsewhere);
    if (progress.seconds_left > 0) std::snprintf(left, sizeof left, "about %.0f s left", progress.seconds_left);
    // Where the terminal is narrow, the bytes go first, then the time left.
    std::vector<StatusPart> parts{{sections, 3}, {megabytes, 0}, {failed, 2}};
    // These share rank 2 with the failures, so they outrank the time left (1) and the bytes (0)
    // when room is short.
    if (interrupted[0] != '\0') parts.push_back({interrupted, 2});
    if (elsewhere[0] != '\0') parts.push_back({elsewhere, 2});
    if (left[0] != '\0') parts.push_back({left, 1});
    write_status_line(err, fit_status_line(parts, progress.width), progress.width);
}

void print_catalog_report(std::FILE* out, const std::vector<SectionRow>& rows)
{
    std::fprintf(out, "%-16s %15s %10s %12s  %s\n", "section", "lines processed", "bad lines", "lines saved",
                 "outcome");
    // Summed wider than the rows' int counts: 1000 sections of 3,000,000 saved lines make
    // 3,000,000,000, past what a 32-bit int holds.
    long long read = 0;
    long long bad = 0;
    long long saved = 0;
    std::size_t well = 0;
    std::size_t interrupted = 0;
    std::size_t not_started = 0;
    std::size_t elsewhere = 0;
    for (const SectionRow& row : rows) {
        std::fprintf(out, "%-16s %15lld %10lld %12d  %s\n", row.name.c_str(),
                     static_cast<long long>(row.tally.lines_read), static_cast<long long>(row.tally.bad_lines),
                     row.tally.lines_saved, outcome_text(row).c_str());
        read += row.tally.lines_read;
        bad += row.tally.bad_lines;
        saved += row.tally.lines_saved;
        // The counters need not add up to the rows. Of 10 sections with 7 ended well and 1
        // interrupted, the other 2 ended on some other fault, told only in their own rows.
        if (ended_well(row.outcome)) ++well;
        if (row.outcome == CatalogOutcome::INTERRUPTED) ++interrupted;
        if (row.outcome == CatalogOutcome::NOT_STARTED) ++not_started;
        if (row.outcome == CatalogOutcome::ANOTHER_RUN) ++elsewhere;
    }
    // The line is left open here, for the clauses below to add to; the newline comes after them.
    // The column widths repeat those of the heading and the rows and must change together.
    std::fprintf(out, "%-16s %15lld %10lld %12lld  %zu of %zu ended well", "total", read, bad, saved, well,
                 rows.size());
    if (interrupted > 0) std::fprintf(out, ", %zu interrupted", interrupted);
    if (not_started > 0) std::fprintf(out, ", %zu not started", not_started);
    if (elsewhere > 0) std::fprintf(out, ", %zu left to another run", elsewhere);
    std::fputs("\n", out);
    // advice_for gives a row one advice, so a section stands in at most one of the three lists,
    // and one that ended well in none. A list without sections is left out, heading and all.
    const std::string fetch = sections_asking(rows, Advice::FETCH_AGAIN);
    if (!fetch.empty()) std::fprintf(out, "Fetch again and rerun:%s\n", fetch.c_str());
    const std::string rerun = sections_asking(rows, Advice::RERUN);
    if (!rerun.empty()) std::fprintf(out, "Rerun when the cause is mended:%s\n", rerun.c_str());
    const std::string after = sections_asking(rows, Advice::AFTER_OTHER_RUN);
    if (!after.empty())
        std::fprintf(out, "Another run was converting these; rerun once it has ended:%s\n", after.c_str());
}
