// The output of a run.
#include "run_output.h"

#include "existing_output.h"
#include "output/matfile.h"
#include "platform/paths.h"
#include "platform/stream_file.h"
#include "platform/truncate.h"
#include "section/quote_slip.h"
#include "text/console.h"
#include "text/shown_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace {

bool same_file(const RunInput& input, const char* output_path)
{
    std::error_code error;
    return input.from_stdin ? is_file_of_stream(output_path, stdin)
                            : std::filesystem::equivalent(utf8_path(input.path), utf8_path(output_path), error);
}

// The run's own standard output or error stream, opened under another
// name (/dev/stdout, /dev/fd/2, a file the shell redirects to, the pipe
// behind /dev/stdout): its messages would be written over the header and
// the columns, or mixed with them on the pipe. A device many runs share
// (/dev/null) is no such loss.
bool is_standard_stream(const char* output_path)
{
    return (!stream_is_device(stdout) && is_file_of_stream(output_path, stdout))
        || (!stream_is_device(stderr) && is_file_of_stream(output_path, stderr));
}

} // namespace

namespace {

// Refuses what lies at `path`, one of the files the run writes, where it
// is no file starsift may replace. A device is written in place; a folder
// cannot be made a file.
Refusal refuse_found(const std::string& path, const char* section, std::FILE* err)
{
    const OutputFound found = look_at_output(path, section);
    if (found.kind == OutputKind::DEVICE || file_replaceable(found)) return Refusal::NONE;
    if (found.kind == OutputKind::UNREADABLE || found.kind == OutputKind::FOLDER) {
        report_errno(err, path.c_str(), found.kind == OutputKind::FOLDER ? EISDIR : found.error);
        return Refusal::OUTPUT_UNOPENED;
    }
    report_output_kept(err, found, path.c_str());
    return Refusal::OUTPUT_KEPT;
}

// Whether `path` ends in a separator, and so names a folder. A "\" at its
// end, typed as on Windows where it is no separator, is taken so only
// where the name without it is a folder: else it ends a file's name.
bool names_folder_by_its_end(const std::string& path)
{
    if (path.empty()) return false;
    if (separates_folders(path.back())) return true;
    return path.back() == '\\' && path_target(path.substr(0, path.size() - 1).c_str()) == PathTarget::FOLDER;
}

} // namespace

Refusal refuse_empty_output_name(const char* output_path, std::FILE* err)
{
    if (output_path[0] != '\0') return Refusal::NONE;
    report_errno(err, output_path, ENOENT);
    return Refusal::OUTPUT_UNOPENED;
}

Refusal refuse_output_name(const RunInput& input, const char* output_path, const OutputPlace& place, std::FILE* err)
{
    if (std::strcmp(output_path, STANDARD_STREAM_NAME) == 0) {
        std::fputs("Error: Standard output carries the summary; name a file for the output.\n", err);
        return Refusal::OUTPUT_REFUSED;
    }
    if (is_standard_stream(output_path)) {
        std::fprintf(err,
                     "Error: The output is this run's standard output or error stream, which carry its messages; "
                     "name another file for the output: %s\n",
                     shown_name(output_path).c_str());
        return Refusal::OUTPUT_REFUSED;
    }
    if (same_file(input, output_path)) {
        std::fprintf(err, "Error: Input and output are the same file: %s\n", shown_name(output_path).c_str());
        return Refusal::OUTPUT_REFUSED;
    }
    // A name that ends in a separator names a folder, which no file can be made as.
    if (names_folder_by_its_end(place.path)) {
        report_errno(err, output_path, EISDIR);
        return Refusal::OUTPUT_UNOPENED;
    }
    // A link another user put in a shared sticky folder: refused as the
    // system refuses an open through it.
    if (place.follow_error != 0) {
        report_errno(err, output_path, place.follow_error);
        return Refusal::OUTPUT_UNOPENED;
    }
    return Refusal::NONE;
}

Refusal refuse_output(const OutputPlace& place, const char* section, std::FILE* err)
{
    const Refusal refusal = refuse_found(place.path, section, err);
    if (refusal != Refusal::NONE || !place.beside) return refusal;
    return refuse_found(place.written, section, err);
}

Refusal refuse_output_at_naming(const OutputPlace& place, const char* section, std::FILE* err)
{
    return refuse_found(place.path, section, err);
}

OutputAccount account_output(ColumnWriter* columns, std::size_t name_bytes, std::int32_t counted)
{
    std::FILE* const out = columns->out;
    // A drop found only by the size has no errno of its own left to show.
    OutputAccount account{false, EIO, counted};
    // Cleared so that a nonzero value after the flush belongs to this flush; convert_into copies
    // the earlier error of a failed conversion before it calls here.
    columns->error = 0;
    if (!flush_columns(columns)) {
        account.lost = true;
        if (columns->error != 0) account.error = columns->error;
        const std::uint64_t taken = columns_accepted(*columns);
        // The count goes down to what the writer got accepted, and never up: with 10 counted and 8
        // taken it becomes 8, with 12 taken it stays 10.
        if (taken < static_cast<std::uint64_t>(counted)) account.columns = static_cast<std::int32_t>(taken);
    } else if (std::fflush(out) != 0) {
        account.lost = true;
        account.error = errno;
    } else if (std::ferror(out)) {
        // The flush succeeded but an earlier write on the stream had failed; its errno is gone, so
        // EIO stands.
        account.lost = true;
    }
    struct stat status {};
    static_assert(sizeof status.st_size >= 8, "sizes of outputs past 2 GiB");
    if (fstat(fileno(out), &status) != 0 || !S_ISREG(status.st_mode)) {
        return account; // not a regular file: its size tells nothing
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    const std::uintmax_t data_start = MAT_HEADER_BYTES + name_bytes;
    // Division drops a partial column: two and a half columns of data count as 2. The comparison
    // first keeps the unsigned subtraction from wrapping where the file ends within its header or
    // name.
    const std::uintmax_t whole_columns = size > data_start ? (size - data_start) / MAT_COLUMN_BYTES : 0;
    // The file's size can only lower the count. If 3 columns were counted and 2 are whole in the
    // file, the loss is noted and the header will claim 2, even where each flush reported success.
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
    return truncate_stream_file(out, size);
}
