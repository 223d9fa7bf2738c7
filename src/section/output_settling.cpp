// What becomes of a section's written file once its run has ended.
#include "output_settling.h"

#include "platform/file_kind.h"
#include "platform/files.h"
#include "run_output.h"
#include "text/shown_text.h"

#include <cstdio>
#include <cstring>

namespace {

// What becomes of the file written beside the output's name.
enum class Settling {
    NAMED,   // it takes the name
    KEPT,    // it keeps its columns beside the file at the name, which stays as it was
    REMOVED, // it is removed, and the file at the name stays as it was
};

// The single run's rule: a whole conversion with a line saved takes the
// name; one that saved none, or stopped early on a sound input (a line too
// long, a failed read or write), only where no file has the name, for it
// must not replace an earlier output with fewer columns; else the columns
// stay beside it (none saved: nothing to keep). A damaged input's numbers
// are never kept, an interrupt's always beside.
Settling single_run_settling(const SectionReport& report, const OutputPlace& place)
{
    switch (report.outcome) {
    case SectionOutcome::CONVERTED:
        if (report.tally.lines_saved > 0) return Settling::NAMED;
        break;
    case SectionOutcome::INTERRUPTED: return Settling::KEPT;
    case SectionOutcome::DAMAGED:
    case SectionOutcome::OUTPUT_FAILED: return Settling::REMOVED;
    default: break;
    }
    if (file_status(place.path).kind == FileKind::MISSING) return Settling::NAMED;
    return report.columns > 0 ? Settling::KEPT : Settling::REMOVED;
}

// The catalog run's rule: only a clean conversion with a line saved takes
// the name, once the log (console.err) holds all it was given, the whole
// tale of the .mat; an interrupt's columns stay beside it, any other
// failure's are removed. A log that has failed a write is not flushed
// here: what waits in its buffer would land behind the gap (the log's
// close keeps the file as it stood, section_log.h).
Settling catalog_settling(const SectionReport& report, Console console)
{
    if (report.outcome == SectionOutcome::INTERRUPTED) return Settling::KEPT;
    const bool clean = report.outcome == SectionOutcome::CONVERTED && report.tally.lines_saved > 0
                    && !std::ferror(console.err) && flush_error_stream(console);
    return clean ? Settling::NAMED : Settling::REMOVED;
}

// Gives the written file the output's name. @return false after the report.
bool give_name(const OutputPlace& place, SectionReport* report, Console console)
{
    const int error = replace_file(place.written, place.path);
    if (error == 0) return true;
    std::fprintf(console.err, "Error: The converted output cannot take its name: %s: %s\n",
                 shown_name(place.path).c_str(), std::strerror(error));
    *report = SectionReport{
        SectionOutcome::RENAME_FAILED, Refusal::NONE, report->tally, report->columns, 0, error, place.path};
    return false;
}

// The report of a run whose written file did not take the output's name,
// as a file that may not be replaced had come there while it ran: refused,
// as where that file was found at the start, its counts kept. A file kept
// so is OUTPUT_REFUSED: the advice after OUTPUT_KEPT, for a slip of the
// arguments, does not fit a file put there during the run.
SectionReport refused_at_naming(const SectionReport& report, Refusal refusal, const OutputPlace& place)
{
    SectionReport kept = report;
    kept.outcome = SectionOutcome::REFUSED;
    kept.refusal = refusal == Refusal::OUTPUT_KEPT ? Refusal::OUTPUT_REFUSED : refusal;
    kept.error = 0;
    kept.kept_file = place.path;
    return kept;
}

} // namespace

void settle_output(const SectionJob& job, const OutputPlace& place, SectionReport* report, Console console)
{
    if (!place.beside || report->outcome == SectionOutcome::REFUSED) return;
    const bool single = job.naming == OutputNaming::SOUND_END;
    Settling settling = single ? single_run_settling(*report, place) : catalog_settling(*report, console);
    const bool failed = report->outcome == SectionOutcome::WRITE_FAILED;
    const bool whole = report->outcome == SectionOutcome::CONVERTED;
    const char* stop = failed ? " before the failure" : whole ? "" : " before the stop";
    if (settling == Settling::NAMED) {
        const Refusal refusal = refuse_output_at_naming(place, job.section_name, console.err);
        if (refusal == Refusal::NONE) {
            if (give_name(place, report, console) && failed) {
                std::fprintf(console.err, "%s keeps the %d columns written before the failure.\n",
                             shown_name(place.path).c_str(), report->columns);
            }
            return;
        }
        if (whole) std::fputs("There were some errors!\n", console.out);
        *report = refused_at_naming(*report, refusal, place);
        settling = single && report->columns > 0 ? Settling::KEPT : Settling::REMOVED;
    }
    if (report->outcome == SectionOutcome::INTERRUPTED) return; // its message names the written file
    if (settling == Settling::KEPT) {
        std::fprintf(console.err, "%s keeps the %d columns written%s; %s is left as it was.\n",
                     shown_name(place.written).c_str(), report->columns, stop, shown_name(place.path).c_str());
        return;
    }
    report->written_removed = remove_file(place.written) == 0;
    const bool there = file_status(place.path).kind != FileKind::MISSING;
    const char* what = report->outcome == SectionOutcome::DAMAGED ? "No column of the damaged input is kept"
                     : whole && report->tally.lines_saved == 0    ? "No line was saved"
                                                                  : "The columns written are not kept";
    std::fprintf(console.err, "%s: %s %s.\n", what, shown_name(place.path).c_str(),
                 there ? "is left as it was" : "was not made");
}
