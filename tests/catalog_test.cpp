// The parts of the catalog run that decide before and after the
// conversions: which sections the paths name, the order they start in, how
// each run's end shows in the report.
#include "catalog/catalog_report.h"
#include "catalog/find_sections.h"
#include "catalog/processor_share.h"
#include "section/section_name.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of section files, a catalog run's outputs and other files
// beside them, at a path with a space: removed with everything in it at
// the end.
class CatalogFolder : public ::testing::Test {
  protected:
    // GoogleTest calls this once, before the suite's first test, so the folder is one shared tree:
    // a test that added or removed files in it would change what the tests after it find.
    static void SetUpTestSuite()
    {
        // The seed can be the same from one run to the next, so the path may already exist. That
        // is why it is emptied before it is filled: a file left by a run that broke off would show
        // up in the expected lists and in the count of skipped files.
        top = fs::temp_directory_path()
            / ("starsift catalog " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(top);
        // A folder with a section's name: the search has to pass it over with a message instead of
        // taking it as the input of section psc_aaf. The call also makes "folder" itself, which
        // has to exist before the files are written, as an ofstream makes no folders.
        fs::create_directories(top / "folder" / "psc_aaf");
        fs::create_directories(top / "other");
        // Four of these names are neither a section's nor an output's: notes.txt, psc_AAD,
        // psc_aae.gz.part and my-section.txt. The expected "Skipped 4 files" counts them, so
        // another such file in "folder" changes that text. The .mat, .log and .partial files must
        // stay out of the count.
        for (const auto& [file, size] :
             std::vector<std::pair<std::string, std::size_t>>{{"folder/psc_aaa", 30},
                                                              {"folder/psc_aaa.gz", 10},
                                                              {"folder/psc_aab.gz", 50},
                                                              {"folder/psc_abc", 20},
                                                              {"folder/notes.txt", 5},
                                                              {"folder/psc_AAD", 5},
                                                              {"folder/psc_aae.gz.part", 5},
                                                              {"folder/my-section.txt", 5},
                                                              {"other/psc_aab", 5},
                                                              {"folder/psc_aaa.mat", 5},
                                                              {"folder/psc_aaa.log", 5},
                                                              {"folder/psc_aaa.mat.partial", 5},
                                                              {"folder/psc_abc.log.partial", 5}}) {
            // The stream is a temporary, closed at the end of the statement, so the file has its
            // full size before the next one is made.
            std::ofstream(at(file), std::ios::binary) << std::string(size, 'x');
        }
    }
    // Needs `top` as SetUpTestSuite set it, since everything under that path is deleted.
    static void TearDownTestSuite() { fs::remove_all(top); }

    // The path of `relative` ("folder/psc_aaa") in the system's own
    // separators, as the folder listings give it.
    static std::string at(const std::string& relative)
    {
        // The path is joined part by part because a '/' inside a string given to fs::path stays as
        // it is, while operator/ puts in the system's own separator. "folder/psc_aaa" is cut at 6:
        // "folder" is joined first, then "psc_aaa" from 7 on. The expected texts are compared
        // character by character, so one wrong separator would fail them.
        fs::path path = top;
        std::size_t start = 0;
        for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start)) {
            path /= relative.substr(start, slash - start);
            start = slash + 1;
        }
        // What follows the last slash, or the whole of `relative` if it has none. A wildcard such
        // as "folder/psc_a*.gz" passes through as plain text, and no file has to exist at the
        // path.
        return (path / relative.substr(start)).string();
    }

    // Static because SetUpTestSuite and TearDownTestSuite run without a fixture object. It is
    // empty until SetUpTestSuite has run, so `at` gives usable paths only from then on.
    static fs::path top;
};
fs::path CatalogFolder::top;

// What one call of find_sections gave, flattened to strings so that a failed comparison prints
// readable values.
struct Found {
    bool good;
    std::vector<std::string> sections; // "name=path"
    std::string err;
};

// Runs find_sections with a temporary file in place of the error stream, and gathers its return
// value, its sections and its messages for comparison with a row of the table.
Found find(const std::vector<std::string>& paths)
{
    std::FILE* err = std::tmpfile();
    std::vector<SectionInput> sections;
    // The order matters here: the values in a braced list are evaluated from left to right, so
    // find_sections has written its messages before stream_contents reads them. With the arguments
    // of an ordinary function call that order would not be certain.
    Found found{find_sections(paths, &sections, err), {}, stream_contents(err)};
    std::fclose(err);
    for (const SectionInput& section : sections) {
        // Where the text of a section was taken over its .gz, the entry names both: "psc_aaa=<text
        // path> over <.gz path>". Without this part a .gz passed over in silence would look the
        // same as one that was not there.
        const std::string over = section.passed_over.empty() ? "" : " over " + section.passed_over.string();
        found.sections.push_back(section.name + "=" + section.path.string() + over);
    }
    return found;
}

} // namespace

// Compares the result, the list of sections in its order, and the whole error text, so the wording
// and order of the messages are part of what is tested. The sections are compared in the failing
// rows too: the good inputs found beside a bad path stay in the list.
TEST_F(CatalogFolder, FindsTheSectionsThePathsName)
{
    struct Row {
        const char* what;
        std::vector<std::string> paths;
        bool good;
        std::vector<std::string> sections;
        std::string err;
    };
    const std::string aaa = at("folder/psc_aaa"), aaa_gz = at("folder/psc_aaa.gz"), aab_gz = at("folder/psc_aab.gz");
    const std::string abc = at("folder/psc_abc"), other_aab = at("other/psc_aab");
    // Four files, counted, the first three named in the order of their paths.
    const std::string skipped =
        "Skipped 4 files that are not a section's file name (psc_aaa, psc_aaa.gz, ...): " + at("folder/my-section.txt")
        + ", " + at("folder/notes.txt") + ", " + at("folder/psc_AAD") + ", ...\n";
    // Written once for each time the folder is searched, unlike the skipped files, which are
    // gathered into one message at the end. So the folder named twice gives this line twice but
    // still counts 4 skipped files.
    const std::string passed_over = "Passed over, not a file: " + at("folder/psc_aaf") + "\n";
    // How a file is reached decides what becomes of it. Found through its folder, psc_aaa.gz gives
    // way to the text psc_aaa; named directly beside it, the two collide and the search fails. Two
    // folders collide as well, as the text is preferred only within one folder. A named file need
    // not look like psc_aaa ("notes" is taken), yet my-section.txt is refused. The pattern
    // psc_a*.gz does not match the text psc_aaa, so there the .gz is the input and no "over"
    // follows.
    const std::vector<Row> rows = {
        {"a folder: its section files, the text over the .gz, no folder (named where it has a section's name), the "
         "other names named, not its outputs",
         {at("folder")},
         true,
         {"psc_aaa=" + aaa + " over " + aaa_gz, "psc_aab=" + aab_gz, "psc_abc=" + abc},
         passed_over + skipped},
        {"a folder named twice: its sections once, its other files counted once",
         {at("folder"), at("folder")},
         true,
         {"psc_aaa=" + aaa + " over " + aaa_gz, "psc_aab=" + aab_gz, "psc_abc=" + abc},
         passed_over + passed_over + skipped},
        {"a .gz named: that file", {aaa_gz}, true, {"psc_aaa=" + aaa_gz}, ""},
        {"any file named is a section by its name up to the first dot",
         {at("folder/notes.txt")},
         true,
         {"notes=" + at("folder/notes.txt")},
         ""},
        {"a folder and a file in it: the file once",
         {at("folder"), abc},
         true,
         {"psc_aaa=" + aaa + " over " + aaa_gz, "psc_aab=" + aab_gz, "psc_abc=" + abc},
         passed_over + skipped},
        {"the text and the .gz of one section",
         {aaa, aaa_gz},
         false,
         {"psc_aaa=" + aaa, "psc_aaa=" + aaa_gz},
         "Error: Two inputs for section psc_aaa: " + aaa + " and " + aaa_gz
             + "\n"
               " To read the text of such a section, name its folder instead: starsift --all FOLDER\n"},
        {"one section in two folders",
         {at("folder"), at("other")},
         false,
         {"psc_aaa=" + aaa + " over " + aaa_gz, "psc_aab=" + aab_gz, "psc_abc=" + abc, "psc_aab=" + other_aab},
         passed_over + skipped + "Error: Two inputs for section psc_aab: " + aab_gz + " and " + other_aab + "\n"},
        {"a wildcard the shell left", {at("folder/psc_a*.gz")}, true, {"psc_aaa=" + aaa_gz, "psc_aab=" + aab_gz}, ""},
        {"a wildcard: as a folder, but for the files it names",
         {at("folder/psc_a*.*")},
         true,
         {"psc_aaa=" + aaa_gz, "psc_aab=" + aab_gz},
         "Skipped 1 file that is not a section's file name (psc_aaa, psc_aaa.gz, ...): " + at("folder/psc_aae.gz.part")
             + "\n"},
        {"the run's own files named: never sections",
         {at("folder/psc_aaa.mat"), at("folder/psc_aaa.log"), at("folder/psc_aaa.mat.partial"), abc},
         true,
         {"psc_abc=" + abc},
         ""},
        {"every path that is no section is named",
         {at("folder/missing"), at("folder/my-section.txt"), at("folder/zz*"), abc},
         false,
         {"psc_abc=" + abc},
         "Error: Neither a file nor a folder: " + at("folder/missing") + "\n"
             + "Error: Not a section's file name (psc_aaa, psc_aaa.gz, ...): " + at("folder/my-section.txt") + "\n"
             + " To pass over such files, name their folder instead: starsift --all FOLDER\n"
             + "Error: No file matches " + at("folder/zz*") + "\n"},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it; `what` tells
    // which row failed.
    for (const Row& row : rows) {
        const Found found = find(row.paths);
        EXPECT_EQ(found.good, row.good) << row.what;
        EXPECT_EQ(found.sections, row.sections) << row.what;
        EXPECT_EQ(found.err, row.err) << row.what;
    }
}

// Three name checks that work on strings alone and need no files: the wildcard match, the names
// taken from a folder, and the names of the run's own files.
TEST(SectionFiles, FolderNamesAndWildcards)
{
    struct Row {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The pattern has to cover the whole name: '*' stands for any run of characters, an empty one
    // too, and '?' for exactly one. In "xaxaxab" the first three stars of "*a*a*a*b" take an x and
    // the last takes nothing. The long run of a's has no b to end on, which costs a matcher that
    // retries every split between the stars a great deal of work before it can say no. "acb" fails
    // "a*b*c" because no c follows its b.
    const Row wildcards[] = {
        {"psc_a*.gz", "psc_aaa.gz", true},
        {"psc_a*.gz", "psc_aaa", false},
        {"psc_a*.gz", "psc_b.gz", false},
        {"*", "", true},
        {"*", "anything", true},
        {"?", "", false},
        {"psc_?a?", "psc_bac", true},
        {"psc_?a?", "psc_bacd", false},
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"*a*a*a*b", "xaxaxab", true},
        {"a*b*c", "abbbbc", true},
        {"a*b*c", "acb", false},
        {"psc_aaa", "psc_aaa", true},
        {"psc_aaa", "psc_aab", false},
        {"**.gz", "x.gz", true},
    };
    for (const Row& row : wildcards) {
        EXPECT_EQ(matches_wildcards(row.pattern, row.name), row.matches) << row.pattern << " against " << row.name;
    }
    struct Name {
        const char* file;
        // In the table `own` below, this field holds the expected answer of is_own_file_name
        // instead.
        bool section;
    };
    // The form is strict: "psc_", exactly three lower-case letters, then nothing or ".gz". The
    // false rows each break one part of it: too few or too many letters, a capital, a digit,
    // another ending, another prefix.
    const Name names[] = {
        {"psc_aaa", true},      {"psc_zzz.gz", true},    {"psc_aa", false},  {"psc_aaaa", false}, {"psc_aAa", false},
        {"psc_aaa.txt", false}, {"psc_aaa.gz.1", false}, {"psd_aaa", false}, {"psc_a1a", false},  {"", false}};
    for (const Name& name : names) EXPECT_EQ(is_section_file_name(name.file), name.section) << name.file;
    // An output is a name without a dot or a space, then .mat or .log, with or without .partial
    // after it; sample.mat shows that the name need not begin with psc_. The lock file has to
    // match as a whole. A name wrongly accepted here would drop out of a folder search without a
    // message.
    const Name own[] = {{"psc_aaa.mat", true},         {"psc_aaa.log", true},
                        {"psc_aaa.mat.partial", true}, {"psc_aaa.log.partial", true},
                        {"sample.mat", true},          {"psc_aaa.mat.bak", false},
                        {"psc_aaa.gz", false},         {"psc_aaa", false},
                        {"psc aaa.mat", false},        {".mat", false},
                        {"psc_aaa.partial", false},    {"psc_aaa.gz.mat", false},
                        {".starsift.lock", true},      {".starsift.lock.bak", false}};
    for (const Name& name : own) EXPECT_EQ(is_own_file_name(name.file), name.section) << name.file;
}

TEST(SectionOrder, LargestFirstEqualSizesByName)
{
    std::vector<SectionInput> sections;
    // The two sections of size 30 are given in the wrong order of names, so the tie has to be
    // settled by name. 4000000000 is above 2147483647: a size squeezed into a signed 32-bit number
    // would turn negative and put psc_zzz last instead of first.
    for (const auto& [name, size] : std::vector<std::pair<const char*, std::uintmax_t>>{
             {"psc_abc", 30}, {"psc_aac", 0}, {"psc_aab", 50}, {"psc_aaa", 30}, {"psc_zzz", 4000000000ULL}}) {
        // The name serves as the path too, since the ordering needs no file to exist.
        sections.push_back(SectionInput{name, name, size, {}});
    }
    order_for_conversion(&sections);
    std::vector<std::string> names;
    for (const SectionInput& section : sections) names.push_back(section.name);
    EXPECT_EQ(names, (std::vector<std::string>{"psc_zzz", "psc_aab", "psc_aaa", "psc_abc", "psc_aac"}));
}

// Checks how a run's end and its saved lines together become the catalog's outcome, then the words
// and the verdict for that outcome.
TEST(CatalogOutcomes, EachRunsEndAsARowOfTheReport)
{
    struct Row {
        SectionOutcome run;
        std::int32_t saved;
        CatalogOutcome outcome;
        const char* words;
        bool well;
    };
    // CONVERTED is the one end that splits: with no line saved it becomes NO_LINE_SAVED, which
    // does not count as ended well. The failures from DAMAGED on have 5 lines saved, to show that
    // saved lines do not turn a failure into a success. TOO_MANY_COLUMNS shares its words with
    // WRITE_FAILED but stays an outcome of its own.
    const Row rows[] = {
        {SectionOutcome::CONVERTED, 1, CatalogOutcome::CONVERTED, "converted", true},
        {SectionOutcome::CONVERTED, 0, CatalogOutcome::NO_LINE_SAVED, "no line saved", false},
        {SectionOutcome::REFUSED, 0, CatalogOutcome::REFUSED, "refused", false},
        {SectionOutcome::DAMAGED, 5, CatalogOutcome::DAMAGED, "damaged", false},
        {SectionOutcome::READ_FAILED, 5, CatalogOutcome::READ_FAILED, "read failed", false},
        {SectionOutcome::LINE_TOO_LONG, 5, CatalogOutcome::LINE_TOO_LONG, "line too long", false},
        {SectionOutcome::WRITE_FAILED, 5, CatalogOutcome::WRITE_FAILED, "write failed", false},
        {SectionOutcome::TOO_MANY_COLUMNS, 5, CatalogOutcome::TOO_MANY_COLUMNS, "write failed", false},
        {SectionOutcome::INTERRUPTED, 5, CatalogOutcome::INTERRUPTED, "interrupted", false},
        {SectionOutcome::OUTPUT_FAILED, 5, CatalogOutcome::OUTPUT_FAILED, "header not written", false},
        {SectionOutcome::RENAME_FAILED, 5, CatalogOutcome::RENAME_FAILED, "rename failed", false},
    };
    for (const Row& row : rows) {
        // The refusal stays NONE even in the REFUSED row: the outcome has to follow from the run's
        // end and the lines saved, not from the reason.
        SectionReport report{row.run, Refusal::NONE, {row.saved, 0, row.saved}, row.saved, 0, 0};
        const CatalogOutcome outcome = catalog_outcome(report);
        EXPECT_EQ(outcome, row.outcome) << row.words;
        EXPECT_STREQ(outcome_words(outcome), row.words);
        EXPECT_EQ(ended_well(outcome), row.well) << row.words;
    }
    // No row above leads to these two outcomes, so their verdicts are checked directly.
    EXPECT_TRUE(ended_well(CatalogOutcome::UP_TO_DATE));
    EXPECT_FALSE(ended_well(CatalogOutcome::NOT_STARTED));
}

namespace {

// Gives what `print` writes as a string, by way of a temporary file that is read back before
// fclose deletes it. The pointer's type fits both print_catalog_report and print_lines.
std::string printed(void (*print)(std::FILE*, const std::vector<SectionRow>&), const std::vector<SectionRow>& rows)
{
    std::FILE* out = std::tmpfile();
    print(out, rows);
    std::string text = stream_contents(out);
    std::fclose(out);
    return text;
}

// Gives print_section_line, which takes a single row, the signature that `printed` calls.
void print_lines(std::FILE* out, const std::vector<SectionRow>& rows)
{
    for (const SectionRow& row : rows) print_section_line(out, row);
}

} // namespace

TEST(CatalogAdvice, EveryOutcomeInTheListThatFitsItsFault)
{
    // Each outcome, the list its section goes in, and whether an interrupt
    // stopped it.
    struct Row {
        CatalogOutcome outcome;
        Refusal refusal;
        Advice advice;
        bool interrupted;
    };
    // REFUSED is the one outcome whose advice hangs on the refusal: when the input's content was
    // at fault the section goes to FETCH_AGAIN, when a file could not be used or memory ran out it
    // goes to RERUN. A new Refusal needs a row here by hand, since the check below covers the
    // outcomes alone.
    const Row rows[] = {
        {CatalogOutcome::CONVERTED, Refusal::NONE, Advice::NONE, false},
        {CatalogOutcome::UP_TO_DATE, Refusal::NONE, Advice::NONE, false},
        {CatalogOutcome::DAMAGED, Refusal::NONE, Advice::FETCH_AGAIN, false},
        {CatalogOutcome::NO_LINE_SAVED, Refusal::NONE, Advice::FETCH_AGAIN, false},
        {CatalogOutcome::REFUSED, Refusal::NOT_CATALOG, Advice::FETCH_AGAIN, false},
        {CatalogOutcome::REFUSED, Refusal::MAT_FILE_INPUT, Advice::FETCH_AGAIN, false},
        {CatalogOutcome::REFUSED, Refusal::OTHER_FORMAT, Advice::FETCH_AGAIN, false},
        {CatalogOutcome::REFUSED, Refusal::INPUT_UNOPENED, Advice::RERUN, false},
        {CatalogOutcome::REFUSED, Refusal::OUTPUT_REFUSED, Advice::RERUN, false},
        {CatalogOutcome::REFUSED, Refusal::OUTPUT_KEPT, Advice::RERUN, false},
        {CatalogOutcome::REFUSED, Refusal::OUTPUT_UNOPENED, Advice::RERUN, false},
        {CatalogOutcome::REFUSED, Refusal::OUT_OF_MEMORY, Advice::RERUN, false},
        {CatalogOutcome::LINE_TOO_LONG, Refusal::NONE, Advice::RERUN, false},
        {CatalogOutcome::READ_FAILED, Refusal::NONE, Advice::RERUN, false},
        {CatalogOutcome::WRITE_FAILED, Refusal::NONE, Advice::RERUN, false},
        {CatalogOutcome::TOO_MANY_COLUMNS, Refusal::NONE, Advice::RERUN, false},
        {CatalogOutcome::INTERRUPTED, Refusal::NONE, Advice::RERUN, true},
        {CatalogOutcome::NOT_STARTED, Refusal::NONE, Advice::RERUN, true},
        {CatalogOutcome::OUTPUT_FAILED, Refusal::NONE, Advice::RERUN, false},
        {CatalogOutcome::LOG_NOT_WRITTEN, Refusal::NONE, Advice::RERUN, false},
        {CatalogOutcome::RENAME_FAILED, Refusal::NONE, Advice::RERUN, false},
        {CatalogOutcome::OUTPUT_FOLDER, Refusal::NONE, Advice::RERUN, false},
        {CatalogOutcome::ANOTHER_RUN, Refusal::NONE, Advice::AFTER_OTHER_RUN, false},
    };
    for (const Row& row : rows) {
        const SectionRow section{"psc_aaa", row.outcome, row.refusal, {}, {}};
        EXPECT_EQ(advice_for(section), row.advice) << outcome_words(row.outcome) << " " << refusal_reason(row.refusal);
        EXPECT_EQ(stopped_by_interrupt(row.outcome), row.interrupted) << outcome_words(row.outcome);
    }
    // Every outcome has its row: one added later must be placed here too.
    // The outcomes are the values the program has words for (-Wswitch keeps
    // outcome_words whole), up to the first it has none for.
    int outcomes = 0;
    for (int value = 0; *outcome_words(static_cast<CatalogOutcome>(value)) != '\0'; ++value) {
        const auto outcome = static_cast<CatalogOutcome>(value);
        EXPECT_TRUE(std::any_of(std::begin(rows), std::end(rows), [&](const Row& row) {
            return row.outcome == outcome;
        })) << outcome_words(outcome);
        ++outcomes;
    }
    // A value without words in the middle of the enumeration would end the loop above early and
    // leave the outcomes after it unchecked. A row whose value is not below the count reveals
    // that.
    for (const Row& row : rows) EXPECT_LT(static_cast<int>(row.outcome), outcomes) << outcome_words(row.outcome);
}

TEST(CatalogReport, TableTotalsAndTheTwoLists)
{
    const std::vector<SectionRow> rows = {
        {"psc_aab", CatalogOutcome::CONVERTED, Refusal::NONE, {5144500, 45123, 5099377}, {}},
        {"psc_aaa", CatalogOutcome::REFUSED, Refusal::NOT_CATALOG, {0, 0, 0}, {}},
        {"psc_aac", CatalogOutcome::UP_TO_DATE, Refusal::NONE, {0, 0, 0}, {}},
        {"psc_aad", CatalogOutcome::DAMAGED, Refusal::NONE, {120, 1, 119}, {}},
        {"psc_aae", CatalogOutcome::WRITE_FAILED, Refusal::NONE, {70, 0, 70}, "No space left on device"},
        {"psc_aaf", CatalogOutcome::INTERRUPTED, Refusal::NONE, {9, 0, 9}, {}},
        {"psc_aag", CatalogOutcome::WRITE_FAILED, Refusal::NONE, {3, 0, 3}, "No space left on device"},
        {"psc_aah", CatalogOutcome::REFUSED, Refusal::OUTPUT_UNOPENED, {0, 0, 0}, "Permission denied"},
        {"psc_aai", CatalogOutcome::NOT_STARTED, Refusal::NONE, {0, 0, 0}, {}},
        {"psc_aaj", CatalogOutcome::NOT_STARTED, Refusal::NONE, {0, 0, 0}, {}},
    };
    // The rerun list puts sections with the same cause together at the place of the first: psc_aag
    // joins psc_aae although psc_aaf stands between them in the table. Causes are told apart with
    // the system's message included.
    EXPECT_EQ(
        printed(print_catalog_report, rows),
        "section          lines processed  bad lines  lines saved  outcome\n"
        "psc_aab                  5144500      45123      5099377  converted\n"
        "psc_aaa                        0          0            0  refused (not a catalog section)\n"
        "psc_aac                        0          0            0  up to date\n"
        "psc_aad                      120          1          119  damaged\n"
        "psc_aae                       70          0           70  write failed: No space left on device\n"
        "psc_aaf                        9          0            9  interrupted\n"
        "psc_aag                        3          0            3  write failed: No space left on device\n"
        "psc_aah                        0          0            0  refused (output not writable: Permission denied)\n"
        "psc_aai                        0          0            0  not started\n"
        "psc_aaj                        0          0            0  not started\n"
        "total                    5144702      45124      5099578  2 of 10 ended well, 1 interrupted, 2 not started\n"
        "Fetch again and rerun: psc_aaa psc_aad\n"
        "Rerun when the cause is mended: psc_aae psc_aag (write failed: No space left on device); psc_aaf "
        "(interrupted); psc_aah (output not writable: Permission denied); psc_aai psc_aaj (not started)\n");
    EXPECT_EQ(printed(print_lines, {rows[1], rows[3], rows[4]}),
              "psc_aaa: refused (not a catalog section), 0 lines saved\n"
              "psc_aad: damaged, 119 lines saved\n"
              "psc_aae: write failed: No space left on device, 70 lines saved\n");
    // With no section interrupted or left unstarted, the total line ends after "ended well", and
    // both lists are gone, headings included.
    const std::vector<SectionRow> all_well = {rows[0], rows[2]};
    const std::string table = printed(print_catalog_report, all_well);
    EXPECT_NE(table.find("total                    5144500      45123      5099377  2 of 2 ended well\n"),
              std::string::npos)
        << table;
    EXPECT_EQ(table.find("Fetch again"), std::string::npos) << table;
    EXPECT_EQ(table.find("Rerun"), std::string::npos) << table;
    // Faults of the download alone: no rerun list.
    const std::string fetch_only = printed(print_catalog_report, {rows[0], rows[3]});
    // The line breaks at both ends make this the whole line, so a further section in the list
    // would fail it.
    EXPECT_NE(fetch_only.find("\nFetch again and rerun: psc_aad\n"), std::string::npos) << fetch_only;
    // The capital R matters: the fetch line itself contains "rerun" in lower case.
    EXPECT_EQ(fetch_only.find("Rerun"), std::string::npos) << fetch_only;
}

TEST(CatalogReport, StatusLineWritesOverItselfWithinTheWidth)
{
    struct Row {
        Progress progress;
        const char* text; // the line, before its blanks up to the width less one
    };
    // A megabyte is 1000000 bytes here, and a time of -1 or 0 leaves out the time left. The widths
    // sit on the limits, with one column kept free: the full line has 53 characters and fits width
    // 54; at 53 it loses the bytes and has 42. At 40 the time goes too, leaving 25. At 16 the
    // failures go, and the 15 characters left just fit. At 12 even those are cut to 11.
    const Row rows[] = {
        {{1, 4, 2000000, 8000000, 0, 0, 0, 30.0, 80}, "1 of 4 sections, 2 of 8 MB, 0 failed, about 30 s left"},
        {{1, 4, 1000000, 8000000, 0, 0, 0, 700.4, 80}, "1 of 4 sections, 1 of 8 MB, 0 failed, about 700 s left"},
        {{0, 4, 0, 8000000, 0, 0, 0, -1, 80}, "0 of 4 sections, 0 of 8 MB, 0 failed"},
        {{4, 4, 8000000, 8000000, 2, 0, 0, 0, 80}, "4 of 4 sections, 8 of 8 MB, 2 failed"},
        {{3, 4, 6000000, 8000000, 1, 2, 0, 13.0, 80},
         "3 of 4 sections, 6 of 8 MB, 1 failed, 2 interrupted, about 13 s left"},
        {{3, 4, 6000000, 8000000, 1, 0, 2, 13.0, 80},
         "3 of 4 sections, 6 of 8 MB, 1 failed, 2 left to another run, about 13 s left"},
        // A narrow terminal: the bytes left out first, then the time left,
        // then the failures; the sections cut at the width.
        {{1, 4, 2000000, 8000000, 0, 0, 0, 30.0, 54}, "1 of 4 sections, 2 of 8 MB, 0 failed, about 30 s left"},
        {{1, 4, 2000000, 8000000, 0, 0, 0, 30.0, 53}, "1 of 4 sections, 0 failed, about 30 s left"},
        {{1, 4, 2000000, 8000000, 0, 0, 0, 30.0, 50}, "1 of 4 sections, 0 failed, about 30 s left"},
        {{1, 4, 2000000, 8000000, 0, 0, 0, 30.0, 40}, "1 of 4 sections, 0 failed"},
        {{1, 4, 2000000, 8000000, 3, 0, 0, 30.0, 16}, "1 of 4 sections"},
        {{1, 4, 2000000, 8000000, 3, 0, 0, 30.0, 12}, "1 of 4 sect"},
        {{1, 4, 2000000, 8000000, 3, 0, 0, 30.0, 1}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress.width);
        std::FILE* err = std::tmpfile();
        print_status_line(err, row.progress);
        std::string expected = std::string("\r") + row.text;
        // The bound at 0 keeps a width of 0 from becoming a huge unsigned number.
        const auto room = static_cast<std::size_t>(std::max(row.progress.width - 1, 0));
        // The blanks wipe out what a longer line before it left on the screen; the 1 added is for
        // the '\r', which takes no column. At width 53 the text has 42 characters, so 10 blanks
        // bring it to 52.
        if (expected.size() < room + 1) expected.append(room + 1 - expected.size(), ' ');
        EXPECT_EQ(stream_contents(err), expected);
        std::fclose(err);
    }
}

// A section's input thread may start only while the sections still
// converting leave a processor spare; the permit asks the share as it is
// when asked, not as it was when the permit was made.
TEST(ProcessorShare, PermitAllowsTheThreadOnlyWhileAProcessorIsSpare)
{
    // A processor is spare while there are fewer sections than processors, so equal numbers
    // already mean no.
    const struct {
        unsigned sections;
        unsigned processors;
        bool spare;
    } cases[] = {{3, 2, false}, {2, 2, false}, {1, 2, true}, {0, 1, true}, {1, 1, false}};
    // Starts with no section on one processor, which leaves one spare. A permit that kept the
    // answer from when it was made would say yes to the first case, 3 sections on 2 processors,
    // and fail there.
    ProcessorShare share{{0}, 1};
    // The permit refers to `share` by its address, so `share` has to outlive it and must not be
    // replaced by another object; the loop changes its fields in place.
    const ThreadPermit permit = spare_processor_permit(&share);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sections) + " sections on " + std::to_string(c.processors) + " processors");
        share.sections = c.sections;
        share.processors = c.processors;
        // The share is asked directly and through the permit, so a failure shows whether the rule
        // or the way to it is wrong.
        EXPECT_EQ(processor_to_spare(share), c.spare);
        EXPECT_EQ(thread_allowed(permit), c.spare);
    }
}
