// The warnings' flushes: on a console each warning as it is written; in a
// log, blocks of whole lines, so that the file never ends inside a line.
// A log's bound: the first warnings about single lines, then a count.
#include "scan/exact_scan.h"
#include "scan/warning_stream.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// More warnings than the log's buffer holds: a stream that never flushed
// would have to write on its own.
constexpr int WARNINGS = 8000;

std::string file_bytes(const fs::path& path)
{
    std::string bytes;
    std::FILE* in = std::fopen(path.string().c_str(), "rb");
    if (in == nullptr) return bytes;
    char piece[4096];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, in)) > 0;) bytes.append(piece, got);
    std::fclose(in);
    return bytes;
}

int last_byte(const fs::path& path)
{
    std::FILE* in = std::fopen(path.string().c_str(), "rb");
    if (in == nullptr) return EOF;
    const int byte = std::fseek(in, -1, SEEK_END) == 0 ? std::fgetc(in) : EOF;
    std::fclose(in);
    return byte;
}

// What the file holds on disk after each warning, as it is written.
struct Watched {
    std::string bytes;          // at the end, after the owner's flush
    int grown;                  // warnings after which the file had grown
    bool each_on_disk;          // after every warning the file had grown
    bool whole_lines;           // the file ended on a line's end whenever it had grown
    std::uintmax_t least_block; // the least growth seen, but at the owner's flush
};

// Writes WARNINGS real warnings (the null-field one, for lines 1, 2, ...)
// into a file opened as the catalog run opens a log, buffered as
// `in_blocks` says, and watches the file's size after each.
Watched write_warnings(const fs::path& path, bool in_blocks)
{
    Watched seen{.bytes = "", .grown = 0, .each_on_disk = true, .whole_lines = true, .least_block = UINTMAX_MAX};
    std::FILE* log = std::fopen(path.string().c_str(), "w");
    if (log == nullptr) return seen;
    std::unique_ptr<char[]> buffer;
    const WarningPace pace = in_blocks ? take_warnings_in_blocks(log, &buffer) : WarningPace::EACH_AT_ONCE;
    if (in_blocks) {
        EXPECT_EQ(pace, WarningPace::IN_BLOCKS);
    }
    WarningStream warnings = warning_stream(Console{log, log, pace});
    const char line[] = "\\N|";
    std::uintmax_t size = 0;
    for (int i = 1; i <= WARNINGS; ++i) {
        EXPECT_EQ(diagnose_field_end(line, line, i, &warnings), LineStatus::NULL_FIELD);
        const std::uintmax_t now = fs::file_size(path);
        if (now == size) {
            seen.each_on_disk = false;
            continue;
        }
        ++seen.grown;
        seen.least_block = std::min(seen.least_block, now - size);
        if (last_byte(path) != '\n') seen.whole_lines = false;
        size = now;
    }
    EXPECT_EQ(std::fclose(log), 0);
    seen.bytes = file_bytes(path);
    return seen;
}

TEST(WarningStream, ConsoleFlushesEachLogWritesBlocksOfWholeLines)
{
    const fs::path folder = fs::temp_directory_path()
                          / ("starsift warnings " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder);
    const Watched each = write_warnings(folder / "each.log", false);
    const Watched blocks = write_warnings(folder / "blocks.log", true);
    fs::remove_all(folder);

    EXPECT_TRUE(each.each_on_disk);
    EXPECT_EQ(each.grown, WARNINGS);
    // On Windows the log is text, as the console streams are: CR LF.
    EXPECT_NE(each.bytes.find("Warning: Null field at line 8000 column 1."), std::string::npos);

    // Blocks went out during the run, each of whole lines and of a block's
    // size at least; the rest at the close: the same bytes as flushed one
    // by one.
    EXPECT_GE(blocks.grown, 2);
    EXPECT_LT(blocks.grown, WARNINGS / 100);
    EXPECT_TRUE(blocks.whole_lines);
    EXPECT_GE(blocks.least_block, LOG_BLOCK_BYTES);
    EXPECT_EQ(blocks.bytes, each.bytes);
}

// The three kinds of line warning, each from a text that gets it: the
// null marker, another character, the text's end (its NUL).
const struct {
    const char* text;
    LineStatus status;
    const char* counted; // in the count of those not written, plural
} KINDS[] = {
    {"x|", LineStatus::UNEXPECTED_CHARACTER, "unexpected characters"},
    {"\\N|", LineStatus::NULL_FIELD, "null fields"},
    {"", LineStatus::INCOMPLETE_LINE, "incomplete lines"},
};

// A console's stream and a log's, each on a temporary file.
struct TwoStreams {
    std::FILE* console_file = std::tmpfile();
    std::FILE* log_file = std::tmpfile();
    WarningStream console = warning_stream(Console{console_file, console_file});
    WarningStream log = warning_stream(Console{log_file, log_file, WarningPace::IN_BLOCKS});
    ~TwoStreams()
    {
        if (console_file != nullptr) std::fclose(console_file);
        if (log_file != nullptr) std::fclose(log_file);
    }
};

std::size_t count_of(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Past a megabyte of line warnings of every kind, a log holds the first
// ones exactly as a console shows them, whole, within the bound; a message
// that is no line warning still; and at the end one line counting the
// rest by kind. The console holds every warning and no count.
TEST(WarningStream, LogKeepsTheFirstLineWarningsThenCountsTheRestByKind)
{
    TwoStreams streams;
    ASSERT_NE(streams.console_file, nullptr);
    ASSERT_NE(streams.log_file, nullptr);
    constexpr int LINES = 60000; // about 2.5 MB of warnings
    for (int line = 1; line <= LINES; ++line) {
        const auto& kind = KINDS[line % 3];
        EXPECT_EQ(diagnose_field_end(kind.text, kind.text, line, &streams.console), kind.status);
        EXPECT_EQ(diagnose_field_end(kind.text, kind.text, line, &streams.log), kind.status);
    }
    write_warning(&streams.console, "Error: the end\n");
    write_warning(&streams.log, "Error: the end\n");
    tell_withheld_warnings(&streams.console);
    tell_withheld_warnings(&streams.log);
    const std::string console = stream_contents(streams.console_file);
    const std::string log = stream_contents(streams.log_file);

    EXPECT_EQ(count_of(console, "Warning: "), static_cast<std::size_t>(LINES));
    EXPECT_EQ(console.find("not written"), std::string::npos);
    EXPECT_TRUE(console.ends_with("Error: the end\n"));

    const std::size_t kept_end = log.find("Error: the end\n");
    ASSERT_NE(kept_end, std::string::npos);
    const std::string kept = log.substr(0, kept_end);
    EXPECT_LE(kept.size(), LOG_WARNING_BYTES);
    EXPECT_GT(kept.size(), LOG_WARNING_BYTES - 100); // no warning is as long
    EXPECT_EQ(console.compare(0, kept.size(), kept), 0);
    EXPECT_TRUE(kept.ends_with(".\n") || kept.ends_with("!\n"));
    // The kinds of the lines after the last one kept.
    const std::size_t kept_lines = count_of(kept, "Warning: ");
    std::array<std::size_t, 3> withheld{};
    for (std::size_t line = kept_lines + 1; line <= LINES; ++line) ++withheld[line % 3];
    const std::string count_line =
        "Warning: " + std::to_string(LINES - kept_lines)
        + " more warnings not written (a log keeps the first 1 MiB of warnings): " + std::to_string(withheld[0]) + " "
        + KINDS[0].counted + ", " + std::to_string(withheld[1]) + " " + KINDS[1].counted + ", "
        + std::to_string(withheld[2]) + " " + KINDS[2].counted + ".\n";
    EXPECT_EQ(log.substr(kept_end), "Error: the end\n" + count_line);
}

// The count names only the kinds that came past the bound, in the singular
// for one; a second count tells only what came since the first.
TEST(WarningStream, CountNamesOnlyTheKindsPastTheBound)
{
    for (const auto& kind : KINDS) {
        SCOPED_TRACE(kind.counted);
        TwoStreams streams;
        ASSERT_NE(streams.log_file, nullptr);
        // One line number for all: every warning is as long.
        EXPECT_EQ(diagnose_field_end(kind.text, kind.text, 7, &streams.log), kind.status);
        const std::size_t length = stream_contents(streams.log_file).size();
        const std::size_t fit = LOG_WARNING_BYTES / length;
        for (std::size_t i = 1; i <= fit; ++i) diagnose_field_end(kind.text, kind.text, 7, &streams.log);
        tell_withheld_warnings(&streams.log);
        std::string singular = kind.counted;
        singular.pop_back();
        const std::string expected_count =
            "Warning: 1 more warning not written (a log keeps the first 1 MiB of warnings): 1 " + singular + ".\n";
        const std::string log = stream_contents(streams.log_file);
        EXPECT_EQ(log.size(), fit * length + expected_count.size());
        EXPECT_TRUE(log.ends_with(expected_count));
        for (int i = 0; i < 3; ++i) diagnose_field_end(kind.text, kind.text, 7, &streams.log);
        tell_withheld_warnings(&streams.log);
        tell_withheld_warnings(&streams.log); // nothing more to tell
        const std::string later = stream_contents(streams.log_file).substr(log.size());
        EXPECT_EQ(later, "Warning: 3 more warnings not written (a log keeps the first 1 MiB of warnings): 3 "
                             + std::string(kind.counted) + ".\n");
    }
}

} // namespace

// Once a write to the stream's file has failed, nothing more reaches the
// file, even where later writes could succeed (a full disk given room
// again): the file stays a prefix of what the stream was given, never a
// line cut by the failure joined to a later one. At either pace. The
// failing flush is staged by putting a read-only descriptor of the file in
// the stream's place, the writable one back after it.
TEST(WarningStream, NothingReachesTheFileAfterAFailedWrite)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the failing flush is staged by swapping the stream's POSIX descriptor";
#else
    const fs::path folder =
        fs::temp_directory_path()
        / ("starsift failed warnings " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder);
    for (const WarningPace pace : {WarningPace::EACH_AT_ONCE, WarningPace::IN_BLOCKS}) {
        SCOPED_TRACE(pace == WarningPace::IN_BLOCKS ? "in blocks" : "each at once");
        const fs::path path = folder / "psc_aaa.log";
        std::FILE* log = std::fopen(path.string().c_str(), "w");
        ASSERT_NE(log, nullptr);
        std::unique_ptr<char[]> buffer;
        if (pace == WarningPace::IN_BLOCKS) {
            ASSERT_EQ(take_warnings_in_blocks(log, &buffer), WarningPace::IN_BLOCKS);
        }
        WarningStream warnings = warning_stream(Console{log, log, pace});
        write_warning(&warnings, "Warning: Null field at line %d column 19.\n", 1);
        ASSERT_EQ(std::fflush(log), 0);
        const std::string before = file_bytes(path);
        ASSERT_EQ(before, "Warning: Null field at line 1 column 19.\n");

        const int descriptor = fileno(log);
        const int writable = dup(descriptor);
        const int read_only = open(path.string().c_str(), O_RDONLY);
        ASSERT_GE(writable, 0);
        ASSERT_GE(read_only, 0);
        ASSERT_EQ(dup2(read_only, descriptor), descriptor);
        write_warning(&warnings, "Warning: Null field at line %d column 19.\n", 2);
        std::fflush(log);
        ASSERT_NE(std::ferror(log), 0) << "the staged flush did not fail";
        ASSERT_EQ(dup2(writable, descriptor), descriptor);
        close(read_only);
        close(writable);
        // The file takes writes again: a write straight onto it lands.
        ASSERT_EQ(write(descriptor, "", 0), 0);

        // More than a block, so that a stream that still took them would
        // flush on its own, then the owner's close.
        for (int line = 3; line < 3 + WARNINGS; ++line) {
            write_warning(&warnings, "Warning: Null field at line %d column 19.\n", line);
            write_line_warning(&warnings, LineWarning::NULL_FIELD, "Warning: Null field at line %d column 97.\n", line);
        }
        std::fclose(log);
        const std::string after = file_bytes(path);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_TRUE(after.starts_with(before));
        fs::remove(path);
    }
    fs::remove_all(folder);
#endif
}
