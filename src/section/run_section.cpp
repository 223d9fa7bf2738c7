// The run of one section.
#include "run_section.h"

#include "scan/warning_stream.h"

#include "output/column_writer.h"
#include "section_name.h"
#include "input/cores.h"
#include "input/input_stage.h"
#include "interrupt.h"
#include "output/matfile.h"
#include "run_input.h"
#include "run_output.h"
#include "scan/conversion_messages.h"
#include "shown_text.h"
#include "scan/warning_stream.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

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

SectionOutcome outcome_of(ConvStatus status, InputVerdict verdict)
{
    switch (status) {
    case CONV_OK: return SectionOutcome::CONVERTED;
    case CONV_WRITE_ERROR: return SectionOutcome::WRITE_FAILED;
    case CONV_LINE_TOO_LONG: return SectionOutcome::LINE_TOO_LONG;
    case CONV_TOO_MANY_COLUMNS: return SectionOutcome::TOO_MANY_COLUMNS;
    case CONV_INTERRUPTED: return SectionOutcome::INTERRUPTED;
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
SectionOutcome check_behind_long_line(const SectionJob& job, Reading reading, std::FILE* err)
{
    if (reading.input->inflater == nullptr) return SectionOutcome::LINE_TOO_LONG;
    while (*job.interrupted == 0 && pass_block(reading.reader)) {
    }
    if (input_verdict(*reading.reader) != InputVerdict::DAMAGED) return SectionOutcome::LINE_TOO_LONG;
    WarningStream warnings = warning_stream(err, job.flush_each_warning);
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
    const ConversionOptions options{input_name.c_str(), job.max_columns, job.interrupted, console.out, console.err,
                                    job.flush_each_warning, job.kernels};
    const ConvStatus status = convert_input(reading.reader, &columns, &report->tally, options);
    report->outcome = outcome_of(status, input_verdict(*reading.reader));
    if (status == CONV_LINE_TOO_LONG) report->outcome = check_behind_long_line(job, reading, console.err);
    if (status == CONV_WRITE_ERROR) report->error = columns.error;
    const OutputAccount account = account_output(&columns, name_bytes, report->tally.lines_saved);
    if (account.lost && report->outcome == SectionOutcome::CONVERTED) {
        report_errno(console.err, COLUMN_WRITE_ERROR_PREFIX, account.error);
        report->outcome = SectionOutcome::WRITE_FAILED;
        report->error = account.error;
    }
    report->columns = account.columns;
    if (account.lost && !cut_to_whole_columns(out, name_bytes, account.columns)) {
        std::fprintf(console.err, "Error: A partial column stays at the end of the output: %s\n",
                     std::strerror(errno));
    }
}

// From the creation of the output to its closing.
SectionReport write_output(const SectionJob& job, const char* output_path, Reading reading, Console console)
{
    std::FILE* out = open_run_output(output_path, console.err);
    if (out == nullptr) return refused(Refusal::OUTPUT_UNOPENED, errno);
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
                         shown_name(output_path).c_str(), report.columns);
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
        report_errno(console.err, output_path, report.error);
        report.outcome = SectionOutcome::OUTPUT_FAILED;
    }
    return report;
}

// An interrupt that came while the first text was awaited: the output is
// not touched at all, and one that was not there is not made.
SectionReport interrupted_before_output(const SectionJob& job, const char* output_path, Console console)
{
    struct stat status {};
    const bool existed = stat(output_path, &status) == 0;
    std::fprintf(console.err, "Interrupted before the output was opened: %s %s.\n", shown_name(output_path).c_str(),
                 existed ? "is left as it was" : "was not made");
    std::fputs("There were some errors!\n", console.out);
    return SectionReport{SectionOutcome::INTERRUPTED, Refusal::NONE, {}, 0, *job.interrupted, 0};
}

// Once the input is open: its stage, the checks of its first text and of
// the output, then the output.
SectionReport read_and_write(const SectionJob& job, const char* output_path, const RunInput& input,
                             Console console)
{
    // The input is read on a thread of its own where that takes work off
    // the scan: always for inflation, and for the text of a file (a pipe's
    // reads are already another process's work, and might never end) when
    // another processor can run it beside the scan.
    InputStage stage{};
    const bool threaded = input.inflater != nullptr || (input.regular_file && runs_on_several_cores());
    if (!start_input_stage(&stage, input.in, input.prefix, input.inflater, threaded, job.bytes_read, job.processors)) {
        report_errno(console.err, input.name, ENOMEM);
        return refused(Refusal::OUT_OF_MEMORY);
    }
    // An interrupt then breaks the reading thread's wait for a pipe.
    const bool signals_left = stage.ring.threaded;
    if (signals_left) leave_interrupts_to_other_threads();
    LineReader reader = make_line_reader(&stage.ring);
    Refusal refusal = refuse_other_text(input, reader, console.err, job.tells_usage);
    if (refusal == Refusal::NONE) refusal = refuse_output(input, output_path, console.err, job.tells_usage);
    SectionReport report = refused(refusal);
    if (refusal == Refusal::NONE) {
        report = *job.interrupted != 0 ? interrupted_before_output(job, output_path, console)
                                       : write_output(job, output_path, Reading{&input, &reader}, console);
        if (report.outcome == SectionOutcome::READ_FAILED) report.error = input_read_error(stage);
    }
    stop_input_stage(&stage);
    if (signals_left) take_interrupts_back();
    return report;
}

} // namespace

SectionReport run_section(const SectionJob& job, Console console)
{
    if (!section_name_acceptable(job.section_name, job.input_path, console.err)) return refused(Refusal::BAD_SECTION_NAME);
    char default_output[OUTPUT_NAME_SIZE];
    const char* output_path = job.output_path;
    if (output_path == nullptr) {
        std::snprintf(default_output, sizeof default_output, "%s%s", job.section_name, DEFAULT_OUTPUT_SUFFIX);
        output_path = default_output;
    }
    RunInput input{};
    const Refusal refusal = open_run_input(&input, job.section_name, job.input_path, console.err);
    if (refusal != Refusal::NONE) return refused(refusal, input.error);
    const SectionReport report = read_and_write(job, output_path, input, console);
    close_run_input(&input);
    return report;
}
