// A section's log that could not be written whole: cut back to its whole
// lines where it still opens with its record's first line, else to
// nothing; either way one a rerun replaces.
#include "catalog/catalog_outputs.h"
#include "catalog/section_log.h"
#include "catalog/section_record.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
        SectionLog log{file,        nullptr, WarningPace::IN_BLOCKS,          "psc_aaa",
                       outputs.log, partial, CatalogOutcome::LOG_NOT_WRITTEN, 0,
                       {}};

        EXPECT_NE(close_section_log(&log), 0);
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
