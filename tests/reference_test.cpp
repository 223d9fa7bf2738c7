// The scanner against the plain reference conversion on inputs larger than
// one read block: lines across the blocks' edges at every offset, long and
// NUL-holding lines there, and read failures at any byte.
#include "reference_scanner.h"
#include "starsift.h"
#include "test_rng.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string good_line(std::size_t index)
{
    return std::to_string(index % 360) + "." + std::to_string(100000 + index % 899999) + "|-" +
           std::to_string(index % 90) + ".5|0.06|0.06|90|00000010-7218103|15.045|0.043|0.044|38.3|14.565|"
           "0.058|0.059|24.1|14.518|0.089|0.09|16.3|AAA|222|111|000\n";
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

void expect_same_as_reference(const std::string& input, bool read_fails)
{
    std::FILE* in = read_fails ? open_failing_input(input) : open_input(input);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    Conversion run = convert_streams(in, out);
    run.data = stream_contents(out);
    std::fclose(in);
    std::fclose(out);
    const ReferenceResult expected =
        reference_convert(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), read_fails);
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(run.lines_saved, expected.lines_saved);
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
    EXPECT_TRUE(run.data == expected.data) << "column bytes differ";
}

TEST(AgainstReference, MixedLinesOverSeveralReadBlocks)
{
    Rng rng{7};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        expect_same_as_reference(random_input(rng, 3 * READ_BLOCK_SIZE), false);
    }
}

// The first read takes READ_BLOCK_SIZE + LINE_TEXT_MAX bytes: a line of
// each awkward kind is placed to start at every offset around that edge.
TEST(AgainstReference, AwkwardLineAtEveryOffsetAroundTheBlockEdge)
{
    const std::string long_line = std::string(1019, 'x') + "\n";                 // too long
    std::string longest = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|";             // 1018 + newline
    longest.append(982, 'x');
    longest += '\n';
    std::string nul_long = longest;
    nul_long[40] = '\0';
    nul_long.insert(100, std::string(600, 'y'));                                  // 1618 bytes, NUL at 40
    const std::string awkward[] = {long_line, longest, nul_long, good_line(1)};
    const std::size_t edge = READ_BLOCK_SIZE + LINE_TEXT_MAX;
    for (const std::string& line : awkward) {
        for (std::size_t start = edge - 1100; start <= edge + 40; start += 13) {
            SCOPED_TRACE(std::to_string(line.size()) + " bytes at " + std::to_string(start));
            // Filler lines, then one short line that makes up the rest.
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
            ASSERT_EQ(input.size(), start);
            input += line + good_line(2) + good_line(3);
            expect_same_as_reference(input, false);
        }
    }
}

TEST(AgainstReference, InputEndingAtTheBlockEdgeWithOrWithoutNewline)
{
    const std::size_t edge = READ_BLOCK_SIZE + LINE_TEXT_MAX;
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

TEST(AgainstReference, ReadFailureAtAnyByte)
{
    Rng rng{11};
    const std::string input = random_input(rng, 2 * READ_BLOCK_SIZE + 5000);
    const std::size_t edge = READ_BLOCK_SIZE + LINE_TEXT_MAX;
    std::size_t points[] = {0, 1, 100, edge - 1, edge, edge + 1, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 6; i < sizeof points / sizeof points[0]; ++i) points[i] = rng.below(input.size());
    for (const std::size_t fail_at : points) {
        SCOPED_TRACE(fail_at);
        expect_same_as_reference(input.substr(0, fail_at), true);
    }
}

} // namespace
