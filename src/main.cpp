// Command-line driver: what the command line asks for, opening both files,
// the MAT-file header and name, the conversion (of the text, or of what a
// gzip input holds), the final column count and the exit status.
#include "column_writer.h"
#include "command_line.h"
#include "convert.h"
#include "input/cores.h"
#include "input/input_stage.h"
#include "matfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <sys/stat.h>

// A test build lowers the most columns a run may write, to reach that limit
// without a 43 GB input.
#ifndef STARSIFT_MAX_COLUMNS
#define STARSIFT_MAX_COLUMNS MAT_MAX_COLUMNS
#endif

namespace {

constexpr std::size_t OUTPUT_NAME_SIZE = SECTION_NAME_MAX + sizeof DEFAULT_OUTPUT_SUFFIX - 1 + 1;
constexpr std::size_t DOWNLOAD_NAME_SIZE = SECTION_NAME_MAX + sizeof DOWNLOAD_SUFFIX - 1 + 1;

constexpr char HEADER_WRITE_ERROR[] = "Error writing destination file header.\n";
constexpr char NAME_WRITE_ERROR[] = "Error writing matrix name in destination file.\n";

// The columns go out in pieces of this size, each ending on a multiple of
// it in the file.
constexpr std::size_t COLUMN_PIECE_BYTES = std::size_t{1} << 20;

[[noreturn]] void fail() { std::exit(EXIT_FAILURE); }

// A fixed message, written unformatted.
[[noreturn]] void fail_with(const char* message)
{
    std::fputs(message, stderr);
    fail();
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

// The usage, help and version texts: printed, then checked.
int answer(const CommandLine& line)
{
    if (line.request == Request::VERSION) {
        print_version();
    } else {
        print_usage(line.program_name);
    }
    const bool written = stdout_written();
    return written && line.request != Request::USAGE ? EXIT_SUCCESS : EXIT_FAILURE;
}

std::FILE* open_or_fail(const char* path, const char* mode)
{
    std::FILE* file = std::fopen(path, mode);
    if (file == nullptr) {
        std::perror(path);
        fail();
    }
    return file;
}

// Opens the input of a run without src_file: the file named after the
// section, or else the download's own name, <section>.gz. When neither
// opens, the report is the one for the section's name.
std::FILE* open_section_input(const char* section_name, char (&download_name)[DOWNLOAD_NAME_SIZE],
                              const char** input_path)
{
    *input_path = section_name;
    std::FILE* file = std::fopen(section_name, "rb");
    if (file != nullptr) return file;
    const int section_error = errno;
    if (section_error == ENOENT) {
        std::snprintf(download_name, sizeof download_name, "%s%s", section_name, DOWNLOAD_SUFFIX);
        file = std::fopen(download_name, "rb");
        if (file != nullptr) {
            *input_path = download_name;
            return file;
        }
    }
    errno = section_error;
    std::perror(section_name);
    fail();
}

// A folder opens for reading but yields no text: refused before the output
// is touched. @return whether the input is a regular file.
bool refuse_folder(std::FILE* in, const char* input_path)
{
    struct stat status {};
    if (fstat(fileno(in), &status) != 0) return false;
    if (S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        std::perror(input_path);
        fail();
    }
    return S_ISREG(status.st_mode);
}

// Opening the output with "wb" empties it, so an output that is the input
// itself (under whatever name) would destroy the catalog before it is read.
void refuse_same_file(const char* input_path, const char* output_path)
{
    std::error_code error;
    if (std::filesystem::equivalent(input_path, output_path, error)) {
        std::fprintf(stderr, "Error: Input and output are the same file: %s\n", output_path);
        fail();
    }
}

// The header's column count is written last, over the start of the file:
// an output that cannot seek (a pipe, a terminal) is refused before
// anything is written to it.
void refuse_unseekable(std::FILE* out, const char* output_path)
{
    if (std::fseek(out, 0, SEEK_CUR) != 0) {
        std::perror(output_path);
        fail();
    }
}

// What reached the output file, checked once the conversion has returned.
struct OutputAccount {
    bool lost;            // some accepted bytes never reached the file
    int error;            // errno to report a loss with
    std::int32_t columns; // whole columns the header may claim
};

// The last columns are written once the conversion has returned; and the
// stream can accept a column and later drop it when a flush fails (a full
// disk), so the count is checked against what the file really holds.
OutputAccount account_output(ColumnWriter* columns, std::size_t name_bytes, std::int32_t counted)
{
    std::FILE* const out = columns->out;
    // A drop found only by the size has no errno of its own left to show.
    OutputAccount account{false, EIO, counted};
    errno = 0;
    if (!flush_columns(columns)) {
        account.lost = true;
        if (errno != 0) account.error = errno;
        const std::uint64_t taken = columns_accepted(*columns);
        if (taken < static_cast<std::uint64_t>(counted)) account.columns = static_cast<std::int32_t>(taken);
    } else if (std::fflush(out) != 0) {
        account.lost = true;
        account.error = errno;
    } else if (std::ferror(out)) {
        account.lost = true;
    }
    struct stat status {};
    if (fstat(fileno(out), &status) != 0 || !S_ISREG(status.st_mode)) {
        return account; // not a regular file: its size tells nothing
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    const std::uintmax_t data_start = MAT_HEADER_BYTES + name_bytes;
    const std::uintmax_t whole_columns = size > data_start ? (size - data_start) / MAT_COLUMN_BYTES : 0;
    if (whole_columns < static_cast<std::uintmax_t>(account.columns)) {
        account.lost = true;
        account.columns = static_cast<std::int32_t>(whole_columns);
    }
    return account;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = read_command_line(argc, argv);
    if (line.request != Request::CONVERT) return answer(line);
    const char* section_name = line.section_name;
    if (!section_name_acceptable(section_name)) fail();
    const std::size_t name_length = std::strlen(section_name);

    char default_output[OUTPUT_NAME_SIZE];
    const char* output_path = line.output_path;
    if (output_path == nullptr) {
        std::snprintf(default_output, sizeof default_output, "%s%s", section_name, DEFAULT_OUTPUT_SUFFIX);
        output_path = default_output;
    }
    char download_name[DOWNLOAD_NAME_SIZE];
    const char* input_path = line.input_path;
    std::FILE* in = input_path != nullptr ? open_or_fail(input_path, "rb")
                                          : open_section_input(section_name, download_name, &input_path);
    const bool regular_file = refuse_folder(in, input_path);
    const InputPrefix prefix = read_input_prefix(in);
    const bool compressed = is_gzip(prefix);
    const Inflater* inflater = compressed ? chosen_inflater() : nullptr;
    if (compressed && inflater == nullptr) {
        std::fprintf(stderr,
                     "Error: Input is gzip-compressed and this build cannot read it: %s\n"
                     " Rebuild with ISA-L or zlib installed, or decompress it first.\n",
                     input_path);
        fail();
    }
    refuse_same_file(input_path, output_path);
    std::FILE* out = open_or_fail(output_path, "wb");
    refuse_unseekable(out, output_path);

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
    const bool threaded = compressed || (regular_file && runs_on_several_cores());
    if (!start_input_stage(&input, in, prefix, inflater, threaded)) {
        std::perror(input_path);
        fail();
    }
    // A section's output is tens of megabytes: written in large pieces.
    const auto column_bytes = std::make_unique_for_overwrite<unsigned char[]>(COLUMN_PIECE_BYTES);
    ColumnWriter columns =
        make_column_writer(out, MAT_HEADER_BYTES + name_length + 1, column_bytes.get(), COLUMN_PIECE_BYTES);
    std::int32_t lines_saved = 0;
    const ConvStatus status = convert_input(&input.ring, &columns, &lines_saved,
                                            ConversionOptions{input_path, STARSIFT_MAX_COLUMNS});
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
    std::fclose(in);
    if (!patch_ncols(out, account.columns)) {
        fail_with(HEADER_WRITE_ERROR);
    }
    if (std::fclose(out) != 0) {
        std::perror(output_path);
        fail();
    }
    const bool printed = stdout_written();
    return stopped_early || !printed ? EXIT_FAILURE : EXIT_SUCCESS;
}
