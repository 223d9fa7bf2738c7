// Command-line driver: what the command line asks for, opening both files,
// the MAT-file header and name, the conversion (of the text, or of what a
// gzip input holds), the final column count and the exit status.
#include "command_line.h"
#include "convert.h"
#include "gzip_input.h"
#include "matfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

constexpr std::size_t OUTPUT_BUFFER_SIZE = std::size_t{1} << 20;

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
// is touched.
void refuse_folder(std::FILE* in, const char* input_path)
{
    struct stat status {};
    if (fstat(fileno(in), &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        std::perror(input_path);
        fail();
    }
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

// The stream can accept a column and later drop it when a flush fails (a
// full disk), so the count is checked against what the file really holds.
OutputAccount account_output(std::FILE* out, std::size_t name_bytes, std::int32_t counted)
{
    // A drop found only by the size has no errno of its own left to show.
    OutputAccount account{false, EIO, counted};
    if (std::fflush(out) != 0) {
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
    if (whole_columns < static_cast<std::uintmax_t>(counted)) {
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
    refuse_folder(in, input_path);
    const bool compressed = starts_with_gzip_magic(in);
    if (compressed && !gzip_input_supported()) {
        std::fprintf(stderr, "Error: Input is gzip-compressed and this build cannot read it: %s\n", input_path);
        fail();
    }
    refuse_same_file(input_path, output_path);
    std::FILE* out = open_or_fail(output_path, "wb");
    refuse_unseekable(out, output_path);
    // A section's output is tens of megabytes: write it in large pieces.
    // The C library sizes a buffer it allocates itself by the file system's
    // block, whatever size is asked for, so the buffer is given. It is
    // static because exit's final flush, on the fatal paths, still uses it.
    static char output_buffer[OUTPUT_BUFFER_SIZE];
    std::setvbuf(out, output_buffer, _IOFBF, OUTPUT_BUFFER_SIZE);

    if (!write_mat_header(out, section_name)) {
        fail_with(HEADER_WRITE_ERROR);
    }
    if (!write_mat_name(out, section_name)) {
        fail_with(NAME_WRITE_ERROR);
    }

    std::FILE* text = in;
    ConversionOptions options{{nullptr, nullptr}, STARSIFT_MAX_COLUMNS};
    if (compressed) {
        GzipInput* inflation = open_gzip_input(in, input_path);
        if (inflation == nullptr) {
            std::perror(input_path);
            fail();
        }
        text = gzip_text_stream(inflation);
        options.read_failure_note = gzip_damage_note(inflation);
    }
    std::int32_t lines_saved = 0;
    const ConvStatus status = convert_catalog_with(text, out, &lines_saved, options);
    bool stopped_early = status != CONV_OK;

    const OutputAccount account = account_output(out, name_length + 1, lines_saved);
    if (account.lost && !stopped_early) {
        errno = account.error;
        std::perror(COLUMN_WRITE_ERROR_PREFIX);
        stopped_early = true;
    }
    if (stopped_early) {
        std::puts("There were some errors!");
    }

    if (text != in) std::fclose(text); // stops the inflation first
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
