// The catalog scanner: what each kind of line gives, the line-length limit,
// the four ends of a conversion and the count they leave.
#include "catalog_text.h"
#include "input/line_reader.h"
#include "output/matfile.h"
#include "scan/exact_scan.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A catalog line with the given text in fields 1, 2, 7, 11 and 15, filler
// elsewhere, `total` fields in all.
std::string catalog_line(const std::string& ra, const std::string& dec, const std::string& j, const std::string& h,
                         const std::string& k, int total = 60)
{
    // Fields 6 and 15 have text of their own; the other multiples of 3 hold \N, so the line
    // carries null markers in fields that the scanner passes over. No separator follows the last
    // field and no newline is added: callers add one.
    std::string line;
    for (int field = 1; field <= total; ++field) {
        if (field > 1) line += '|';
        switch (field) {
        case 1: line += ra; break;
        case 2: line += dec; break;
        case 7: line += j; break;
        case 11: line += h; break;
        case 15: line += k; break;
        case 6: line += "00000010-7218103"; break;
        default: line += (field % 3 == 0) ? "\\N" : "0.06"; break;
        }
    }
    return line;
}

const std::string GOOD = catalog_line("10.5", "-20.25", "15.045", "14.565", "14.518") + "\n";

// Ordinary lines are scanned in one pass only when more than a longest
// line of input follows them: this many good lines (over 100 characters
// each) after a line make sure that pass is tried on it.
const int FOLLOWERS_FOR_ONE_PASS = static_cast<int>(2 * LINE_TEXT_MAX / 100) + 1;

// `count` good lines whose values vary from line to line.
std::string good_lines(int count)
{
    Rng rng{static_cast<std::uint64_t>(count)};
    std::string text;
    for (int i = 0; i < count; ++i) text += varied_catalog_line(rng, i % 2 == 1);
    return text;
}
// Puts the value together from its last byte to its first, so the result does not depend on the
// host's byte order. The cast keeps a byte such as 0xff from being sign-extended over the bits
// already gathered. `data` must hold 8 bytes from `offset` on, which the tests assert by its size
// first.
double le_double(const std::string& data, std::size_t offset)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | static_cast<unsigned char>(data[offset + static_cast<std::size_t>(i)]);
    }
    return std::bit_cast<double>(bits);
}

// Columns count from 0 and take 40 bytes, five rows of 8: row 2 of column 1 starts at 1 * 40 + 2 *
// 8 = 56.
std::vector<double> column(const std::string& data, std::size_t index)
{
    std::vector<double> values;
    for (std::size_t row = 0; row < 5; ++row) values.push_back(le_double(data, index * 40 + row * 8));
    return values;
}

std::string summary(int read, int bad, int saved)
{
    return std::to_string(read) + " lines processed.\n" + std::to_string(bad) + " bad lines ignored.\n"
         + std::to_string(saved) + " lines saved.\n";
}

TEST(Scanner, GoodLineBecomesOneColumnSilently)
{
    const Conversion run = run_conversion(GOOD + GOOD);
    EXPECT_EQ(run.status, ConversionStatus::OK);
    EXPECT_EQ(run.lines_saved, 2);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, summary(2, 0, 2));
    ASSERT_EQ(run.data.size(), 80u);
    EXPECT_EQ(column(run.data, 1), (std::vector<double>{10.5, -20.25, 15.045, 14.565, 14.518}));
}

// One bad line each: the warning, byte for byte. The good line after it
// shows the scan goes on.
TEST(Scanner, EachBadLineGetsExactlyOneWarning)
{
    // Columns in the warnings count from 1. In the first case the six fields before the marker
    // take 5 + 5 + 4 * 2 = 18 characters with their separators, so it starts at column 19. Fifteen
    // fields are not enough, as field 15 needs a separator after it: the newline in that place,
    // column 36, is the unexpected character. The NUL is added as a character of its own, because
    // a string built from a plain literal would end there.
    const struct {
        const char* what;
        std::string line;
        std::string warning;
    } cases[] = {
        {"null in field 7, column 19", "10.0|20.0|a|b|c|d|\\N|x|x|x|1|x|x|x|1|x\n",
         "Warning: Null field at line 1 column 19.\n"},
        {"null in field 1", catalog_line("\\N", "1", "1", "1", "1") + "\n",
         "Warning: Null field at line 1 column 1.\n"},
        {"null in field 15", "1|2|3|4|5|6|7|8|9|10|11|12|13|14|\\N|16\n", "Warning: Null field at line 1 column 34.\n"},
        {"number directly followed by null", "1\\N|2|3|4|5|6|7|8|9|10|11|12|13|14|15|\n",
         "Warning: Null field at line 1 column 2.\n"},
        {"12.5 then x", "12.5x|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16\n",
         "Warning: Unexpected character 'x' at line 1 column 5.\n"},
        {"empty line", "\n", "Warning: Unexpected character '\n' at line 1 column 1.\n"},
        {"CRLF empty line", "\r\n", "Warning: Unexpected character '\r' at line 1 column 1.\n"},
        {"space before separator", "1 |2|3|4|5|6|7|8|9|10|11|12|13|14|15|16\n",
         "Warning: Unexpected character ' ' at line 1 column 2.\n"},
        {"white space only field", "1|  |3|4|5|6|7|8|9|10|11|12|13|14|15|16\n",
         "Warning: Unexpected character ' ' at line 1 column 3.\n"},
        {"only 15 fields", "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15\n",
         "Warning: Unexpected character '\n' at line 1 column 36.\n"},
        {"only 3 fields", "1|2|3\n", "Warning: Line 1 is incomplete - not enough fields!\n"},
        {"only 9 fields", "1|2|3|4|5|6|7|8|9\n", "Warning: Line 1 is incomplete - not enough fields!\n"},
        {"only 13 fields", "1|2|3|4|5|6|7|8|9|10|11|12|13\n", "Warning: Line 1 is incomplete - not enough fields!\n"},
        {"only 2 fields", "1|2\n", "Warning: Unexpected character '\n' at line 1 column 4.\n"},
        {"NUL ends the text inside field 2", std::string("1|2", 3) + '\0' + "|3|4|5|6|7|8|9|10|11|12|13|14|15|16\n",
         "Warning: Line 1 is incomplete - unexpected line end while reading input field.\n"},
        {"NUL before the separators run out", std::string("1|2|3|4", 7) + '\0' + "|5|6|7|8|9|10|11|12|13|14|15|16\n",
         "Warning: Line 1 is incomplete - not enough fields!\n"},
        {"field 1 is text", catalog_line("abc", "1", "1", "1", "1") + "\n",
         "Warning: Unexpected character 'a' at line 1 column 1.\n"},
        // Bytes that would act on a terminal are shown escaped; a tab as it is.
        {"ESC after a number", "1\x1b[2J|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16\n",
         "Warning: Unexpected character '\\x1b' at line 1 column 2.\n"},
        {"BEL in field 7", "1|2|3|4|5|6|\a|8|9|10|11|12|13|14|15|16\n",
         "Warning: Unexpected character '\\x07' at line 1 column 13.\n"},
        {"DEL in field 11", "1|2|3|4|5|6|7|8|9|10|4\x7f|12|13|14|15|16\n",
         "Warning: Unexpected character '\\x7f' at line 1 column 23.\n"},
        {"8-bit CSI in field 15",
         "1|2|3|4|5|6|7|8|9|10|11|12|13|14|\x9b"
         "2J|16\n",
         "Warning: Unexpected character '\\x9b' at line 1 column 34.\n"},
        {"0xff in field 1", catalog_line("\xff", "1", "1", "1", "1") + "\n",
         "Warning: Unexpected character '\\xff' at line 1 column 1.\n"},
        {"tab after a number", "1\t|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16\n",
         "Warning: Unexpected character '\t' at line 1 column 2.\n"},
    };
    for (const auto& c : cases) {
        // One follower leaves the line too near the end of the input for the one-pass scan; 2 *
        // 1020 / 100 + 1 = 21 followers bring that scan in. Both ways must give the same warning.
        for (const int followers : {1, FOLLOWERS_FOR_ONE_PASS}) {
            SCOPED_TRACE(std::string(c.what) + ", good lines after it: " + std::to_string(followers));
            const Conversion run = run_conversion(c.line + good_lines(followers));
            EXPECT_EQ(run.status, ConversionStatus::OK);
            EXPECT_EQ(run.err, c.warning);
            EXPECT_EQ(run.out, summary(1 + followers, 1, followers));
            EXPECT_EQ(run.lines_saved, followers);
            EXPECT_EQ(run.data.size(), 40u * static_cast<std::size_t>(followers));
        }
    }
}

// Lines that are saved although they look odd, with the values they give.
TEST(Scanner, OddButGoodLinesAreSavedWithStrtodValues)
{
    // The values are those of fields 1, 2, 7, 11 and 15. An empty field gives 0, as strtod
    // converts nothing there and the separator follows at once. Sixteen fields are enough even
    // with the last one empty, since only the separator after field 15 is needed.
    const struct {
        const char* what;
        std::string line;
        std::vector<double> values;
    } cases[] = {
        {"empty numeric fields count as 0", "||3|4|5|6||8|9|10||12|13|14||16\n", {0, 0, 0, 0, 0}},
        {"null markers outside the five fields", catalog_line("1", "2", "3", "4", "5") + "\n", {1, 2, 3, 4, 5}},
        {"leading white space is skipped", " 1|\t2|3|4|5|6|\v7|8|9|10|\f11|12|13|14|\r15|16\n", {1, 2, 7, 11, 15}},
        {"exactly 16 fields", "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|\n", {1, 2, 7, 11, 15}},
        {"signs and exponents", "+1.5|-2e3|3|4|5|6|.25|8|9|10|1E-2|12|13|14|-0|16\n", {1.5, -2000, 0.25, 0.01, -0.0}},
        {"last line without a newline", "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16", {1, 2, 7, 11, 15}},
    };
    for (const auto& c : cases) {
        for (const int followers : {0, FOLLOWERS_FOR_ONE_PASS}) {
            // Without its newline the line would run on into the first follower and the two would
            // be read as one.
            if (followers > 0 && c.line.back() != '\n') continue;
            SCOPED_TRACE(std::string(c.what) + ", good lines after it: " + std::to_string(followers));
            const Conversion run = run_conversion(c.line + good_lines(followers));
            EXPECT_EQ(run.status, ConversionStatus::OK);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, summary(1 + followers, 0, 1 + followers));
            ASSERT_EQ(run.data.size(), 40u * static_cast<std::size_t>(1 + followers));
            const std::vector<double> got = column(run.data, 0);
            for (std::size_t row = 0; row < 5; ++row) {
                // The bits are compared because -0.0 == 0.0 holds: a plain comparison would accept
                // a field "-0" that came out as positive zero.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(got[row]), std::bit_cast<std::uint64_t>(c.values[row]))
                    << "row " << row + 1;
            }
        }
    }
}

TEST(Scanner, LastLineWithoutNewlineEndingInNumberIsIncomplete)
{
    // Field 15 must end at a separator. Here the text ends right after the number, so the stop is
    // at the terminating NUL and the line is called incomplete; with a newline there, the same
    // line gets the unexpected-character warning.
    const Conversion run = run_conversion(GOOD + "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15");
    EXPECT_EQ(run.status, ConversionStatus::OK);
    EXPECT_EQ(run.err, "Warning: Line 2 is incomplete - unexpected line end while reading input field.\n");
    EXPECT_EQ(run.out, summary(2, 1, 1));
}

// A line padded in field 16 to `length` characters before its line end.
std::string line_of_length(std::size_t length, const std::string& line_end)
{
    // These fifteen fields take 9 * 2 + 6 * 3 = 36 characters, so `length` must be at least 36:
    // below that the unsigned subtraction would wrap round to a huge count. The line end comes on
    // top of `length`.
    std::string line = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|";
    line.append(length - line.size(), 'x');
    return line + line_end;
}

TEST(Scanner, LineLengthLimit)
{
    // The line end counts towards the limit: with it, a line is too long from 1020 characters on.
    // So 1018 + 1 = 1019 passes and 1019 + 1 = 1020 does not; CR LF takes two, which makes 1017
    // the longest before it, and a last line without a newline may have 1019.
    const struct {
        std::size_t length;
        const char* line_end;
        bool too_long;
    } cases[] = {
        {1018, "\n", false}, {1019, "\n", true}, {1017, "\r\n", false}, {1018, "\r\n", true},
        {1019, "", false},   {1020, "", true},   {5000, "\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " + " + std::to_string(std::strlen(c.line_end)));
        // A line without a newline can only be the last one.
        const bool last = c.line_end[0] == '\0';
        // The two good lines in front give the error its line number 3 and show that columns saved
        // before the stop are kept, 2 * 40 = 80 bytes.
        const Conversion run = run_conversion(GOOD + GOOD + line_of_length(c.length, c.line_end) + (last ? "" : GOOD));
        if (c.too_long) {
            EXPECT_EQ(run.status, ConversionStatus::LINE_TOO_LONG);
            EXPECT_EQ(run.err, "Error: Line 3 is too long\n");
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.lines_saved, 2);
            EXPECT_EQ(run.data.size(), 80u);
        } else {
            EXPECT_EQ(run.status, ConversionStatus::OK);
            EXPECT_EQ(run.err, "");
            const int lines = last ? 3 : 4;
            EXPECT_EQ(run.out, summary(lines, 0, lines));
        }
    }
}

// The text of a line ends at its first NUL, for the length test too, and
// the read still ends at the newline (or after 1020 bytes).
TEST(Scanner, NulByteEndsTheTextButNotTheRead)
{
    // With the newline this is 1020 bytes, too long if it were all text. The NUL at index 40
    // leaves 40 characters, and as field 16 starts at index 36 the five numbers and their
    // separators are still in front of it, so the line is saved.
    std::string with_nul = line_of_length(1019, "\n");
    with_nul[40] = '\0';
    const Conversion run = run_conversion(with_nul + GOOD);
    EXPECT_EQ(run.status, ConversionStatus::OK);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, summary(2, 0, 2));

    // Without a newline in reach, the next 1020 bytes are the next "line".
    std::string long_with_nul = line_of_length(1500, "\n");
    long_with_nul[40] = '\0';
    const Conversion split = run_conversion(long_with_nul + GOOD);
    EXPECT_EQ(split.status, ConversionStatus::OK);
    EXPECT_EQ(split.err, "Warning: Unexpected character 'x' at line 2 column 1.\n");
    EXPECT_EQ(split.out, summary(3, 1, 2));
}

TEST(Scanner, EmptyInput)
{
    const Conversion run = run_conversion("");
    EXPECT_EQ(run.status, ConversionStatus::OK);
    EXPECT_EQ(run.lines_saved, 0);
    EXPECT_EQ(run.out, summary(0, 0, 0));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.data, "");
}

TEST(Scanner, LineNumbersCountEveryLineRead)
{
    // Bad lines take a number too: the good lines are 1, 3 and 6, the bad ones 2, 4 and 5. In
    // "1|2" the newline stands where field 2 needs its separator, at column 4.
    const Conversion run = run_conversion(GOOD + "\n" + GOOD + "1|2\n" + "x\n" + GOOD);
    EXPECT_EQ(run.err, "Warning: Unexpected character '\n' at line 2 column 1.\n"
                       "Warning: Unexpected character '\n' at line 4 column 4.\n"
                       "Warning: Unexpected character 'x' at line 5 column 1.\n");
    EXPECT_EQ(run.out, summary(6, 3, 3));
}

TEST(Scanner, ReadFailureOnLineFourAfterThreeGoodLines)
{
    SKIP_WITHOUT_FAILING_STREAMS();
    // The read fails part-way through line 4: that partial line is dropped.
    std::FILE* in = open_failing_input(GOOD + GOOD + GOOD + "1|2|3|");
    std::FILE* out = std::tmpfile();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    const Conversion run = convert_streams(in, out);
    EXPECT_EQ(run.status, ConversionStatus::READ_ERROR);
    EXPECT_EQ(run.lines_saved, 3);
    // The message names the line being read, one after the three complete ones. It is the whole of
    // `err`, so the partial line must not add a warning of its own about too few fields.
    EXPECT_EQ(run.err, "Warning: An error occurred when attempting to read line 4, causing this program to "
                       "terminate prematurely. Output might not be complete\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(output_columns(out, run.lines_saved).size(), 120u);
    std::fclose(in);
    std::fclose(out);
}

TEST(Scanner, WriteFailureOnFifthGoodLine)
{
    SKIP_WITHOUT_FAILING_STREAMS();
    std::FILE* in = open_input(GOOD + "\n" + GOOD + GOOD + GOOD + GOOD + GOOD);
    std::string sink;
    const std::size_t before = bytes_before_columns(TEST_SECTION);
    // There is room for the header, the name and exactly four columns of 40 bytes, the 160 checked
    // below. `sink` has to outlive `out`, which is given its address.
    std::FILE* out = open_failing_output(&sink, before + 4 * MAT_COLUMN_BYTES, false);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    const Conversion run = convert_streams(in, out);
    EXPECT_EQ(run.status, ConversionStatus::WRITE_ERROR);
    EXPECT_EQ(run.lines_saved, 4);
    EXPECT_EQ(run.err, "Warning: Unexpected character '\n' at line 2 column 1.\n"
                       "Error when writing target file: No space left on device\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(sink.size(), before + 160u);
    std::fclose(in);
    std::fclose(out);
}

TEST(Scanner, ReadsOnFromWhereTheInputStands)
{
    std::FILE* in = open_input("header line to skip\n" + GOOD);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    char skipped[64];
    // Takes the 20 bytes of the first line, newline included, from the stream. A conversion that
    // began at the input's start instead would count two lines and warn about the 'h'.
    ASSERT_NE(std::fgets(skipped, sizeof skipped, in), nullptr);
    const Conversion run = convert_streams(in, out);
    EXPECT_EQ(run.status, ConversionStatus::OK);
    EXPECT_EQ(run.out, summary(1, 0, 1));
    EXPECT_EQ(run.lines_saved, 1);
    EXPECT_EQ(output_columns(out, run.lines_saved).size(), 40u);
    std::fclose(in);
    std::fclose(out);
}

TEST(Scanner, SignalBeforeTheFirstLineStopsThereWithAnEmptyMatrix)
{
    // The program's flag as a signal leaves it: the conversion looks at it
    // before each line, the threaded input stage running meanwhile.
    volatile std::sig_atomic_t interrupted = SIGINT;
    ProgramConversion how = as_program();
    // The conversion gets a pointer, so the flag must live as long as the run. It is set before
    // the run starts, so neither of the two good lines may be saved.
    how.interrupted = &interrupted;
    std::FILE* in = open_input(GOOD + GOOD);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    const Conversion run = convert_streams(in, out, how);
    EXPECT_EQ(run.status, ConversionStatus::INTERRUPTED);
    EXPECT_EQ(run.lines_saved, 0);
    EXPECT_EQ(run.out, "") << "no summary after an interrupt";
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(output_columns(out, 0, how), "");
    std::fclose(in);
    std::fclose(out);
}

TEST(SkipFields, MovesPastSeparatorsOrWarns)
{
    // Fields longer than the 8-byte blocks the search works in, and a NUL
    // that ends the text before a separator that follows it.
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside the literal. The NULs behind the text give the search in
    // blocks room to read past the end within the buffer.
    std::string padded = "a|bb||c|0123456789abcdef|x\0|"s + std::string(TEXT_PADDING + 1, '\0');
    const char* text = padded.data();
    // Offsets from the start of the text. Separators stand at 1, 4, 5, 7 and 24, and the cursor
    // lands one past the last one counted: three lead to 6, five to 25. The sixth '|' is at 27,
    // behind the NUL at 26, so it is not found.
    const struct {
        int count;
        std::ptrdiff_t cursor_after; // -1: not enough fields
    } cases[] = {{1, 2}, {2, 5}, {3, 6}, {4, 8}, {5, 25}, {6, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const char* cursor = text;
        WarningStream warnings = warning_stream(Console{stderr, stderr});
        testing::internal::CaptureStderr();
        const LineStatus status = skip_fields(&cursor, c.count, 42, &warnings);
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.cursor_after < 0) {
            EXPECT_EQ(status, LineStatus::INCOMPLETE_LINE);
            EXPECT_EQ(err, "Warning: Line 42 is incomplete - not enough fields!\n");
        } else {
            EXPECT_EQ(status, LineStatus::GOOD);
            EXPECT_EQ(cursor - text, c.cursor_after);
            EXPECT_EQ(err, "");
        }
    }
}

TEST(DiagnoseFieldEnd, StatusAndMessageByStopCharacter)
{
    const char line[] = "12\\N|3x\\";
    const struct {
        std::size_t stop;
        LineStatus status;
        const char* warning;
    } cases[] = {
        {2, LineStatus::NULL_FIELD, "Warning: Null field at line 7 column 3.\n"},
        {6, LineStatus::UNEXPECTED_CHARACTER, "Warning: Unexpected character 'x' at line 7 column 7.\n"},
        {7, LineStatus::UNEXPECTED_CHARACTER, "Warning: Unexpected character '\\' at line 7 column 8.\n"},
        {8, LineStatus::INCOMPLETE_LINE,
         "Warning: Line 7 is incomplete - unexpected line end while reading input field.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop);
        WarningStream warnings = warning_stream(Console{stderr, stderr});
        testing::internal::CaptureStderr();
        EXPECT_EQ(diagnose_field_end(line + c.stop, line, 7, &warnings), c.status);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    }
}

} // namespace

namespace {

// The conversion of `input` with a column limit, the console captured.
Conversion convert_with_limit(const std::string& input, std::int32_t max_columns)
{
    std::FILE* in = open_input(input);
    std::FILE* out = std::tmpfile();
    // EXPECT, because ASSERT returns without a value and so works only in functions that return
    // void.
    EXPECT_NE(in, nullptr);
    EXPECT_NE(out, nullptr);
    ProgramConversion how = as_program();
    how.max_columns = max_columns;
    Conversion result = convert_streams(in, out, how);
    result.data = output_columns(out, result.lines_saved, how);
    std::fclose(in);
    std::fclose(out);
    return result;
}

TEST(Scanner, ColumnLimitStopsAtTheFirstGoodLineBeyondIt)
{
    const std::string bad = "1|2\n";
    const struct {
        std::int32_t limit;
        std::string input;
        ConversionStatus status;
        int saved;
        std::string err;
    } cases[] = {
        {3, good_lines(3), ConversionStatus::OK, 3, ""},
        {3, good_lines(3) + bad, ConversionStatus::OK, 3, "Warning: Unexpected character '\n' at line 4 column 4.\n"},
        {3, good_lines(2) + bad + good_lines(2), ConversionStatus::TOO_MANY_COLUMNS, 3,
         "Warning: Unexpected character '\n' at line 3 column 4.\n"
         "Error: Line 5 cannot be saved: a Level 4 MAT-file holds at most 3 columns.\n"},
        {0, good_lines(1), ConversionStatus::TOO_MANY_COLUMNS, 0,
         "Error: Line 1 cannot be saved: a Level 4 MAT-file holds at most 0 columns.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Conversion run = convert_with_limit(c.input, c.limit);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.lines_saved, c.saved);
        EXPECT_EQ(run.data.size(), 40u * static_cast<std::size_t>(c.saved));
        EXPECT_EQ(run.err, c.err);
        if (c.status != ConversionStatus::OK) {
            EXPECT_EQ(run.out, "") << "no summary after an early stop";
        }
    }
}

} // namespace
