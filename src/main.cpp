// What the command line asks for: the run of the one section it names, the
// catalog run (--all), or a text; and the exit status its end maps to.
#include "catalog/catalog_run.h"
#include "cli/command_line.h"
#include "cli/usage_text.h"
#include "output/matfile.h"
#include "platform/console_relay.h"
#include "platform/signals.h"
#include "scan/kernels/choice.h"
#include "section/interrupt.h"
#include "section/run_section.h"
#include "text/console.h"

#include <cerrno>
#include <cstdlib>

// A test build lowers the most columns a run may write, to reach that limit
// without a 43 GB input.
#ifndef STARSIFT_MAX_COLUMNS
#define STARSIFT_MAX_COLUMNS MAT_MAX_COLUMNS
#endif

namespace {

// How the program's work ended, for its exit status.
struct ProgramEnd {
    Request request;        // what the command line asked for
    bool refused;           // the command line, or the scan's kernels, refused before any work
    SectionReport section;  // for SECTION: the run's report
    CatalogSummary catalog; // for CATALOG: the run's summary
    bool printed;           // all that went to stdout reached it
};

// The one mapping to exit statuses: 128 + the signal's number after an
// interrupt; 0 for a text printed, a single run that made its output, and
// a catalog run whose every section ended well (converted with a line
// saved, or up to date), each with stdout written; 1 otherwise, the usage
// shown for want of arguments included.
int exit_status(const ProgramEnd& end)
{
    if (end.refused) return EXIT_FAILURE;
    switch (end.request) {
    case Request::SECTION: {
        if (end.section.outcome == SectionOutcome::INTERRUPTED) return interrupted_exit_status(end.section.signal);
        // A conversion that saved no line and so left an earlier output as
        // it was did not give the output asked for.
        const bool made = end.section.outcome == SectionOutcome::CONVERTED && !end.section.written_removed;
        return made && end.printed ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    case Request::CATALOG: {
        if (end.catalog.signal != 0) return interrupted_exit_status(end.catalog.signal);
        const bool all_well = end.catalog.started && end.catalog.ended_well == end.catalog.sections;
        return all_well && end.printed ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    case Request::HELP:
    case Request::VERSION: return end.printed ? EXIT_SUCCESS : EXIT_FAILURE;
    case Request::USAGE:
    case Request::REFUSED: break;
    }
    return EXIT_FAILURE;
}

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

// Whether the request scans or names the kernels, which are then chosen
// first. The options of --all are the catalog run's: their refusal comes
// after that choice too.
bool uses_kernels(const CommandLine& line)
{
    return line.request == Request::SECTION || line.request == Request::CATALOG || line.request == Request::VERSION
        || (line.request == Request::REFUSED && lies_after_all(line.refusal.fault));
}

SectionReport convert_one(const SectionArguments& arguments, kernels::Variant scan_kernels)
{
    catch_interrupts();
    const SectionJob job{.section_name = arguments.section_name,
                         .input_path = arguments.input_path,
                         .output_path = arguments.output_path,
                         .interrupted = &interrupt_signal,
                         .max_columns = STARSIFT_MAX_COLUMNS,
                         .bytes_read = nullptr,
                         .thread_permit = nullptr,
                         .kernels = scan_kernels,
                         .naming = OutputNaming::SOUND_END,
                         .lock_held = false};
    SectionReport report = run_section(job, Console{stdout, stderr});
    tell_usage_after(report.refusal, stderr);
    return report;
}

CatalogSummary convert_catalog_sections(const CatalogOptions& options, kernels::Variant scan_kernels)
{
    catch_interrupts();
    return run_catalog(options, Console{stdout, stderr}, &interrupt_signal, scan_kernels);
}

// What the command line asks for, after the kernels are chosen where the
// request scans or names them.
ProgramEnd carry_out(const CommandLine& line)
{
    ProgramEnd end{line.request, false, {}, {}, false};
    kernels::Variant scan_kernels = kernels::Variant::PORTABLE;
    if (uses_kernels(line) && !choose_kernels(&scan_kernels)) {
        end.refused = true;
        return end;
    }
    switch (line.request) {
    case Request::SECTION: end.section = convert_one(line.section, scan_kernels); break;
    case Request::CATALOG: end.catalog = convert_catalog_sections(line.catalog, scan_kernels); break;
    case Request::USAGE: print_usage(line.program_name); break;
    case Request::HELP: print_help(line.program_name); break;
    case Request::VERSION: print_version(kernels::variant_name(scan_kernels)); break;
    case Request::REFUSED:
        report_line_refusal(line.refusal, stderr);
        end.refused = true;
        return end;
    }
    end.printed = stdout_written();
    return end;
}

} // namespace

int main(int argc, char** argv)
{
    // A write past a file-size limit then fails, and is told and cleaned up
    // as a full disk's, rather than ending the process without a word.
    ignore_file_size_signal();
    const CommandLine line = read_command_line(argc, argv);
    const ConsoleState console = relay_console_text();
    buffer_standard_output();
    const int status = exit_status(carry_out(line));
    restore_console(console);
    return status;
}
