// A section's log that could not be written whole: cut back to its whole
// lines where it still opens with its record's first line, else to
// nothing; either way one a rerun replaces.
#include "catalog/catalog_outputs.h"
#include "catalog/section_log.h"
#include "catalog/section_record.h"
#include "scan/warning_stream.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

class FailedLog : public ScratchFolder {
  protected:
    std::string at(const char* name) const { return (top / name).string(); }
};

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

#if !defined(_WIN32)
// A log's file descriptor swapped for a read-only one of the same file, so
// that the stream's writes fail as a full disk's do, until it is put back.
struct FailingWrites {
    int descriptor;
    int writable;  // the stream's own, kept aside
    int read_only; // in its place meanwhile
};

// Puts a read-only descriptor of `log`'s file in its stream's place.
// @return the swap; `read_only` -1 where it could not be made.
FailingWrites make_writes_fail(const SectionLog& log)
{
    const int descriptor = fileno(log.file);
    FailingWrites swap{descriptor, dup(descriptor), open(log.partial.c_str(), O_RDONLY)};
    if (swap.writable < 0 || swap.read_only < 0 || dup2(swap.read_only, descriptor) != descriptor) swap.read_only = -1;
    return swap;
}

// Puts the stream's own descriptor back. @return whether the file then
// takes writes again.
bool let_writes_go(const FailingWrites& swap)
{
    const bool back = dup2(swap.writable, swap.descriptor) == swap.descriptor;
    close(swap.read_only);
    close(swap.writable);
    return back && write(swap.descriptor, "", 0) == 0;
}
#endif

} // namespace

// Each partial as a failed write left it, its stream's error flag set: the
// log keeps its whole lines only where they open with the record's first
// line for this section, and the next run may replace what is kept.
TEST_F(FailedLog, CutToItsWholeLinesOrToNothing)
{
    const std::string record = record_first_line("psc_aaa") + "\n";
    const std::string warnings = "Warning: Null field at line 24679 column 97.\n"
                                 "Warning: Null field at line 24680 column 97.\n";
    const struct Row {
        const char* what;
        std::string partial; // what the file held when it was closed
        std::string kept;    // what the .log holds then
    } rows[] = {
        {"the record's line, whole lines, then a line the failure cut", record + warnings + "Warning: Null field at li",
         record + warnings},
        {"the record's line and whole lines", record + warnings, record + warnings},
        {"the record's line alone, whole", record, record},
        {"blocks lost before it: no record's line at its start", warnings + "Warning: Null field at li", ""},
        {"the record's line cut", record.substr(0, 17), ""},
        {"the record's line without its line end", record_first_line("psc_aaa"), ""},
        {"another section's record's line", record_first_line("psc_aab") + "\n" + warnings, ""},
        {"nothing", "", ""},
    };
    const SectionOutputs outputs = section_outputs(top, "psc_aaa");
    const std::string partial = outputs.log + ".partial";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove(outputs.log);
        std::ofstream(partial, std::ios::binary) << row.partial;
        // A stream on the file whose write fails, as a full disk's did.
        std::FILE* file = std::fopen(partial.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::fputs("Warning: ...\n", file);
        std::fflush(file);
        ASSERT_NE(std::ferror(file), 0) << "the staged write did not fail";
        SectionLog log{
            file, nullptr, WarningPace::IN_BLOCKS, "psc_aaa", outputs.log, partial, CatalogOutcome::LOG_NOT_WRITTEN,
            0,    {},      SIZE_NOT_NOTED,         0};

        EXPECT_NE(close_section_log(&log), 0);
        EXPECT_EQ(name_section_log(log), 0);
        EXPECT_FALSE(fs::exists(partial));
        EXPECT_EQ(file_bytes(outputs.log), row.kept);
        EXPECT_EQ(read_section_record(outputs.log, "psc_aaa").found, LogFound::STARSIFT);
        std::FILE* err = std::fopen(at("told").c_str(), "wb");
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(output_left_as_it_is(outputs, "psc_aaa", err), "");
        EXPECT_EQ(std::ftell(err), 0) << "the rerun told of the log";
        std::fclose(err);
    }
}

// A log whose block of warnings failed to go out, then takes the run's own
// lines written straight onto it (an error, the summary) once the disk
// has room again: the log keeps what it held at the failure, none of what
// would land behind the gap. The failing flush is staged by putting a
// read-only descriptor of the file in the stream's place, the writable one
// back after it.
TEST_F(FailedLog, KeepsWhatItHeldAtTheFailure)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the failing flush is staged by swapping the stream's POSIX descriptor";
#else
    const SectionOutputs outputs = section_outputs(top, "psc_aaa");
    SectionLog log = open_section_log(outputs.log, "psc_aaa");
    ASSERT_NE(log.file, nullptr);
    const std::string kept = record_first_line("psc_aaa") + "\nWarning: Null field at line 1 column 19.\n";
    std::fputs("Warning: Null field at line 1 column 19.\n", log.file);
    ASSERT_EQ(std::fflush(log.file), 0);
    ASSERT_EQ(file_bytes(log.partial), kept);

    const FailingWrites swap = make_writes_fail(log);
    ASSERT_GE(swap.read_only, 0) << "the failing writes could not be staged";
    // A warning as the run writes one, through the log's console: the block
    // it ends fails.
    WarningStream warnings = warning_stream(log_console(&log));
    warnings.flush_each = true;
    write_warning(&warnings, "Warning: Null field at line %d column %d.\n", 2, 19);
    ASSERT_NE(std::ferror(log.file), 0) << "the staged flush did not fail";
    EXPECT_EQ(log.write_error, EBADF) << "the failed write's cause was not kept";
    ASSERT_TRUE(let_writes_go(swap)) << "the file does not take writes again";

    // As the run ends after a failed write, and as the section's close.
    std::fputs("Error when writing target file: No space left on device\n3 lines processed.\n", log.file);
    // The flush now succeeds; the cause told is the failure's, not EIO.
    EXPECT_EQ(flush_section_log(&log), EBADF);
    EXPECT_NE(close_section_log(&log), 0);
    EXPECT_EQ(name_section_log(log), 0);
    EXPECT_EQ(file_bytes(outputs.log), kept);
#endif
}

// The log's first failed write came at the settling's flush of its
// console, not at a block of warnings; the flush at its close then goes
// out, once the disk has room again: the cause told is that failure's,
// not EIO for an error flag without an errno.
TEST_F(FailedLog, TellsTheCauseOfAFailedConsoleFlush)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the failing flush is staged by swapping the stream's POSIX descriptor";
#else
    const SectionOutputs outputs = section_outputs(top, "psc_aaa");
    SectionLog log = open_section_log(outputs.log, "psc_aaa");
    ASSERT_NE(log.file, nullptr);
    const FailingWrites swap = make_writes_fail(log);
    ASSERT_GE(swap.read_only, 0) << "the failing writes could not be staged";
    EXPECT_FALSE(flush_error_stream(log_console(&log)));
    ASSERT_NE(std::ferror(log.file), 0) << "the staged flush did not fail";
    EXPECT_EQ(log.write_error, EBADF);
    ASSERT_TRUE(let_writes_go(swap)) << "the file does not take writes again";

    std::fputs("The columns written are not kept: psc_aaa.mat was not made.\n", log.file);
    EXPECT_EQ(flush_section_log(&log), EBADF);
    EXPECT_EQ(close_section_log(&log), EBADF);
    EXPECT_EQ(name_section_log(log), 0);
    EXPECT_EQ(file_bytes(outputs.log), "") << "what the failure left is no record's start";
#endif
}
