// The input of a run.
#include "run_input.h"

#include "fatal.h"
#include "input/input_stage.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Opens `path` for reading; where that fails on a folder (Windows refuses
// to open one at all), errno says so.
std::FILE* open_for_reading(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr && errno == EACCES) {
        struct stat status {};
        if (stat(path, &status) == 0 && S_ISDIR(status.st_mode)) errno = EISDIR;
    }
    return file;
}

std::FILE* open_or_fail(const char* path)
{
    std::FILE* file = open_for_reading(path);
    if (file == nullptr) {
        std::perror(path);
        fail();
    }
    return file;
}

// Standard input, read as it is: where the platform has a text mode, it is
// left for binary.
std::FILE* open_standard_input()
{
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    return stdin;
}

// The input of a run without src_file: the file named after the section,
// or else the download's own name, <section>.gz. When neither opens, the
// report is the one for the section's name, and a line for the other.
std::FILE* open_section_input(RunInput* input, const char* section_name)
{
    input->path = section_name;
    std::FILE* file = open_for_reading(section_name);
    if (file != nullptr) return file;
    const int section_error = errno;
    if (section_error == ENOENT) {
        std::snprintf(input->download_name, sizeof input->download_name, "%s%s", section_name, DOWNLOAD_SUFFIX);
        file = open_for_reading(input->download_name);
        if (file != nullptr) {
            input->path = input->download_name;
            return file;
        }
        const int download_error = errno;
        errno = section_error;
        std::perror(section_name);
        std::fprintf(stderr, " %s was looked for too: %s\n", input->download_name, std::strerror(download_error));
        fail();
    }
    errno = section_error;
    std::perror(section_name);
    fail();
}

// A folder opens for reading but yields no text.
// @return whether the input is a regular file.
bool refuse_folder(const RunInput& input)
{
    struct stat status {};
    if (fstat(fileno(input.in), &status) != 0) return false;
    if (S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        std::perror(input.name);
        fail();
    }
    return S_ISREG(status.st_mode);
}

// Another compressed format would give warnings full of binary bytes and
// an empty matrix: refused, with what it is.
void refuse_unread_compression(const RunInput& input)
{
    const char* format = unread_compression(input.prefix);
    if (format == nullptr) return;
    std::fprintf(stderr, "Error: Input is %s data, which starsift cannot read; decompress it first: %s\n", format,
                 input.name);
    fail();
}

} // namespace

void open_run_input(RunInput* input, const char* section_name, const char* src_file)
{
    input->from_stdin = src_file != nullptr && std::strcmp(src_file, STANDARD_STREAM_NAME) == 0;
    if (input->from_stdin) {
        input->path = STANDARD_STREAM_NAME;
        input->in = open_standard_input();
    } else if (src_file != nullptr) {
        input->path = src_file;
        input->in = open_or_fail(src_file);
    } else {
        input->in = open_section_input(input, section_name);
    }
    input->name = input->from_stdin ? "standard input" : input->path;
    input->regular_file = refuse_folder(*input);
    input->prefix = read_input_prefix(input->in);
    refuse_unread_compression(*input);
    input->inflater = nullptr;
    if (is_gzip(input->prefix)) {
        input->inflater = chosen_inflater();
        if (input->inflater == nullptr) {
            std::fprintf(stderr,
                         "Error: Input is gzip-compressed and this build cannot read it: %s\n"
                         " Rebuild with ISA-L or zlib installed, or decompress it first.\n",
                         input->name);
            fail();
        }
    }
}
