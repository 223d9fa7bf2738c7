// The output of a run.
#include "run_output.h"

#include "console.h"
#include "existing_output.h"
#include "open_file.h"
#include "output/matfile.h"
#include "quote_slip.h"
#include "shown_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Standard input and a named file are the same where both are one file:
// the same volume and file index on Windows, device and serial elsewhere.
bool is_standard_input(const char* path)
{
#if defined(_WIN32)
    std::FILE* named = std::fopen(path, "rb");
    if (named == nullptr) return false; // not there yet: nothing to lose
    const auto file_id = [](std::FILE* file, FILE_ID_INFO* id) {
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
        return GetFileInformationByHandleEx(handle, FileIdInfo, id, sizeof *id) != 0;
    };
    FILE_ID_INFO input {};
    FILE_ID_INFO output {};
    const bool known = file_id(stdin, &input) && file_id(named, &output);
    // Wine leaves the volume of a standard handle 0: then the file index alone.
    const bool same_volume = input.VolumeSerialNumber == output.VolumeSerialNumber
                          || input.VolumeSerialNumber == 0 || output.VolumeSerialNumber == 0;
    const bool same =
        known && same_volume && std::memcmp(&input.FileId, &output.FileId, sizeof input.FileId) == 0;
    std::fclose(named);
    return same;
#else
    struct stat input {};
    struct stat output {};
    return fstat(fileno(stdin), &input) == 0 && stat(path, &output) == 0 && input.st_dev == output.st_dev
        && input.st_ino == output.st_ino;
#endif
}

bool same_file(const RunInput& input, const char* output_path)
{
    std::error_code error;
    return input.from_stdin ? is_standard_input(output_path)
                            : std::filesystem::equivalent(input.path, output_path, error);
}

} // namespace

Refusal refuse_output(const RunInput& input, const char* output_path, std::FILE* err, bool tells_usage)
{
    if (std::strcmp(output_path, STANDARD_STREAM_NAME) == 0) {
        std::fputs("Error: Standard output carries the summary; name a file for the output.\n", err);
        return Refusal::OUTPUT_REFUSED;
    }
    if (same_file(input, output_path)) {
        std::fprintf(err, "Error: Input and output are the same file: %s\n", shown_name(output_path).c_str());
        return Refusal::OUTPUT_REFUSED;
    }
    const ExistingOutput found = existing_output(output_path);
    switch (found) {
    case ExistingOutput::NOTHING:
    case ExistingOutput::EMPTY:
    case ExistingOutput::LEVEL4:
    case ExistingOutput::FOLDER: // the open tells
    case ExistingOutput::DEVICE:
        return Refusal::NONE;
    case ExistingOutput::UNREADABLE:
        report_errno(err, output_path, errno);
        return Refusal::OUTPUT_UNOPENED;
    case ExistingOutput::LATER_LEVEL:
    case ExistingOutput::OTHER_FILE:
        break;
    }
    report_output_kept(err, found, output_path);
    std::fprintf(err, " Delete it first to replace it%s.\n",
                 tells_usage ? "; the usage is starsift <section_name> [src_file] [dest_file]" : "");
    return Refusal::OUTPUT_REFUSED;
}

std::FILE* open_run_output(const char* output_path, std::FILE* err)
{
    std::FILE* out = open_file(output_path, "wb");
    if (out == nullptr) {
        const int error = errno;
        report_errno(err, output_path, error);
        hint_at_quote_slip(output_path, err);
        errno = error;
        return nullptr;
    }
    if (std::fseek(out, 0, SEEK_CUR) != 0) {
        std::fprintf(err, "Error: The output must be a file that can seek, not a pipe or a terminal: %s\n",
                     shown_name(output_path).c_str());
        std::fclose(out);
        errno = ESPIPE;
        return nullptr;
    }
    std::setvbuf(out, nullptr, _IONBF, 0);
    return out;
}

OutputAccount account_output(ColumnWriter* columns, std::size_t name_bytes, std::int32_t counted)
{
    std::FILE* const out = columns->out;
    // A drop found only by the size has no errno of its own left to show.
    OutputAccount account{false, EIO, counted};
    columns->error = 0;
    if (!flush_columns(columns)) {
        account.lost = true;
        if (columns->error != 0) account.error = columns->error;
        const std::uint64_t taken = columns_accepted(*columns);
        if (taken < static_cast<std::uint64_t>(counted)) account.columns = static_cast<std::int32_t>(taken);
    } else if (std::fflush(out) != 0) {
        account.lost = true;
        account.error = errno;
    } else if (std::ferror(out)) {
        account.lost = true;
    }
    struct stat status {};
    static_assert(sizeof status.st_size >= 8, "sizes of outputs past 2 GiB");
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

bool cut_to_whole_columns(std::FILE* out, std::size_t name_bytes, std::int32_t columns)
{
    struct stat status {};
    if (fstat(fileno(out), &status) != 0 || !S_ISREG(status.st_mode)) return true;
    const std::int64_t size =
        static_cast<std::int64_t>(MAT_HEADER_BYTES + name_bytes) + std::int64_t{MAT_COLUMN_BYTES} * columns;
    if (status.st_size <= size) return true;
#if defined(_WIN32)
    return _chsize_s(_fileno(out), size) == 0;
#else
    return ftruncate(fileno(out), static_cast<off_t>(size)) == 0;
#endif
}
