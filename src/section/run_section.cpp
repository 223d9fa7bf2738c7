// The run of one section.
#include "run_section.h"

#include "input/cores.h"
#include "input/input_stage.h"
#include "output/column_writer.h"
#include "output/matfile.h"
#include "output_place.h"
#include "output_settling.h"
#include "platform/file_kind.h"
#include "platform/files.h"
#include "platform/section_lock.h"
#include "run_input.h"
#include "run_output.h"
#include "scan/conversion_messages.h"
#include "scan/warning_stream.h"
#include "section/interrupt.h"
#include "section_name.h"
#include "text/shown_text.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t OUTPUT_NAME_SIZE = SECTION_NAME_MAX + sizeof DEFAULT_OUTPUT_SUFFIX - 1 + 1;

constexpr char HEADER_WRITE_ERROR[] = "Error writing destination file header.\n";
constexpr char NAME_WRITE_ERROR[] = "Error writing matrix name in destination file.\n";

// The columns go out in pieces of this size, each ending on a multiple of
// it in the file.
constexpr std::size_t COLUMN_PIECE_BYTES = std::size_t{1} << 20;

SectionReport refused(Refusal refusal, int error = 0)
{
    return SectionReport{SectionOutcome::REFUSED, refusal, {}, 0, 0, error};
}

SectionOutcome outcome_of(ConversionStatus status, InputVerdict verdict)
{
    switch (status) {
    case ConversionStatus::OK: return SectionOutcome::CONVERTED;
    case ConversionStatus::WRITE_ERROR: return SectionOutcome::WRITE_FAILED;
    case ConversionStatus::LINE_TOO_LONG: return SectionOutcome::LINE_TOO_LONG;
    case ConversionStatus::TOO_MANY_COLUMNS: return SectionOutcome::TOO_MANY_COLUMNS;
    case ConversionStatus::INTERRUPTED: return SectionOutcome::INTERRUPTED;
    default: break;
    }
    return verdict == InputVerdict::DAMAGED ? SectionOutcome::DAMAGED : SectionOutcome::READ_FAILED;
}

// What the run reads: the input, its stage, the lines cut from it.
struct Reading {
    const RunInput* input;
    LineReader* reader;
};

// A gzip input that stopped on a line too long may be a damaged download
// whose garbage holds no newline: the rest of it is inflated, not
// scanned, to check it; damage found there is reported after the line.
// @return DAMAGED where the check failed, else the outcome as it was.
SectionOutcome check_behind_long_line(const SectionJob& job, Reading reading, Console console)
{
    if (reading.input->inflater == nullptr) return SectionOutcome::LINE_TOO_LONG;
    while (*job.interrupted == 0 && pass_block(reading.reader)) {}
    if (input_verdict(*reading.reader) != InputVerdict::DAMAGED) return SectionOutcome::LINE_TOO_LONG;
    WarningStream warnings = warning_stream(console);
    report_damaged_input(&warnings, shown_name(reading.input->name).c_str());
    return SectionOutcome::DAMAGED;
}

// The conversion into the output's columns, and the account of what
// reached the file: a loss cuts the file back to its whole columns.
void convert_into(const SectionJob& job, Reading reading, std::FILE* out, Console console, SectionReport* report)
{
    const std::size_t name_bytes = std::strlen(job.section_name) + 1;
    // A section's output is tens of megabytes: written in large pieces.
    const std::unique_ptr<unsigned char[]> column_bytes(new unsigned char[COLUMN_PIECE_BYTES]);
    ColumnWriter columns =
        make_column_writer(out, MAT_HEADER_BYTES + name_bytes, column_bytes.get(), COLUMN_PIECE_BYTES);
    const std::string input_name = shown_name(reading.input->name);
    const ConversionOptions options{.input_name = input_name.c_str(),
                                    .max_columns = job.max_columns,
                                    .interrupted = job.interrupted,
                                    .console = console,
                                    .kernels = job.kernels};
    const ConversionStatus status = convert_input(reading.reader, &columns, &report->tally, options);
    report->outcome = outcome_of(status, input_verdict(*reading.reader));
    if (status == ConversionStatus::LINE_TOO_LONG) report->outcome = check_behind_long_line(job, reading, console);
    if (status == ConversionStatus::WRITE_ERROR) report->error = columns.error;
    const OutputAccount account = account_output(&columns, name_bytes, report->tally.lines_saved);
    if (account.lost && report->outcome == SectionOutcome::CONVERTED) {
        report_errno(console.err, COLUMN_WRITE_ERROR_PREFIX, account.error);
        report->outcome = SectionOutcome::WRITE_FAILED;
        report->error = account.error;
    }
    report->columns = account.columns;
    if (account.lost && !cut_to_whole_columns(out, name_bytes, account.columns)) {
        std::fprintf(console.err, "Error: A partial column stays at the end of the output: %s\n", std::strerror(errno));
    }
}

// From the creation of the output to its closing.
SectionReport write_output(const SectionJob& job, const OutputPlace& place, Reading reading, Console console)
{
    std::FILE* out = open_placed_output(place, job.section_name, console.err);
    if (out == nullptr) return refused(errno == EEXIST ? Refusal::OUTPUT_REFUSED : Refusal::OUTPUT_UNOPENED, errno);
    if (std::fseek(out, 0, SEEK_CUR) != 0) {
        std::fprintf(console.err, "Error: The output must be a file that can seek, not a pipe or a terminal: %s\n",
                     shown_name(place.path).c_str());
        std::fclose(out);
        return refused(Refusal::OUTPUT_UNOPENED, ESPIPE);
    }
    // The columns come in large pieces of their own, and nothing waits in
    // a stream buffer to land after a cut (cut_to_whole_columns).
    std::setvbuf(out, nullptr, _IONBF, 0);
    SectionReport report{SectionOutcome::OUTPUT_FAILED, Refusal::NONE, {}, 0, 0, 0};
    if (!write_mat_header(out, job.section_name)) {
        report.error = errno;
        std::fputs(HEADER_WRITE_ERROR, console.err);
    } else if (!write_mat_name(out, job.section_name)) {
        report.error = errno;
        std::fputs(NAME_WRITE_ERROR, console.err);
    } else {
        convert_into(job, reading, out, console, &report);
        if (report.outcome == SectionOutcome::INTERRUPTED) {
            report.signal = *job.interrupted;
            std::fprintf(console.err, "Interrupted: %s keeps the %d columns written before the stop.\n",
                         shown_name(place.written).c_str(), report.columns);
        }
        if (report.outcome != SectionOutcome::CONVERTED) std::fputs("There were some errors!\n", console.out);
        if (!patch_ncols(out, report.columns)) {
            report.error = errno;
            std::fputs(HEADER_WRITE_ERROR, console.err);
            report.outcome = SectionOutcome::OUTPUT_FAILED;
        }
    }
    if (std::fclose(out) != 0 && report.outcome != SectionOutcome::OUTPUT_FAILED) {
        report.error = errno;
        report_errno(console.err, place.path.c_str(), report.error);
        report.outcome = SectionOutcome::OUTPUT_FAILED;
    }
    const bool write_failed =
        report.outcome == SectionOutcome::WRITE_FAILED || report.outcome == SectionOutcome::OUTPUT_FAILED;
    if (write_failed) report.failed_file = place.written;
    return report;
}

// An interrupt that came while the input's open (a FIFO's, awaiting its
// writer) or its first text was awaited: the output is not touched at all,
// and one that was not there is not made.
SectionReport interrupted_before_output(const SectionJob& job, const char* output_path, Console console)
{
    const bool existed = file_status(output_path).kind != FileKind::MISSING;
    std::fprintf(console.err, "Interrupted before the output was opened: %s %s.\n", shown_name(output_path).c_str(),
                 existed ? "is left as it was" : "was not made");
    std::fputs("There were some errors!\n", console.out);
    return SectionReport{SectionOutcome::INTERRUPTED, Refusal::NONE, {}, 0, *job.interrupted, 0};
}

// The output's lock, where the run takes its own: for an output beside its
// name, in that name's folder.
struct OwnLock {
    OutputsLock lock;
    bool open;
};

// Takes the lock of the output at `place` where the job says the run
// takes its own. @return Refusal::NONE, or the refusal after its report.
Refusal take_own_lock(const SectionJob& job, const OutputPlace& place, OwnLock* own, std::FILE* err)
{
    own->open = false;
    if (job.lock_held || !place.beside) return Refusal::NONE;
    const LockOpening opening = open_outputs_lock(&own->lock, place.folder);
    const int error = opening.error;
    // Another user's lock file leaves the output unopened; a file that is
    // no lock file there, starsift's to refuse.
    if (error != 0 && report_foreign_lock_file(err, place.folder, opening)) {
        return opening.lock_file_refused ? Refusal::OUTPUT_UNOPENED : Refusal::OUTPUT_REFUSED;
    }
    if (error != 0) {
        report_errno(err, place.path.c_str(), error);
        return Refusal::OUTPUT_UNOPENED;
    }
    own->open = true;
    const LockResult taken = take_section_lock(&own->lock, place.key);
    if (taken.take == LockTake::TAKEN) return Refusal::NONE;
    if (taken.take == LockTake::HELD_BY_ANOTHER_RUN) {
        std::fprintf(err, "Error: Another run of starsift is writing %s; rerun once it has ended.\n",
                     shown_name(place.path).c_str());
        return Refusal::OUTPUT_BUSY;
    }
    report_errno(err, place.path.c_str(), taken.error);
    return Refusal::OUTPUT_UNOPENED;
}

void drop_own_lock(const OutputPlace& place, OwnLock* own)
{
    if (!own->open) return;
    release_section_lock(&own->lock, place.key);
    close_outputs_lock(&own->lock);
}

// The output, under its lock: checked, written, then settled. On Windows a
// file another run holds open for a look cannot be renamed: what lies at
// the output's place is looked at only under the lock.
SectionReport lock_and_write(const SectionJob& job, const OutputPlace& place, Reading reading, Console console)
{
    OwnLock own{};
    Refusal refusal = take_own_lock(job, place, &own, console.err);
    if (refusal == Refusal::NONE) {
        refusal = refuse_output(place, job.section_name, console.err);
    }
    SectionReport report = refused(refusal);
    if (refusal == Refusal::NONE) {
        report = *job.interrupted != 0 ? interrupted_before_output(job, place.path.c_str(), console)
                                       : write_output(job, place, reading, console);
        settle_output(job, place, &report, console);
    }
    drop_own_lock(place, &own);
    return report;
}

// Once the input is open: its stage, the checks of its first text and of
// the output, then the output.
SectionReport read_and_write(const SectionJob& job, const char* output_path, const RunInput& input, Console console)
{
    // The input is read on a thread of its own where that takes work off
    // the scan: always for inflation, and for the text of a file (a pipe's
    // reads are already another process's work, and might never end) when
    // another processor can run it beside the scan.
    InputStage stage{};
    const bool threaded = input.inflater != nullptr || (input.regular_file && runs_on_several_cores());
    // An interrupt must reach the reading thread, where it ends a wait for
    // a pipe: left to it before it starts, so that none can reach this
    // thread after the start (leaving the reader waiting), and taken back
    // where no thread started now.
    if (threaded) leave_interrupts_to_other_threads();
    const bool started = start_input_stage(&stage, input.in, input.prefix, input.inflater, threaded, job.bytes_read,
                                           job.thread_permit, job.interrupted);
    const bool signals_left = started && stage.ring.threaded;
    if (threaded && !signals_left) take_interrupts_back();
    if (!started) {
        report_errno(console.err, input.name, ENOMEM);
        return refused(Refusal::OUT_OF_MEMORY);
    }
    LineReader reader = make_line_reader(&stage.ring);
    Refusal refusal = refuse_other_text(input, reader, console.err);
    const OutputPlace place = place_output(output_path, job.naming == OutputNaming::SOUND_END);
    if (refusal == Refusal::NONE) refusal = refuse_output_name(input, output_path, place, console.err);
    SectionReport report = refused(refusal);
    if (refusal == Refusal::NONE) {
        report = lock_and_write(job, place, Reading{&input, &reader}, console);
        if (report.outcome == SectionOutcome::READ_FAILED) report.error = input_read_error(stage);
    }
    stop_input_stage(&stage);
    if (signals_left) take_interrupts_back();
    return report;
}

} // namespace

SectionReport run_section(const SectionJob& job, Console console)
{
    if (!section_name_acceptable(job.section_name, job.input_path, console.err))
        return refused(Refusal::BAD_SECTION_NAME);
    char default_output[OUTPUT_NAME_SIZE];
    const char* output_path = job.output_path;
    if (output_path == nullptr) {
        std::snprintf(default_output, sizeof default_output, "%s%s", job.section_name, DEFAULT_OUTPUT_SUFFIX);
        output_path = default_output;
    }
    const Refusal unnamed = refuse_empty_output_name(output_path, console.err);
    if (unnamed != Refusal::NONE) return refused(unnamed, ENOENT);
    RunInput input{};
    const Refusal refusal = open_run_input(&input, job.section_name, job.input_path, job.interrupted, console.err);
    if (refusal != Refusal::NONE && input.error == EINTR) return interrupted_before_output(job, output_path, console);
    if (refusal != Refusal::NONE) return refused(refusal, input.error);
    SectionReport report = read_and_write(job, output_path, input, console);
    close_run_input(&input);
    return report;
}
