// The warnings' flushes: on a console each warning as it is written; in a
// log, blocks of whole lines, so that the file never ends inside a line.
#include "scan/exact_scan.h"
#include "scan/warning_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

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
    Watched seen{"", 0, true, true, UINTMAX_MAX};
    std::FILE* log = std::fopen(path.string().c_str(), "w");
    if (log == nullptr) return seen;
    const std::unique_ptr<char[]> buffer(new char[LOG_BUFFER_BYTES]);
    if (in_blocks) {
        EXPECT_TRUE(use_log_buffer(log, buffer.get()));
    }
    WarningStream warnings = warning_stream(log, !in_blocks);
    const char line[] = "\\N|";
    std::uintmax_t size = 0;
    for (int i = 1; i <= WARNINGS; ++i) {
        EXPECT_EQ(diagnose_field_end(line, line, i, &warnings), CONV_NULL_FIELD);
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
    const fs::path folder = fs::temp_directory_path() /
                            ("starsift warnings " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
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

} // namespace
