// The record of a section's conversion in its .log.
#include "section_record.h"

#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every version's first line begins so; what follows names the version
// and the section.
constexpr char RECORD_OPENING[] = "starsift log, record ";

// The start of a log is enough to tell whose it is, its end whether it is
// clean: a log holds a line for each bad line of its section, so it is not
// read whole.
constexpr std::size_t HEAD_BYTES = 256;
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

// The first line of `text` without its line end, and whether it has one.
std::string first_line(const std::string& text, bool* whole)
{
    const std::size_t newline = text.find('\n');
    *whole = newline != std::string::npos;
    std::string line = text.substr(0, newline);
    if (*whole && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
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

bool begins_with(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// The text opens as a record of any version does, or is what a cut left
// of that opening.
bool opens_as_record(const std::string& head)
{
    const std::string opening = RECORD_OPENING;
    return head.size() < opening.size() ? opening.compare(0, head.size(), head) == 0 : begins_with(head, opening);
}

// How the logs of earlier versions, which had no first line, ended: the
// closing line, or the last line of a run's own streams.
bool ends_as_earlier_log(const std::vector<std::string>& last, const std::string& section)
{
    std::int64_t saved = 0;
    return begins_with(last[0], section + ": ") || read_count(last[0], " lines saved.", &saved)
        || last[0] == "There were some errors!";
}

// The summary's three lines before the closing line "<section>: converted, ...".
bool read_clean_end(const std::vector<std::string>& last, const std::string& section, ConversionTally* tally)
{
    std::int64_t saved = 0;
    const bool clean =
        last.size() == 4 && begins_with(last[0], section + ": converted,")
        && read_count(last[1], " lines saved.", &saved) && read_count(last[2], " bad lines ignored.", &tally->bad_lines)
        && read_count(last[3], " lines processed.", &tally->lines_read) && saved >= 0 && saved <= MAT_MAX_COLUMNS;
    tally->lines_saved = clean ? static_cast<std::int32_t>(saved) : 0;
    return clean;
}

} // namespace

std::string record_first_line(const std::string& section)
{
    return RECORD_OPENING + std::to_string(SECTION_RECORD_VERSION) + ", section " + section;
}

void write_record_first_line(std::FILE* log, const std::string& section)
{
    std::fprintf(log, "%s\n", record_first_line(section).c_str());
}

void write_record_closing_line(std::FILE* log, const SectionRow& row) { print_section_line(log, row); }

LogRecord judge_section_record(const std::string& head, const std::string& tail, const std::string& section)
{
    LogRecord record{LogFound::STARSIFT, false, {}};
    if (head.empty()) return record;
    const std::vector<std::string> last = last_lines(tail, 4);
    if (!opens_as_record(head)) {
        record.found = ends_as_earlier_log(last, section) ? LogFound::STARSIFT : LogFound::OTHER_FILE;
        return record;
    }
    bool first_whole = false;
    const bool this_record = first_line(head, &first_whole) == record_first_line(section) && first_whole;
    record.clean = this_record && !tail.empty() && tail.back() == '\n' && read_clean_end(last, section, &record.tally);
    return record;
}

bool opens_with_record_line(const std::string& path, const std::string& section)
{
    std::FILE* file = open_utf8_file(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::string head(HEAD_BYTES, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    bool whole = false;
    return first_line(head, &whole) == record_first_line(section) && whole;
}

LogRecord read_section_record(const std::string& path, const std::string& section)
{
    LogRecord record{LogFound::NOTHING, false, {}};
    std::error_code error;
    const fs::file_status status = fs::symlink_status(utf8_path(path), error);
    if (error || !fs::exists(status)) return record;
    record.found = LogFound::NOT_A_FILE;
    if (!fs::is_regular_file(status)) return record;
    std::FILE* file = open_utf8_file(path.c_str(), "rb");
    record.found = LogFound::UNREADABLE;
    if (file == nullptr) return record;
    std::string head(HEAD_BYTES, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::string tail(static_cast<std::size_t>(TAIL_BYTES), '\0');
    const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    const bool placed = size >= 0 && std::fseek(file, size > TAIL_BYTES ? size - TAIL_BYTES : 0, SEEK_SET) == 0;
    tail.resize(placed ? std::fread(tail.data(), 1, tail.size(), file) : 0);
    const bool failed = !placed || std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        errno = EIO;
        return record;
    }
    return judge_section_record(head, tail, section);
}
