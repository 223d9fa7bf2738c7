// When a catalog run may pass a section over: the outputs are those of a
// whole conversion by starsift of the input as it is now, judged by the
// .mat's bytes, the end of the .log and the times of all three.
#include "catalog/section_record.h"
#include "catalog/up_to_date.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

// Sets the file's last change to `time`, in the same ticks that
// last_change_time reads.
bool set_change_time(const std::string& path, ChangeTime time)
{
#if defined(_WIN32)
    // The "a folder" row below gives a folder a time as well, and Windows opens a folder this way
    // only with FILE_FLAG_BACKUP_SEMANTICS. The right to write attributes is enough for
    // SetFileTime, so no access to the contents is asked for.
    const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // FILETIME holds the 64-bit count as two 32-bit halves; the union splits it without shifts.
    ULARGE_INTEGER ticks{};
    ticks.QuadPart = static_cast<ULONGLONG>(time.ticks);
    const FILETIME written{ticks.LowPart, ticks.HighPart};
    // The two null pointers leave the creation and access times as they are.
    const bool set = SetFileTime(file, nullptr, nullptr, &written) != 0;
    CloseHandle(file);
    return set;
#else
    // The first entry is the access time, left alone by UTIME_OMIT; the second is the change time,
    // its nanoseconds split into seconds and a rest. 1500000000 ticks become 1 s and 500000000 ns.
    // The ticks must not be negative, since the rest would then fall outside the range utimensat
    // takes.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time.ticks / 1000000000, time.ticks % 1000000000}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
#endif
}

// Ticks in a second of the platform's file times.
#if defined(_WIN32)
constexpr std::int64_t SECOND = 10000000;
#else
// A tick is a nanosecond here and 100 ns on Windows, so SECOND / 1000 is a millisecond on both.
constexpr std::int64_t SECOND = 1000000000;
#endif

void put_le32(std::string* bytes, std::int32_t value)
{
    // The lowest byte goes first whatever the host's byte order: 10 gives 0A 00 00 00. The cast to
    // unsigned makes the shift of a negative value well defined.
    for (int i = 0; i < 4; ++i)
        bytes->push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
}

// A Level 4 file: the header as given, the name and its zero byte, and
// `columns` columns of 40 bytes (whatever the header says).
std::string mat_file(std::int32_t type, std::int32_t rows, std::int32_t ncols, const std::string& name, int columns)
{
    std::string bytes;
    // Five 32-bit numbers, 20 bytes in all; the last is the name's length with its zero byte, 8
    // for "psc_aaa".
    for (const std::int32_t value : {type, rows, ncols, 0, static_cast<std::int32_t>(name.size() + 1)}) {
        put_le32(&bytes, value);
    }
    bytes += name;
    bytes.push_back('\0');
    // A column is 5 doubles of 8 bytes. Because `columns` is separate from `ncols`, a row can
    // claim 3 columns and hold 2, as an unfinished file would.
    bytes.append(static_cast<std::size_t>(columns) * 40, '\x01');
    return bytes;
}

std::string summary(int read, int bad, int saved)
{
    // The three counts are written as given, without a check that bad and saved lines add up to
    // those read.
    return std::to_string(read) + " lines processed.\n" + std::to_string(bad) + " bad lines ignored.\n"
         + std::to_string(saved) + " lines saved.\n";
}

// The first line of this version's log of psc_aaa.
std::string first_line() { return record_first_line("psc_aaa") + "\n"; }

// The log of a clean conversion of psc_aaa that saved `saved` lines.
std::string clean_log(int saved)
{
    // One line more is read than saved, and the one bad line makes up the difference: clean_log(3)
    // tells of 4 read, 1 bad and 3 saved.
    return first_line() + "Warning: line 2 ...\n" + summary(saved + 1, 1, saved) + "psc_aaa: converted, "
         + std::to_string(saved) + " lines saved\n";
}

// A folder at a path with a space, its files written for each case.
class Outputs : public ScratchFolder {
  protected:
    std::string at(const char* name) const { return (top / name).string(); }

    static void write(const std::string& path, const std::string& bytes)
    {
        // Binary mode keeps each newline a single byte on Windows too. The temporary stream closes
        // at the end of the statement, so the bytes are out before a caller sets the file's time.
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

} // namespace

// Each row builds the two outputs beside one input, sets their times relative to the input's and
// asks for a verdict. The verdict is true only if matrix, log and both times all hold.
TEST_F(Outputs, UpToDateOnlyAfterAWholeConversionNewerThanTheInput)
{
    struct Row {
        const char* what;
        std::string matrix;      // the .mat's bytes; "/" for a folder, "" for none
        std::string log;         // the .log's bytes; "" for none
        // Added to the input's ticks, so a positive age makes the output newer. An output that the
        // row leaves out has no time to set, and its age goes unused.
        std::int64_t matrix_age; // ticks before (-) or after (+) the input's change
        std::int64_t log_age;
        bool up_to_date;
    };
    const std::int64_t later = SECOND;
    // 20 bytes of header, 8 of name and 3 columns of 40: 148 bytes, as the header's counts say.
    const std::string whole = mat_file(0, 5, 3, "psc_aaa", 3);
    // The first two rows pass. A failing row keeps a good matrix while its log is spoilt, or a
    // good log while its matrix is, or keeps both and changes only an age. Equal times fail too:
    // an output must be strictly newer than the input.
    const std::vector<Row> rows = {
        {"clean: the counts of its log", whole, clean_log(3), later, later, true},
        {"newer by a millisecond alone", whole, clean_log(3), SECOND / 1000, SECOND / 1000, true},
        {"partial: the header counts more columns than the file holds", mat_file(0, 5, 3, "psc_aaa", 2), clean_log(3),
         later, later, false},
        {"partial: still ncols 0 with columns after it", mat_file(0, 5, 0, "psc_aaa", 3), clean_log(3), later, later,
         false},
        {"a part of a column past the count", whole + "abc", clean_log(3), later, later, false},
        {"the matrix of another section", mat_file(0, 5, 3, "psc_aab", 3), clean_log(3), later, later, false},
        {"not 5 rows", mat_file(0, 4, 3, "psc_aaa", 3), clean_log(3), later, later, false},
        {"not starsift's type (big-endian, single)", mat_file(10, 5, 3, "psc_aaa", 3), clean_log(3), later, later,
         false},
        {"a text file", "ra|dec|j|h|k\n1|2|3|4|5\n", clean_log(3), later, later, false},
        {"a folder", "/", clean_log(3), later, later, false},
        {"no .mat", "", clean_log(3), later, later, false},
        {"no log", whole, "", later, later, false},
        {"the log of a failed run", whole,
         summary(3, 0, 3) + "There were some errors!\npsc_aaa: damaged, 3 lines saved\n", later, later, false},
        {"the log of an interrupted run", whole,
         "Interrupted: psc_aaa.mat.partial keeps the 3 columns written before the stop.\nThere were some errors!\n"
         "psc_aaa: interrupted, 3 lines saved\n",
         later, later, false},
        {"the log of an earlier version, without its closing line", whole, summary(3, 0, 3), later, later, false},
        {"a clean log of an earlier version, without the first line", whole,
         "Warning: line 2 ...\n" + summary(4, 1, 3) + "psc_aaa: converted, 3 lines saved\n", later, later, false},
        {"a clean log of another record version", whole,
         "starsift log, record 1, section psc_aaa\n" + summary(4, 1, 3) + "psc_aaa: converted, 3 lines saved\n", later,
         later, false},
        {"the log's count differs from the .mat's", whole, clean_log(4), later, later, false},
        {"the log of another section", whole, summary(3, 0, 3) + "psc_aab: converted, 3 lines saved\n", later, later,
         false},
        {"a log cut in its closing line", whole, summary(3, 0, 3) + "psc_aaa: converted, 3 li", later, later, false},
        {"the .mat older than the input by less than a second", whole, clean_log(3), -SECOND / 2, later, false},
        {"the log older than the input by less than a second", whole, clean_log(3), later, -SECOND / 2, false},
        {"the same time as the input (fetched again keeping the server's time)", whole, clean_log(3), 0, 0, false},
    };
    const std::string input = at("psc_aaa");
    write(input, "1|2|3\n");
    ChangeTime input_time{};
    // Read once, after the input is written, and valid for all rows because the loop touches only
    // the outputs. Without it no age could be set, so a failure ends the test.
    ASSERT_TRUE(arrival_time(input, &input_time));
    for (const Row& row : rows) {
        const std::string matrix = at("psc_aaa.mat");
        const std::string log = at("psc_aaa.log");
        // Clears what the previous row left, file or folder, so that an empty string in a row
        // really means that the output is absent.
        fs::remove_all(matrix);
        fs::remove_all(log);
        if (row.matrix == "/") {
            fs::create_directory(matrix);
        } else if (!row.matrix.empty()) {
            write(matrix, row.matrix);
        }
        if (!row.log.empty()) write(log, row.log);
        // The times are set last, since writing a file would move its change time to now.
        if (fs::exists(matrix)) {
            ASSERT_TRUE(set_change_time(matrix, ChangeTime{input_time.ticks + row.matrix_age})) << row.what;
        }
        if (fs::exists(log)) {
            ASSERT_TRUE(set_change_time(log, ChangeTime{input_time.ticks + row.log_age})) << row.what;
        }
        const UpToDate judged = judge_up_to_date("psc_aaa", input_time, matrix, log);
        EXPECT_EQ(judged.up_to_date, row.up_to_date) << row.what;
        // Both passing rows use clean_log(3), hence the fixed numbers 4, 1 and 3: the tally must
        // come back from the log of a conversion that is not run again.
        if (row.up_to_date) {
            EXPECT_EQ(judged.tally.lines_read, 4) << row.what;
            EXPECT_EQ(judged.tally.bad_lines, 1) << row.what;
            EXPECT_EQ(judged.tally.lines_saved, 3) << row.what;
        }
    }
}

// Two answers are checked apart: whose file the log is, and whether it records a clean conversion.
// A log can be starsift's without being clean, as after a refusal or a cut.
TEST_F(Outputs, ALogIsTakenForStarsiftsByItsFirstLine)
{
    struct Row {
        const char* what;
        std::string log; // "/" for a folder, "" for an empty file
        LogFound found;
        bool clean;
    };
    // Warnings enough to put the summary far past the start of the file.
    std::string warnings;
    while (warnings.size() < 100000)
        warnings += "Warning: line " + std::to_string(warnings.size()) + " has no field 7\n";
    // Clean needs this section's own first line as well as the summary and closing line; a record
    // of psc_aab or of another record version is recognised but not clean. Logs without a first
    // line are still recognised by their older wording, while notes that merely start with
    // "starsift log" are not.
    const std::vector<Row> rows = {
        {"empty", "", LogFound::STARSIFT, false},
        {"a clean conversion's", clean_log(2), LogFound::STARSIFT, true},
        {"a clean conversion's after many warnings",
         first_line() + warnings + summary(9, 7, 2) + "psc_aaa: converted, 2 lines saved\n", LogFound::STARSIFT, true},
        {"a clean conversion's in CR LF (Windows' text mode)",
         record_first_line("psc_aaa")
             + "\r\n1 lines processed.\r\n0 bad lines ignored.\r\n1 lines saved.\r\npsc_aaa: converted, 1 lines "
               "saved\r\n",
         LogFound::STARSIFT, true},
        {"a refusal's: the closing line alone",
         first_line() + "Error: Input is an HTML page ...\npsc_aaa: refused, 0 lines saved\n", LogFound::STARSIFT,
         false},
        {"cut by a full disk after its warnings", first_line() + warnings.substr(0, 5000), LogFound::STARSIFT, false},
        {"cut inside its first line", first_line().substr(0, 9), LogFound::STARSIFT, false},
        {"its first line alone, without its newline", record_first_line("psc_aaa"), LogFound::STARSIFT, false},
        {"another record version's",
         "starsift log, record 7, section psc_aaa\n" + summary(1, 0, 1) + "psc_aaa: converted, 1 lines saved\n",
         LogFound::STARSIFT, false},
        {"another section's record",
         record_first_line("psc_aab") + "\n" + summary(1, 0, 1) + "psc_aaa: converted, 1 lines saved\n",
         LogFound::STARSIFT, false},
        {"an earlier version's clean conversion", summary(1, 0, 1), LogFound::STARSIFT, false},
        {"an earlier version's closing line", summary(1, 0, 1) + "psc_aaa: converted, 1 lines saved\n",
         LogFound::STARSIFT, false},
        {"an earlier version's stopped run", "Error: Line 2 is too long.\nThere were some errors!\n",
         LogFound::STARSIFT, false},
        {"the user's notes", "observing log, night of the 3rd\nseeing 1.2 arcsec\n", LogFound::OTHER_FILE, false},
        {"the user's notes on another section", "psc_aab: cloudy\n", LogFound::OTHER_FILE, false},
        {"the user's notes that begin as a record might", "starsift logs are kept here\n", LogFound::OTHER_FILE, false},
        {"a folder", "/", LogFound::NOT_A_FILE, false},
    };
    const std::string log = at("psc_aaa.log");
    for (const Row& row : rows) {
        fs::remove_all(log);
        if (row.log == "/") {
            fs::create_directory(log);
        } else {
            // An empty string still creates a file here, of zero bytes, unlike in the test above,
            // where it means no file.
            write(log, row.log);
        }
        const LogRecord record = read_section_record(log, "psc_aaa");
        EXPECT_EQ(record.found, row.found) << row.what;
        EXPECT_EQ(record.clean, row.clean) << row.what;
    }
    // With nothing at the path the answer is NOTHING, which must stay distinct from an empty
    // file's STARSIFT.
    fs::remove_all(log);
    EXPECT_EQ(read_section_record(log, "psc_aaa").found, LogFound::NOTHING);
}

// A log written by the record's own functions, cut anywhere (a full disk,
// a kill, a power cut): always starsift's, and clean only whole.
TEST_F(Outputs, ARecordCutAnywhereIsStarsiftsAndCleanOnlyWhole)
{
    const std::string log = at("psc_aaa.log");
    // Binary mode, so that the bytes written are the bytes read back and a cut falls at the same
    // offset on each platform.
    std::FILE* file = std::fopen(log.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    write_record_first_line(file, "psc_aaa");
    std::string middle;
    // Past 6000 bytes the file is longer than the 256 first and 4096 last bytes judged below
    // together, so the two ranges no longer meet.
    for (int line = 2; middle.size() < 6000; ++line) {
        middle += "Warning: Null field at line " + std::to_string(line) + " column 19.\n";
    }
    std::fputs((middle + summary(300, 250, 50)).c_str(), file);
    // The same counts as in the summary just written, so that the record agrees with itself.
    SectionRow row{"psc_aaa", CatalogOutcome::CONVERTED, Refusal::NONE, {300, 250, 50}, {}};
    write_record_closing_line(file, row);
    // Closing writes out what the stream still buffers; a failure here would leave a file already
    // cut.
    ASSERT_EQ(std::fclose(file), 0);
    std::string whole(1 << 16, '\0');
    file = std::fopen(log.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The buffer of 65536 bytes is shrunk to what was read.
    whole.resize(std::fread(whole.data(), 1, whole.size(), file));
    std::fclose(file);
    ASSERT_GT(whole.size(), 6000u);
    const LogRecord read = read_section_record(log, "psc_aaa");
    // The uncut record has to be clean first, or the checks that no cut is clean would prove
    // nothing.
    ASSERT_TRUE(read.clean);
    EXPECT_EQ(read.tally.lines_read, 300);
    EXPECT_EQ(read.tally.bad_lines, 250);
    EXPECT_EQ(read.tally.lines_saved, 50);
    // Every cut, judged as a file of that length is read: its first and
    // last bytes.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const std::string text = whole.substr(0, cut);
        // A cut at 5000 gives bytes 904 to 4999 as the tail; one at 100 gives the same 100 bytes
        // as head and tail.
        const std::string tail = text.size() > 4096 ? text.substr(text.size() - 4096) : text;
        const LogRecord record = judge_section_record(text.substr(0, 256), tail, "psc_aaa");
        ASSERT_EQ(record.found, LogFound::STARSIFT) << "cut at byte " << cut;
        ASSERT_FALSE(record.clean) << "cut at byte " << cut;
    }
    // And through the file itself, cut at each line end and inside lines.
    for (std::size_t cut = 0; cut < whole.size(); cut += cut % 7 == 0 ? 1u : 173u) {
        write(log, whole.substr(0, cut));
        const LogRecord record = read_section_record(log, "psc_aaa");
        EXPECT_EQ(record.found, LogFound::STARSIFT) << "cut at byte " << cut;
        EXPECT_FALSE(record.clean) << "cut at byte " << cut;
    }
    for (std::size_t end = whole.find('\n'); end != std::string::npos; end = whole.find('\n', end + 1)) {
        // The newline is kept, so each file ends on a whole line. Only when end + 1 reaches the
        // full size is nothing lost, and only then may the record be clean.
        write(log, whole.substr(0, end + 1));
        const LogRecord record = read_section_record(log, "psc_aaa");
        EXPECT_EQ(record.found, LogFound::STARSIFT) << "cut after the line ending at " << end;
        EXPECT_EQ(record.clean, end + 1 == whole.size()) << "cut after the line ending at " << end;
    }
}
