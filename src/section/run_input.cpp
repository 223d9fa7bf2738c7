// The input of a run.
#include "run_input.h"

#include "input/input_stage.h"
#include "open_file.h"
#include "output/matfile.h"
#include "platform/stream_file.h"
#include "section/quote_slip.h"
#include "text/console.h"
#include "text/shown_text.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// Opens `path` for reading. The open of a FIFO waits for its writer, and a
// signal breaks that wait: an interrupt ends it (nullptr, errno EINTR),
// any other signal has it waited on.
std::FILE* open_for_reading(const char* path, const volatile std::sig_atomic_t* interrupted)
{
    for (;;) {
        std::FILE* file = open_file(path, "rb");
        if (file != nullptr || errno != EINTR || *interrupted != 0) return file;
    }
}

// An open that an interrupt broke is the interrupt's to tell, not the input's.
bool broken_by_interrupt(int error) { return error == EINTR; }

// Standard input, read as it is: where the platform has a text mode, it is
// left for binary.
std::FILE* open_standard_input()
{
    read_stream_as_binary(stdin);
    return stdin;
}

// Whether the open stream `file` is a folder's, which a POSIX system opens.
bool is_open_folder(std::FILE* file)
{
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

// Opens `path` for reading as one of the names a section's input may have:
// a folder there is no file of that name, refused as Windows refuses it
// (nullptr, errno EISDIR), so that the other name is looked for.
std::FILE* open_section_file(const char* path, const volatile std::sig_atomic_t* interrupted)
{
    std::FILE* file = open_for_reading(path, interrupted);
    if (file == nullptr || !is_open_folder(file)) return file;
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
}

// Whether an open failed as it does where no file has the name.
bool no_file_there(int error) { return error == ENOENT || error == EISDIR; }

// The input of a run without src_file: the file named after the section,
// or else the download's own name, <section>.gz, where no file has the
// section's name (nothing or a folder is there). When neither opens, the
// report is the one for the section's name, and a line for the other;
// errno is then the section's name's.
std::FILE* open_section_input(RunInput* input, const char* section_name, const volatile std::sig_atomic_t* interrupted,
                              std::FILE* err)
{
    input->path = section_name;
    std::FILE* file = open_section_file(section_name, interrupted);
    if (file != nullptr) return file;
    const int section_error = errno;
    if (broken_by_interrupt(section_error)) return nullptr;
    if (no_file_there(section_error)) {
        std::snprintf(input->download_name, sizeof input->download_name, "%s%s", section_name, DOWNLOAD_SUFFIX);
        file = open_section_file(input->download_name, interrupted);
        if (file != nullptr) {
            input->path = input->download_name;
            return file;
        }
        if (broken_by_interrupt(errno)) return nullptr;
    }
    const int download_error = errno;
    report_errno(err, section_name, section_error);
    if (no_file_there(section_error)) {
        std::fprintf(err, " %s was looked for too: %s\n", input->download_name, std::strerror(download_error));
    }
    errno = section_error;
    return nullptr;
}

// A folder opens for reading but yields no text.
// @return false after the report on a folder.
bool refuse_folder(RunInput* input, std::FILE* err)
{
    struct stat status {};
    input->regular_file = false;
    if (fstat(fileno(input->in), &status) != 0) return true;
    if (S_ISDIR(status.st_mode)) {
        input->error = EISDIR;
        report_errno(err, input->name, EISDIR);
        return false;
    }
    input->regular_file = S_ISREG(status.st_mode);
    return true;
}

// Another compressed format would give warnings full of binary bytes and
// an empty matrix: refused, with what it is. So is gzip where this build
// inflates nothing.
Refusal refuse_unread_format(RunInput* input, std::FILE* err)
{
    const char* format = unread_compression(input->prefix);
    if (format != nullptr) {
        std::fprintf(err, "Error: Input is %s data, which starsift cannot read; decompress it first: %s\n", format,
                     shown_name(input->name).c_str());
        return Refusal::OTHER_FORMAT;
    }
    input->inflater = nullptr;
    if (!is_gzip(input->prefix)) return Refusal::NONE;
    input->inflater = chosen_inflater();
    if (input->inflater != nullptr) return Refusal::NONE;
    std::fprintf(err,
                 "Error: Input is gzip-compressed and this build cannot read it: %s\n"
                 " Rebuild with ISA-L or zlib installed, or decompress it first.\n",
                 shown_name(input->name).c_str());
    return Refusal::OTHER_FORMAT;
}

} // namespace

Refusal open_run_input(RunInput* input, const char* section_name, const char* src_file,
                       const volatile std::sig_atomic_t* interrupted, std::FILE* err)
{
    input->from_stdin = src_file != nullptr && std::strcmp(src_file, STANDARD_STREAM_NAME) == 0;
    if (input->from_stdin) {
        input->path = STANDARD_STREAM_NAME;
        input->in = open_standard_input();
    } else if (src_file != nullptr) {
        input->path = src_file;
        input->in = open_for_reading(src_file, interrupted);
        if (input->in == nullptr) {
            input->error = errno;
            if (!broken_by_interrupt(input->error)) {
                report_errno(err, src_file, input->error);
                hint_at_quote_slip(src_file, err);
            }
        }
    } else {
        input->in = open_section_input(input, section_name, interrupted, err);
        if (input->in == nullptr) input->error = errno;
    }
    if (input->in == nullptr) return Refusal::INPUT_UNOPENED;
    input->name = input->from_stdin ? "standard input" : input->path;
    Refusal refusal = refuse_folder(input, err) ? Refusal::NONE : Refusal::INPUT_UNOPENED;
    if (refusal == Refusal::NONE) {
        input->prefix = read_input_prefix(input->in, interrupted);
        refusal = refuse_unread_format(input, err);
    }
    if (refusal != Refusal::NONE) close_run_input(input);
    return refusal;
}

Refusal refuse_other_text(const RunInput& input, const LineReader& reader, std::FILE* err)
{
    const char* text = unread_text(reader);
    const std::size_t size = unread_bytes(reader);
    if (begins_as_mat_file(reinterpret_cast<const unsigned char*>(text), size)) {
        std::fprintf(err, "Error: Input is a MAT-file, not a catalog section: %s\n", shown_name(input.name).c_str());
        return Refusal::MAT_FILE_INPUT;
    }
    if (is_utf16_text(text, size)) {
        std::fprintf(err,
                     "Error: Input is UTF-16 text, not a catalog section: %s\n"
                     " Save it as plain (ASCII or UTF-8) text.\n",
                     shown_name(input.name).c_str());
    } else if (is_markup_page(text, size)) {
        std::fprintf(err,
                     "Error: Input is an HTML page, not a catalog section: %s\n"
                     " A failed download saves the server's page under the file's name;"
                     " download the section again.\n",
                     shown_name(input.name).c_str());
    } else {
        return Refusal::NONE;
    }
    return Refusal::NOT_CATALOG;
}

void close_run_input(RunInput* input)
{
    if (input->in != nullptr && !input->from_stdin) std::fclose(input->in);
    input->in = nullptr;
}
