// The scanner against the plain reference conversion on inputs larger than
// one read block: lines across the blocks' edges at every offset, long and
// NUL-holding lines there, and read failures at any byte.
#include "catalog_text.h"
#include "first_difference.h"
#include "input/input_stage.h"
#include "input/line_reader.h"
#include "reference_scanner.h"
#include "scan/kernels/choice.h"
#include "test_rng.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A good line whose values vary with `index` (the same index, the same line),
// in the catalog's fixed shapes or, for every third, trimmed.
std::string good_line(std::size_t index)
{
    Rng rng{index * 0x9E3779B97F4A7C15ULL + 1};
    return varied_catalog_line(rng, index % 3 == 0);
}

// A line of one of the kinds a section can hold, any length up to 1018
// characters and a newline, so that nothing stops the conversion early.
std::string random_line(Rng& rng, std::size_t index)
{
    switch (rng.below(10)) {
    case 0: return "\n";
    case 1: return "1|2|3\n";
    case 2: return "1|2|3|4|5|6|\\N|8|9|10|11|12|13|14|15|16\r\n";
    case 3: {
        std::string line = good_line(index);
        line.insert(line.size() - 1, std::string(rng.below(1018 - line.size() + 1), 'x'));
        return line;
    }
    case 4: {
        std::string line = good_line(index);
        line[rng.below(line.size() - 1)] = '\0';
        return line;
    }
    default: return good_line(index);
    }
}

std::string random_input(Rng& rng, std::size_t at_least)
{
    std::string input;
    for (std::size_t index = 0; input.size() < at_least; ++index) input += random_line(rng, index);
    return input;
}

// The conversion of `input` as the program runs it, on each kernel variant,
// against the reference's; and with the input read on a thread and in the
// caller's, the columns in pieces as large as the program's.
void expect_same_as_reference(const std::string& input, bool read_fails)
{
    const ReferenceResult reference =
        reference_convert(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), read_fails);
    const Conversion expected{reference.status, reference.lines_saved, reference.data, reference.out, reference.err};
    for (const kernels::Variant variant : BUILT_VARIANTS) {
        if (!runs_here(variant)) continue;
        std::FILE* in = read_fails ? open_failing_input(input) : open_input(input);
        std::FILE* out = std::tmpfile();
        ASSERT_NE(in, nullptr);
        ASSERT_NE(out, nullptr);
        Conversion run = convert_streams(in, out, as_program(variant));
        run.data = output_columns(out, run.lines_saved);
        std::fclose(in);
        std::fclose(out);
        expect_same_conversion(expected, run, std::string("reference and ") + kernels::variant_name(variant),
                               &reference.saved_lines);
    }
    for (const bool threaded : {true, false}) {
        const Conversion staged = run_input_stage(input, nullptr, threaded, "input", read_fails);
        expect_same_conversion(expected, staged,
                               threaded ? "reference and the stage on a thread" : "reference and the stage",
                               &reference.saved_lines);
    }
}

TEST(ConversionVariants, EachRunsHereOrIsSaidToBeLeftOut)
{
    // The kernels the program runs here are among those the tests run.
    std::string left_out;
    bool default_tested = false;
    for (const kernels::Variant variant : BUILT_VARIANTS) {
        if (!runs_here(variant)) left_out += std::string(left_out.empty() ? "" : ", ") + kernels::variant_name(variant);
        if (runs_here(variant) && variant == host_kernels()) default_tested = true;
    }
    EXPECT_TRUE(default_tested);
    if (!left_out.empty()) GTEST_SKIP() << "this processor cannot run, so the conversion tests leave out: " << left_out;
}

TEST(AgainstReference, MixedLinesOverSeveralReadBlocks)
{
    Rng rng{7};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        expect_same_as_reference(random_input(rng, 3 * INPUT_BLOCK_SIZE), false);
    }
}

// A line of each awkward kind: too long, the longest, one with a NUL
// that is too long, a good one.
std::vector<std::string> awkward_lines()
{
    const std::string long_line = std::string(1019, 'x') + "\n";  // too long
    std::string longest = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|"; // 1018 + newline
    longest.append(982, 'x');
    longest += '\n';
    std::string nul_long = longest;
    nul_long[40] = '\0';
    nul_long.insert(100, std::string(600, 'y')); // 1618 bytes, NUL at 40
    return {long_line, longest, nul_long, good_line(1)};
}

// Filler lines, one short line that makes up the rest, then `line` from
// byte `start` on, and two good lines.
std::string input_with_line_at(std::size_t start, const std::string& line)
{
    std::string input;
    for (std::size_t index = 0; input.size() + 2 * 200 < start; ++index) input += good_line(index);
    const std::size_t gap = start - input.size();
    if (gap > 40) {
        input += "1|2|";
        input.append(gap - 5, 'z');
    } else {
        input.append(gap - 1, 'z');
    }
    input += '\n';
    EXPECT_EQ(input.size(), start);
    return input + line + good_line(2) + good_line(3);
}

// The input comes in blocks of INPUT_BLOCK_SIZE bytes: a line of each
// awkward kind is placed to start at every offset around the first edge,
// where the start of a line is carried over into the next block.
TEST(AgainstReference, AwkwardLineAtEveryOffsetAroundTheBlockEdge)
{
    const std::size_t edge = INPUT_BLOCK_SIZE;
    for (const std::string& line : awkward_lines()) {
        for (std::size_t start = edge - 1100; start <= edge + 40; start += 13) {
            SCOPED_TRACE(std::to_string(line.size()) + " bytes at " + std::to_string(start));
            expect_same_as_reference(input_with_line_at(start, line), false);
        }
    }
}

// The stage on a thread of its own hands out text in larger blocks after
// a first one of INPUT_BLOCK_SIZE bytes: the same lines around the edge
// between its second block and its third, against the reference, at the
// offsets where a line's start, its longest length or its end meets it.
TEST(AgainstReference, AwkwardLineAroundTheThreadedStagesBlockEdge)
{
    const std::size_t edge = INPUT_BLOCK_SIZE + text_block_size(true);
    ASSERT_GT(text_block_size(true), INPUT_BLOCK_SIZE);
    for (const std::string& line : awkward_lines()) {
        for (const std::ptrdiff_t from_edge : {-1100, -1019, -1018, -1017, -600, -41, -40, -1, 0, 1, 40}) {
            const std::size_t start = edge + static_cast<std::size_t>(from_edge);
            SCOPED_TRACE(std::to_string(line.size()) + " bytes at " + std::to_string(start));
            const std::string input = input_with_line_at(start, line);
            const ReferenceResult reference =
                reference_convert(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), false);
            const Conversion expected{reference.status, reference.lines_saved, reference.data, reference.out,
                                      reference.err};
            expect_same_conversion(expected, run_input_stage(input, nullptr, true, "input", false),
                                   "reference and the stage on a thread", &reference.saved_lines);
        }
    }
}

TEST(AgainstReference, InputEndingAtTheBlockEdgeWithOrWithoutNewline)
{
    const std::size_t edge = INPUT_BLOCK_SIZE;
    for (std::size_t end : {edge - 1, edge, edge + 1, 2 * edge}) {
        for (const bool newline : {true, false}) {
            SCOPED_TRACE(std::to_string(end) + (newline ? " with newline" : " without"));
            std::string input;
            for (std::size_t index = 0; input.size() + 400 < end; ++index) input += good_line(index);
            std::string last = good_line(9);
            last.pop_back();
            const std::size_t pad = end - input.size() - last.size() - (newline ? 1 : 0);
            last += '|';
            last.append(pad - 1, 'p');
            input += last + (newline ? "\n" : "");
            ASSERT_EQ(input.size(), end);
            expect_same_as_reference(input, false);
        }
    }
}

// Ordinary lines after `line`, more than a longest line of them, so that
// the scanner's one-pass scan is tried on `line`.
std::string followed_by_ordinary_lines(const std::string& line)
{
    std::string input = line;
    for (std::size_t index = 0; input.size() < line.size() + 2 * LINE_TEXT_MAX; ++index) input += good_line(index);
    return input;
}

// Number texts at and just past the edges of the short decimal form
// [-]d{0,7}[.d{0,7}], each put in turn into fields 1, 2, 7, 11 and 15.
TEST(AgainstReference, NumberFormsInEachNumericField)
{
    const std::string forms[] = {
        "1234567",
        "12345678",
        "12345678.",
        "1234567.1234567",
        "1234567.12345678",
        "12345678.1",
        "00000001.5",
        "0.1234567",
        "0.12345678",
        "1.12345678",
        "2.5000001",
        ".5",
        "5.",
        "-.5",
        "-5.",
        "-0.0",
        "-",
        ".",
        "-.",
        "",
        "+1.5",
        " 1.5",
        "1.5 ",
        "1e5",
        "1.5e-3",
        "0x1A",
        "inf",
        "nan",
        "--1",
        "1..2",
        "1.2.3",
        "\\N",
        "1\\N",
        "1.5\r",
        "9.999999",
        "359.999999",
        "-89.999999",
        "1.25x",
        "1-2",
        // The catalog's own shapes, six decimals or three, and near misses.
        "1234567.123456",
        "12345678.123456",
        "123.456789",
        "-12.345678",
        "0.000000",
        "-0.000000",
        "+1.500000",
        " 1.500000",
        "1.5.0000",
        "1:2.123456",
        "/1.123456",
        "12.12345/",
        "--1.000000",
        "1.-23456",
        "-.123456",
        "1234567.123",
        "12345678.123",
        "9.999",
        "-0.000",
        "+1.500",
        " 1.500",
        "1.5.00",
        "1:2.123",
        "12./23",
        "1.12\\N",
        "--1.000",
        "-.123",
        ".123",
        "12.3e1",
        "1.123456e",
        " 123.456789",
        "x23.456789",
        "+12.345678",
        ":2345.123",
        " 1234.123",
        "-+123.456789",
    };
    const int numeric_fields[] = {1, 2, 7, 11, 15};
    for (const std::string& form : forms) {
        for (const int field : numeric_fields) {
            SCOPED_TRACE("\"" + form + "\" in field " + std::to_string(field));
            std::string line;
            for (int number = 1; number <= 20; ++number) {
                if (number > 1) line += '|';
                line += number == field ? form : std::to_string(number) + ".25";
            }
            // As long as a catalog line, so that no line end is near the fields.
            line += "|" + std::string(200, 'p');
            expect_same_as_reference(followed_by_ordinary_lines(line + "\n"), false);
        }
    }
}

// Every byte but NUL where a number is, in each numeric field, and just
// after one: the warning quotes it as the reference does, control bytes,
// DEL and bytes past ASCII escaped.
TEST(AgainstReference, EveryByteInANumbersPlace)
{
    const int numeric_fields[] = {1, 2, 7, 11, 15};
    std::string input;
    for (int byte = 1; byte < 256; ++byte) {
        const char character = static_cast<char>(byte);
        for (const int field : numeric_fields) {
            for (const bool after_digits : {false, true}) {
                std::string line;
                for (int number = 1; number <= 20; ++number) {
                    if (number > 1) line += '|';
                    if (number != field)
                        line += std::to_string(number) + ".25";
                    else
                        line += after_digits ? std::string("1.5") + character : std::string(1, character);
                }
                input += line + "\n" + good_line(static_cast<std::size_t>(byte));
            }
        }
    }
    expect_same_as_reference(input, false);
}

// Lines whose end, a NUL, or the length limit falls among or just after
// the first sixteen fields.
TEST(AgainstReference, LineShapesAroundTheFirstSixteenFields)
{
    const std::string fifteen = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15";
    auto padded = [](std::size_t separator_index) { // field 3 widened: the 15th separator at that index
        std::string line = "1|2|";
        line.append(separator_index - 34, 'w');
        line += "|4|5|6|7|8|9|10|11|12|13|14|15|";
        return line;
    };
    auto with_nul_at = [](std::string line, std::size_t index) {
        line[index] = '\0';
        return line;
    };
    auto newline_at = [](std::string line, std::size_t index) { // the last field padded to put the newline there
        line.append(index - line.size(), 'n');
        return line + "\n";
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"15 fields, then the next line", fifteen + "\n"},
        {"15 fields, CR LF", fifteen + "\r\n"},
        {"14 fields, then the next line", "1|2|3|4|5|6|7|8|9|10|11|12|13|14\n"},
        {"16 fields, the last empty", fifteen + "|\n"},
        {"NUL in a passed field", with_nul_at(fifteen + "|16\n", 7)},
        {"NUL in field 15", with_nul_at(fifteen + "|16\n", 34)},
        {"NUL in place of the 15th separator", with_nul_at(fifteen + "|16\n", 35)},
        {"NUL right after the 15th separator", with_nul_at(fifteen + "|16\n", 36)},
        {"15th separator at 1016", padded(1016) + "\n"},
        {"15th separator at 1017", padded(1017) + "\n"},
        {"15th separator at 1018", padded(1018) + "\n"},
        {"newline at 1017", newline_at(fifteen + "|", 1017)},
        {"newline at 1018", newline_at(fifteen + "|", 1018)},
        {"newline at 1019: too long", newline_at(fifteen + "|", 1019)},
        {"newline right after the first 64 bytes", newline_at(fifteen + "|", 64)},
        {"newline as the 64th byte", newline_at(fifteen + "|", 63)},
        {"newline right after the first 128 bytes", newline_at(padded(100), 128)},
        {"newline as the 128th byte", newline_at(padded(100), 127)},
        {"no newline in 1020 characters", fifteen + "|" + std::string(1100, 'n') + "\n"},
        {"no newline in 1020, NUL late", with_nul_at(fifteen + "|" + std::string(1100, 'n') + "\n", 1000)},
        // '|' ^ '}' is 1, and here both lie in one 8-byte word (bytes 8 and 9):
        // a borrow must not make the '}' a separator.
        {"'}' right after a separator",
         "1.25|2.5|}|4.5|5.5|6.5|7.5|8.5|9.5|10.5|11.5|12.5|13.5|14.5|15.5|16.5|" + std::string(200, 'p') + "\n"},
        {"separators past the first 64 bytes", "1|2|" + std::string(100, 'w') + "|4|5|6|7.5|8|9|10|11|12|13|14|15|\n"},
        {"separators past the first 128 bytes", "1|2|3|4|5|6|7|8|9|10|11|12|" + std::string(150, 'w') + "|14|15|16\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_as_reference(followed_by_ordinary_lines(c.text), false);
    }
}

// Every value the one-pass number converters meet in a section: both
// shapes over the whole range of each field. A value off by one ulp is
// named by line, row and both values.
TEST(AgainstReference, VariedCatalogValuesInBothShapes)
{
    Rng rng{23};
    std::string input;
    for (int line = 0; line < 20000; ++line) input += varied_catalog_line(rng, line % 2 == 0);
    expect_same_as_reference(input, false);
}

TEST(AgainstReference, ReadFailureAtAnyByte)
{
    SKIP_WITHOUT_FAILING_STREAMS();
    Rng rng{11};
    const std::string input = random_input(rng, 2 * INPUT_BLOCK_SIZE + 5000);
    const std::size_t edge = INPUT_BLOCK_SIZE;
    std::size_t points[] = {0, 1, 100, edge - 1, edge, edge + 1, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 6; i < sizeof points / sizeof points[0]; ++i) points[i] = rng.below(input.size());
    for (const std::size_t fail_at : points) {
        SCOPED_TRACE(fail_at);
        expect_same_as_reference(input.substr(0, fail_at), true);
    }
}

} // namespace
