// One section of a catalog run into its .mat and .log, under its lock.
#include "section_conversion.h"

#include "catalog_outputs.h"
#include "output/matfile.h"
#include "platform/paths.h"
#include "section/run_section.h"
#include "section_log.h"
#include "section_record.h"
#include "text/shown_text.h"
#include "up_to_date.h"

namespace {

// The file a failed write names ("out/psc_aaa.mat.partial"), and whether
// that file, the program's own leftover, was removed.
std::string failed_file(const SectionReport& report)
{
    const std::string file = shown_name(report.failed_file);
    return report.written_removed ? file + ", removed" : file;
}

// The row of the run of `section` into `outputs`, its streams on `log`.
SectionRow run_into_log(const SectionInput& section, const SectionOutputs& outputs, SectionLog* log,
                        const ConversionSetting& setting, std::atomic<std::uintmax_t>* bytes_read)
{
    const std::string input = utf8_text(section.path);
    const SectionJob job{.section_name = section.name.c_str(),
                         .input_path = input.c_str(),
                         .output_path = outputs.matrix.c_str(),
                         .interrupted = setting.interrupted,
                         .max_columns = MAT_MAX_COLUMNS,
                         .bytes_read = bytes_read,
                         .thread_permit = setting.thread_permit,
                         .kernels = setting.kernels,
                         .naming = OutputNaming::CLEAN_CONVERSION,
                         .lock_held = true};
    const SectionReport report = run_section(job, log_console(log));
    if (report.refusal == Refusal::OUTPUT_KEPT) tell_how_to_replace(log->file);
    SectionRow row = row_of_run(section.name, report);
    if (!report.failed_file.empty()) row.file = failed_file(report);
    // The columns of a failed conversion are not kept: none is saved.
    if (report.written_removed) row.tally.lines_saved = 0;
    // A file of the user's came to the .mat's name while it was written.
    if (!report.kept_file.empty()) row.cause = shown_name(report.kept_file);
    return row;
}

// Ends the log with the row's line, closes it and gives it its name; a log
// that could not be written is the row's cause only where the run itself
// ended well: else the run's own failure came first. The file at the log's
// name is looked at again before the rename, as at the start, and one
// that is not starsift's log (put there while the section converted) keeps
// the name, told on `err`; the log stays beside it. A short window stays
// between that look and the rename, as no portable rename replaces a file
// only if it is still the one looked at.
void close_log(SectionLog* log, SectionRow* row, std::FILE* err)
{
    int log_error = flush_section_log(log);
    if (log_error == 0) write_record_closing_line(log->file, *row);
    const int close_error = close_section_log(log);
    if (log_error == 0) log_error = close_error;
    const bool ran_well = row->outcome == CatalogOutcome::CONVERTED || row->outcome == CatalogOutcome::NO_LINE_SAVED;
    if (log_left_as_it_is(log->path, row->name, err)) {
        std::fprintf(err, "%s keeps this run's log; %s is left as it was.\n", shown_name(log->partial).c_str(),
                     shown_name(log->path).c_str());
        std::fflush(err);
        if (ran_well) {
            *row = SectionRow{row->name,  CatalogOutcome::REFUSED, Refusal::OUTPUT_REFUSED,
                              row->tally, shown_name(log->path),   row->input_note};
        }
        return;
    }
    const int rename_error = name_section_log(*log);
    if (log_error == 0) log_error = rename_error;
    if (log_error != 0 && ran_well) {
        row->outcome = CatalogOutcome::LOG_NOT_WRITTEN;
        row->cause = system_reason(log_error);
        row->file = shown_name(log->path);
        row->error = log_error;
    }
}

// The conversion of `section` once its lock is held.
SectionRow convert_locked_section(const SectionInput& section, const ConversionSetting& setting,
                                  std::atomic<std::uintmax_t>* bytes_read)
{
    const SectionOutputs outputs = section_outputs(setting.into, section.name);
    const std::string note = input_note(section);
    // Another run may have converted it since it was looked at.
    const UpToDate judged =
        setting.force ? UpToDate{false, {}} : judge_up_to_date(section.name, section.time, outputs.matrix, outputs.log);
    if (judged.up_to_date)
        return SectionRow{section.name, CatalogOutcome::UP_TO_DATE, Refusal::NONE, judged.tally, {}, note};
    // Nor was it looked at where another run held it then.
    const std::string kept = output_left_as_it_is(outputs, section.name, setting.err);
    if (!kept.empty()) {
        return SectionRow{section.name, CatalogOutcome::REFUSED, Refusal::OUTPUT_REFUSED, {}, shown_name(kept), note};
    }
    SectionLog log = open_section_log(outputs.log, section.name);
    if (log.file == nullptr) {
        return SectionRow{section.name, log.failure, Refusal::NONE,         {}, system_reason(log.error),
                          note,         log.error,   shown_name(log.failed)};
    }
    if (!note.empty()) std::fprintf(log.file, "Input: %s.\n", note.c_str());
    SectionRow row = run_into_log(section, outputs, &log, setting, bytes_read);
    row.input_note = note;
    close_log(&log, &row, setting.err);
    return row;
}

} // namespace

std::string input_note(const SectionInput& section)
{
    if (section.passed_over.empty()) return "";
    return "read " + shown_name(utf8_text(section.path)) + ", " + shown_name(utf8_text(section.passed_over))
         + " passed over";
}

SectionRow convert_section(const SectionInput& section, const ConversionSetting& setting,
                           std::atomic<std::uintmax_t>* bytes_read)
{
    const LockResult taken = take_section_lock(setting.locks, section.name);
    if (taken.take == LockTake::HELD_BY_ANOTHER_RUN) {
        return SectionRow{section.name, CatalogOutcome::ANOTHER_RUN, Refusal::NONE, {}, {}, input_note(section)};
    }
    if (taken.take == LockTake::FAILED) {
        return SectionRow{section.name, CatalogOutcome::OUTPUT_FOLDER, Refusal::NONE,
                          {},           system_reason(taken.error),    input_note(section)};
    }
    SectionRow row = convert_locked_section(section, setting, bytes_read);
    release_section_lock(setting.locks, section.name);
    return row;
}
