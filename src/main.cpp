// Command-line driver: what the command line asks for, the input and the
// output files, the MAT-file header and name, the conversion (of the text,
// or of what a gzip input holds), the final column count and the exit
// status.
#include "column_writer.h"
#include "command_line.h"
#include "convert.h"
#include "fatal.h"
#include "input/cores.h"
#include "input/input_stage.h"
#include "interrupt.h"
#include "matfile.h"
#include "run_input.h"
#include "run_output.h"

#include <cerrno>
#include <cstring>
#include <memory>

// A test build lowers the most columns a run may write, to reach that limit
// without a 43 GB input.
#ifndef STARSIFT_MAX_COLUMNS
#define STARSIFT_MAX_COLUMNS MAT_MAX_COLUMNS
#endif

namespace {

constexpr std::size_t OUTPUT_NAME_SIZE = SECTION_NAME_MAX + sizeof DEFAULT_OUTPUT_SUFFIX - 1 + 1;

constexpr char HEADER_WRITE_ERROR[] = "Error writing destination file header.\n";
constexpr char NAME_WRITE_ERROR[] = "Error writing matrix name in destination file.\n";

// The columns go out in pieces of this size, each ending on a multiple of
// it in the file.
constexpr std::size_t COLUMN_PIECE_BYTES = std::size_t{1} << 20;

// Everything printed on stdout must have reached it (a full disk, a closed
// stream). @return true, or false after the report.
bool stdout_written()
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout)) return true;
    if (errno == 0) errno = EIO; // an earlier write failed and left no errno
    std::perror("Error when writing standard output");
    return false;
}

// The usage, help and version texts: printed, then checked; an unknown
// option refused.
int answer(const CommandLine& line)
{
    switch (line.request) {
    case Request::UNKNOWN_OPTION:
        report_unknown_option(line.section_name);
        return EXIT_FAILURE;
    case Request::VERSION:
        print_version();
        break;
    case Request::HELP:
        print_help(line.program_name);
        break;
    default:
        print_usage(line.program_name);
        break;
    }
    const bool written = stdout_written();
    return written && line.request != Request::USAGE ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = read_command_line(argc, argv);
    if (line.request != Request::CONVERT) return answer(line);
    const char* section_name = line.section_name;
    if (!section_name_acceptable(section_name)) fail();
    refuse_standard_output(line.output_path);
    const std::size_t name_length = std::strlen(section_name);
    catch_interrupts();

    char default_output[OUTPUT_NAME_SIZE];
    const char* output_path = line.output_path;
    if (output_path == nullptr) {
        std::snprintf(default_output, sizeof default_output, "%s%s", section_name, DEFAULT_OUTPUT_SUFFIX);
        output_path = default_output;
    }
    RunInput run_input{};
    open_run_input(&run_input, section_name, line.input_path);
    refuse_same_file(run_input, output_path);
    std::FILE* out = open_run_output(output_path);

    if (!write_mat_header(out, section_name)) {
        fail_with(HEADER_WRITE_ERROR);
    }
    if (!write_mat_name(out, section_name)) {
        fail_with(NAME_WRITE_ERROR);
    }

    // The input is read on a thread of its own where that takes work off
    // the scan: always for inflation, and for the text of a file (a pipe's
    // reads are already another process's work, and might never end) when
    // another processor can run it beside the scan.
    InputStage input{};
    const bool threaded =
        run_input.inflater != nullptr || (run_input.regular_file && runs_on_several_cores());
    if (!start_input_stage(&input, run_input.in, run_input.prefix, run_input.inflater, threaded)) {
        std::perror(run_input.name);
        fail();
    }
    // An interrupt then breaks the reading thread's wait for a pipe.
    if (input.ring.threaded) leave_interrupts_to_other_threads();
    // A section's output is tens of megabytes: written in large pieces.
    const std::unique_ptr<unsigned char[]> column_bytes(new unsigned char[COLUMN_PIECE_BYTES]);
    ColumnWriter columns =
        make_column_writer(out, MAT_HEADER_BYTES + name_length + 1, column_bytes.get(), COLUMN_PIECE_BYTES);
    std::int32_t lines_saved = 0;
    const ConvStatus status =
        convert_input(&input.ring, &columns, &lines_saved,
                      ConversionOptions{run_input.name, STARSIFT_MAX_COLUMNS, &interrupt_signal});
    bool stopped_early = status != CONV_OK;

    const OutputAccount account = account_output(&columns, name_length + 1, lines_saved);
    if (account.lost && !stopped_early) {
        errno = account.error;
        std::perror(COLUMN_WRITE_ERROR_PREFIX);
        stopped_early = true;
    }
    if (stopped_early) {
        std::puts("There were some errors!");
    }

    stop_input_stage(&input);
    take_interrupts_back();
    if (!run_input.from_stdin) std::fclose(run_input.in);
    if (!patch_ncols(out, account.columns)) {
        fail_with(HEADER_WRITE_ERROR);
    }
    if (std::fclose(out) != 0) {
        std::perror(output_path);
        fail();
    }
    const bool printed = stdout_written();
    if (status == CONV_INTERRUPTED) return interrupted_exit_status(interrupt_signal);
    return stopped_early || !printed ? EXIT_FAILURE : EXIT_SUCCESS;
}
