// Compressed input: a gzip stream converts exactly as its text does, on
// every inflater the build holds, read on a thread or not; every kind of
// damage stops the conversion as a failed read, after the damage report,
// with the text before it kept; the framing is RFC 1952's, as gzip -d takes it.
#include "catalog_text.h"
#include "gzip_writer.h"
#include "inflaters.h"
#include "input/input_stage.h"
#include "reference_scanner.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char PATH[] = "psc_test.gz";

// The text of many lines, some of them bad, more than a few read blocks.
std::string section_text(std::size_t lines)
{
    Rng rng{41};
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        text += i % 97 == 5 ? "1|2|\\N|4\n" : varied_catalog_line(rng, i % 2 == 0);
    }
    return text;
}

class GzipInput : public testing::TestWithParam<const Inflater*> {};

std::string inflater_name(const testing::TestParamInfo<const Inflater*>& info)
{
    return info.param->name[0] == 'I' ? "isal" : "zlib";
}

INSTANTIATE_TEST_SUITE_P(EveryInflater, GzipInput, testing::ValuesIn(all_inflaters()), inflater_name);

// The conversion of `compressed` as the program converts it, read on a
// thread, in the caller's, and in the caller's in the smaller blocks of a
// thread that waits for a spare processor; all must agree.
Conversion convert_compressed(const std::string& compressed, const Inflater* inflater)
{
    const Conversion threaded = run_input_stage(compressed, inflater, true, PATH);
    const Conversion unthreaded = run_input_stage(compressed, inflater, false, PATH);
    expect_same_conversion(threaded, unthreaded, "read on a thread and in the caller's");
    const ThreadPermit never{[](const void*) { return false; }, nullptr}; // no processor comes spare
    const Conversion waiting = run_input_stage(compressed, inflater, true, PATH, false, &never);
    expect_same_conversion(threaded, waiting, "read on a thread and in the caller's while no processor is spare");
    return threaded;
}

// All the text the gzip producer yields, and its last verdict.
std::string inflated_text(const std::string& compressed, const Inflater* inflater, InputVerdict* verdict)
{
    std::FILE* in = open_input(compressed);
    const InputPrefix prefix = read_input_prefix(in);
    GzipProducer* gzip = open_gzip_producer(in, prefix, *inflater);
    const Producer producer = gzip_text_producer(gzip);
    std::string delivered;
    std::vector<char> block(INPUT_BLOCK_SIZE);
    FillResult result{0, InputVerdict::MORE};
    while (result.verdict == InputVerdict::MORE) {
        result = producer.fill(producer.self, block.data(), block.size());
        delivered.append(block.data(), result.size);
    }
    *verdict = result.verdict;
    close_gzip_producer(gzip);
    std::fclose(in);
    return delivered;
}

TEST_P(GzipInput, ConvertsExactlyAsItsText)
{
    const std::string text = section_text(30000); // about 4 MB: many text blocks, the ring wraps
    const std::size_t inside_a_line = text.find('\n', text.size() / 2) - 10;
    const std::string without_newline = text.substr(0, text.size() - 1);
    const std::string member = gzip_member(text);
    const struct {
        const char* what;
        std::string text;
        std::string compressed;
    } cases[] = {
        {"one member", text, member},
        {"three members, boundaries inside lines", text,
         gzip_member(text.substr(0, inside_a_line)) + gzip_member(text.substr(inside_a_line, 1000))
             + gzip_member(text.substr(inside_a_line + 1000))},
        {"an empty member between two", text,
         gzip_member(text.substr(0, 5000)) + gzip_member("") + gzip_member(text.substr(5000))},
        {"last line without a newline", without_newline, gzip_member(without_newline)},
        // A stream cut exactly where a member ends is a whole stream.
        {"the first of two members alone", text.substr(0, 5000), gzip_member(text.substr(0, 5000))},
        {"an empty text", "", gzip_member("")},
        {"members of one byte each", text.substr(0, 300),
         [&] {
             std::string members;
             for (const char c : text.substr(0, 300)) members += gzip_member(std::string(1, c));
             return members;
         }()},
        // Padding, as tapes and some downloads add it: gzip -d accepts it.
        {"zero bytes after the last member", text, member + std::string(70000, '\0')},
        {"one zero byte after the last member", text, member + std::string(1, '\0')},
        {"every optional header field", text, gzip_member_with_fields(text, 0x02 | 0x04 | 0x08 | 0x10)},
        {"a name only", text, gzip_member_with_fields(text, 0x08)},
        {"a header CRC only", text, gzip_member_with_fields(text, 0x02)},
        {"the text flag", text, gzip_member_with_fields(text, 0x01)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_conversion(run_conversion(c.text), convert_compressed(c.compressed, GetParam()), "text and gzip");
    }
}

// Flips every bit of the byte at `offset`.
std::string flipped(std::string bytes, std::size_t offset)
{
    bytes[offset] = static_cast<char>(~bytes[offset]);
    return bytes;
}

std::string with_byte(std::string bytes, std::size_t offset, char value)
{
    bytes[offset] = value;
    return bytes;
}

TEST_P(GzipInput, DamageIsAFailedReadAfterTheTextBeforeIt)
{
    const std::string text = section_text(8000);
    const std::string member = gzip_member(text);
    const std::string two = gzip_member(text.substr(0, 400000)) + gzip_member(text.substr(400000));
    const std::size_t boundary = gzip_member(text.substr(0, 400000)).size();
    const std::size_t size = member.size();
    // A corrupt byte inside a block can inflate to other text until the
    // member's checksum finds it: only there is the text before the damage
    // not the real text.
    const struct {
        const char* what;
        std::string compressed;
        bool text_intact;
    } cases[] = {
        {"cut inside the header", member.substr(0, 5), true},
        {"cut inside the first block", member.substr(0, 300), true},
        {"cut in the middle", member.substr(0, size / 2), true},
        {"cut inside the trailer", member.substr(0, size - 3), true},
        {"one byte short", member.substr(0, size - 1), true},
        {"cut just after a member boundary", two.substr(0, boundary + 1), true},
        {"cut inside the second member's header", two.substr(0, boundary + 6), true},
        {"wrong checksum", flipped(member, size - 8), true},
        {"wrong length", flipped(member, size - 2), true},
        {"corrupt data in the first block", flipped(member, 40), false},
        {"corrupt data in the middle", flipped(member, size / 2), false},
        {"bytes after the last member that begin no member", member + "garbage", true},
        {"zero bytes, then other bytes, after the last member", member + std::string(5, '\0') + "x", true},
        {"half a magic after the last member", member + "\x1f", true},
        {"a second member's header cut short", member + "\x1f\x8b\x08", true},
        {"compression method not deflate", with_byte(member, 2, 7), true},
        {"a reserved flag bit set", with_byte(member, 3, '\x20'), true},
        {"the highest reserved flag bit set", with_byte(member, 3, '\x80'), true},
        {"a wrong header CRC", gzip_member_with_fields(text, 0x02, true), true},
        {"a name that never ends", gzip_member_with_fields(text, 0x08).substr(0, 14), true},
        {"an extra field cut short", gzip_member_with_fields(text, 0x04).substr(0, 13), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputVerdict verdict = InputVerdict::MORE;
        const std::string delivered = inflated_text(c.compressed, GetParam(), &verdict);
        EXPECT_TRUE(verdict == InputVerdict::DAMAGED) << "the stream is damaged";
        if (c.text_intact) {
            EXPECT_TRUE(delivered == text.substr(0, delivered.size())) << "the text before the damage is the real text";
        }
        // As the text before the damage followed by a failed read, with the
        // damage report right before the read-failure warning (unless that
        // text stops the conversion first, as other text can).
        ReferenceResult expected =
            reference_convert(reinterpret_cast<const std::uint8_t*>(delivered.data()), delivered.size(), true);
        const std::size_t warning = expected.err.rfind("Warning: An error occurred");
        if (c.text_intact) {
            ASSERT_EQ(expected.status, ConversionStatus::READ_ERROR);
        }
        if (expected.status == ConversionStatus::READ_ERROR) {
            expected.err.insert(warning,
                                std::string("Error: Compressed input is truncated or damaged: ") + PATH + "\n");
        }
        const Conversion want{expected.status, expected.lines_saved, expected.data, expected.out, expected.err};
        expect_same_conversion(want, convert_compressed(c.compressed, GetParam()), "reference and gzip",
                               &expected.saved_lines);
    }
}

// A read of the compressed file that fails is a failed read, not damage:
// no damage report, the text before it kept.
TEST_P(GzipInput, FailedReadOfTheFileIsNoDamage)
{
    SKIP_WITHOUT_FAILING_STREAMS();
    const std::string text = section_text(3000);
    const std::string member = gzip_member(text);
    const Conversion got = run_input_stage(member.substr(0, member.size() / 2), GetParam(), true, PATH, true);
    EXPECT_EQ(got.status, ConversionStatus::READ_ERROR);
    EXPECT_EQ(got.err.find("Compressed input"), std::string::npos) << got.err;
    EXPECT_NE(got.err.find("Warning: An error occurred when attempting to read line"), std::string::npos) << got.err;
    EXPECT_GT(got.lines_saved, 0);
}

// The inflaters agree on every stream, whole or damaged.
TEST(Inflaters, AgreeOnTextAndVerdict)
{
    const std::vector<const Inflater*> inflaters = all_inflaters();
    if (inflaters.size() < 2) GTEST_SKIP() << "this build holds one inflater only";
    const std::string text = section_text(2000);
    const std::string member = gzip_member(text);
    const std::string streams[] = {member,
                                   member.substr(0, member.size() / 3),
                                   flipped(member, 30),
                                   flipped(member, member.size() - 5),
                                   member + member,
                                   member + "\x1f\x8b"};
    for (const std::string& stream : streams) {
        InputVerdict first_verdict = InputVerdict::MORE;
        InputVerdict second_verdict = InputVerdict::MORE;
        const std::string first = inflated_text(stream, inflaters[0], &first_verdict);
        const std::string second = inflated_text(stream, inflaters[1], &second_verdict);
        EXPECT_TRUE(first_verdict == second_verdict);
        const std::size_t common = std::min(first.size(), second.size());
        EXPECT_TRUE(first.compare(0, common, second, 0, common) == 0);
    }
}

// The one disagreement the two inflaters are allowed on a stream whose text
// and trailer agree (fuzz/fuzz_inflaters.cpp): a dynamic block whose
// Huffman code is incomplete, which zlib refuses and ISA-L decodes. This
// member's block is such a one; ISA-L makes no text of it, which the zero
// trailer (CRC-32 0, length 0) then matches.
#if STARSIFT_HAVE_ISAL && STARSIFT_HAVE_ZLIB
TEST(Inflaters, OnlyIsalTakesAnIncompleteHuffmanCode)
{
    const std::string member("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x7d\x58\xbb\x76\x2c\x37\x0e\xcc\xf5\x2f"
                             "\xd3\x87\x00\x08\x6e\x42\xc9\xd7\xe9\x66\xce\x36\xf3\xd9\x74\x13\x07\x9b\xf4\xc7"
                             "\x6f\x55\xa1\x67\x34\x23\xd9\xba\xba\x41\xa5\xa7\x4f\xb3\xc9\x62\xa1\x50"
                             "\0\0\0\0\0\0\0\0",
                             66);
    InputVerdict isal_verdict = InputVerdict::MORE;
    InputVerdict zlib_verdict = InputVerdict::MORE;
    EXPECT_EQ(inflated_text(member, &isal_inflater(), &isal_verdict), "");
    EXPECT_EQ(inflated_text(member, &zlib_inflater(), &zlib_verdict), "");
    EXPECT_TRUE(isal_verdict == InputVerdict::END);
    EXPECT_TRUE(zlib_verdict == InputVerdict::DAMAGED);
    // zlib's own words for it, which the fuzz target's exception names.
    std::FILE* in = open_input(member);
    const InputPrefix prefix = read_input_prefix(in);
    GzipProducer* gzip = open_gzip_producer(in, prefix, zlib_inflater());
    std::vector<char> block(INPUT_BLOCK_SIZE);
    const Producer producer = gzip_text_producer(gzip);
    while (producer.fill(producer.self, block.data(), block.size()).verdict == InputVerdict::MORE) {}
    ASSERT_NE(inflater_refusal(gzip), nullptr);
    EXPECT_STREQ(inflater_refusal(gzip), "invalid literal/lengths set");
    close_gzip_producer(gzip);
    std::fclose(in);
}
#endif

// The first bytes read to tell an input's kind are handed out again, for
// inputs shorter and longer than they are.
TEST(InputFormat, PrefixIsReadAndHandedOut)
{
    const struct {
        std::string bytes;
        bool gzip;
    } cases[] = {{"\x1f\x8b\x08", true},
                 {"\x1f\x8a", false},
                 {"\x1f", false},
                 {"", false},
                 {"1|2", false},
                 {"1|2|3|4|5|6|7|8|9|\n", false},
                 {std::string("\x1f\x8b", 2) + "abcdefghij", true}};
    for (const auto& c : cases) {
        std::FILE* in = open_input(c.bytes);
        ASSERT_NE(in, nullptr);
        const InputPrefix prefix = read_input_prefix(in);
        EXPECT_EQ(is_gzip(prefix), c.gzip) << testing::PrintToString(c.bytes);
        FileInput input{.in = in, .prefix = prefix, .bytes_read = nullptr, .error = 0};
        const Producer producer = file_producer(&input);
        std::vector<char> block(INPUT_BLOCK_SIZE);
        const FillResult result = producer.fill(producer.self, block.data(), block.size());
        EXPECT_EQ(std::string(block.data(), result.size), c.bytes) << "every byte is handed out";
        EXPECT_TRUE(result.verdict == InputVerdict::END);
        std::fclose(in);
    }
}

} // namespace

// The catalog run's progress: the stage counts the bytes it takes from
// the input, the compressed ones for a .gz, the text's for text, the first
// bytes (read before the stage starts) among them; on a thread or not.
TEST_P(GzipInput, StageCountsTheInputBytesItTakes)
{
    const std::string text = section_text(20000);
    const std::string compressed = gzip_member(text) + gzip_member("1|2|3\n");
    for (const bool threaded : {false, true}) {
        for (const bool inflated : {true, false}) {
            const std::string& input = inflated ? compressed : text;
            std::FILE* in = open_input(input);
            ASSERT_NE(in, nullptr);
            const InputPrefix prefix = read_input_prefix(in);
            std::atomic<std::uintmax_t> bytes_read{0};
            InputStage stage{};
            ASSERT_TRUE(start_input_stage(&stage, in, prefix, inflated ? GetParam() : nullptr, threaded, &bytes_read));
            LineReader reader = make_line_reader(&stage.ring);
            char* line = nullptr;
            std::size_t length = 0;
            std::size_t lines = 0;
            while (next_line(&reader, &line, &length)) ++lines;
            stop_input_stage(&stage);
            std::fclose(in);
            EXPECT_EQ(lines, 20001u - (inflated ? 0 : 1)) << "threaded " << threaded << ", inflated " << inflated;
            EXPECT_EQ(bytes_read.load(), input.size()) << "threaded " << threaded << ", inflated " << inflated;
        }
    }
}
