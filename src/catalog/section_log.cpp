// A section's .log in a catalog run.
#include "section_log.h"

#include "shown_text.h"
#include "utf8_path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The length of the file at `path` up to and with its last newline; 0
// where it holds none or cannot be read.
std::uintmax_t whole_lines_length(const fs::path& path)
{
    std::FILE* file = std::fopen(utf8_text(path).c_str(), "rb");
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


// The end of a log is enough to tell it: its last lines. A log holds a
// line for each bad line of its section, so it is not read whole.
constexpr long TAIL_BYTES = 4096;

// The last lines of `text`, its last first, without their line ends (a
// carriage return too: Windows writes the logs in text mode). A last line
// without its newline is kept as it is.
std::vector<std::string> last_lines(const std::string& text, std::size_t count)
{
    std::vector<std::string> lines;
    std::size_t end = text.size();
    if (end > 0 && text[end - 1] == '\n') --end;
    while (lines.size() < count) {
        const std::size_t newline = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
        const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (newline == std::string::npos) break;
        end = newline;
    }
    return lines;
}

// Reads "<number><words>" exactly, such as "2971 lines saved.".
bool read_count(const std::string& line, const char* words, std::int64_t* count)
{
    if (line.empty() || line[0] < '0' || line[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(line.c_str(), &end, 10);
    if (errno != 0 || std::strcmp(end, words) != 0) return false;
    *count = value;
    return true;
}

bool begins_with(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

bool is_closing_line(const std::string& line, const std::string& section) { return begins_with(line, section + ": "); }

bool ends_as_starsift_log(const std::vector<std::string>& last, const std::string& section)
{
    std::int64_t saved = 0;
    return is_closing_line(last[0], section) || read_count(last[0], " lines saved.", &saved)
        || last[0] == "There were some errors!";
}

// The summary's three lines before the closing line "<section>: converted, ...".
bool read_clean_record(const std::vector<std::string>& last, const std::string& section, ConversionTally* tally)
{
    std::int64_t saved = 0;
    const bool clean = last.size() == 4 && begins_with(last[0], section + ": converted,")
                    && read_count(last[1], " lines saved.", &saved)
                    && read_count(last[2], " bad lines ignored.", &tally->bad_lines)
                    && read_count(last[3], " lines processed.", &tally->lines_read) && saved >= 0
                    && saved <= MAT_MAX_COLUMNS;
    tally->lines_saved = clean ? static_cast<std::int32_t>(saved) : 0;
    return clean;
}

} // namespace

SectionLog open_section_log(const fs::path& path)
{
    std::error_code error;
    if (fs::is_directory(path, error)) return SectionLog{nullptr, CatalogOutcome::LOG_NOT_WRITTEN, EISDIR};
    std::FILE* file = std::fopen(utf8_text(path).c_str(), "w");
    if (file != nullptr) return SectionLog{file, CatalogOutcome::LOG_NOT_WRITTEN, 0};
    const int open_error = errno;
    // Where no log was there, it was the folder that refused the file.
    const bool existed = fs::exists(path, error) || fs::is_symlink(path, error);
    return SectionLog{nullptr, existed ? CatalogOutcome::LOG_NOT_WRITTEN : CatalogOutcome::OUTPUT_FOLDER, open_error};
}

int flush_section_log(std::FILE* log)
{
    errno = 0;
    if (std::fflush(log) == 0 && !std::ferror(log)) return 0;
    return errno != 0 ? errno : EIO; // an earlier write failed and left no errno
}

int close_section_log(std::FILE* log, const fs::path& path)
{
    int error = flush_section_log(log);
    errno = 0;
    if (std::fclose(log) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    if (error != 0) {
        std::error_code ignored;
        fs::resize_file(path, whole_lines_length(path), ignored);
    }
    return error;
}

LogRecord read_log_record(const std::string& path, const std::string& section)
{
    LogRecord record{LogFound::NOTHING, false, {}};
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return record;
    record.found = LogFound::NOT_A_FILE;
    if (!S_ISREG(status.st_mode)) return record;
    record.found = LogFound::STARSIFT;
    if (status.st_size == 0) return record;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    record.found = LogFound::UNREADABLE;
    if (file == nullptr) return record;
    std::string tail(static_cast<std::size_t>(TAIL_BYTES), '\0');
    const bool placed = status.st_size <= TAIL_BYTES || std::fseek(file, -TAIL_BYTES, SEEK_END) == 0;
    tail.resize(placed ? std::fread(tail.data(), 1, tail.size(), file) : 0);
    const bool failed = !placed || std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        errno = EIO;
        return record;
    }
    if (tail.empty()) { // emptied since it was looked at
        record.found = LogFound::STARSIFT;
        return record;
    }
    const std::vector<std::string> last = last_lines(tail, 4);
    record.found = ends_as_starsift_log(last, section) ? LogFound::STARSIFT : LogFound::OTHER_FILE;
    record.clean = tail.back() == '\n' && read_clean_record(last, section, &record.tally);
    return record;
}

void write_closing_line(std::FILE* log, const SectionRow& row) { print_section_line(log, row); }

void report_log_kept(std::FILE* err, const char* path)
{
    std::fprintf(err, "Error: The log exists and is not one starsift wrote, so it is left as it is: %s\n", shown_name(path).c_str());
}
