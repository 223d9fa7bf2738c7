// Command-line driver: arguments and default names, opening both files,
// the MAT-file header and name, the conversion, the final column count and
// the exit status.
#include "convert.h"
#include "gzip_input.h"
#include "matfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace {

constexpr char DEFAULT_OUTPUT_SUFFIX[] = ".mat";
constexpr std::size_t OUTPUT_NAME_SIZE = SECTION_NAME_MAX + sizeof DEFAULT_OUTPUT_SUFFIX - 1 + 1;
// The catalog's sections are distributed as <section>.gz.
constexpr char DOWNLOAD_SUFFIX[] = ".gz";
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

[[noreturn]] void print_usage_and_fail(const char* program_name)
{
    std::printf("STARSIFT: extracts some fields from the 2MASS star catalog, saving \n"
                "            results as a .mat file.\n"
                "Usage: %s <section_name> [src_file] [dest_file]\n",
                program_name);
    std::puts(" <section_name> = catalog section name: e.g.: psc_aaa, psc_aab, etc.\n"
              " [src_file]  = optional argument with the name of the input file.\n"
              "               If not given, considered to be equal to <section_name>\n"
              "               (eg.: psc_aaa, with no extension).");
    std::puts(" [dest_file] = optional argument with the name of the output file.\n"
              "               If not given, considered to be <section_name>.mat\n"
              "               (eg.: psc_aaa.mat).");
    fail();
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
    std::FILE* file = std::fopen(section_name, "rb");
    if (file != nullptr || errno != ENOENT) {
        if (file == nullptr) {
            std::perror(section_name);
            fail();
        }
        return file;
    }
    const int section_error = errno;
    std::snprintf(download_name, sizeof download_name, "%s%s", section_name, DOWNLOAD_SUFFIX);
    file = std::fopen(download_name, "rb");
    if (file == nullptr) {
        errno = section_error;
        std::perror(section_name);
        fail();
    }
    *input_path = download_name;
    return file;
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
    if (argc < 2) {
        print_usage_and_fail(argv[0]);
    }
    const char* section_name = argv[1];
    const std::size_t name_length = std::strlen(section_name);
    if (name_length > SECTION_NAME_MAX) {
        std::fprintf(stderr, "Error: Provided %s is too long.\n Cannot handle %s larger than %d bytes.\n",
                     "section_name", "section_name", static_cast<int>(SECTION_NAME_MAX));
        fail();
    }

    char default_output[OUTPUT_NAME_SIZE];
    const char* input_path = argc >= 3 ? argv[2] : section_name;
    const char* output_path = default_output;
    if (argc >= 4) {
        output_path = argv[3];
    } else {
        std::memcpy(default_output, section_name, name_length);
        std::memcpy(default_output + name_length, DEFAULT_OUTPUT_SUFFIX, sizeof DEFAULT_OUTPUT_SUFFIX);
    }

    char download_name[DOWNLOAD_NAME_SIZE];
    std::FILE* in = argc >= 3 ? open_or_fail(input_path, "rb") : open_section_input(section_name, download_name, &input_path);
    const bool compressed = starts_with_gzip_magic(in);
    if (compressed && !gzip_input_supported()) {
        std::fprintf(stderr, "Error: Input is gzip-compressed and this build cannot read it: %s\n", input_path);
        fail();
    }
    refuse_same_file(input_path, output_path);
    std::FILE* out = open_or_fail(output_path, "wb");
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
    ReadFailureNote note{nullptr, nullptr};
    if (compressed) {
        GzipInput* inflation = open_gzip_input(in, input_path);
        if (inflation == nullptr) {
            std::perror(input_path);
            fail();
        }
        text = gzip_text_stream(inflation);
        note = gzip_damage_note(inflation);
    }
    std::int32_t lines_saved = 0;
    const ConvStatus status = convert_catalog_noting(text, out, &lines_saved, note);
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
    return stopped_early ? EXIT_FAILURE : EXIT_SUCCESS;
}
