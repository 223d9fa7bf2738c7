// A section's .log in a catalog run.
#include "section_log.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "scan/warning_stream.h"
#include "section_record.h"
#include "text/shown_text.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The length of the file at `path` up to and with its last newline; 0
// where it holds none or cannot be read.
std::uintmax_t whole_lines_length(const std::string& path)
{
    std::FILE* file = open_utf8_file(path.c_str(), "rb");
    if (file == nullptr) return 0;
    // Read backwards in blocks: a log of warnings can be large.
    constexpr long BLOCK = 4096;
    char bytes[BLOCK];
    std::uintmax_t length = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long end = std::ftell(file);
        while (end > 0 && length == 0) {
            const long start = end > BLOCK ? end - BLOCK : 0;
            if (std::fseek(file, start, SEEK_SET) != 0) break;
            const auto size = static_cast<std::size_t>(end - start);
            if (std::fread(bytes, 1, size, file) != size) break;
            for (std::size_t i = size; i > 0 && length == 0; --i) {
                if (bytes[i - 1] == '\n') length = static_cast<std::uintmax_t>(start) + i;
            }
            end = start;
        }
    }
    std::fclose(file);
    return length;
}

// Cuts the log at `partial`, which could not be written whole, back to
// `length` where it is longer, then to its last whole line; and to nothing
// where it does not open with the record's first line of `section` then.
void cut_to_record_lines(const std::string& partial, const std::string& section, std::uintmax_t length)
{
    const fs::path path = utf8_path(partial);
    std::error_code unknown;
    const std::uintmax_t size = fs::file_size(path, unknown);
    std::error_code ignored;
    if (!unknown && size > length) fs::resize_file(path, length, ignored);
    fs::resize_file(path, whole_lines_length(partial), ignored);
    if (!opens_with_record_line(partial, section)) fs::resize_file(path, 0, ignored);
}

// Removes a <section>.log.partial that an earlier run left, where it is
// starsift's (the caller holds the section's lock, so no run writes it).
void remove_stale_log(const std::string& partial, const std::string& section)
{
    if (read_section_record(partial, section).found == LogFound::STARSIFT) remove_file(partial);
}

} // namespace

SectionLog open_section_log(const std::string& path, const std::string& section)
{
    SectionLog log{nullptr,
                   nullptr,
                   WarningPace::EACH_AT_ONCE,
                   section,
                   path,
                   path + ".partial",
                   CatalogOutcome::LOG_NOT_WRITTEN,
                   0,
                   {},
                   SIZE_NOT_NOTED,
                   0};
    for (const std::string* name : {&log.path, &log.partial}) {
        std::error_code error;
        if (fs::is_directory(utf8_path(*name), error)) {
            log.error = EISDIR;
            log.failed = *name;
            return log;
        }
    }
    log.failed = log.partial;
    remove_stale_log(log.partial, section);
    log.file = create_new_file(log.partial, true);
    if (log.file == nullptr) {
        log.error = errno;
        // Where the folder refused the new file, no log can be had there.
        const bool folder = log.error == EACCES || log.error == EPERM || log.error == EROFS || log.error == ENOENT;
        if (folder) log.failure = CatalogOutcome::OUTPUT_FOLDER;
        return log;
    }
    // The buffer is the stream's before anything is written to it.
    log.pace = take_warnings_in_blocks(log.file, &log.buffer);
    write_record_first_line(log.file, section);
    return log;
}

Console log_console(SectionLog* log) { return Console{log->file, log->file, log->pace, &log->write_error}; }

int flush_section_log(SectionLog* log)
{
    // The run writes most of its lines straight onto the stream, with no
    // look at its error flag: they wait in its buffer (the warnings'
    // blocks, which do look, go out before it fills) and would land now.
    const bool failed_before = std::ferror(log->file) != 0;
    if (failed_before && log->failed_at == SIZE_NOT_NOTED) {
        std::error_code unknown;
        log->failed_at = fs::file_size(utf8_path(log->partial), unknown);
        if (unknown) log->failed_at = SIZE_NOT_NOTED;
    }
    errno = 0;
    const bool flushed = std::fflush(log->file) == 0 && !std::ferror(log->file);
    if (flushed) return 0;
    if (failed_before && log->write_error != 0) return log->write_error;
    return errno != 0 ? errno : EIO; // an earlier write failed and left no errno
}

int close_section_log(SectionLog* log)
{
    int error = flush_section_log(log);
    errno = 0;
    if (std::fclose(log->file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    log->file = nullptr;
    log->buffer.reset();
    if (error != 0) cut_to_record_lines(log->partial, log->section, log->failed_at);
    return error;
}

int name_section_log(const SectionLog& log) { return replace_file(log.partial, log.path); }

void report_log_kept(std::FILE* err, const char* path)
{
    std::fprintf(err, "Error: The log exists and is not one starsift wrote, so it is left as it is: %s\n",
                 shown_name(path).c_str());
}
