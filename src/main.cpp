// What the command line asks for: the run of the one section it names, the
// catalog run (--all), or a text; and the exit status the outcome maps to.
#include "catalog/catalog_options.h"
#include "catalog/catalog_run.h"
#include "command_line.h"
#include "console.h"
#include "interrupt.h"
#include "output/matfile.h"
#include "platform/console_relay.h"
#include "scan/kernels/choice.h"
#include "section/run_section.h"
#include "section/section_name.h"

#include <cerrno>
#include <cstdlib>

// A test build lowers the most columns a run may write, to reach that limit
// without a 43 GB input.
#ifndef STARSIFT_MAX_COLUMNS
#define STARSIFT_MAX_COLUMNS MAT_MAX_COLUMNS
#endif

namespace {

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

// The byte kernels the scan runs: those STARSIFT_KERNEL names, else the
// widest the processor runs. @return true with *variant set, or false after
// the error on stderr.
bool choose_kernels(kernels::Variant* variant)
{
    const char* const forced = std::getenv("STARSIFT_KERNEL");
    const kernels::ProcessorFeatures features = kernels::host_features();
    const kernels::VariantChoice choice = kernels::choose_variant(forced, features);
    if (choice.outcome != kernels::ChoiceOutcome::CHOSEN) {
        kernels::report_refused_variant(choice, forced, features, stderr);
        return false;
    }
    *variant = choice.variant;
    return true;
}

// The usage, help and version texts: printed, then checked; an unknown
// option refused. The version names `scan_kernels`.
int answer(const CommandLine& line, kernels::Variant scan_kernels)
{
    switch (line.request) {
    case Request::UNKNOWN_OPTION:
        report_unknown_option(line.section_name);
        return EXIT_FAILURE;
    case Request::ONE_DASH_OPTION:
        report_one_dash_option(line.section_name);
        return EXIT_FAILURE;
    case Request::SEVERAL_SECTIONS:
        report_several_sections(line.argc, line.argv);
        return EXIT_FAILURE;
    case Request::VERSION:
        print_version(kernels::variant_name(scan_kernels));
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

int convert_one(const CommandLine& line, kernels::Variant scan_kernels)
{
    catch_interrupts();
    const SectionJob job{.section_name = line.section_name,
                         .input_path = line.input_path,
                         .output_path = line.output_path,
                         .interrupted = &interrupt_signal,
                         .max_columns = STARSIFT_MAX_COLUMNS,
                         .bytes_read = nullptr,
                         .flush_each_warning = true,
                         .processors = nullptr,
                         .kernels = scan_kernels,
                         .naming = OutputNaming::SOUND_END,
                         .lock_held = false};
    const SectionReport report = run_section(job, Console{stdout, stderr});
    tell_usage_after(report.refusal, stderr);
    const bool printed = stdout_written();
    if (report.outcome == SectionOutcome::INTERRUPTED) return interrupted_exit_status(report.signal);
    // A conversion that saved no line and so left an earlier output as it
    // was did not give the output asked for.
    const bool made = report.outcome == SectionOutcome::CONVERTED && !report.written_removed;
    return made && printed ? EXIT_SUCCESS : EXIT_FAILURE;
}

// 128 + the signal's number after an interrupt; 0 when every section
// ended well (converted with a line saved, or up to date); 1 otherwise.
int catalog_exit_status(const CatalogSummary& summary)
{
    if (summary.signal != 0) return interrupted_exit_status(summary.signal);
    return summary.started && summary.ended_well == summary.sections ? EXIT_SUCCESS : EXIT_FAILURE;
}

int convert_catalog_sections(const CommandLine& line, kernels::Variant scan_kernels)
{
    CatalogOptions options;
    if (!read_catalog_options(line.argc, line.argv, &options, stderr)) return EXIT_FAILURE;
    catch_interrupts();
    const CatalogSummary summary = run_catalog(options, Console{stdout, stderr}, &interrupt_signal, scan_kernels);
    const bool printed = stdout_written();
    const int status = catalog_exit_status(summary);
    return status == EXIT_SUCCESS && !printed ? EXIT_FAILURE : status;
}

// What the command line asks for, after the kernels are chosen where the
// request scans or names them.
int carry_out(const CommandLine& line)
{
    kernels::Variant scan_kernels = kernels::Variant::PORTABLE;
    const bool uses_kernels =
        line.request == Request::CONVERT || line.request == Request::CATALOG || line.request == Request::VERSION;
    if (uses_kernels && !choose_kernels(&scan_kernels)) return EXIT_FAILURE;
    return line.request == Request::CONVERT   ? convert_one(line, scan_kernels)
         : line.request == Request::CATALOG ? convert_catalog_sections(line, scan_kernels)
                                            : answer(line, scan_kernels);
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = read_command_line(argc, argv);
    const ConsoleState console = relay_console_text();
    buffer_standard_output();
    const int status = carry_out(line);
    restore_console(console);
    return status;
}
