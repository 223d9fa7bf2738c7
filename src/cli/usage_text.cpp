// The usage, the help and the version.
#include "usage_text.h"

#include "platform/program_text.h"

#ifndef STARSIFT_VERSION
#error "the build gives the project's version as STARSIFT_VERSION"
#endif

namespace {

// The arguments of each run, after the program's name.
constexpr char SINGLE_RUN_ARGUMENTS[] = "<section_name> [src_file] [dest_file]";
// Both print_help and tell_catalog_usage print this text, so the help and the line after a refused
// option can't disagree. It is passed as a "%s" value and never as the format itself.
constexpr char CATALOG_RUN_ARGUMENTS[] = "--all [--jobs N] [--into DIR] [--force] [--] [path ...]";

} // namespace

// The name goes in through "%s", so a percent sign in it prints as typed. print_help calls this
// first, so a change here shows in the help as well.
void print_usage(const std::string& program_name)
{
    std::printf("STARSIFT: extracts some fields from the 2MASS star catalog, saving \n"
                "            results as a .mat file.\n"
                "Usage: %s %s\n",
                program_name.c_str(), SINGLE_RUN_ARGUMENTS);
    // puts adds the last newline itself, which is why this text and the next end without one,
    // while the printf above carries its own.
    std::puts(" <section_name> = catalog section name: e.g.: psc_aaa, psc_aab, etc.\n"
              " [src_file]  = optional argument with the name of the input file.\n"
              "               If not given, considered to be equal to <section_name>\n"
              "               (eg.: psc_aaa, with no extension).");
    std::puts(" [dest_file] = optional argument with the name of the output file.\n"
              "               If not given, considered to be <section_name>.mat\n"
              "               (eg.: psc_aaa.mat).");
}

// The single run comes first, then the catalog run, all on stdout. The caller's name appears in
// both "Usage:" lines.
void print_help(const std::string& program_name)
{
    // The usage ends with a newline, so the "\n" that opens the next text leaves one blank line
    // between them.
    print_usage(program_name);
    std::printf("\n"
                "The output holds one matrix named after the section, one column per\n"
                "catalog line kept, five rows: right ascension and declination (degrees,\n"
                "J2000), then the J, H and Ks magnitudes. A line without those five numbers\n"
                "is skipped with a warning on the error stream.\n"
                "src_file may be gzip-compressed, as the catalog is distributed; without\n"
                "src_file, <section_name> is read, or else <section_name>.gz. A src_file\n"
                "of - reads the standard input.\n"
                "Exit status: 0 when the whole input was converted (skipped lines\n"
                "included), 1 on any error or early stop, %s.\n\n",
                INTERRUPTED_STATUSES);
    std::printf("Usage: %s %s\n", program_name.c_str(), CATALOG_RUN_ARGUMENTS);
    // This is a printf format: a percent sign added to the prose must be doubled, and the one "%s"
    // takes README_PLACE. The range 1 to 4096 is also written out in the CATALOG_BAD_JOBS message
    // of report_line_refusal, so the two change together.
    std::printf("converts every section among the paths: files, and folders of psc_aaa,\n"
                "psc_aaa.gz, ... files (none given: the current folder). N sections at\n"
                "once (default: one a processor), each into DIR/<section>.mat (default\n"
                "DIR: the current folder), its messages into DIR/<section>.log. The .mat\n"
                "is written as <section>.mat.partial and takes its name once converted.\n"
                "A section whose .mat and .log tell of a whole conversion since its\n"
                "input arrived (its last change, or its copy to where it lies) is up to\n"
                "date and skipped, unless --force. -- ends the options.\n"
                "Options of --all: --jobs N (or --jobs=N), 1 to 4096 sections at once;\n"
                "--into DIR, the folder of the outputs, made where missing; --force,\n"
                "convert the sections that are up to date too.\n"
                "At the end a table gives each section's lines and its outcome:\n"
                "converted, up to date, refused (and why), damaged, read failed, line\n"
                "too long, write failed, interrupted, not started, no line saved, header\n"
                "not written, log not written, rename failed or output folder, with the\n"
                "system's reason where there is one. \"Fetch again and rerun:\" lists the\n"
                "sections whose download is at fault (damaged, not a catalog section,\n"
                "another format, no line saved); \"Rerun when the cause is mended:\" the\n"
                "others, each with its reason (a full disk, a folder not writable, an\n"
                "interrupt).\n"
                "Exit status: 0 when every section converted (a line saved) or was up\n"
                "to date, 1 otherwise, as above when interrupted.\n"
                "-h or --help (also /?, /h, /help, -?, and after --all) prints this help;\n"
                "--version the version and the scan kernels.\n"
                "More: %s.\n",
                README_PLACE);
}

// No program name is passed in, so both lines say "starsift" however the program was started. The
// leading space sets them under the error they continue.
void tell_usage_after(Refusal refusal, std::FILE* err)
{
    if (refusal == Refusal::MAT_FILE_INPUT) {
        std::fprintf(err, " The usage is starsift %s.\n", SINGLE_RUN_ARGUMENTS);
    } else if (refusal == Refusal::OUTPUT_KEPT) {
        // "it" has its meaning only from the reason written before, so this line can't stand
        // first.
        std::fprintf(err, " Delete it first to replace it; the usage is starsift %s.\n", SINGLE_RUN_ARGUMENTS);
        std::fflush(err); // with the reason before it, where the stream is buffered
    }
}

// report_line_refusal calls this for a one-dash or unknown option after --all, but not for a bad
// --jobs value, whose message already gives the range.
void tell_catalog_usage(std::FILE* err) { std::fprintf(err, " The usage is starsift %s.\n", CATALOG_RUN_ARGUMENTS); }

// fputs adds no newline, unlike puts, so the text carries its own.
void tell_where_help_is(std::FILE* err) { std::fputs(" See starsift --help.\n", err); }

// `kernels` must be a terminated string, not null, since "%s" reads it. STARSIFT_VERSION has to
// expand to a string too: a bare number would not fit its "%s".
void print_version(const char* kernels)
{
    std::printf("%s %s\nscan kernels: %s\n", PROGRAM_NAME, STARSIFT_VERSION, kernels);
}
